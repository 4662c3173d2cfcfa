#include "pages/traffic/traffic_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_messages.h"
#include "nav/flight_plan.h"
#include "nav/navigation.h"
#include "pages/heading/heading_draw.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kOwnAltitude = 5000;
constexpr double kDegreesPerNm = 1852.0 / 111195.0;  // along a meridian, and along the equator

// A multi-function unit past the splash, demo off (the first frame's demo traffic gone), with
// an ownship at 0 N 0 E tracking north at 5000 ft and the traffic status set by hand (no tick
// runs the link's upkeep). The ownship set by hand came with no heading of its report, so
// "TRAK STAB" is off until a test sends a report.
struct TrafficPageTest : ::testing::Test, ControlHarness {
    TrafficPageTest() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_TRAK_STAB, 0);
        set(CFG_UNIT_FUNCTION, UF_MFD);
        store().traffic_init();
        ownship(0);
        store().set_traffic_status(TRAFFIC_NORMAL);
        frame();
    }
    TrafficStore& store() { return in->traffic; }
    TrafficPage& page() { return in->traffic_page; }

    void ownship(int track) {
        TrafficRecord o;
        o.flags = TF_ADDRESS | TF_POSITION | TF_PRESSURE_ALTITUDE | TF_TRACK;
        o.address = 0xC0FFEE;
        o.pressure_altitude = kOwnAltitude;
        o.track = static_cast<std::uint16_t>(track);
        store().ownship_replace(o, OwnshipSources{});
    }
    // An airborne target at 100 kt north and east of the ownship (nautical miles), rel_ft above
    // it.
    PooledRecord* target(std::uint32_t address, double north_nm, double east_nm, int rel_ft = 0,
                         std::uint32_t flags = 0) {
        PooledRecord* r = store().traffic_take_record();
        r->flags =
            TF_ADDRESS | TF_POSITION | TF_PRESSURE_ALTITUDE | TF_AIRBORNE | TF_GROUND_SPEED | flags;
        r->ground_speed = 100;
        r->address = address;
        r->latitude = static_cast<std::int32_t>(std::lround(north_nm * kDegreesPerNm * 1e7));
        r->longitude = static_cast<std::int32_t>(std::lround(east_nm * kDegreesPerNm * 1e7));
        r->pressure_altitude = kOwnAltitude + rel_ft;
        r->airborne = 1;
        store().traffic_insert(r);
        return r;
    }
    // An ownship report at 0 N 0 E through the bridge link, as the link takes it.
    bool report_ownship(float track) {
        ReportValues v;
        v.address = 0xC0FFEE;
        v.altitude = kOwnAltitude;
        v.ground_speed = 100;
        v.track = track;
        std::uint8_t msg[kReportLength] = {};
        build_report(msg, MSG_OWNSHIP_REP, v);
        msg[13] = 0x88;  // an integrity that carries the position
        frame_check_compute(msg, sizeof msg);
        LinkCounters counters;
        return in->link_messages.dispatch_message(msg, sizeof msg, false, counters);
    }
    void range(int index) {
        while (page().range_index() < index)
            turn(-1);
        while (page().range_index() > index)
            turn(1);
    }
    void frame() { pass(10); }

    std::vector<TextLogEntry> texts() const {
        std::vector<TextLogEntry> v;
        for (int i = 0; i < in->text_log.size(); ++i)
            v.push_back(in->text_log[i]);
        return v;
    }
    // The text itself, not its shadow.
    const TextLogEntry* text(const std::string& s) const {
        for (int i = 0; i < in->text_log.size(); ++i)
            if (s == in->text_log[i].text && in->text_log[i].colour != 0xFF303030u)
                return &in->text_log[i];
        return nullptr;
    }
    Pixel back(int x, int y) const { return in->layers.back()[y * kW + x]; }
    // Centre of the target-cyan pixels of the back layer within a box about (x, y).
    bool cyan_centre(int x, int y, int r, float& cx, float& cy) const {
        float sx = 0, sy = 0;
        int n = 0;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i) {
                const Pixel p = back(i, j);
                if (((p >> 8) & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40) {
                    sx += i;
                    sy += j;
                    ++n;
                }
            }
        if (n == 0) return false;
        cx = sx / n;
        cy = sy / n;
        return true;
    }
};

