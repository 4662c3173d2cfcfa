#include "pages/heading/moving_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "nav/flight_plan.h"
#include "nav/navigation.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr float kLat = 10.0f;
constexpr float kLon = 20.0f;
constexpr Pixel kMagenta = 0xFFFF00FF;
constexpr Pixel kGrey = 0xFFB0B0B0;

// A map north up at a 10 nm range (15 pixels a mile) about an aircraft at 10 N 20 E, demo off;
// waypoints are placed by their offsets in miles east and north of the aircraft.
struct Map : ::testing::Test, InstrumentFixture {
    Map() : map(in->flight, in->fonts, in->fp, in->nav, in->nav_views, in->settings) {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        in->nav.nav_set_latitude(kLat);
        in->nav.nav_set_longitude(kLon);
        st.range_scale = 10.0f;
        in->fp.fp_clear();
    }
    void waypoint(int i, const char* ident, float east, float north, const WaypointArc& arc = {},
                  int kind = WPT_KIND_GENERAL) {
        const float lat = kLat + north / 60.0f;
        const float lon = kLon + east / (60.0f * std::cos(lat * 0.017453292f));
        in->fp.fp_set_waypoint(i, ident, lat, lon, 1, kind, arc);
    }
    void plan(int length, int from, int to) {
        in->fp.fp_set_length(length - 1);
        in->fp.fp_set_from(from);
        in->fp.fp_set_to(to);
        in->fp.fp_refresh();
    }
    void draw() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->text_log.clear();
        map.draw(in->layers.front(), in->layers.back(), st);
    }
    Pixel back(PointF p) const {
        return in->layers.back()[static_cast<int>(p.y) * kW + static_cast<int>(p.x)];
    }
    Pixel front(PointF p) const {
        return in->layers.front()[static_cast<int>(p.y) * kW + static_cast<int>(p.x)];
    }
    PointF mid(int a, int b) const {
        const PointF p = map.waypoint_point(a);
        const PointF q = map.waypoint_point(b);
        return {(p.x + q.x) / 2.0f, (p.y + q.y) / 2.0f};
    }
    bool logged(const char* text) const {
        for (int i = 0; i < in->text_log.size(); ++i) {
            if (std::strcmp(in->text_log[i].text, text) == 0) return true;
        }
        return false;
    }
    MovingMap map;
    HeadingState st;
};

// The active leg magenta over the grey legs after it; symbols at the ends of the legs, none for
// a holding or user waypoint on a grey leg.
TEST_F(Map, ActiveLegIsMagentaTheLegsBeyondItGrey) {
    waypoint(0, "AAA", -2.0f, -3.0f);
    waypoint(1, "BBB", 0.0f, 3.0f);
    waypoint(2, "CCC", 3.0f, 6.0f);
    waypoint(3, "DDD", 6.0f, 2.0f, {}, WPT_KIND_HOLD_USER);
    plan(4, 0, 1);
    draw();
    EXPECT_NEAR(map.waypoint_point(1).x, 160.0f, 0.5f);
    EXPECT_NEAR(map.waypoint_point(1).y, 145.0f, 0.5f);
    EXPECT_EQ(back(mid(0, 1)), kMagenta);
    EXPECT_EQ(back(mid(1, 2)), kGrey);
    EXPECT_EQ(back(mid(2, 3)), kGrey);
    EXPECT_EQ(front(map.waypoint_point(1)), kMagenta);
    EXPECT_EQ(front(map.waypoint_point(2)), kGrey);
    EXPECT_EQ(front(map.waypoint_point(3)), 0u) << "no symbol for kind 5";
    EXPECT_EQ(front(map.waypoint_point(0)), 0u) << "the first leg's start has none";
    EXPECT_TRUE(logged("BBB"));
    EXPECT_TRUE(logged("CCC"));
    EXPECT_FALSE(logged("DDD"));
    // A valid variation turns the map to true north: with 90 east, north points left.
    in->nav.nav_set_magvar(90.0f);
    draw();
    EXPECT_NEAR(map.waypoint_point(1).x, 115.0f, 0.5f);
    EXPECT_NEAR(map.waypoint_point(1).y, 190.0f, 0.5f);
}

TEST_F(Map, WithoutATowaypointEveryLegFromTheFromWaypointIsMagenta) {
    waypoint(0, "AAA", -2.0f, -3.0f);
    waypoint(1, "BBB", 0.0f, 3.0f);
    waypoint(2, "CCC", 3.0f, 6.0f);
    plan(3, 0, FlightPlan::kNone);
    draw();
    EXPECT_EQ(back(mid(0, 1)), kMagenta);
    EXPECT_EQ(back(mid(1, 2)), kMagenta);
    // Without a usable FROM waypoint there is no plan to draw.
    in->fp.fp_set_from(FlightPlan::kNone);
    draw();
    EXPECT_EQ(back(mid(0, 1)), 0u);
}

