#include <gtest/gtest.h>

#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"

namespace orbis::test {
namespace {

// Start-up initialises the magnetometer for the remote one of the default "SERIAL 4"; the
// 200 ms work steps it.
TEST(MagnetometerCadence, InitialisedAtStartUpAndSteppedEvery200Ms) {
    InstrumentFixture f;
    Instrument& in = *f.in;
    EXPECT_TRUE(in.mag.remote_source());
    in.settings.settings_set(CFG_SERIAL_4, 0);
    for (int item : {4, 8, 12})
        in.settings.calib_set(item, 100000);
    in.mag.mag_init();
    f.sim.values().mag_own_tilt = false;
    f.sim.values().roll = 0.0f;
    f.sim.values().pitch = 0.0f;
    f.sim.values().mag_x = 30.0f;
    f.sim.values().mag_y = -30.0f;
    f.run_ticks(9);
    EXPECT_FALSE(in.mag.mag_heading_valid());
    f.run_ticks(1);
    EXPECT_TRUE(in.mag.mag_heading_valid());
    EXPECT_NEAR(in.mag.mag_heading(), 45.0f, 1e-3f);
    f.sim.values().mag_y = 30.0f;
    f.run_ticks(9);
    EXPECT_NEAR(in.mag.mag_heading(), 45.0f, 1e-3f);
    f.run_ticks(1);
    EXPECT_NEAR(in.mag.mag_heading(), 315.0f, 1e-3f);
}

// A magnetometer reported over the link counts as external for the editor sequences.
TEST(MagnetometerCadence, LinkReportedMagnetometerChoosesTheExternalTables) {
    for (bool link : {false, true}) {
        ControlHarness h;
        h.set(CFG_DEMO_MODE, 0);
        h.set(CFG_SERIAL_4, 0);
        h.pass(10);
        h.in->mag.set_link_external_mag(link);
        h.click();
        EXPECT_EQ(h.in->dispatch.seq_table(), link ? STEPS_ATTITUDE_EXT_MAG : STEPS_ATTITUDE);
    }
}

// The left button, while an editor is open, abandons a calibration that is collecting and
// gives "SPD ASST" back; a calibration not yet collecting is left alone.
TEST(MagnetometerCadence, LeftReleaseAbandonsACollectingCalibration) {
    for (int steps : {0, 2}) {
        ControlHarness h;
        h.set(CFG_DEMO_MODE, 0);
        h.set(CFG_SPD_ASST, 1);
        h.pass(10);
        Magnetometer& mag = h.in->mag;
        mag.mag_cal_method(MAG_METHOD_SWING);
        mag.mag_cal_start();
        for (int i = 0; i < steps; ++i)
            mag.mag_step();
        h.click();
        ASSERT_FALSE(h.in->dispatch.ui_idle());
        h.left(1);
        h.left(0);
        if (steps == 0) {
            EXPECT_EQ(mag.mag_cal_state(), MAG_CAL_START);
            EXPECT_EQ(h.in->settings.settings_get(CFG_SPD_ASST), 0);
            EXPECT_TRUE(h.in->dispatch.ui_idle()) << "the editors closed instead";
        } else {
            EXPECT_EQ(mag.mag_cal_state(), MAG_CAL_RESET);
            EXPECT_EQ(h.in->settings.settings_get(CFG_SPD_ASST), 1);
            mag.mag_step();
            EXPECT_EQ(mag.mag_cal_state(), MAG_CAL_IDLE);
        }
    }
}

}  // namespace
}  // namespace orbis::test
