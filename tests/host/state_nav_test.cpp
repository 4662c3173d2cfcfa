/*
 * Fills an instrument's settings, navigation, VLOC and autopilot objects with known values, builds
 * the state JSON from them and checks the nav and autopilot sections, where null stands for a
 * value that is unset or invalid.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "nav/autopilot.h"
#include "nav/navigation.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// Valid values are shown, invalid ones are null; the commanded course is null without one.
TEST(StateNav, RecordSourceCourseAndAutopilot) {
    InstrumentFixture f;
    Instrument& in = *f.in;
    in.settings.settings_set(CFG_DEMO_MODE, 0);
    in.nav.nav_set_dtk(75.0f);
    in.nav.nav_set_lateral_scale(0.0f);
    in.nav.nav_set_status({5, 1, false, 2});
    in.vloc.vloc_set_vor_bearing(181.5f);
    in.ap.ap_set(AP_WPT_DTRK);
    const nlohmann::ordered_json s = state_json(in);
    const nlohmann::ordered_json& nav = s.at("nav");
    EXPECT_EQ(nav.at("source"), "GPS");
    EXPECT_EQ(nav.at("obs").at("auto"), true);
    // 75 and 181.5 are exact as floats, so they compare equal to the double literals with no
    // tolerance.
    EXPECT_EQ(nav.at("record").at("dtk"), 75.0);
    EXPECT_EQ(nav.at("record").at("xtk"), nullptr);
    EXPECT_EQ(nav.at("record").at("lateral_scale"), nullptr) << "a scale of 0 is none";
    EXPECT_EQ(nav.at("record").at("status").at("mode"), 5);
    EXPECT_EQ(nav.at("record").at("gps_type"), 5);
    EXPECT_EQ(nav.at("vloc").at("vor_bearing"), 181.5);
    EXPECT_EQ(nav.at("vloc").at("gs_dev"), nullptr);
    EXPECT_EQ(s.at("autopilot").at("mode"), "WPT DTRK");
    EXPECT_EQ(s.at("autopilot").at("commanded_course"), 75.0);
    // The dtk of 75 is still set, so a null course must come from the mode alone; s predates this
    // change.
    in.ap.ap_set(AP_WPT_BRG);
    EXPECT_EQ(state_autopilot(in.ap).at("commanded_course"), nullptr);
}

}  // namespace
}  // namespace orbis::test
