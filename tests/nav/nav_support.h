#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "nav/flight_plan.h"
#include "nav/navigation.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {

// A started instrument with the demo flight off, so that the navigation values are the
// record's own.
struct NavTest : ::testing::Test, InstrumentFixture {
    NavTest() { in->settings.settings_set(CFG_DEMO_MODE, 0); }

    void set(int id, int value) { in->settings.settings_set(id, value); }
    void seconds(int n) {
        for (int i = 0; i < n; ++i) {
            in->nav.nav_tick();
            in->vloc.vloc_tick();
        }
    }
    // A sequenced plan through the positions, the active leg from the first to the second.
    void plan(std::initializer_list<LatLon> points) {
        int i = 0;
        for (const LatLon& p : points) {
            in->fp.fp_set_waypoint(i, "WPT", p.lat, p.lon, 1, WPT_KIND_GENERAL, WaypointArc{});
            ++i;
        }
        in->fp.fp_set_length(i - 1);
        in->fp.fp_set_from(0);
        in->fp.fp_set_to(1);
        in->fp.fp_refresh();
    }
    // Every steering input valid, the variation 0 unless given.
    void steering_inputs(float distance, float xtk, float dtk, float magvar = 0.0f) {
        Navigation& nav = in->nav;
        nav.nav_set_distance(distance);
        nav.nav_set_xtk(xtk);
        nav.nav_set_dtk(dtk);
        nav.nav_set_waypoint_bearing(dtk);
        nav.nav_set_magvar(magvar);
    }
};

// The point reached from a position along a great circle, for building geometry.
inline LatLon destination(LatLon from, float bearing_deg, float distance_nm) {
    const double k = std::numbers::pi / 180.0;
    const double d = distance_nm / static_cast<double>(kEarthRadiusNm);
    const double lat1 = from.lat * k;
    const double lon1 = from.lon * k;
    const double b = bearing_deg * k;
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(b));
    const double lon2 = lon1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(lat1),
                                          std::cos(d) - std::sin(lat1) * std::sin(lat2));
    return {static_cast<float>(lat2 / k), static_cast<float>(lon2 / k)};
}

}  // namespace orbis::test
