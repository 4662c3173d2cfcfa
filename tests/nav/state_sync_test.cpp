/*
 * Checks how two units keep their selections alike. A knob edit marks an item when its editor
 * closes, sync_build() puts the current values and the marks into a message and clears the marks,
 * and sync_apply() takes a partner's message item by item, holding out what is disabled, out of
 * range, being edited or still unsent here. The Sync tests call these steps directly on one
 * instrument. The SyncEcho and SyncPair tests run whole instruments over in-memory links instead,
 * and detach those links before the link objects go out of scope.
 */
#include "nav/state_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "alerts/alerts.h"
#include "link/framing.h"
#include "link/link_reader.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_peer.h"
#include "ui/bug_editor.h"
#include "ui/events.h"

namespace orbis::test {
namespace {

constexpr int kAllItems = 0x3FF;

// Starts with the demo flight off and bits 0 to 9 enabled, so a test that needs a disabled item
// narrows CFG_STATE_SYNC_BITS itself.
struct Sync : ::testing::Test, InstrumentFixture {
    Sync() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_STATE_SYNC_BITS, kAllItems);
    }
    void set(int id, int value) { in->settings.settings_set(id, value); }
    StateSync& sync() { return in->sync; }
    // A received state carrying the items of `mask`; values as a partner at power-on has them.
    StateSyncValues received(std::uint16_t mask) const {
        StateSyncValues v;
        v.change_mask = mask;
        v.selected_altitude = 5000;
        v.baro = 2992;
        // Repeats the unit's present heading, fraction dropped, so a message that carries the
        // heading item asks for no turn unless a test puts another value here.
        v.dg_heading = static_cast<std::uint16_t>(sim.hw_heading());
        return v;
    }
    // Every value "none": the partner has none of them.
    static StateSyncValues nothing(std::uint16_t mask) {
        StateSyncValues v;
        v.change_mask = mask;
        v.heading_bug = 0xFFFF;
        // 0xFFFF also has bit 15 set, the bit that means AUTO in a course such as 0x8000 | 45, so
        // the none value has to be recognised as a whole.
        v.obs = 0xFFFF;
        v.selected_altitude = -1;
        v.selected_vs = 0x7FFF;
        v.autopilot_mode = 255;
        v.cdi_source = 255;
        v.baro = 0xFFFF;
        return v;
    }
};

TEST_F(Sync, MarksOnlyEnabledItemsAndBuildClearsThem) {
    set(CFG_STATE_SYNC_BITS, SYNC_OBS | SYNC_BARO);
    sync().sync_mark(SYNC_HEADING_BUG);
    sync().sync_mark(SYNC_OBS);
    EXPECT_EQ(sync().sync_local_changes(), SYNC_OBS);
    in->bug.bug_set(359.0f);
    in->obs.obs_set(45);
    in->obs.obs_set_auto(true);
    in->air_instruments.select().set_selected_altitude(7500);
    sim.set_heading(-5.0f);
    StateSyncValues v;
    sync().sync_build(v);
    // The values are filled in whether or not they are marked, and the mask tells the partner
    // which ones to take: the disabled heading bug still goes out as 359.
    EXPECT_EQ(v.change_mask, SYNC_OBS);
    EXPECT_EQ(v.heading_bug, 359);
    // Bit 15 carries AUTO and the lower 15 bits the course, which gives 0x802D.
    EXPECT_EQ(v.obs, 0x8000 | 45);
    EXPECT_EQ(v.selected_altitude, 7500);
    EXPECT_EQ(v.baro, 2992);
    EXPECT_EQ(v.oat, 9999);
    EXPECT_EQ(v.dg_heading, 355) << "folded into 0..360";
    EXPECT_EQ(sync().sync_local_changes(), 0);
}