// A target 3 NM north at 5 NM range sits 90 pixels above the ring centre; tracking east it
// moves to the left. Its tag, 1000 ft above, is centred over it.
TEST_F(TrafficPageTest, TargetsSitAtTheirRangeAndBearingTrackUp) {
    target(1, 3.0, 0.0, 1000);
    range(2);
    frame();
    float x = 0, y = 0;
    ASSERT_TRUE(cyan_centre(160, 70, 8, x, y));
    EXPECT_NEAR(x, 160.0f, 1.0f);
    EXPECT_NEAR(y, 70.0f, 1.0f);
    const TextLogEntry* tag = text("+10");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->x, 160);
    EXPECT_EQ(tag->align, TextAlign::kCentre);
    EXPECT_LT(tag->y + 14, 70 - 8);  // wholly above the symbol
    EXPECT_EQ(page().drawn_count(), 1);

    ownship(90);
    frame();
    EXPECT_EQ(page().orientation().up, 90.0f);
    ASSERT_TRUE(cyan_centre(70, 160, 8, x, y));
    EXPECT_NEAR(x, 70.0f, 1.0f);
    EXPECT_NEAR(y, 160.0f, 1.0f);
}

// The compass card is the heading page's arc card about (160, 190) turned to the page's
// up-angle: the labels 30 degrees either side of the top match the card drawn on its own. The
// heading mark is the card's track pointer: the heading relative to the track.
TEST_F(TrafficPageTest, CompassCardTurnsWithTheUpAngle) {
    set(CFG_TRAFFIC_C, 0);  // no vertical-speed scale at the right
    sim.set_heading(20.0f);
    for (int track : {0, 90, 210}) {
        ownship(track);
        frame();
        ASSERT_EQ(page().orientation().up, static_cast<float>(track));
        HeadingState st;
        st.up = static_cast<float>(track);
        std::vector<Pixel> card(kW * kDisplayHeight, 0xFF000000);
        in->heading.arc_card().draw_card(card.data(), st);
        for (float screen : {-30.0f, 30.0f}) {
            const PointF at = polar(160.0f, 190.0f, 160.0f, screen);
            int inked = 0;
            for (int y = static_cast<int>(at.y) - 9; y <= static_cast<int>(at.y) + 9; ++y)
                for (int x = static_cast<int>(at.x) - 9; x <= static_cast<int>(at.x) + 9; ++x) {
                    ASSERT_EQ(back(x, y), card[y * kW + x])
                        << "track " << track << " label at " << screen << ": " << x << "," << y;
                    inked += card[y * kW + x] != 0xFF000000u;
                }
            EXPECT_GT(inked, 10) << "track " << track << " label at " << screen;
        }
        const float mark = 20.0f - static_cast<float>(track);
        const PointF m = polar(160.0f, 190.0f, 165.0f, mark);
        const Pixel p =
            back(static_cast<int>(std::lround(m.x)), static_cast<int>(std::lround(m.y)));
        EXPECT_EQ(std::fabs(std::remainder(mark, 360.0f)) <= 50.0f,
                  (p & 0xFF) > 0x80 && (p >> 16 & 0xFF) < 0x40)
            << "heading mark, track " << track;
    }
}

