/*
 * Reads the demo's substitute values through the flight data record and compares them with the
 * flight state they come from. Several reads have side effects: distance, slip and vertical speed
 * each advance their own state in DemoState, so the number of calls decides the result. Tests
 * therefore preset the state, count their reads and restore a filter before reusing it. With the
 * demo mode off, or at 0xAA for vertical speed, the same accessors return the simulated sensor
 * values and leave the filters alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "nav/demo_flight.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// The substitutes as consumers read them through the flight data record.
struct DemoValuesTest : ::testing::Test, InstrumentFixture {
    DemoValuesTest() { in->demo.demo_init(); }
    FlightData& flight() { return in->flight; }
    DemoState& state() { return in->demo.state(); }
};

TEST_F(DemoValuesTest, TenDistanceReadsCloseTwoHundredthsOfAMile) {
    const float start = flight().demo_distance();
    float d = start;
    for (int i = 0; i < 10; ++i)
        d = flight().demo_distance();
    // Each read takes off 0.002. The read that gave start has already taken its own step, so ten
    // steps lie between the two values.
    EXPECT_NEAR(start - d, 0.02f, 1e-5f);
}

TEST_F(DemoValuesTest, DistanceStartsAgainAtTwentyBelowZero) {
    state().distance = 0.003f;
    EXPECT_NEAR(flight().demo_distance(), 0.001f, 1e-6f);
    // The next step would give 0.001 - 0.002, below zero, so this read returns the full 20
    // instead.
    EXPECT_EQ(flight().demo_distance(), 20.0f);
}

TEST_F(DemoValuesTest, SlipStepsItsFilterOnEveryDemoReadOnly) {
    state().roll = 5.0f;
    const float first = flight().slip().value;
    EXPECT_FLOAT_EQ(first, 0.1f);  // t = 1 after one step, t / 10
    // Each read adds roll / 5 and takes off a tenth of t: 1 + 1 - 0.1 = 1.9, read as 0.19. It
    // settles where t / 10 equals roll / 5.
    EXPECT_FLOAT_EQ(flight().slip().value, 0.19f);
    for (int i = 0; i < 300; ++i)
        flight().slip();
    EXPECT_NEAR(flight().slip().value, 1.0f, 1e-4f);  // roll / 5
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    const float filter = state().slip_filter;
    EXPECT_EQ(flight().slip().value, sim.values().slip);
    EXPECT_EQ(state().slip_filter, filter);
}

TEST_F(DemoValuesTest, VerticalSpeedReadsStepTheSameFilterAsTheFlight) {
    state().pitch = 5.0f;
    state().vs_filter = 1000.0f;  // s = 5
    // s is the filter divided by 200 and the reading is 180 x s, so 5 gives 900. With the pitch
    // equal to s the read leaves the filter where it was.
    EXPECT_EQ(flight().vertical_speed().value, 900.0f);
    EXPECT_FLOAT_EQ(state().vs_filter, 1000.0f);  // + pitch - s
    state().pitch = 7.0f;
    flight().vertical_speed();
    // 1000 + 7 - 5: the read itself moved the filter.
    EXPECT_FLOAT_EQ(state().vs_filter, 1002.0f);
    // Put back to the steady state, because the read above left it at 1002.
    state().vs_filter = 1000.0f;
    state().pitch = 5.0f;
    EXPECT_EQ(flight().demo_report_vertical_speed(), 2926);  // 900 x 325.12 / 100
    in->settings.settings_set(CFG_DEMO_MODE, 0xAA);
    EXPECT_EQ(flight().vertical_speed().value, sim.values().vertical_speed);
    EXPECT_FLOAT_EQ(state().vs_filter, 1000.0f);
}

TEST_F(DemoValuesTest, ReportPressureAltitudeMovesTheAltitudeOntoTheStandardDatum) {
    state().altitude = 7000;
    // At the standard setting of 29.92 the two corrections cancel.
    EXPECT_EQ(flight().demo_report_pressure_altitude(), 7000);
    sim.baro_setting_step(10);  // 30.02 inHg
    // Each correction is rounded to whole feet before the subtraction; rounding the difference
    // instead could be a foot off. A setting above standard gives a pressure altitude below the
    // indicated one.
    const int expected = 7000 + round_half_away(altimeter_correction(29.92f)) -
                         round_half_away(altimeter_correction(30.02f));
    EXPECT_EQ(flight().demo_report_pressure_altitude(), expected);
    EXPECT_LT(expected, 7000);
}

TEST_F(DemoValuesTest, FixedAndDerivedSubstitutes) {
    state().roll = 3.0f;
    state().pitch = 2.0f;
    state().altitude = 8000;
    EXPECT_EQ(flight().ias().value, 92.0f);
    EXPECT_EQ(flight().tas().value, 92.0f);
    EXPECT_EQ(flight().demo_ground_speed(), 107.0f);
    EXPECT_EQ(flight().demo_ground_track(), 347.0f);
    EXPECT_EQ(flight().demo_desired_track(), 24.0f);
    EXPECT_EQ(flight().demo_bearing(), 16.0f);
    EXPECT_EQ(flight().demo_cross_track(), -0.5f);
    EXPECT_STREQ(flight().demo_waypoint_ident(), " KABQ");
    // Roll / 5, as for the slip.
    EXPECT_FLOAT_EQ(flight().demo_lateral_deviation(), 0.6f);
    EXPECT_FLOAT_EQ(flight().demo_vertical_deviation(), 0.3f);
    EXPECT_EQ(flight().aoa().value, 2.0f);
    EXPECT_EQ(flight().demo_report_heading(), 0.0f);
    EXPECT_FLOAT_EQ(flight().demo_nav_position().lat, 34.95881f);
    EXPECT_FLOAT_EQ(flight().demo_nav_position().lon, -106.78787f);
    EXPECT_EQ(flight().demo_ownship_altitude(), 8000);
    EXPECT_FLOAT_EQ(flight().demo_ownship_position().lat, 41.708759f);
    // The turn rate has the opposite sign to the roll and uses the demo airspeed of 92: -0.0524 x
    // 1092.95 / 92 is about -0.623.
    EXPECT_NEAR(flight().turn_rate().value, -std::tan(3.0f * 0.017453292f) * 1092.95f / 92.0f,
                1e-5f);
    in->settings.settings_set(CFG_OAT_TRIM, 6);
    EXPECT_EQ(flight().oat().value, 25.0f);
}

TEST_F(DemoValuesTest, LoadFactorAndItsExtremesComeFromTheFlight) {
    for (int i = 0; i < 200; ++i)
        in->demo.demo_step();
    EXPECT_EQ(flight().g_load().value, state().g);
    EXPECT_EQ(flight().g_max().value, state().g_max);
    // The minimum stays at the zero load factor of the flight's first step.
    EXPECT_EQ(flight().g_min().value, 0.0f);
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    EXPECT_EQ(flight().g_max().value, sim.values().g_max);
}

}  // namespace
}  // namespace orbis::test