TEST_F(Sync, ReceivedItemsNeedTheirEnableBit) {
    set(CFG_STATE_SYNC_BITS, SYNC_OBS);
    in->bug.bug_set(100.0f);
    in->obs.obs_set_auto(false);
    // The heading bug is in the mask but disabled here, so its 200 is passed over while the course
    // from the same message is taken.
    StateSyncValues v = received(SYNC_HEADING_BUG | SYNC_OBS);
    v.heading_bug = 200;
    v.obs = 0x8000;
    sync().sync_apply(v);
    EXPECT_EQ(in->bug.bug_get(), 100.0f);
    EXPECT_TRUE(in->obs.obs_auto());
    // A course without bit 15 does two things: it sets the course and switches AUTO off.
    v.obs = 123;
    sync().sync_apply(v);
    EXPECT_EQ(in->obs.obs_course(), 123.0f);
    EXPECT_FALSE(in->obs.obs_auto());
}

// A pending local change, or the item's editor open, keeps this unit's value; it goes out with
// the next message.
TEST_F(Sync, LocalChangeAndOpenEditorWin) {
    // Runs through the stages of one local change: editor open, closed but unsent, sent. The
    // partner's 200 is refused in the first two and taken in the third, because sync_build() has
    // cleared the mark by then.
    in->obs.obs_open();
    in->obs.obs_knob(EV_KNOB_CW);
    const float mine = in->obs.obs_course();
    StateSyncValues v = received(SYNC_OBS);
    v.obs = 200;
    sync().sync_apply(v);
    EXPECT_EQ(in->obs.obs_course(), mine) << "editor open";
    in->obs.obs_close();
    EXPECT_EQ(sync().sync_local_changes(), SYNC_OBS);
    sync().sync_apply(v);
    EXPECT_EQ(in->obs.obs_course(), mine) << "change not yet sent";
    StateSyncValues out;
    sync().sync_build(out);
    // Masks off the AUTO bit to compare the course alone.
    EXPECT_EQ(out.obs & 0x7FFF, static_cast<int>(mine));
    sync().sync_apply(v);
    EXPECT_EQ(in->obs.obs_course(), 200.0f);
}

TEST_F(Sync, EachItemIsAppliedAsItsOwnerTakesIt) {
    set(CFG_AP_STATE, 3);  // differs from the active mode, so that a write shows
    StateSyncValues v = received(kAllItems);
    v.heading_bug = 42;
    // Stored in whole hundreds with the rest cut off: 9550 becomes 9500, not 9600, and 740 becomes
    // 700.
    v.selected_altitude = 9550;
    v.selected_vs = 740;
    v.autopilot_mode = static_cast<std::uint8_t>(in->ap.ap_mode());
    v.cdi_source = NAV_SOURCE_VLOC;
    v.baro = 3012;
    v.dg_heading = 95;
    v.status = 1;
    sim.set_heading(90.0f);
    sync().sync_apply(v);
    EXPECT_EQ(in->bug.bug_get(), 42.0f);
    EXPECT_EQ(in->air_instruments.select().selected_altitude(), 9500);
    EXPECT_EQ(in->air_instruments.select().selected_vs(), 700);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), 3) << "an equal mode is not written";
    EXPECT_EQ(in->nav_source.nav_source(), NAV_SOURCE_VLOC);
    EXPECT_TRUE(sync().sync_baro_received());
    EXPECT_EQ(sim.altimeter().setting_inhg100, 3012.0f);
    // The partner's heading is reached through an offset on top of the simulated 90: 95 - 90 = 5.
    EXPECT_EQ(sim.heading_offset(), 5);
    EXPECT_FLOAT_EQ(sim.hw_heading(), 95.0f);
    EXPECT_TRUE(sync().sync_partner_attitude_alert());
    EXPECT_TRUE(in->alerts.sources().partner_attitude_alert);
    // The second message differs from the first in the mode only, so the setting, left at 3 until
    // now, is written because the mode really changes.
    v.autopilot_mode = AP_HDG_BUG;
    sync().sync_apply(v);
    EXPECT_EQ(in->ap.ap_mode(), AP_HDG_BUG);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_HDG_BUG);
}