// "TRAK STAB": between ownship reports the picture turns by the heading change since the last
// report, so the card and the targets turn smoothly in a turn.
TEST_F(TrafficPageTest, TrackStabilisationTurnsByTheHeadingSinceTheReport) {
    sim.set_heading(10.0f);
    ASSERT_TRUE(report_ownship(90.0f));
    store().set_traffic_status(TRAFFIC_NORMAL);
    target(1, 3.0, 0.0);
    range(2);
    frame();
    ASSERT_TRUE(page().orientation().available);
    const float reported = page().orientation().up;
    const ScreenPoint at_report = page().target_point(*store().traffic_first());

    sim.set_heading(40.0f);  // turned 30 degrees right since the report
    frame();
    EXPECT_FLOAT_EQ(page().orientation().up, reported) << "without TRAK STAB";
    set(CFG_TRAK_STAB, 1);
    frame();
    EXPECT_NEAR(page().orientation().up, std::fmod(reported + 30.0f, 360.0f), 1e-3f);
    EXPECT_NEAR(page().compass().up, page().orientation().up, 1e-3f);
    // The target 3 NM north swings 30 degrees to the left about the ring centre.
    const ScreenPoint turned = page().target_point(*store().traffic_first());
    const auto bearing = [](ScreenPoint p) {
        return std::atan2(p.x - 160.0f, 160.0f - p.y) * 57.29578f;
    };
    EXPECT_NEAR(std::remainder(bearing(at_report) - bearing(turned), 360.0f), 30.0f, 0.1f);
    // Back on the reported heading the track is the reported one.
    sim.set_heading(10.0f);
    frame();
    EXPECT_NEAR(page().orientation().up, reported, 1e-3f);
    // The demo flight has a track of its own.
    set(CFG_DEMO_MODE, 0x55);
    sim.set_heading(70.0f);
    frame();
    EXPECT_FLOAT_EQ(page().orientation().up, in->flight.demo_ground_track());
}

// The flight plan lies over the rings at their scale, about the ring centre and turned with the
// page; "FLIGHT PLAN" "DISABLED" takes it away.
TEST_F(TrafficPageTest, FlightPlanOverlayAtTheRingScale) {
    const auto waypoint = [this](int i, const char* ident, float north) {
        in->fp.fp_set_waypoint(i, ident, north / 60.0f, 0.0f, 1, WPT_KIND_GENERAL, {});
    };
    in->fp.fp_clear();
    waypoint(0, "AAA", -2.5f);
    waypoint(1, "BBB", 2.5f);
    waypoint(2, "CCC", 5.0f);
    in->fp.fp_set_length(2);
    in->fp.fp_set_from(0);
    in->fp.fp_set_to(1);
    in->fp.fp_refresh();
    in->nav.nav_set_latitude(0.0f);
    in->nav.nav_set_longitude(0.0f);
    in->nav.nav_set_waypoint_bearing(0.0f);
    range(2);  // 5 NM: 30 pixels a mile
    const struct {
        int track;
        float x, y;  // where BBB, 2.5 NM north, lies
    } cases[] = {{0, 160.0f, 85.0f}, {90, 85.0f, 160.0f}};
    for (const auto& c : cases) {
        ownship(c.track);
        for (int i = 0; i < 30; ++i)  // the map's range settles through its smoothing channel
            frame();
        ASSERT_TRUE(page().flight_plan_drawn()) << c.track;
        const PointF p = page().flight_plan_map().waypoint_point(1);
        EXPECT_NEAR(p.x, c.x, 1.0f) << c.track;
        EXPECT_NEAR(p.y, c.y, 1.0f) << c.track;
        EXPECT_EQ(back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))),
                  0xFFFF00FFu)
            << "the active waypoint's symbol, track " << c.track;
        EXPECT_NE(text("BBB"), nullptr);
    }
    set(CFG_TRAFFIC_D, 0);
    frame();
    EXPECT_FALSE(page().flight_plan_drawn());
    EXPECT_NE(back(85, 160), 0xFFFF00FFu);
    EXPECT_EQ(text("BBB"), nullptr);
}

