/*
 * Drives the field editor through the simulated buttons and knob and checks its state, its prompt
 * texts, the layout tables and the frames it draws. The left button opens the select step, where
 * the knob moves between slots; a knob click enters the change step, where the knob moves through
 * the fields the slot offers, and another click goes back. Changes show in the field tables at
 * once but reach the stored layout when the editor ends. Prompt texts are read after a full frame.
 * The last test leaves the controls out and asks which fields the fitted equipment allows.
 */
#include "pages/fields/field_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alerts/alerts.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "menus/setup_menu.h"
#include "nav/navigation.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "pages/attitude/page_overlays.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/inactivity.h"
#include "ui/page_table.h"
#include "ui/prompt_box.h"
#include "ui/test_editor.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;

// The instrument driven through its controls, demo off, on the attitude page.
struct EditorRig : ControlHarness {
    // Demo mode is turned off first because it changes which fields are offered and what they
    // show.
    EditorRig() { set(CFG_DEMO_MODE, 0); }

    // A full frame, so that the prompt and the soft keys are refilled.
    void frame() { run_ticks(1); }
    // Press and release together make one click; both edges are sent so that the next click starts
    // from a released button.
    void left_click() {
        left(1);
        left(0);
    }
    // The frame after the click refills the prompt, so title() and value() can be read straight
    // after open().
    void open() {
        left_click();
        frame();
    }
    // No GPS receiver configured and no flight-bag link: the receiver type is taken at a reset.
    void no_gps() {
        set(CFG_GPS_NAV_SRC, 0);
        set(CFG_WIRELESS_GPS, 0);
        in->nav.nav_reset();
    }
    // A reference to the live state, so a test can also write to it and skip the buttons.
    FieldEditState& edit() { return in->fields.edit(); }
    // Reads the attitude page's profile 0 whatever page is showing, so it suits tests that stay on
    // that page.
    int field(int slot) { return in->fields.field_at(FIELD_PAGE_ATTITUDE, 0, slot); }
    std::string title() const { return in->prompt.title(); }
    std::string value() const { return in->prompt.value(); }
};

// Tests with several cases build a fresh EditorRig for each one, so that no setting or open editor
// carries over from the case before.
struct Editor : EditorRig, ::testing::Test {};

TEST_F(Editor, LeftButtonOpensTheSelectStepOnTheHeadingTapeSlot) {
    open();
    EXPECT_TRUE(edit().select_active);
    EXPECT_FALSE(edit().change_active);
    EXPECT_EQ(edit().selected_slot, 4);
    EXPECT_FALSE(in->dispatch.ui_idle());
    EXPECT_EQ(title(), "EDIT FIELDS");
    EXPECT_EQ(value(), "SEL FIELD");
    // One knob step is enough to change the prompt from the slot hint to the push hint and to set
    // touched.
    turn(-1);
    frame();
    EXPECT_EQ(title(), "PUSH TO");
    EXPECT_EQ(value(), "CHANGE");
    EXPECT_TRUE(edit().touched);
}

TEST_F(Editor, EachPageStartsOnItsOwnSlot) {
    struct Case {
        int unit_function;
        int slot;
    };
    for (const Case c : {Case{UF_DG, 3}, Case{UF_CDI, 0}, Case{UF_MFD, 6}}) {
        EditorRig e;
        // A leftover slot from an earlier edit. On the UF_DG and UF_CDI pages opening must replace
        // this 6 with 3 and 0.
        e.edit().selected_slot = 6;
        e.set(CFG_UNIT_FUNCTION, c.unit_function);
        e.pass(10);
        e.left_click();
        EXPECT_TRUE(e.edit().active()) << c.unit_function;
        EXPECT_EQ(e.edit().selected_slot, c.slot) << c.unit_function;
    }
}