// The selections held by the bug editor, the attitude page and the heading page: each open
// editor keeps the partner's value of its own item out, and of no other.
TEST_F(Sync, AnOpenEditorKeepsOutItsOwnItemOnly) {
    constexpr std::uint16_t kHeld =
        SYNC_HEADING_BUG | SYNC_SELECTED_ALTITUDE | SYNC_SELECTED_VS | SYNC_BARO | SYNC_HEADING;
    struct Case {
        const char* editor;
        int kept;
        // Plain function pointers: a lambda without captures converts to one, so each action gets
        // its instrument as an argument.
        void (*open)(Instrument&);
        void (*close)(Instrument&);
    };
    const Case cases[] = {
        {"bug", SYNC_HEADING_BUG, [](Instrument& i) { i.bug.bug_open(); },
         [](Instrument& i) { i.bug.bug_close(); }},
        {"SET ALT", SYNC_SELECTED_ALTITUDE,
         [](Instrument& i) { i.air_instruments.select().alt_enter(); },
         [](Instrument& i) { i.air_instruments.select().alt_exit(); }},
        {"SET VS", SYNC_SELECTED_VS, [](Instrument& i) { i.air_instruments.select().vs_enter(); },
         [](Instrument& i) { i.air_instruments.select().vs_exit(); }},
        {"baro", SYNC_BARO, [](Instrument& i) { i.air_instruments.baro().enter(); },
         [](Instrument& i) { i.air_instruments.baro().exit(); }},
        {"page DG ADJ", SYNC_HEADING, [](Instrument& i) { i.heading.dg_adjust_page().enter(); },
         [](Instrument& i) { i.heading.dg_adjust_page().exit(); }},
    };
    sim.set_heading(90.0f);
    // Brings the items back to known values at the start of each case. Without it the values taken
    // in one case would still stand in the next, and a refused item would look as if it had been
    // taken.
    StateSyncValues before = received(kHeld);
    before.heading_bug = 10;
    before.selected_altitude = 1000;
    before.selected_vs = 100;
    before.dg_heading = 90;
    StateSyncValues partner = received(kHeld);
    partner.heading_bug = 42;
    partner.selected_altitude = 9500;
    partner.selected_vs = 700;
    partner.baro = 3012;
    partner.dg_heading = 95;
    for (const Case& c : cases) {
        sync().sync_apply(before);
        c.open(*in);
        sync().sync_apply(partner);
        // Same order as items[] below, since both are read with the index k; a new item has to be
        // added at the same place in each.
        const bool taken[] = {
            in->bug.bug_get() == 42.0f,
            in->air_instruments.select().selected_altitude() == 9500,
            in->air_instruments.select().selected_vs() == 700,
            sim.altimeter().setting_inhg100 == 3012.0f,
            std::lround(sim.hw_heading()) == 95,
        };
        const int items[] = {SYNC_HEADING_BUG, SYNC_SELECTED_ALTITUDE, SYNC_SELECTED_VS, SYNC_BARO,
                             SYNC_HEADING};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(taken[k], items[k] != c.kept) << c.editor << " open, item " << items[k];
        c.close(*in);
        // Clears any mark left by this case, because a pending item would refuse the next case's
        // values.
        StateSyncValues sent;
        sync().sync_build(sent);
    }
}

// Only while an attitude is valid does the partner's heading move this unit's.
TEST_F(Sync, HeadingNeedsTheAttitudeAndBothAdjustmentsClosed) {
    StateSyncValues v = received(SYNC_HEADING);
    v.dg_heading = 20;
    // The tape's adjustment is tried here and the page's in the editor test above; either one
    // holds the heading back while it is open.
    in->heading.dg_adjust_tape().enter();
    sync().sync_apply(v);
    EXPECT_EQ(sim.heading_offset(), 0);
    in->heading.dg_adjust_tape().exit();
    sim.set_ahrs_valid(false);
    sync().sync_apply(v);
    EXPECT_EQ(sim.heading_offset(), 0);
    sim.set_ahrs_valid(true);
    sync().sync_apply(v);
    // The simulated heading stands at 10, so reaching the received 20 takes an offset of 10.
    EXPECT_EQ(sim.heading_offset(), 10);
}