// The ring labels sit at their anchors and follow the knob: clockwise to smaller ranges.
TEST_F(TrafficPageTest, KnobStepsTheRangeAndTheRingLabels) {
    const struct {
        int index;
        const char* labels[3];
    } cases[] = {{7, {"40", "26", "13"}}, {0, {"1", "0.66", "0.33"}}, {4, {"15", "10", "5"}}};
    const int anchors[3][2] = {{15, 190}, {65, 180}, {115, 170}};
    for (const auto& c : cases) {
        range(c.index);
        frame();
        EXPECT_EQ(page().range_nm(), kTrafficRanges[c.index]);
        for (int i = 0; i < 3; ++i) {
            const TextLogEntry* t = text(c.labels[i]);
            ASSERT_NE(t, nullptr) << c.labels[i];
            EXPECT_EQ(t->x, anchors[i][0]);
            EXPECT_EQ(t->y, anchors[i][1]);
            EXPECT_EQ(t->colour, 0xFF808080u);
        }
    }
    turn(1);
    turn(1);
    EXPECT_EQ(page().range_nm(), 5) << "two detents clockwise from 15 NM";
    range(0);
    turn(1);
    EXPECT_EQ(page().range_index(), 0);
    range(7);
    turn(-1);
    EXPECT_EQ(page().range_index(), 7);
}

// Which targets each filter shows: bands of 2700 and 8700 ft, unlimited for ONLY OWN and NONE,
// the own address hidden except with NONE; a selected target escapes the band.
TEST_F(TrafficPageTest, AltitudeFilterTable) {
    set(CFG_NAV_IDENT, 0xABC123);
    page().init();
    PooledRecord* up1000 = target(1, 2.0, 0.0, 1000);
    PooledRecord* up3000 = target(2, 0.0, 2.0, 3000);
    PooledRecord* down3000 = target(3, -2.0, 0.0, -3000);
    PooledRecord* up9000 = target(4, 0.0, -2.0, 9000);
    PooledRecord* own = target(0xABC123, 1.0, 1.0, 0);
    const struct {
        int filter;
        bool shown[5];
    } cases[] = {
        {0, {true, false, false, false, false}}, {1, {true, true, false, false, false}},
        {2, {true, false, true, false, false}},  {3, {true, true, true, true, false}},
        {4, {true, true, true, true, true}},
    };
    PooledRecord* targets[] = {up1000, up3000, down3000, up9000, own};
    for (const auto& c : cases) {
        set(CFG_TRAFFIC_B, c.filter);
        frame();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(targets[i]->drawn != 0, c.shown[i])
                << "filter " << c.filter << " target " << i;
    }
    // Selected (under ABOVE, where it is drawn), the target 3000 ft above stays under NORMAL.
    set(CFG_TRAFFIC_B, 1);
    frame();
    click();
    turn(1);
    ASSERT_EQ(page().selected(), 2u) << "the newest drawn target";
    set(CFG_TRAFFIC_B, 0);
    frame();
    EXPECT_TRUE(up3000->drawn);
    EXPECT_NE(text("+10"), nullptr);
    turn(1);
    turn(1);  // past the oldest drawn: nothing selected
    ASSERT_EQ(page().selected(), 0u);
    set(CFG_TRAFFIC_B, 9);  // an out-of-range word reads as NORMAL
    frame();
    EXPECT_EQ(page().filter(), 0);
    EXPECT_FALSE(up3000->drawn);
}

// Velocity vector and tag only for airborne targets with a speed, within 20 NM ranges or when
// selected; a target on the ground never has them.
TEST_F(TrafficPageTest, VectorsAndTagsFollowRangeSelectionAndGround) {
    PooledRecord* air = target(1, 0.0, 19.0, 1200, TF_TRACK);
    air->ground_speed = 120;
    PooledRecord* ground = target(2, 10.0, 0.0, -2500);
    ground->airborne = 0;
    ground->ground_speed = 20;
    range(5);  // 20 NM
    frame();
    EXPECT_NE(text("+12"), nullptr);
    EXPECT_EQ(text("-25"), nullptr);
    EXPECT_TRUE(air->drawn && ground->drawn);
    // Tracking north, the vector runs up from 10 to 30 pixels off the symbol at x 302.5.
    const auto green = [this](int x, int y) { return (back(x, y) >> 8) & 0xFF; };
    EXPECT_GT(green(302, 140) + green(303, 140), 0x80u) << "vector";
    range(6);  // 30 NM
    frame();
    EXPECT_EQ(text("+12"), nullptr);
    click();  // selecting: the newest drawn target first is the ground one
    turn(1);
    turn(1);
    EXPECT_EQ(page().selected(), 1u);
    frame();
    EXPECT_NE(text("+12"), nullptr);
}