TEST_F(Editor, MultiFunctionUnitOpensTheTrafficMenuFirst) {
    std::vector<std::string> log;
    TestEditor traffic{"traffic", log};
    // The recording editor takes the traffic menu's place at these hooks, so the test sees when
    // the dispatcher opens and closes it.
    traffic.attach(in->dispatch, HOOK_TRAFFIC_MENU_BEGIN, HOOK_TRAFFIC_SELECT_END, HOOK_NONE,
                   HOOK_TRAFFIC_SELECT_OFFERED, MODE_TRAFFIC);
    set(CFG_UNIT_FUNCTION, UF_MFD);
    pass(10);
    left_click();
    EXPECT_TRUE(traffic.open);
    EXPECT_TRUE(edit().active());
    // The second click has to close both; neither the traffic menu nor the field editor may stay
    // open behind the other.
    left_click();
    EXPECT_FALSE(traffic.open);
    EXPECT_FALSE(edit().active());
}

// The texts of the last composed frame, anchored where they were drawn.
bool drawn(const Instrument& in, const char* text, int x, int y) {
    for (int i = 0; i < in.text_log.size(); ++i) {
        const TextLogEntry& t = in.text_log[i];
        // Text and anchor must both match exactly, so a copy drawn one pixel away, as a shadow is,
        // does not count.
        if (std::string(t.text) == text && t.x == x && t.y == y) return true;
    }
    return false;
}

TEST_F(Editor, HeadingAndCourseDeviationFramesShowTheEditor) {
    struct Case {
        int unit_function;
        const char* indicator;
    };
    for (const Case c : {Case{UF_DG, "1:3"}, Case{UF_CDI, "1:2"}}) {
        EditorRig e;
        e.set(CFG_UNIT_FUNCTION, c.unit_function);
        // A frame before opening shows the ordinary soft keys, so the later checks prove a change
        // and not just a fixed picture.
        e.frame();
        EXPECT_TRUE(drawn(*e.in, "MENU", 60, 225)) << c.unit_function;
        EXPECT_TRUE(drawn(*e.in, c.indicator, 238, 225)) << c.unit_function;
        e.open();
        EXPECT_TRUE(drawn(*e.in, "EDIT FIELDS", 160, 204)) << c.unit_function;
        EXPECT_TRUE(drawn(*e.in, "SEL FIELD", 160, 222)) << c.unit_function;
        EXPECT_TRUE(drawn(*e.in, "NEXT", 60, 225)) << c.unit_function;
        // While the editor is open the left key reads NEXT and the page indicator must disappear
        // from the right key.
        EXPECT_FALSE(drawn(*e.in, c.indicator, 238, 225)) << c.unit_function;
    }
}

TEST_F(Editor, SelectionStopsAtTheFirstAndLastSlot) {
    open();
    // Selection starts at slot 4, so six steps left are two more than needed and twelve steps
    // right are four more than the eight from slot 0. The surplus shows that the ends hold and do
    // not wrap.
    for (int k = 0; k < 6; ++k)
        turn(-1);
    EXPECT_EQ(edit().selected_slot, 0);
    for (int k = 0; k < 12; ++k)
        turn(1);
    EXPECT_EQ(edit().selected_slot, 8);
}

// No CO sensor and no autopilot; the transponder, the second display, the OAT probe and the
// magnetometer are fitted.
TEST_F(Editor, GenericSlotOffersWhatTheEquipmentFeeds) {
    struct Case {
        bool gps;
        std::vector<int> steps;
        const char* last;
    };
    // The field read after each knob step, with the last one repeated to show that the list stops
    // there. Without GPS the steps 24 to 30, 32, 35, 39 and 40 drop out. The numbers 20, 33 and 36
    // are passed over in both lists.
    const Case cases[] = {
        {false, {17, 18, 19, 21, 22, 23, 31, 34, 37, 38, 38}, "G MIN"},
        {true,
         {17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 37, 38, 39, 40, 40},
         "WIND VECT"},
    };
    for (const Case& c : cases) {
        EditorRig e;
        if (!c.gps) e.no_gps();
        e.open();
        // From slot 4, three steps left select slot 1. The click that follows turns the knob from
        // moving the selection to changing the field.
        for (int k = 0; k < 3; ++k)
            e.turn(-1);
        ASSERT_EQ(e.edit().selected_slot, 1);
        e.click();
        ASSERT_TRUE(e.edit().change_active);
        e.frame();
        EXPECT_EQ(e.title(), "DISPLAY");
        EXPECT_EQ(e.value(), "BUS VOLTS");
        std::vector<int> got;
        // The table is read after every step, which shows that the page changes while the knob
        // turns and not at the end.
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            e.turn(1);
            got.push_back(e.field(1));
        }
        EXPECT_EQ(got, c.steps) << "GPS " << c.gps;
        e.frame();
        EXPECT_EQ(e.value(), c.last);
        // The editor is still open here, so the stored layout must hold the old field although the
        // table has moved on.
        EXPECT_EQ(e.in->settings.layout_get(1), FIELD_BUS_VOLTS) << "saved when the editor ends";
    }
}