TEST_F(Sync, PartnerTemperatureInRangeForFiveSeconds) {
    // The accepted whole degrees run from -39 to 69. As no tick passes between the rows, 70 right
    // after 69 also shows that an unusable temperature ends the earlier one at once instead of
    // letting it run out.
    const struct {
        std::int16_t sent;
        bool valid;
    } cases[] = {{-39, true}, {69, true}, {70, false}, {-40, false}, {9999, false}};
    for (const auto& c : cases) {
        StateSyncValues v = received(SYNC_OAT);
        v.oat = c.sent;
        sync().sync_apply(v);
        EXPECT_EQ(sync().sync_partner_oat_valid(), c.valid) << c.sent;
        if (c.valid) {
            EXPECT_EQ(sync().sync_partner_oat(), c.sent);
        }
    }
    StateSyncValues v = received(SYNC_OAT);
    v.oat = 12;
    sync().sync_apply(v);
    const FlightValue shown = field_sources::partner_temperature(in->fields.sources());
    EXPECT_TRUE(shown.valid) << "the OAT field's stand-in for a missing probe";
    EXPECT_EQ(shown.value, 12.0f);
    // Four ticks leave the temperature valid and the fifth ends it, counted from the last message
    // that carried one.
    for (int s = 0; s < 4; ++s)
        sync().sync_tick();
    EXPECT_TRUE(sync().sync_partner_oat_valid());
    sync().sync_tick();
    EXPECT_FALSE(sync().sync_partner_oat_valid());
}

// "None" asks for this unit's value: the item is marked for the next message. The altimeter
// setting is offered only once the pilot has set it here.
TEST_F(Sync, NoneValuesAskForOurs) {
    set(CFG_STATE_SYNC_BITS, kAllItems & ~SYNC_SELECTED_VS);
    const StateSyncValues v = nothing(kAllItems);
    sync().sync_apply(v);
    // The selected vertical speed is absent because it is disabled above, and the altimeter
    // setting because it has not been set on this unit yet.
    EXPECT_EQ(sync().sync_local_changes(),
              SYNC_HEADING_BUG | SYNC_OBS | SYNC_SELECTED_ALTITUDE | SYNC_AUTOPILOT | SYNC_SOURCE);
    EXPECT_EQ(in->bug.bug_get(), 0.0f) << "a none value is not applied";
    BaroMode& baro = in->air_instruments.baro();
    baro.enter();
    baro.mode_event(EV_KNOB_CW);
    baro.exit();
    // Closing the baro editor marked the item by itself. This build clears that mark, so the one
    // seen at the end can only come from the partner's none value.
    StateSyncValues out;
    sync().sync_build(out);
    sync().sync_apply(v);
    EXPECT_NE(sync().sync_local_changes() & SYNC_BARO, 0);
}