// Every status has its text; only statuses 2 and 3 draw targets, and the aircraft count goes
// with 1 and 4.
TEST_F(TrafficPageTest, StatusTexts) {
    target(1, 1.0, 0.0);
    target(2, 0.0, 1.0);
    const struct {
        std::uint8_t status;
        bool lost;
        const char* text;
        int x, y, font_size;
        int drawn;
        bool count;
    } cases[] = {
        {TRAFFIC_NO_LINK, false, "NO DATA", 20, 195, 14, 0, false},
        {TRAFFIC_NO_GPS_SOURCE, false, "NO GPS SRC", 20, 195, 14, 0, true},
        {TRAFFIC_NO_OWN_ALTITUDE, false, "NO ALTITUDE", 20, 200, 10, 2, false},
        {TRAFFIC_NO_OWN_ALTITUDE, true, "NO ADSB IN", 20, 195, 14, 2, false},
        {TRAFFIC_NORMAL, true, "NO ADSB IN", 20, 195, 14, 2, false},
        {TRAFFIC_NORMAL, false, "GPS", 25, 200, 10, 2, false},
        {TRAFFIC_NO_GPS_FIX, false, "NO GPS FIX", 20, 195, 14, 0, true},
        {TRAFFIC_NO_ADSB_IN, false, "NO ADSB IN", 20, 195, 14, 0, false},
        {9, false, "UNKNOWN TRAFFIC STATUS", 20, 200, 10, 0, false},
    };
    for (const auto& c : cases) {
        in->link.link_activity_reset();
        for (int i = 0; c.lost && i < 5; ++i)
            in->link.link_activity_tick(kLinkLostSeconds);
        store().set_traffic_status(c.status);
        frame();
        const TextLogEntry* t = text(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, c.x) << c.text;
        EXPECT_EQ(t->y, c.y) << c.text;
        EXPECT_EQ(t->font, in->fonts.font_for_size(c.font_size)) << c.text;
        EXPECT_EQ(page().drawn_count(), c.drawn) << c.text;
        const TextLogEntry* n = text("2 AIRCRAFT");
        EXPECT_EQ(n != nullptr, c.count) << c.text;
        if (n != nullptr) {
            EXPECT_EQ(n->align, TextAlign::kRight);
        }
    }
    // Track up but no track: "NO GPS HDG" and north up.
    in->link.link_activity_reset();
    store().set_traffic_status(TRAFFIC_NORMAL);
    store().traffic_ownship().flags &= ~TF_TRACK;
    frame();
    EXPECT_NE(text("NO GPS HDG"), nullptr);
    EXPECT_FALSE(page().orientation().available);
}

