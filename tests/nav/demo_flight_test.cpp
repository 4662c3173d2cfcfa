/*
 * Steps the demo flight by hand and pins the numbers it produces. The fixture restarts the flight
 * before each test, steps() advances it without the frame cadence, and the state is preset or read
 * directly through state(). Where timing or the buttons matter, the tests run cadence passes or
 * ticks instead, and the flight steps as part of that work. The demo mode setting is shared with
 * the flight, which clears it itself once the airspeed is high enough.
 */
#include "nav/demo_flight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/cadence.h"
#include "screens/screens.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

struct DemoFlightTest : ::testing::Test, InstrumentFixture {
    DemoFlightTest() {
        in->screens.screen_end();
        in->demo.demo_init();
    }
    DemoFlight& demo() { return in->demo; }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            demo().demo_step();
    }
    void set_demo(int v) { in->settings.settings_set(CFG_DEMO_MODE, v); }
};

TEST_F(DemoFlightTest, PitchClimbsPastTenIn500StepsThenDescendsPastMinusFiveIn251) {
    // The climb adds 0.02 degrees a step, so 500 steps come to 10 and float rounding carries the
    // sum just past it. The descent takes 0.06 a step: 15 / 0.06 = 250 steps reach -5 and one more
    // passes it. The direction flips on the step that crosses a limit.
    steps(499);
    EXPECT_LE(demo().state().pitch, 10.0f);
    steps(1);
    EXPECT_GT(demo().state().pitch, 10.0f);
    EXPECT_EQ(demo().state().pitch_direction, -1);
    steps(250);
    EXPECT_GE(demo().state().pitch, -5.0f);
    steps(1);
    EXPECT_LT(demo().state().pitch, -5.0f);
    EXPECT_EQ(demo().state().pitch_direction, 1);
}

TEST_F(DemoFlightTest, RollSwingsBetweenAboutFiveEitherSide) {
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        steps(1);
        low = std::min(low, demo().state().roll);
        high = std::max(high, demo().state().roll);
    }
    EXPECT_NEAR(high, 5.02f, 0.001f);
    EXPECT_NEAR(low, -5.02f, 0.001f);
}

TEST_F(DemoFlightTest, AltitudeTurnsDownAtTheTop) {
    DemoState& s = demo().state();
    s.altitude = 15000;
    s.pitch = 8.0f;
    s.vs_filter = 8.0f * 200.0f;  // a steady climb of 1440 ft/min
    // The step at the limit holds 15000 and only turns the direction. The descent starts one step
    // later, although the pitch is still positive.
    steps(1);
    EXPECT_EQ(s.altitude, 15000);
    EXPECT_EQ(s.altitude_direction, -1);
    steps(1);
    EXPECT_LT(s.altitude, 15000);
}

TEST_F(DemoFlightTest, AltitudeTurnsUpAtTheBottom) {
    DemoState& s = demo().state();
    s.altitude = 5000;
    s.altitude_direction = -1;
    s.pitch = 8.0f;
    s.vs_filter = 8.0f * 200.0f;
    steps(1);
    EXPECT_EQ(s.altitude, 5000);
    EXPECT_EQ(s.altitude_direction, 1);
    steps(1);
    EXPECT_GT(s.altitude, 5000);
}

TEST_F(DemoFlightTest, LoadFactorFollowsPitchAndKeepsItsExtremes) {
    steps(1);
    EXPECT_EQ(demo().state().g, 0.0f);
    EXPECT_EQ(demo().state().g_min, 0.0f);
    steps(400);
    EXPECT_GT(demo().state().g, 1.0f);
    EXPECT_EQ(demo().state().g_min, 0.0f);
    EXPECT_GE(demo().state().g_max, demo().state().g);
    demo().reset_g_extremes();
    // The reset values are inverted, maximum low and minimum high, so that the next ordinary load
    // factor can replace both.
    EXPECT_EQ(demo().state().g_max, -10.0f);
    EXPECT_EQ(demo().state().g_min, 10.0f);
}

// Single-precision steps of 0.00001 degrees land on whole float steps near 41.7 degrees.
TEST_F(DemoFlightTest, OwnshipDriftsNorth) {
    steps(100);
    // A float step here is about 0.0000038 degrees, so each 0.00001 rounds to three of them,
    // 0.0000114. A hundred steps give about 0.00114, which the tolerance has to admit.
    EXPECT_NEAR(demo().state().ownship_latitude - 41.708759f, 0.001f, 0.0002f);
    EXPECT_EQ(demo().state().ownship_longitude, -91.578018f);
}

TEST_F(DemoFlightTest, AirspeedAboveThirtyFiveSwitchesDemoOffAtTheNextComposition) {
    sim.values().ias = 36.0f;
    // The last pass of a tick composes the frame, so the setting must survive all the passes
    // before it.
    for (int i = 0; i < Cadence::kPassesPerTick - 1; ++i)
        in->cadence.frame_pass(sink);
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 0x55);
    in->cadence.frame_pass(sink);
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 0);
}

TEST_F(DemoFlightTest, SwitchOffNeedsMoreThanThirtyFiveKnotsAndADemoMode) {
    for (const int mode : {0x55, 0xAA, 7}) {
        set_demo(mode);
        sim.values().ias = 35.0f;
        steps(1);
        EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), mode);
        sim.values().ias = 35.5f;
        steps(1);
        // Mode 7 is not a demo mode and is left alone; exactly 35 knots is not enough for the
        // other two.
        EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), mode == 7 ? 7 : 0) << mode;
    }
}

TEST_F(DemoFlightTest, StepsRunWithDemoOffAndStateSurvivesSwitching) {
    set_demo(0);
    steps(50);
    // 50 steps of 0.02 degrees, taken with the demo switched off.
    EXPECT_NEAR(demo().state().pitch, 1.0f, 1e-4f);
    set_demo(0x55);
    EXPECT_EQ(in->flight.pitch().value, demo().state().pitch);
}

TEST_F(DemoFlightTest, BothButtonsHeldRestartTheFlight) {
    steps(300);
    sim.latches().left_pressed = 1;
    sim.latches().right_pressed = 1;
    run_ticks(1);
    EXPECT_LT(demo().state().pitch, 0.5f);
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 0x55);
}

TEST_F(DemoFlightTest, WindIsComputedOnlyInDemoModeOne) {
    set_demo(0xAA);
    in->air.air_data_init();
    steps(10);
    EXPECT_EQ(in->air.wind_speed(), 0.0f);
    set_demo(0x55);
    steps(1);
    EXPECT_GT(in->air.wind_speed(), 0.0f);
}

}  // namespace
}  // namespace orbis::test