// Each editor marks its item when it closes after a change, and only then.
TEST_F(Sync, EditorsMarkTheirItemOnClosingAfterAChange) {
    struct Case {
        const char* editor;
        int item;
        // Run with change false and then true, so each row also shows that opening and closing
        // alone marks nothing.
        void (*edit)(Instrument&, bool change);
    };
    const Case cases[] = {
        {"HDG BUG", SYNC_HEADING_BUG,
         [](Instrument& u, bool change) {
             u.bug.bug_open();
             if (change) u.bug.bug_handle(EV_KNOB_CW);
             u.bug.bug_close();
         }},
        {"DG ADJ", SYNC_HEADING,
         [](Instrument& u, bool change) {
             DgAdjust& dg = u.heading.dg_adjust_page();
             dg.enter();
             if (change) dg.mode_event(EV_KNOB_CCW);
             dg.exit();
             dg.exit();
         }},
        {"SET BARO", SYNC_BARO,
         [](Instrument& u, bool change) {
             BaroMode& b = u.air_instruments.baro();
             b.enter();
             if (change) b.mode_event(EV_KNOB_CW);
             b.exit();
         }},
        {"SET ALT", SYNC_SELECTED_ALTITUDE,
         [](Instrument& u, bool change) {
             AltitudeSelect& s = u.air_instruments.select();
             s.alt_enter();
             if (change) s.alt_event(EV_KNOB_CW);
             s.alt_exit();
         }},
        {"SET VS", SYNC_SELECTED_VS,
         [](Instrument& u, bool change) {
             AltitudeSelect& s = u.air_instruments.select();
             s.vs_enter();
             if (change) s.vs_event(EV_KNOB_CW);
             s.vs_exit();
         }},
        {"OBS", SYNC_OBS,
         [](Instrument& u, bool change) {
             u.obs.obs_open();
             if (change) u.obs.obs_knob(EV_KNOB_CW);
             u.obs.obs_close();
         }},
        {"SRC SEL", SYNC_SOURCE,
         [](Instrument& u, bool change) {
             u.nav_source.nav_source_open();
             if (change) u.nav_source.nav_source_knob(EV_KNOB_CW);
             u.nav_source.nav_source_close();
         }},
    };
    for (const Case& c : cases) {
        for (bool change : {false, true}) {
            // Empties the marks of the run before. The check compares the whole mask, so an editor
            // that marked a second item would fail too.
            StateSyncValues out;
            sync().sync_build(out);
            c.edit(*in, change);
            EXPECT_EQ(sync().sync_local_changes(), change ? c.item : 0)
                << c.editor << (change ? " changed" : " unchanged");
        }
    }
}

TEST_F(Sync, LevellingOffDropsTheSelectedVerticalSpeedAndMarksIt) {
    AltitudeSelect& s = in->air_instruments.select();
    s.set_selected_vs(500);
    s.set_selected_altitude(8200);  // where the simulated altimeter already is
    in->air_instruments.select().frame();
    in->air_instruments.select().frame();
    EXPECT_EQ(s.selected_vs(), 0);
    // The mask holds the vertical speed alone, so setting the altitude through
    // set_selected_altitude() left no mark; the knob editors are what mark that item.
    EXPECT_EQ(sync().sync_local_changes(), SYNC_SELECTED_VS);
}