// Clockwise walks the drawn targets from the newest to the oldest, then to none; a target out
// of range is skipped. The band shows the selected target's details.
TEST_F(TrafficPageTest, SelectionWalksTheDrawnTargetsAndShowsDetails) {
    PooledRecord* oldest = target(1, 1.0, 0.0, 0,
                                  TF_CALLSIGN | TF_VERTICAL_RATE | TF_EMITTER_CATEGORY |
                                      TF_EMERGENCY_CODE | TF_ADDRESS_TYPE | TF_GEOMETRIC_ALTITUDE);
    std::strcpy(oldest->callsign, "N123AB");
    oldest->ground_speed = 120;
    oldest->vertical_rate = -700;
    oldest->emitter_category = 2;
    oldest->emergency_code = 3;
    oldest->address_type = 2;
    oldest->geometric_altitude = 5500;
    target(2, 100.0, 0.0);  // beyond 40 NM: never drawn
    target(3, 0.0, 2.0);
    frame();
    click();
    ASSERT_EQ(page().mode(), TRAFFIC_MODE_SELECTING);
    frame();
    EXPECT_NE(text("Select Aircraft"), nullptr);
    EXPECT_NE(text("DONE"), nullptr);
    EXPECT_NE(text("< SELECT >"), nullptr);
    const std::uint32_t walk[] = {3, 1, 0, 3};
    for (std::uint32_t expect : walk) {
        turn(1);
        EXPECT_EQ(page().selected(), expect);
    }
    turn(-1);
    EXPECT_EQ(page().selected(), 0u);
    turn(-1);
    EXPECT_EQ(page().selected(), 1u) << "from none, counter-clockwise starts at the oldest";
    frame();
    const struct {
        const char* text;
        int x, y;
    } details[] = {{"N123AB", 160, 12},
                   {"1.0nm", 58, 28},
                   {"5500ft", 97, 28},
                   {"120kt", 143, 28},
                   {"TIS-B", 225, 16}};
    for (const auto& d : details) {
        const TextLogEntry* t = text(d.text);
        ASSERT_NE(t, nullptr) << d.text;
        EXPECT_EQ(t->x, d.x) << d.text;
        EXPECT_EQ(t->y, d.y) << d.text;
    }
    // The emergency and emitter labels stand about row 35 inside the band, clear of its bottom
    // line (rows 44 and 45), in either UI FONT.
    for (int ui_font : {0, 1}) {
        set(CFG_UI_FONT, ui_font);
        frame();
        const struct {
            const char* text;
            int x;
        } labels[] = {{"FUEL", 192}, {"Small", 243}};
        for (const auto& l : labels) {
            const TextLogEntry* t = text(l.text);
            ASSERT_NE(t, nullptr) << l.text;
            const int height = in->fonts.font(t->font).height;
            EXPECT_EQ(t->x, l.x) << l.text;
            EXPECT_EQ(t->y + height / 2, 35) << l.text << " UI FONT " << ui_font;
            EXPECT_LT(t->y + height, 44) << l.text << " UI FONT " << ui_font;
        }
    }
    set(CFG_UI_FONT, 0);
    // The emergency turns the target yellow and puts "EMRG" opposite its tag.
    EXPECT_NE(text("EMRG"), nullptr);
    // An aged-out selection leaves "Select Aircraft"; the next step starts again.
    store().traffic_init();
    ownship(0);
    store().set_traffic_status(TRAFFIC_NORMAL);
    frame();
    EXPECT_NE(text("Select Aircraft"), nullptr);
    EXPECT_NE(text("NO AIRCRAFT"), nullptr);
    left(1);
    left(0);
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_NORMAL) << "DONE";
}

// The selection step is offered only with normal traffic on the bridge link.
TEST_F(TrafficPageTest, SelectionStepNeedsNormalTrafficAndTheBridge) {
    EXPECT_TRUE(page().select_offered());
    store().set_traffic_status(TRAFFIC_NO_OWN_ALTITUDE);
    EXPECT_FALSE(page().select_offered());
    store().set_traffic_status(TRAFFIC_NORMAL);
    set(CFG_SERIAL_3, 2);
    EXPECT_FALSE(page().select_offered());
}