TEST_F(Editor, ArrowsFollowWhatTheSlotStillOffers) {
    open();
    for (int k = 0; k < 3; ++k)
        turn(-1);
    click();
    // Enough steps to reach the lower end from the default field. The assertion confirms the end
    // before the arrows are checked, so a longer catalogue fails there and not in a confusing
    // place.
    for (int k = 0; k < 16; ++k)
        turn(-1);
    ASSERT_EQ(field(1), FIELD_NONE);
    EXPECT_TRUE(in->fields.editor().higher_available());
    EXPECT_FALSE(in->fields.editor().lower_available());
    for (int k = 0; k < 30; ++k)
        turn(1);
    ASSERT_EQ(field(1), FIELD_WIND_VECT);
    EXPECT_FALSE(in->fields.editor().higher_available());
    EXPECT_TRUE(in->fields.editor().lower_available());
}

TEST_F(Editor, AltitudeSlotOffersOnlyTheReadoutAndTiesTheBaroSlot) {
    open();
    // Two steps right take the selection from slot 4 to the altitude slot 6.
    turn(1);
    turn(1);
    ASSERT_EQ(edit().selected_slot, 6);
    click();
    turn(1);
    EXPECT_EQ(field(6), FIELD_BARO_ALT) << "nothing above 10";
    // The slot offers just the readout and nothing, so one step down empties it and a second
    // changes nothing.
    turn(-1);
    EXPECT_EQ(field(6), FIELD_NONE);
    turn(-1);
    EXPECT_EQ(field(6), FIELD_NONE);
    // Slot 7 is free while slot 6 is empty.
    click();
    turn(1);
    click();
    turn(-1);
    EXPECT_EQ(field(7), FIELD_WIND_VECT);
    // The readout brings "BARO" back under it.
    click();
    // The same way back: the selection returns to slot 6 before its readout is restored.
    turn(-1);
    click();
    turn(1);
    EXPECT_EQ(field(6), FIELD_BARO_ALT);
    // Restoring slot 6 overwrites the WIND VECT chosen for slot 7 a moment ago.
    EXPECT_EQ(field(7), FIELD_BARO);
    // And then slot 7 cannot be changed.
    click();
    turn(1);
    click();
    frame();
    EXPECT_EQ(title(), "DISPLAY");
    EXPECT_EQ(value(), "BARO");
    // Both arrows go out because the tied slot has no neighbour to step to, and neither knob
    // direction may change it.
    EXPECT_FALSE(in->fields.editor().lower_available());
    EXPECT_FALSE(in->fields.editor().higher_available());
    turn(-1);
    EXPECT_EQ(field(7), FIELD_BARO);
    turn(1);
    EXPECT_EQ(field(7), FIELD_BARO);
}

// A layout word beyond the catalogue draws nothing and only steps down to what the slot offers.
TEST_F(Editor, DamagedLayoutWordIsStillEditable) {
    in->settings.layout_set(1, 500);
    // layout_set writes the stored layout alone; loading brings the 500 into the tables that the
    // page and the editor use.
    in->fields.fields_load();
    ASSERT_EQ(field(1), 500);
    open();
    for (int k = 0; k < 3; ++k)
        turn(-1);
    click();
    frame();
    EXPECT_EQ(value(), "");
    EXPECT_FALSE(in->fields.editor().higher_available());
    EXPECT_TRUE(in->fields.editor().lower_available());
    // Nothing is offered above 500, so the step up leaves it. The step down lands on the highest
    // field the slot offers, WIND VECT.
    turn(1);
    EXPECT_EQ(field(1), 500);
    turn(-1);
    EXPECT_EQ(field(1), FIELD_WIND_VECT);
}