// Values beyond what they are stored into are ignored one by one and counted: the item keeps
// this unit's value, the rest of the message still applies.
TEST_F(Sync, OutOfRangeValuesAreIgnoredAndCounted) {
    struct Case {
        const char* what;
        int item;
        // Spoils one value in a message that otherwise repeats this unit's own state.
        void (*hostile)(StateSyncValues&);
    };
    // Some rows sit just outside a range, others near an integer limit: 2147483600 is a whole
    // hundred, but adding 50 to round it would pass INT32_MAX, 2147483647. The 0xFFFE rows lie
    // next to the none value 0xFFFF and must be refused, not read as none.
    const Case cases[] = {
        {"altitude INT_MIN", SYNC_SELECTED_ALTITUDE,
         [](StateSyncValues& v) { v.selected_altitude = INT32_MIN; }},
        {"altitude -100", SYNC_SELECTED_ALTITUDE,
         [](StateSyncValues& v) { v.selected_altitude = -100; }},
        {"altitude 25100", SYNC_SELECTED_ALTITUDE,
         [](StateSyncValues& v) { v.selected_altitude = 25100; }},
        {"altitude 99999900", SYNC_SELECTED_ALTITUDE,
         [](StateSyncValues& v) { v.selected_altitude = 99999900; }},
        {"altitude 2147483600", SYNC_SELECTED_ALTITUDE,
         [](StateSyncValues& v) { v.selected_altitude = 2147483600; }},
        {"vs 3100", SYNC_SELECTED_VS, [](StateSyncValues& v) { v.selected_vs = 3100; }},
        {"vs -32768", SYNC_SELECTED_VS, [](StateSyncValues& v) { v.selected_vs = -32768; }},
        {"bug 361", SYNC_HEADING_BUG, [](StateSyncValues& v) { v.heading_bug = 361; }},
        {"bug 0xFFFE", SYNC_HEADING_BUG, [](StateSyncValues& v) { v.heading_bug = 0xFFFE; }},
        {"obs 400", SYNC_OBS, [](StateSyncValues& v) { v.obs = 400; }},
        {"obs 0x7FFF", SYNC_OBS, [](StateSyncValues& v) { v.obs = 0x7FFF; }},
        {"autopilot 7", SYNC_AUTOPILOT, [](StateSyncValues& v) { v.autopilot_mode = 7; }},
        {"source 3", SYNC_SOURCE, [](StateSyncValues& v) { v.cdi_source = 3; }},
        {"baro 28.09", SYNC_BARO, [](StateSyncValues& v) { v.baro = 2809; }},
        {"baro 31.01", SYNC_BARO, [](StateSyncValues& v) { v.baro = 3101; }},
        {"baro 0", SYNC_BARO, [](StateSyncValues& v) { v.baro = 0; }},
        {"heading 361", SYNC_HEADING, [](StateSyncValues& v) { v.dg_heading = 361; }},
        {"heading 0xFFFE", SYNC_HEADING, [](StateSyncValues& v) { v.dg_heading = 0xFFFE; }},
    };
    in->bug.bug_set(10.0f);
    in->obs.obs_set(20);
    in->air_instruments.select().set_selected_altitude(7000);
    // The selected altitude is also kept as a setting, so it is checked separately that a refused
    // value has not reached the stored copy.
    const int stored_altitude = in->settings.settings_get(CFG_ALT_BUG);
    for (const Case& c : cases) {
        const StateSyncValues before = sync().sync_values();
        StateSyncValues v = before;
        // The temperature rides along as the one good item, to show that a refused item does not
        // end the processing of the message.
        v.change_mask = static_cast<std::uint16_t>(c.item | SYNC_OAT);
        v.oat = 12;
        c.hostile(v);
        // sync_apply() returns the number of items it refused: one, since the temperature is
        // taken.
        EXPECT_EQ(sync().sync_apply(v), 1) << c.what;
        EXPECT_EQ(sync().sync_values(), before) << c.what;
        EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), stored_altitude) << c.what;
        EXPECT_FALSE(sync().sync_baro_received()) << c.what;
        EXPECT_EQ(sync().sync_partner_oat(), 12.0f) << c.what << ": the rest still applies";
    }
}

// The ends of each range are taken; the altimeter setting within the knob's range in the unit
// shown (946 hPa is 27.94 inHg, out of reach of the inHg knob).
TEST_F(Sync, RangeEndsAreTakenAndTheBaroFollowsTheUnitShown) {
    AltitudeSelect& select = in->air_instruments.select();
    // kOff is stored like an altitude: it is neither refused as out of range nor taken for the
    // none value.
    for (const int feet : {0, AltitudeSelect::kMaxAltitude, AltitudeSelect::kOff}) {
        StateSyncValues v = received(SYNC_SELECTED_ALTITUDE);
        v.selected_altitude = feet;
        EXPECT_EQ(sync().sync_apply(v), 0) << feet;
        EXPECT_EQ(select.selected_altitude(), feet);
        EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), feet);
    }
    for (const int fpm : {-3000, 3000}) {
        StateSyncValues v = received(SYNC_SELECTED_VS);
        v.selected_vs = static_cast<std::int16_t>(fpm);
        EXPECT_EQ(sync().sync_apply(v), 0) << fpm;
        EXPECT_EQ(select.selected_vs(), fpm);
    }
    StateSyncValues v = received(SYNC_BARO);
    // 946 hPa / 33.8639 is about 27.94 inHg, sent as 2794. With inHg shown the range begins at
    // 2810, so the message is refused first, and the same message is taken once hPa is shown.
    v.baro = 2794;
    EXPECT_EQ(sync().sync_apply(v), 1) << "inHg shown: 28.10 is the lowest";
    EXPECT_EQ(sim.altimeter().setting_inhg100, 2992.0f);
    set(CFG_BARO_UNITS, 2);
    EXPECT_EQ(sync().sync_apply(v), 0) << "hPa shown: 946 is reachable";
    EXPECT_EQ(sim.altimeter().setting_inhg100, 2794.0f);
    EXPECT_TRUE(sync().sync_baro_received());
}

