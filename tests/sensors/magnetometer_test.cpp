#include "sensors/magnetometer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/angles.h"
#include "mag_fixture.h"
#include "menus/setup_menu.h"
#include "pages/heading/heading_page.h"
#include "ui/dispatcher.h"

namespace orbis::test {
namespace {

constexpr float kRad = 3.14159265f / 180.0f;

// The yaw-pitch-roll matrix is the product of the three elementary rotations.
TEST(MagRotation, IsYawTimesPitchTimesRoll) {
    const float r = 25.0f * kRad, p = -40.0f * kRad, y = 130.0f * kRad;
    const float rx[3][3] = {
        {1, 0, 0}, {0, std::cos(r), -std::sin(r)}, {0, std::sin(r), std::cos(r)}};
    const float ry[3][3] = {
        {std::cos(p), 0, std::sin(p)}, {0, 1, 0}, {-std::sin(p), 0, std::cos(p)}};
    const float rz[3][3] = {
        {std::cos(y), -std::sin(y), 0}, {std::sin(y), std::cos(y), 0}, {0, 0, 1}};
    float yp[3][3] = {}, ypr[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                yp[i][j] += rz[i][k] * ry[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                ypr[i][j] += yp[i][k] * rx[k][j];
    const MagMatrix m = mag_rotation(25.0f, -40.0f, 130.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], ypr[i][j], 1e-6f) << i << "," << j;
    const MagVector v = mag_rotate(mag_rotation(0.0f, 0.0f, 90.0f), {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

TEST(MagToItem, TruncatesAndHoldsAtTheIntRange) {
    EXPECT_EQ(mag_to_item(-42.9f), -42);
    EXPECT_EQ(mag_to_item(1e12f), INT32_MAX);
    EXPECT_EQ(mag_to_item(-1e12f), INT32_MIN);
    EXPECT_EQ(mag_to_item(INFINITY), INT32_MAX);
    EXPECT_EQ(mag_to_item(NAN), 0);
}

TEST(Magnetometer, ZeroAxesAndOffsetsGiveHeadingZeroWhileTheCalibrationIsValid) {
    MagFixture f;
    f.internal();
    f.field(0.0f, 0.0f);
    f.steps(1);
    EXPECT_TRUE(f.mag().mag_cal_valid());
    EXPECT_TRUE(f.mag().mag_heading_valid());
    EXPECT_EQ(f.mag().mag_heading(), 0.0f);
}

// Offsets are subtracted and scales applied before the levelling; the reader's heading is
// wrapped, the raw one is not.
TEST(Magnetometer, HeadingOfCorrectedAndLevelledAxes) {
    struct Case {
        float heading;
        float roll, pitch;
        bool own_tilt;
    };
    const Case cases[] = {{90.0f, 0, 0, false},
                          {225.0f, 0, 0, false},
                          {300.0f, 0, 0, false},
                          {45.0f, 20.0f, -10.0f, false},
                          {45.0f, 20.0f, -10.0f, true}};
    for (const Case& c : cases) {
        MagFixture f;
        f.internal();
        f.settings().calib_set(1, 1000000);  // x offset 10
        f.settings().calib_set(8, 200000);   // y scale 2
        f.mag().mag_init();
        // A field whose corrected form, once levelled with the tilt, points at the heading.
        const float h = c.heading * kRad;
        const MagVector level{50.0f * std::cos(h), -50.0f * std::sin(h), -20.0f};
        // The inverse of the levelling rotation is its transpose.
        const MagMatrix t = mag_rotation(c.roll, c.pitch, 0.0f);
        const MagVector body{t.m[0][0] * level.x + t.m[1][0] * level.y + t.m[2][0] * level.z,
                             t.m[0][1] * level.x + t.m[1][1] * level.y + t.m[2][1] * level.z,
                             t.m[0][2] * level.x + t.m[1][2] * level.y + t.m[2][2] * level.z};
        f.sim.values().mag_x = body.x + 10.0f;
        f.sim.values().mag_y = body.y / 2.0f;
        f.sim.values().mag_z = body.z;
        f.sim.values().mag_own_tilt = c.own_tilt;
        // The tilt comes from the magnetometer's own attitude when it has one.
        (c.own_tilt ? f.sim.values().mag_roll : f.sim.values().roll) = c.roll;
        (c.own_tilt ? f.sim.values().mag_pitch : f.sim.values().pitch) = c.pitch;
        (c.own_tilt ? f.sim.values().roll : f.sim.values().mag_roll) = 70.0f;
        f.steps(1);
        EXPECT_NEAR(f.mag().mag_heading(), c.heading, 0.01f) << c.heading << " " << c.own_tilt;
        EXPECT_NEAR(wrap360(f.mag().mag_heading_raw()), c.heading, 0.01f);
        EXPECT_LE(std::fabs(f.mag().mag_heading_raw()), 180.0f);
        EXPECT_NEAR(f.mag().levelled().z, -20.0f, 0.01f);
    }
}

// The remote magnetometer reads its own axes, rotated by its mounting when it tilts itself.
TEST(Magnetometer, RemoteSourceUsesItsItemsAndMounting) {
    MagFixture f;
    Settings& s = f.settings();
    s.settings_set(CFG_SERIAL_4, 1);
    for (int item : {25, 26, 27})
        s.calib_set(item, 100000);
    s.calib_set(22, -500000);  // x offset -5
    s.calib_set(17, 900);      // yaw mounting 90
    s.calib_set(20, 487);
    s.calib_set(21, 1);
    f.mag().mag_init();
    EXPECT_TRUE(f.mag().remote_source());
    EXPECT_FLOAT_EQ(f.mag().offsets().x, -5.0f);
    EXPECT_FLOAT_EQ(f.mag().mounting().z, 90.0f);
    EXPECT_FLOAT_EQ(f.mag().expected_field(), 48.7f);
    f.sim.values().mag_x = 99.0f;  // the internal axes are not read
    f.sim.values().remote_mag_x = 40.0f;
    f.steps(1);
    // (40, 0, 0) turned 90 degrees by the mounting is (0, 40, 0); then x - (-5).
    EXPECT_NEAR(f.mag().levelled().x, 5.0f, 1e-4f);
    EXPECT_NEAR(f.mag().levelled().y, 40.0f, 1e-4f);
    // Without the field-entered byte the expected field is the default.
    s.calib_set(21, 0x100);
    f.mag().mag_init();
    EXPECT_FLOAT_EQ(f.mag().expected_field(), 50.0f);
}

TEST(Magnetometer, StoredConstantsOutOfRange) {
    struct Case {
        int serial_4;
        int item;
        int value;
        bool valid;
        float scale_x;  // as loaded
    };
    const Case cases[] = {
        {1, 25, 500000, false, 5.0f},     // remote scale 5.0: no magnetic heading
        {1, 22, 80000000, true, 0.0f},    // offset at the limit
        {1, 23, -80000001, false, 0.0f},  // offset beyond it
        {0, 4, 500000, true, 1.0f},       // internal scale 5.0: all scales back to 1
        {0, 3, 80000001, false, 0.0f},
    };
    for (const Case& c : cases) {
        MagFixture f;
        f.settings().settings_set(CFG_SERIAL_4, c.serial_4);
        f.settings().calib_set(c.item, c.value);
        f.mag().mag_init();
        EXPECT_EQ(f.mag().mag_cal_valid(), c.valid) << c.item << " " << c.value;
        EXPECT_FLOAT_EQ(f.mag().scales().x, c.scale_x) << c.item;
        f.steps(3);
        EXPECT_EQ(f.mag().mag_heading_valid(), c.valid);
    }
}

// Five unusable steps in a row take MAG1 or MAG2 aiding back to NONE, for the internal
// magnetometer only; the setup menu, open meanwhile, reloads (and so closes) when that happens.
TEST(Magnetometer, UnusableMagnetometerTurnsHeadingAidingOff) {
    struct Case {
        int serial_4;
        int aid;
        int after_five;
    };
    const Case cases[] = {{0, 1, 0}, {0, 2, 0}, {0, 3, 3}, {1, 1, 1}};
    for (const Case& c : cases) {
        MagFixture f;
        f.internal();
        f.settings().settings_set(CFG_SERIAL_4, c.serial_4);
        f.mag().mag_init();
        f.settings().settings_set(CFG_AID_MODE, c.aid);
        f.sim.values().mag_present = false;
        f.in->dispatch.open_menu(0);
        f.steps(4);
        EXPECT_EQ(f.settings().settings_get(CFG_AID_MODE), c.aid);
        EXPECT_FALSE(f.mag().mag_heading_valid());
        EXPECT_TRUE(f.in->menu.state().open);
        f.steps(1);
        EXPECT_EQ(f.settings().settings_get(CFG_AID_MODE), c.after_five) << c.serial_4 << c.aid;
        EXPECT_EQ(f.in->menu.state().open, c.after_five == c.aid) << c.serial_4 << c.aid;
        EXPECT_EQ(f.mag().invalid_passes(), 5);
    }
    // "AID MODE" 3 makes a fitted magnetometer unusable unless it tilts itself.
    MagFixture f;
    f.internal();
    f.settings().settings_set(CFG_AID_MODE, 3);
    f.steps(1);
    EXPECT_EQ(f.mag().invalid_passes(), 1);
    f.sim.values().mag_own_tilt = true;
    f.steps(1);
    EXPECT_EQ(f.mag().invalid_passes(), 0);
    EXPECT_TRUE(f.mag().mag_heading_valid());
}

// Five steps fill the rings and the 50th change fills the window, so the first verdict comes
// on the 54th step. Its window still holds the first change, taken from 0.
TEST(Magnetometer, SteadinessFirstVerdictOnThe54thStep) {
    MagFixture f;
    f.internal();
    f.field(120.0f);
    f.steps(53);
    EXPECT_TRUE(f.sim.steady_results.empty());
    f.steps(1);
    ASSERT_EQ(f.sim.steady_results.size(), 1u);
    EXPECT_FALSE(f.sim.steady_results[0]);
    f.steps(1);
    ASSERT_EQ(f.sim.steady_results.size(), 2u);
    EXPECT_TRUE(f.sim.steady_results[1]);
}

// The computed heading jumps from +180 to -180 in the south; the change across it is small.
TEST(Magnetometer, SteadinessRejectsDriftAndJitterButNotACreepThroughSouth) {
    struct Case {
        const char* what;
        float (*heading)(int step);
        bool steady;
    };
    const Case cases[] = {
        {"drift 0.2 per step", [](int i) { return 0.2f * i; }, false},
        {"jitter +-5", [](int i) { return 10.0f + (i % 2 == 0 ? 5.0f : -5.0f); }, false},
        {"creep 0.1 per step through south", [](int i) { return 175.0f + 0.1f * i; }, true},
    };
    for (const Case& c : cases) {
        MagFixture f;
        f.internal();
        for (int i = 0; i < 120; ++i) {
            f.field(c.heading(i));
            f.steps(1);
        }
        ASSERT_FALSE(f.sim.steady_results.empty());
        EXPECT_EQ(f.sim.steady_results.back(), c.steady) << c.what;
    }
}

// Only the internal magnetometer with a valid calibration is tested for steadiness.
TEST(Magnetometer, SteadinessNeedsTheInternalMagnetometerAndAValidCalibration) {
    MagFixture remote;
    remote.mag().mag_init();  // "SERIAL 4" is 1 by default
    remote.steps(60);
    EXPECT_TRUE(remote.sim.steady_results.empty());
    MagFixture invalid;
    invalid.internal();
    invalid.settings().calib_set(1, 90000000);
    invalid.mag().mag_init();
    invalid.steps(60);
    EXPECT_TRUE(invalid.sim.steady_results.empty());
}

TEST(Magnetometer, LevellingStoresTheMountingFromTheAccelerometer) {
    MagFixture f;
    f.settings().calib_set(17, -35);
    f.sim.values().level_roll = 1.26f;
    f.sim.values().level_pitch = -0.44f;
    f.sim.values().raw_accel_x = -0.5f;
    f.sim.values().raw_accel_y = 0.1f;
    f.sim.values().raw_accel_z = 0.8f;
    f.mag().level_install();
    EXPECT_EQ(f.settings().calib_get(16), 13);
    EXPECT_EQ(f.settings().calib_get(15), -4);
    EXPECT_NEAR(f.mag().mounting().x, 1.3f - 7.125016f, 1e-4f);
    EXPECT_NEAR(f.mag().mounting().y, -0.4f - 31.8061f, 1e-3f);
    EXPECT_FLOAT_EQ(f.mag().mounting().z, -3.5f);
    EXPECT_EQ(f.settings().calib_get(18), -322);
    EXPECT_EQ(f.settings().calib_get(19), -58);
    // Without the sensor's own angles the stored references stay.
    f.sim.values().level_available = false;
    f.sim.values().level_roll = 9.0f;
    f.mag().level_install();
    EXPECT_EQ(f.settings().calib_get(16), 13);
    f.settings().calib_set(17, 120);
    f.mag().level_set_yaw();
    EXPECT_FLOAT_EQ(f.mag().mounting().z, 12.0f);
}

TEST(Magnetometer, LevelStepsJumpPastTheManualStepsWhenTheSensorLevelsItself) {
    struct Case {
        bool available;
        std::vector<int> states;
    };
    const Case cases[] = {
        {true, {1, 2, 3, 4, 7, 8, 9, 10, 11, 11}},
        {false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}},
    };
    for (const Case& c : cases) {
        MagFixture f;
        f.sim.values().level_available = c.available;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            f.mag().level_step();
            seen.push_back(f.mag().level_state());
        }
        EXPECT_EQ(seen, c.states);
    }
    MagFixture f;
    f.mag().level_set_state(10);
    EXPECT_EQ(f.mag().level_state(), 10);
    f.mag().level_set_state(99);
    EXPECT_EQ(f.mag().level_state(), 11);
    f.mag().level_set_state(-1);
    EXPECT_EQ(f.mag().level_state(), 0);
}

}  // namespace
}  // namespace orbis::test