TEST_F(Editor, EndingTheEditorSavesTheTables) {
    // The left button in the select step hands over to the SETUP menu.
    struct Case {
        const char* name;
        // The cases are lambdas without captures, which convert to this plain function pointer;
        // whatever they need comes in through the rig.
        void (*end)(EditorRig&);
        bool menu;
    };
    const Case cases[] = {
        {"left in the select step", [](EditorRig& e) { e.left_click(); }, true},
        {"left in the change step",
         [](EditorRig& e) {
             // The click enters the change step again, so this left click ends the editor from
             // there and no menu follows.
             e.click();
             e.left_click();
         },
         false},
        {"inactivity",
         [](EditorRig& e) {
             // Thirty-two ticks are enough for the inactivity limit to close the editor.
             for (int k = 0; k < 32; ++k)
                 e.in->inactivity.inactivity_tick();
         },
         false},
    };
    for (const Case& c : cases) {
        EditorRig e;
        e.open();
        for (int k = 0; k < 3; ++k)
            e.turn(-1);
        e.click();
        // One step up from BUS VOLTS gives SET ALT, the value that must be found in the stored
        // layout whichever way the editor ends.
        e.turn(1);
        e.click();
        c.end(e);
        EXPECT_FALSE(e.in->fields.edit().active()) << c.name;
        EXPECT_EQ(e.in->menu.state().open, c.menu) << c.name;
        // Idle is the opposite of the menu flag: in the first case the interface stays busy
        // because the SETUP menu has taken over.
        EXPECT_EQ(e.in->dispatch.ui_idle(), !c.menu) << c.name;
        EXPECT_EQ(e.in->settings.layout_get(1), FIELD_SET_ALT) << c.name;
    }
}

TEST_F(Editor, RightButtonIsIgnoredWhileEditing) {
    open();
    right(1);
    right(0);
    EXPECT_TRUE(edit().active());
    // Outside the editor this press would step CFG_FIELD_SET to the next page; staying at 0 shows
    // that it was swallowed.
    EXPECT_EQ(in->settings.settings_get(CFG_FIELD_SET), 0);
}

TEST_F(Editor, NoEditorOnTheTransponderPage) {
    set(CFG_FIELD_SET, 3);
    frame();
    left_click();
    EXPECT_FALSE(edit().active());
}

// The page indicator as the soft keys draw it: centred, size 10, over a shadow.
std::vector<Pixel> label_only(Instrument& in, const char* text, int x, int y) {
    std::vector<Pixel> s(kDisplayPixels, 0);
    const int font = in.fonts.font_for_size(10);
    // The shadow goes first, since the white text has to cover it where the two overlap.
    in.fonts.font_draw_text_centred(s.data(), kW, kH, font, x + 1, y + 1, 0xFF303030, text);
    in.fonts.font_draw_text_centred(s.data(), kW, kH, font, x, y, 0xFFFFFFFF, text);
    return s;
}

// The right half of the soft-key labels, where the page indicator sits.
std::vector<Pixel> right_key(Instrument& in) {
    gfx_clear(in.layers.front());
    in.overlays.soft_key_labels(in.layers.front(), in.layers.back());
    std::vector<Pixel> s(in.layers.front(), in.layers.front() + kDisplayPixels);
    // The left half holds the other key's label. Blanking it lets the whole layer be compared with
    // the indicator alone.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x)
            s[y * kW + x] = 0;
    return s;
}