// A bridge link that brings back everything each unit writes, to every unit on it: a loopback
// (one unit), a broadcast address or a hub (two or more).
struct Hub {
    struct Port : LinkWriter {
        // Appends the bytes to the buffer of each end that has joined, the writer's own among
        // them, which is what makes a unit hear itself.
        void link_write(const std::uint8_t* data, std::size_t n) override {
            for (MemoryLink* end : hub->ends)
                end->bytes.insert(end->bytes.end(), data, data + n);
        }
        // Null until join() sets it, so a port must not be written to before that.
        Hub* hub = nullptr;
    };
    // Stores plain pointers to the end and the port, which the caller owns and must keep alive
    // until detach(). The settings are made before the link is attached.
    void join(InstrumentFixture& f, MemoryLink& end, Port& port) {
        ends.push_back(&end);
        port.hub = this;
        Settings& s = f.in->settings;
        s.settings_set(CFG_DEMO_MODE, 0);
        s.settings_set(CFG_SERIAL_3, 2);
        s.settings_set(CFG_STATE_SYNC, 2);
        s.settings_set(CFG_STATE_SYNC_BITS, 0x1FF);
        f.in->link.attach_writer(&port);
        f.in->link_reader.attach_source(&end);
    }
    std::vector<MemoryLink*> ends;
};

// One detent is enough: closing after a change marks the item, and a later message carries it to
// the partner.
void turn_baro(InstrumentFixture& f) {
    BaroMode& baro = f.in->air_instruments.baro();
    baro.enter();
    baro.mode_event(EV_KNOB_CW);
    baro.exit();
}

void turn_bug(InstrumentFixture& f, int detents) {
    BugEditor& bug = f.in->bug;
    bug.bug_open();
    for (int i = 0; i < detents; ++i)
        bug.bug_handle(EV_KNOB_CCW);
    bug.bug_close();
}

// The tests declare their instruments before the hub, ends and ports, so the instruments are
// destroyed last. Without this call they would be left holding pointers to link objects that are
// already gone.
void detach(InstrumentFixture& f) {
    f.in->link.attach_writer(nullptr);
    f.in->link_reader.attach_source(nullptr);
}

// A unit whose messages come back to it (--udp to its own address) takes none of them as a
// partner's: it has no partner, so it received no altimeter setting.
TEST(SyncEcho, AUnitHearingItselfTakesNothing) {
    InstrumentFixture a;
    Hub hub;
    MemoryLink end;
    Hub::Port port;
    hub.join(a, end, port);
    turn_baro(a);
    turn_bug(a, 3);
    // Taken after the edits and before the run: this is the state that the returning messages must
    // not alter.
    const StateSyncValues mine = a.in->sync.sync_values();
    a.run_ticks(3 * Cadence::kTicksPerSecond);
    const LinkCounters& c = a.in->link_reader.counters();
    EXPECT_FALSE(a.in->sync.sync_baro_received());
    // Proves that the unit's own messages did come back; without it the checks for no effect would
    // also pass on a silent link.
    EXPECT_GE(c.own_state_sync, 1u);
    EXPECT_EQ(c.state_sync, 0u);
    EXPECT_EQ(c.rejected_content, 0u) << "its status and identity are known messages";
    EXPECT_GE(c.handled, 2u);
    StateSyncValues now = a.in->sync.sync_values();
    // Sending clears the marks, so the mask may differ by now. It is made equal so that the
    // comparison is about the values alone.
    now.change_mask = mine.change_mask;
    EXPECT_EQ(now, mine);
    detach(a);
}