// MENU opens the menu; the cursor skips "GPS SOURCE"; a filter edit is stored at once and
// stops at its ends; DONE closes.
TEST_F(TrafficPageTest, MenuRowsAndFilterEditing) {
    left(1);
    left(0);
    ASSERT_EQ(page().mode(), TRAFFIC_MODE_MENU);
    frame();
    EXPECT_STREQ(in->prompt.title(), "FILTER");
    EXPECT_STREQ(in->prompt.value(), "NORMAL");
    const int down[] = {TMENU_FLIGHT_PLAN, TMENU_OWNSHIP_ICAO, TMENU_VSI, TMENU_WIRELESS_GPS,
                        TMENU_WIRELESS_GPS};
    for (int row : down) {
        turn(1);
        EXPECT_EQ(page().menu_row(), row);
    }
    const int up[] = {TMENU_VSI, TMENU_OWNSHIP_ICAO, TMENU_FLIGHT_PLAN, TMENU_FILTER, TMENU_FILTER};
    for (int row : up) {
        turn(-1);
        EXPECT_EQ(page().menu_row(), row);
    }
    click();
    ASSERT_EQ(page().mode(), TRAFFIC_MODE_EDITING);
    for (int i = 0; i < 6; ++i)
        turn(1);
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_B), 4);
    frame();
    EXPECT_STREQ(in->prompt.value(), "NONE");
    turn(-1);
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_B), 3);
    click();
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_MENU);
    left(1);
    left(0);
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_NORMAL);
    EXPECT_TRUE(in->dispatch.ui_idle());
}

// The wireless GPS row stops at its ends and starts the navigation over on a change; without
// the bridge link it is grey, cannot be entered and does not stay on.
TEST_F(TrafficPageTest, WirelessGpsRow) {
    in->fp.fp_set_length(2);
    left(1);
    left(0);
    for (int i = 0; i < 5; ++i)
        turn(1);
    ASSERT_EQ(page().menu_row(), TMENU_WIRELESS_GPS);
    click();
    turn(1);
    EXPECT_EQ(in->fp.fp_length(), 3) << "already at FOREFLIGHT: no change";
    frame();
    EXPECT_STREQ(in->prompt.message(0), "Wireless GPS Status");
    turn(-1);
    EXPECT_EQ(in->settings.settings_get(CFG_WIRELESS_GPS), 0);
    EXPECT_EQ(in->fp.fp_length(), 0);
    frame();
    EXPECT_STREQ(in->prompt.message(0), "") << "the status goes with the value";
    turn(1);
    click();
    set(CFG_SERIAL_3, 0);
    frame();
    EXPECT_EQ(in->settings.settings_get(CFG_WIRELESS_GPS), 0);
    click();
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_MENU);
}

// The wireless GPS status tells whether the bridge link delivers a position: from the link's
// position freshness, which a report with a position starts and the seconds run down.
TEST_F(TrafficPageTest, WirelessGpsStatusFollowsTheLinkPosition) {
    left(1);
    left(0);
    for (int i = 0; i < 5; ++i)
        turn(1);
    ASSERT_EQ(page().menu_row(), TMENU_WIRELESS_GPS);
    click();
    frame();
    ASSERT_STREQ(in->prompt.message(0), "Wireless GPS Status");
    EXPECT_STREQ(in->prompt.message(1), "Position Available: No");

    ASSERT_TRUE(report_ownship(90.0f));
    frame();
    EXPECT_STREQ(in->prompt.message(1), "Position Available: Yes");
    EXPECT_STREQ(in->prompt.message(2), "Flight Plan Recieved: No");
    for (std::uint32_t i = 0; i < LinkFreshness::position_seconds; ++i)
        in->link_messages.link_housekeeping();
    frame();
    EXPECT_STREQ(in->prompt.message(1), "Position Available: No");
}