// A leg to an arc waypoint draws only the arc, starting at that waypoint; the next leg starts at
// the arc's far end. Here a right half circle of radius 2 nm from a northbound start.
TEST_F(Map, AnArcReplacesTheLegToItsWaypointAndTheNextLegStartsAtItsEnd) {
    st.range_scale = 20.0f;  // 7.5 pixels a mile
    waypoint(0, "AAA", 0.0f, -3.0f);
    waypoint(1, "BBB", 0.0f, 3.0f);
    WaypointArc arc;
    arc.arc = 1;
    arc.turn_right = 1;
    arc.start_course = 0.0f;
    arc.radius = 2.0f;
    arc.sweep = 180.0f;
    waypoint(2, "CCC", 0.0f, 9.0f, arc);
    waypoint(3, "DDD", 4.0f, 14.0f);
    plan(4, 0, 3);
    draw();
    const PointF w2 = map.waypoint_point(2);
    const PointF w3 = map.waypoint_point(3);
    const PointF end{w2.x + 30.0f, w2.y};  // 4 nm east
    EXPECT_EQ(back(mid(1, 2)), 0u) << "no straight leg to the arc waypoint";
    EXPECT_EQ(back({w2.x + 15.0f, w2.y - 15.0f}), kMagenta) << "the top of the arc";
    EXPECT_EQ(back({(end.x + w3.x) / 2.0f, (end.y + w3.y) / 2.0f}), kMagenta);
    EXPECT_EQ(back({(w2.x + w3.x) / 2.0f, (w2.y + w3.y) / 2.0f}), 0u);
    EXPECT_EQ(front(w2), 0u) << "no symbol at an arc waypoint";
    EXPECT_EQ(front(w3), kMagenta);
}

// An arc radius no display could show is not drawn, but its far end still starts the next leg.
TEST_F(Map, AHugeArcIsLeftOutWithoutStallingTheFrame) {
    waypoint(0, "AAA", 0.0f, -3.0f);
    WaypointArc arc;
    arc.arc = 1;
    arc.radius = 3.0e7f;
    arc.sweep = 90.0f;
    waypoint(1, "BBB", 0.0f, 3.0f, arc);
    waypoint(2, "CCC", 3.0f, 6.0f);
    plan(3, 0, 2);
    draw();
    EXPECT_EQ(back(mid(0, 1)), 0u);
    EXPECT_EQ(front(map.waypoint_point(2)), kMagenta);
}

// Without a plan: the course line from 45 pixels behind the aircraft to the active waypoint,
// placed at its distance on its bearing, then the legs after it in grey.
TEST_F(Map, WithoutAPlanTheCourseLineRunsToTheActiveWaypoint) {
    in->nav.nav_set_waypoint_bearing(0.0f);
    in->nav.nav_set_xtk(0.0f);
    waypoint(0, "ABCDEF", 0.0f, 5.0f);
    waypoint(1, "NEXT", 4.0f, 9.0f);
    plan(2, FlightPlan::kNone, 0);
    st.waypoint_distance = 5.0f;
    draw();
    EXPECT_EQ(front({160.0f, 116.0f}), kMagenta) << "the symbol at 5 nm";
    EXPECT_EQ(front({160.0f, 150.0f}), kMagenta);
    EXPECT_EQ(front({160.0f, 233.0f}), kMagenta) << "the tail 45 pixels behind";
    EXPECT_TRUE(logged("ABCDE")) << "five characters of the TO waypoint's name";
    EXPECT_EQ(back(mid(0, 1)), kGrey);
    const MapLabels::Entry& e = map.labels().entry(0);
    EXPECT_TRUE(e.in_use);
    EXPECT_EQ(e.key, MovingMap::kDirectKey);
    EXPECT_TRUE(e.drawn);
    // Off course by 1 nm to the left of a north course: the tail moves, the waypoint stays on
    // its bearing at the along-track distance.
    st.cross_track = 3.0f;
    draw();
    EXPECT_EQ(front({160.0f, 130.0f}), kMagenta) << "4 nm along the bearing";
}

// The default demo on the "GPS ARC" page at 100 nm: the route's three waypoints after the
// first with their labels, no two label texts overlapping.
TEST(MapDemo, RouteLabelsDoNotOverlap) {
    InstrumentFixture f;
    Instrument& in = *f.in;
    in.screens.screen_end();
    in.settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
    in.settings.settings_set(CFG_FIELD_SET, 2);
    f.run_ticks(5);
    in.heading.state().range_index = 6;  // the page's first frame sets it to 2
    f.run_ticks(150);
    const MapLabels& labels = in.heading.moving_map().labels();
    EXPECT_EQ(labels.symbol_count(), 3);
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    const int font = in.fonts.font_for_size(10);
    for (int i = 0; i < in.text_log.size(); ++i) {
        const TextLogEntry& t = in.text_log[i];
        const std::string text = t.text;
        if (text != "KAEG " && text != "KSAF " && text != "KLVS ") continue;
        if (t.colour != in.heading.state().text) continue;  // the copy underneath
        const int w = in.fonts.font_text_width(font, t.text);
        const int h = in.fonts.font(font).height;
        boxes.push_back({t.x - w / 2, t.y - h / 2, t.x + w - w / 2, t.y + h - h / 2});
    }
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const bool apart = boxes[a].x1 <= boxes[b].x0 || boxes[b].x1 <= boxes[a].x0 ||
                               boxes[a].y1 <= boxes[b].y0 || boxes[b].y1 <= boxes[a].y0;
            EXPECT_TRUE(apart) << a << " " << b;
        }
    }
}

}  // namespace
}  // namespace orbis::test
