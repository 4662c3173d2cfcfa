/*
 * Checks the altimeter setting and the wind estimate against worked numbers. The baro tests step
 * the setting through the hardware layer and read it back as a display value, as inHg x 100 and as
 * hPa, which must stay in agreement whichever unit is selected. The wind tests first put the demo
 * flight and the air data back to their initial state, because start-up frames have already moved
 * both; after that each wind_update() is one filter step.
 */
#include "sensors/air_data.h"

#include <gtest/gtest.h>

#include "core/cadence.h"
#include "hw/hardware.h"
#include "nav/demo_flight.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

TEST(AltimeterCorrection, KnownPoints) {
    EXPECT_NEAR(altimeter_correction(29.92f), -0.974f, 0.001f);
    EXPECT_NEAR(altimeter_correction(30.92f), 911.66f, 0.01f);
    EXPECT_NEAR(altimeter_correction(28.92f), -938.59f, 0.01f);
    EXPECT_EQ(round_half_away(-0.5f), -1);
    EXPECT_EQ(round_half_away(0.5f), 1);
    EXPECT_EQ(round_half_away(-0.49f), 0);
}

// A fresh instrument starts at 29.92 inHg or 1013 hPa, so the step counts in the tests are offsets
// from there: 0.01 inHg or 1 hPa a step.
struct Baro : InstrumentFixture {
    void units(int u) { in->settings.settings_set(CFG_BARO_UNITS, u); }
    Hardware& hw() { return in->hw; }
};

// The readings fit a base of 8200 ft plus the correction, rounded: 8200 - 0.97 gives 8199, 8200 +
// 911.66 gives 9112 and 8200 - 938.59 gives 7261. Pressure altitude must stay put when the setting
// moves.
TEST(AirData, IndicatedAltitudeFollowsTheSetting) {
    Baro b;
    EXPECT_EQ(b.hw().hw_altitude(), 8199);
    b.hw().baro_setting_step(100);  // 30.92
    EXPECT_EQ(b.hw().hw_altitude(), 9112);
    EXPECT_EQ(b.hw().hw_pressure_altitude(), 8199.0f);
    EXPECT_EQ(b.hw().hw_density_altitude(), 10112.0f);
    b.hw().baro_setting_step(-200);  // 28.92
    EXPECT_EQ(b.hw().hw_altitude(), 7261);
}

TEST(AirData, SteppingHoldsEachUnitAtItsLimitsAndTheOtherFollows) {
    struct Case {
        int units;
        int start_steps;
        int steps;
        float display;
        float inhg100;
        float hpa;
    };
    const Case cases[] = {
        {0, 108, 1, 31.00f, 3100.0f, 1049.78f},  // 31.00 up stays
        {0, 0, 500, 31.00f, 3100.0f, 1049.78f},
        {0, -182, -1, 28.10f, 2810.0f, 951.576f},  // 28.10 down stays
        {0, 0, 1, 29.93f, 2993.0f, 1013.546f},
        {1, -67, -1, 946.0f, 2793.532f, 946.0f},  // 946 down stays; inHg limits do not apply
        {1, 37, 1, 1050.0f, 3100.646f, 1050.0f},
        {2, 0, -13, 1000.0f, 2952.99f, 1000.0f},
    };
    for (const Case& c : cases) {
        Baro b;
        b.units(c.units);
        b.hw().baro_setting_step(c.start_steps);
        // A second call, so that a case can begin exactly on a limit: 108 steps reach 31.00 and
        // one more must change nothing.
        b.hw().baro_setting_step(c.steps);
        EXPECT_NEAR(b.hw().baro_setting_display(), c.display, 0.0001f) << c.units << " " << c.steps;
        EXPECT_NEAR(b.hw().baro_setting_inhg100(), c.inhg100, 0.01f) << c.units << " " << c.steps;
        EXPECT_NEAR(b.hw().baro_setting_hpa(), c.hpa, 0.001f) << c.units << " " << c.steps;
    }
}

TEST(AirData, StandardShowsWholeHectopascals) {
    Baro b;
    b.units(1);
    b.hw().baro_setting_step(5);
    b.hw().baro_setting_standard();
    // The stored hPa value follows from 29.92 inHg and keeps its fraction; only the display is
    // whole.
    EXPECT_EQ(b.hw().baro_setting_hpa(), 1013.2079f);
    EXPECT_EQ(b.hw().baro_setting_display(), 1013.0f);
    EXPECT_EQ(b.hw().baro_setting_inhg100(), 2992.0f);
    b.units(0);
    EXPECT_FLOAT_EQ(b.hw().baro_setting_display(), 29.92f);
}

TEST(AirData, RememberAndRecallSwap) {
    Baro b;
    b.hw().baro_setting_step(20);  // 30.12
    b.hw().baro_setting_remember();
    b.hw().baro_setting_step(-62);  // 29.50
    // Recall exchanges the current and remembered settings, so 29.50 is now the remembered one and
    // the next recall brings it back.
    b.hw().baro_setting_recall();
    EXPECT_FLOAT_EQ(b.hw().baro_setting_display(), 30.12f);
    b.hw().baro_setting_recall();
    EXPECT_FLOAT_EQ(b.hw().baro_setting_display(), 29.50f);
    b.hw().baro_setting_recall();
    EXPECT_FLOAT_EQ(b.hw().baro_setting_display(), 30.12f);
    EXPECT_EQ(b.hw().hw_baro_report(), 3012.0f);
}

TEST(AirData, WindDirectionMovesOnePercentAndSpeedIsUnfiltered) {
    InstrumentFixture f;
    f.in->demo.demo_init();  // undo the demo steps of the frames composed at start-up
    f.in->air.air_data_init();
    f.sim.set_heading(347.0f);  // along the demo track: the wind comes from 167 degrees
    f.in->air.wind_update();
    const float speed = 115.0f - std::cos(2.0f * 0.017453292f) * 100.0f;
    EXPECT_NEAR(f.in->air.wind_speed(), speed, 0.001f);
    EXPECT_NEAR(f.in->air.wind_direction(), 1.67f, 0.001f);
    f.in->air.wind_update();
    // The second step closes 1% of the remaining 165.33 degrees, giving about 3.32.
    EXPECT_NEAR(f.in->air.wind_direction(), 1.67f + 0.01f * (167.0f - 1.67f), 0.001f);
    EXPECT_NEAR(f.in->air.wind_speed(), speed, 0.001f);
}

TEST(AirData, WindDirectionTakesTheShortWayRound) {
    InstrumentFixture f;
    f.in->demo.demo_init();
    f.in->air.air_data_init();
    f.sim.set_heading(257.0f);  // the raw direction is about 208 degrees
    // From 0 the short way to 208 is -152 degrees; 1% of it is -1.52, which wraps to 358.48. The
    // long way would give 2.08.
    f.in->air.wind_update();
    EXPECT_GT(f.in->air.wind_direction(), 358.0f);
    EXPECT_LT(f.in->air.wind_direction(), 358.6f);
    f.in->cadence.run_initialisers();
    EXPECT_EQ(f.in->air.wind_direction(), 0.0f);
    EXPECT_EQ(f.in->air.wind_speed(), 0.0f);
}

}  // namespace
}  // namespace orbis::test