TEST_F(Editor, RightButtonStepsThePagesWithTheTransponderPageLast) {
    struct Case {
        int unit_function;
        SettingId pages;
        int count;
        std::vector<int> profiles;
    };
    // Each row lists CFG_FIELD_SET after every press until it wraps to 0. With two UF_AI pages the
    // order is 0, 1, 3, 0: the transponder page has number 3 there, so 2 is skipped. The
    // transponder number is 3 for UF_DG too, 2 for UF_CDI and 1 for UF_MFD.
    const Case cases[] = {
        {UF_AI, CFG_AI_PAGES, 2, {1, 3, 0}},   {UF_AI, CFG_AI_PAGES, 3, {1, 2, 3, 0}},
        {UF_DG, CFG_DG_PAGES, 1, {3, 0}},      {UF_CDI, CFG_CDI_PAGES, 1, {2, 0}},
        {UF_CDI, CFG_CDI_PAGES, 2, {1, 2, 0}}, {UF_MFD, CFG_MFD_PAGES, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        EditorRig e;
        e.set(CFG_UNIT_FUNCTION, c.unit_function);
        e.set(c.pages, c.count);
        e.pass(10);
        std::vector<int> got;
        for (std::size_t k = 0; k < c.profiles.size(); ++k) {
            e.right(1);
            e.right(0);
            got.push_back(e.in->settings.settings_get(CFG_FIELD_SET));
        }
        EXPECT_EQ(got, c.profiles) << c.unit_function << " with " << c.count;
    }
}

TEST_F(Editor, PageIndicatorFollowsTheStepping) {
    set(CFG_AI_PAGES, 2);
    EXPECT_TRUE(right_key(*in) == label_only(*in, "1:2", 238, 225));
    // With SET BARO entered the right button belongs to that mode. It is left again before the
    // stepping below, or the presses would not reach the pages.
    in->air_instruments.baro().enter();
    right(1);
    right(0);
    EXPECT_EQ(in->settings.settings_get(CFG_FIELD_SET), 0) << "SET BARO takes the right button";
    in->air_instruments.baro().exit();
    // Two pages, then the transponder page, then back to the first.
    const char* expected[] = {"2:2", "AI", "1:2"};
    for (const char* text : expected) {
        right(1);
        right(0);
        // The transponder label is the one starting with 'A'; it is drawn one row lower than the
        // page numbers.
        const bool transponder = text[0] == 'A';
        EXPECT_EQ(in->dispatch.on_transponder_page(), transponder) << text;
        EXPECT_TRUE(right_key(*in) == label_only(*in, text, 238, transponder ? 226 : 225)) << text;
    }
}

// The frame around the selected slot, on layer_back; the fixed ones at the meters' places.
TEST_F(Editor, SelectionFrameAroundTheSelectedSlot) {
    struct Case {
        int slot;
        int image;
        int x, y;
    };
    // The differences are the slot position less the frame's offset: slot 1 at (35, 180) gives (8,
    // 168). Slot 2 gives x = -2, so its frame is cut off by the left edge.
    const Case cases[] = {
        {1, IMG_FIELD_PANEL_CORNERS, 35 - 27, 180 - 12},
        {2, IMG_FIELD_PANEL_CYAN, 30 - 27 - 5, 119 - 12},
        {6, IMG_FIELD_PANEL_CYAN, 288 - 27 + 2, 118 - 12},
        {0, IMG_ARC_PANEL_LEFT, 53, 75},
        {8, IMG_ARC_PANEL_RIGHT, 196, 75},
        {4, IMG_FIELD_PANEL_CORNERS, 157 - 27, 46 - 12},
    };
    // With every slot empty the frame is the only thing left on the back layer, so the whole layer
    // can be compared.
    for (int slot = 0; slot < 9; ++slot)
        in->fields.set_field(0, slot, FIELD_NONE);
    // Set directly, without the buttons, because rendering depends on this state and not on how it
    // was reached.
    in->fields.edit().select_active = true;
    for (const Case& c : cases) {
        in->fields.edit().selected_slot = c.slot;
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->fields.render_fields();
        std::vector<Pixel> want(kDisplayPixels, 0);
        const Sprite& frame = in->sprites.sprite(c.image);
        // Blended over an empty layer by the same composite call, so soft sprite edges get the
        // same values as on the real layer.
        gfx_composite(want.data(), frame.pixels, want.data(), kW, kH, c.x, c.y, frame.width,
                      frame.height);
        const std::vector<Pixel> got(in->layers.back(), in->layers.back() + kDisplayPixels);
        EXPECT_TRUE(got == want) << c.slot;
    }
}

TEST(FieldAvailability, EquipmentDecidesWhatIsOffered) {
    struct Case {
        const char* name;
        void (*setup)(Instrument&, SimHardware&);
        // Each case needs to name just the fields that its equipment decides; fields in neither
        // list are not checked.
        std::vector<int> missing;
        std::vector<int> present;
    };
    const Case cases[] = {
        {"simulator defaults, demo off",
         [](Instrument&, SimHardware&) {},
         {FIELD_AOA, FIELD_CO, FIELD_AP_MODE},
         {FIELD_OAT, FIELD_SQUAWK, FIELD_OBS, FIELD_DG_HDG_TAPE, FIELD_HDG_ARC, FIELD_UNUSED_20,
          FIELD_GPS_WPT, FIELD_GPS_BRG, FIELD_NAV_MODE, FIELD_CLIMB_FT_NM, FIELD_WIND_COMP,
          FIELD_GPS_TRK_TAPE, FIELD_GPS_ARC}},
        {"no GPS source",
         [](Instrument& in, SimHardware&) {
             in.settings.settings_set(CFG_GPS_NAV_SRC, 0);
             in.settings.settings_set(CFG_WIRELESS_GPS, 0);
             in.nav.nav_reset();
         },
         {FIELD_GPS_TRK_TAPE, FIELD_GPS_ROSE, FIELD_GPS_HSI, FIELD_GPS_ARC, FIELD_GPS_WPT,
          FIELD_GPS_DIST, FIELD_GPS_GS, FIELD_GPS_TRK, FIELD_GPS_XTE, FIELD_GPS_DTRK, FIELD_GPS_BRG,
          FIELD_NAV_MODE, FIELD_CLIMB_FT_NM, FIELD_WIND_COMP, FIELD_WIND_VECT},
         {FIELD_HDG_ROSE, FIELD_HDG_ARC, FIELD_OBS, FIELD_DALT}},
        {"no OAT probe",
         [](Instrument&, SimHardware& sim) { sim.values().oat_fitted = false; },
         {FIELD_OAT, FIELD_TAS, FIELD_DALT},
         {FIELD_GLOAD}},
        {"no OAT probe in demo mode",
         [](Instrument& in, SimHardware& sim) {
             sim.values().oat_fitted = false;
             // Demo mode offers the temperature fields without a probe, and AOA although its
             // setting is off.
             in.settings.settings_set(CFG_DEMO_MODE, 0x55);
             in.settings.settings_set(CFG_AOA_FUNC, 0);
         },
         {},
         {FIELD_OAT, FIELD_TAS, FIELD_DALT, FIELD_AOA}},
        {"AOA FUNC on",
         [](Instrument& in, SimHardware&) { in.settings.settings_set(CFG_AOA_FUNC, 1); },
         {},
         {FIELD_AOA}},
        {"no magnetometer reference",
         [](Instrument& in, SimHardware& sim) {
             in.settings.settings_set(CFG_SERIAL_4, 0);
             sim.values().mag_own_tilt = false;
             // The next case differs in this setting alone, and there FIELD_UNUSED_20 is offered
             // again.
             in.settings.settings_set(CFG_AID_MODE, 3);
         },
         {FIELD_UNUSED_20},
         {FIELD_HDG}},
        {"internal magnetometer",
         [](Instrument& in, SimHardware& sim) {
             in.settings.settings_set(CFG_SERIAL_4, 0);
             sim.values().mag_own_tilt = false;
         },
         {},
         {FIELD_UNUSED_20}},
        {"no transponder, no second display, an autopilot",
         [](Instrument& in, SimHardware&) {
             in.settings.settings_set(CFG_SERIAL_2, 2);
             in.settings.settings_set(CFG_SERIAL_1, 1);
         },
         {FIELD_SQUAWK, FIELD_OBS},
         {FIELD_AP_MODE}},
        {"a CO sensor",
         [](Instrument& in, SimHardware&) { in.alerts.sources().co_fitted = true; },
         {},
         {FIELD_CO}},
    };
    for (const Case& c : cases) {
        // Declared before the instrument that refers to it, so it is destroyed after it.
        SimHardware sim;
        auto in = std::make_unique<Instrument>(sim);
        // Comes before the case's own setup, which may switch demo mode on again.
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        c.setup(*in, sim);
        // One bit per field number, so each expected field is tested by masking the set with its
        // bit.
        const std::uint64_t fitted = fitted_fields(in->fields.sources());
        for (int id : c.missing)
            EXPECT_EQ(fitted & field_bit(id), 0u) << c.name << ": " << id;
        for (int id : c.present)
            EXPECT_NE(fitted & field_bit(id), 0u) << c.name << ": " << id;
    }
}

}  // namespace
}  // namespace orbis::test