// The ownship address: digits step and the cursor walks on each click; OK stores a change,
// DONE without OK drops it. While the transponder supplies an address the row is grey.
TEST_F(TrafficPageTest, OwnshipAddressEditing) {
    left(1);
    left(0);
    turn(1);
    turn(1);
    ASSERT_EQ(page().menu_row(), TMENU_OWNSHIP_ICAO);
    click();
    turn(1);  // digit 1: 0 -> 1
    click();
    turn(-1);  // digit 2: 0 -> F
    frame();
    EXPECT_NE(text("OK"), nullptr);
    EXPECT_STREQ(page().address_digits().data(), "1F0000");
    right(1);
    right(0);
    EXPECT_EQ(in->settings.settings_get(CFG_NAV_IDENT), 0x1F0000);
    EXPECT_EQ(page().own_address(), 0x1F0000u);
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_MENU);

    click();
    turn(1);
    left(1);
    left(0);  // DONE while editing
    EXPECT_EQ(in->settings.settings_get(CFG_NAV_IDENT), 0x1F0000);
    EXPECT_STREQ(page().address_digits().data(), "1F0000");

    set(CFG_SERIAL_2, 1);  // transponder fitted
    sim.hw_xpdr_set_address_hex("A1B2C3");
    left(1);
    left(0);
    ASSERT_EQ(page().menu_row(), TMENU_OWNSHIP_ICAO) << "the cursor stays where it was";
    click();
    frame();
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_MENU) << "not editable";
    EXPECT_EQ(page().own_address(), 0xA1B2C3u);
    EXPECT_STREQ(in->prompt.value(), "A1B2C3");
}

TEST_F(TrafficPageTest, StartUpCorrectsTheOptions) {
    set(CFG_TRAFFIC_A, 1);
    set(CFG_TRAFFIC_B, -3);
    set(CFG_TRAFFIC_C, 7);
    set(CFG_TRAFFIC_D, 2);
    turn(1);
    page().enter_select();
    page().init();
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_A), 0);
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_B), 0);
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_C), 1);
    EXPECT_EQ(in->settings.settings_get(CFG_TRAFFIC_D), 1);
    EXPECT_EQ(page().mode(), TRAFFIC_MODE_NORMAL);
    EXPECT_EQ(page().range_nm(), 15);
}

// The halo pulses between 80 and 208 and shows grey under the selected target only.
TEST_F(TrafficPageTest, HaloPulsesUnderTheSelectedTarget) {
    target(1, 3.0, 0.0);
    range(2);
    frame();
    EXPECT_EQ(back(168, 78), 0xFF000000u) << "no halo without a selection";
    click();
    turn(1);
    int low = 255, high = 0;
    for (int i = 0; i < 80; ++i) {
        frame();
        low = std::min(low, page().halo_level());
        high = std::max(high, page().halo_level());
    }
    EXPECT_EQ(low, 80);
    EXPECT_EQ(high, 208);
    const Pixel p = back(168, 78);  // inside the 12-pixel disc, off the symbol
    EXPECT_NE(p, 0xFF000000u);
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << "grey";
}

// The vertical-speed scale: label, value with a dead band, and a bar that grows with the rate.
TEST_F(TrafficPageTest, VerticalSpeedScale) {
    const struct {
        float vs;
        const char* texts[2];
    } cases[] = {{80.0f, {"+0", nullptr}}, {-250.0f, {"-250", nullptr}}, {1450.0f, {"+1", "450"}}};
    for (const auto& c : cases) {
        sim.values().vertical_speed = c.vs;
        frame();
        EXPECT_NE(text("VS"), nullptr);
        for (const char* t : c.texts)
            if (t != nullptr) {
                EXPECT_NE(text(t), nullptr) << c.vs << " " << t;
            }
    }
    set(CFG_TRAFFIC_C, 0);
    frame();
    EXPECT_EQ(text("VS"), nullptr);
}

// The soft keys of each mode.
TEST_F(TrafficPageTest, SoftKeysByMode) {
    frame();
    for (const char* t : {"< SCALE >", "MENU", "1:1"})
        EXPECT_NE(text(t), nullptr) << t;
    left(1);
    left(0);
    frame();
    EXPECT_NE(text("DONE"), nullptr);
    EXPECT_EQ(text("MENU"), nullptr);
    EXPECT_EQ(text("OK"), nullptr);
}

}  // namespace
}  // namespace orbis::test