// On a hub each unit hears itself and its partner: it drops its own messages and still follows
// the partner's.
TEST(SyncEcho, TwoUnitsOnAHubFollowEachOtherOnly) {
    InstrumentFixture a, b;
    Hub hub;
    MemoryLink a_end, b_end;
    Hub::Port a_port, b_port;
    hub.join(a, a_end, a_port);
    hub.join(b, b_end, b_port);
    // Each unit changes a different item, so one run covers both directions.
    turn_bug(a, 3);
    turn_baro(b);
    // The units are ticked in turn, so neither runs seconds ahead of the messages it should be
    // reading.
    for (int t = 0; t < 3 * Cadence::kTicksPerSecond; ++t) {
        a.run_ticks(1);
        b.run_ticks(1);
    }
    EXPECT_EQ(b.in->bug.bug_get(), a.in->bug.bug_get());
    EXPECT_EQ(a.sim.altimeter().setting_inhg100, b.sim.altimeter().setting_inhg100);
    EXPECT_TRUE(a.in->sync.sync_baro_received());
    EXPECT_FALSE(b.in->sync.sync_baro_received()) << "b set it; only its own came back";
    for (InstrumentFixture* f : {&a, &b}) {
        EXPECT_GE(f->in->link_reader.counters().own_state_sync, 1u);
        EXPECT_GE(f->in->link_reader.counters().state_sync, 1u);
        detach(*f);
    }
}

// Two units on one bridge link follow each other's heading bug and altimeter setting.
TEST(SyncPair, TwoInstrumentsFollowEachOther) {
    InstrumentFixture a, b;
    MemoryLink a_end, b_end;  // what each unit reads
    // Each end is both reader and writer for its unit, and what it writes goes to the peer. Unlike
    // on the hub, a unit does not hear itself here.
    a_end.peer = &b_end;      // what a writes, b reads
    b_end.peer = &a_end;
    for (InstrumentFixture* f : {&a, &b}) {
        Settings& s = f->in->settings;
        s.settings_set(CFG_DEMO_MODE, 0);
        s.settings_set(CFG_SERIAL_3, 2);
        s.settings_set(CFG_STATE_SYNC, 2);
        s.settings_set(CFG_STATE_SYNC_BITS, 0x1FF);
    }
    a.in->link.attach_writer(&a_end);
    a.in->link_reader.attach_source(&a_end);
    b.in->link.attach_writer(&b_end);
    b.in->link_reader.attach_source(&b_end);
    auto run = [&](int seconds) {
        for (int t = 0; t < seconds * Cadence::kTicksPerSecond; ++t) {
            a.run_ticks(1);
            b.run_ticks(1);
        }
    };

    BugEditor& bug = a.in->bug;
    bug.bug_open();
    for (int i = 0; i < 3; ++i)
        bug.bug_handle(EV_KNOB_CCW);
    bug.bug_close();
    BaroMode& baro = b.in->air_instruments.baro();
    baro.enter();
    baro.mode_event(EV_KNOB_CW);
    baro.exit();
    // Read before the run, so that the later checks compare with what was set by knob and not
    // merely with what the units agreed on.
    const float bug_value = bug.bug_get();
    const float setting = b.sim.altimeter().setting_inhg100;
    // Values that were equal from the start would let the test pass without any message being
    // exchanged.
    ASSERT_NE(bug_value, b.in->bug.bug_get());
    ASSERT_NE(setting, a.sim.altimeter().setting_inhg100);
    run(2);
    EXPECT_EQ(b.in->bug.bug_get(), bug_value);
    EXPECT_EQ(a.sim.altimeter().setting_inhg100, setting);
    EXPECT_EQ(a.in->bug.bug_get(), bug_value) << "the reply does not bounce back";
    EXPECT_TRUE(a.in->sync.sync_baro_received());
    EXPECT_GT(b.in->link_reader.counters().state_sync, 0u);

    // Both ends are declared after the instruments and so destroyed before them; the pointers to
    // them are taken out first.
    a.in->link.attach_writer(nullptr);
    a.in->link_reader.attach_source(nullptr);
    b.in->link.attach_writer(nullptr);
    b.in->link_reader.attach_source(nullptr);
}

}  // namespace
}  // namespace orbis::test
