/*
 * Pins down what the simulated hardware answers, calling it directly without the instrument or its
 * cadence. Most tests share a fixture that attaches a settings store; those needing a second or
 * untouched simulator build their own. The procedures behave as small state machines, so the tests
 * count the calls between state changes. Transponder configuration has a working copy and a store,
 * and moves between them only through the load and store calls.
 */
#include "hw/sim_hardware.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/settings.h"

namespace orbis::test {
namespace {

struct Sim : ::testing::Test {
    // The settings member is declared before the simulator, so it is built first and outlives the
    // simulator it is attached to.
    Sim() { sim.hw_attach_settings(settings); }
    Settings settings;
    SimHardware sim;
};

TEST_F(Sim, FreshStartAnswers) {
    EXPECT_EQ(sim.hw_heading(), 10.0f);
    EXPECT_EQ(sim.hw_roll(), 4.0f);
    EXPECT_EQ(sim.hw_pitch(), 2.0f);
    EXPECT_EQ(sim.hw_vertical_speed(), 500.0f);
    EXPECT_EQ(sim.hw_oat(), 20.0f);
    EXPECT_EQ(sim.hw_slip(), -0.4f);
    // Turn rate and vertical acceleration are compared within a tolerance, while the plain values
    // around them must match exactly.
    EXPECT_NEAR(sim.hw_turn_rate(), 15.285f, 0.001f);
    EXPECT_NEAR(sim.hw_accel_z(), 1.09333f, 0.00001f);
    EXPECT_EQ(sim.hw_tas(), 5.0f);
    EXPECT_EQ(sim.hw_aoa(), 15.0f);
    EXPECT_EQ(sim.hw_bus_voltage(), 12.23f);
    EXPECT_EQ(sim.hw_g_max(), 5.0f);
    EXPECT_EQ(sim.hw_g_min(), -5.0f);
    EXPECT_TRUE(sim.hw_ahrs_valid() && sim.hw_ahrs_healthy() && sim.hw_ias_valid());
    // The base is 8200; the correction at 29.92 takes one foot off. Density altitude then lies
    // 1000 above the corrected pressure altitude, not above the base.
    EXPECT_EQ(sim.hw_altitude(), 8199);
    EXPECT_EQ(sim.hw_pressure_altitude(), 8199.0f);
    EXPECT_EQ(sim.hw_density_altitude(), 9199.0f);
    EXPECT_EQ(sim.hw_baro_report(), 2992.0f);
    EXPECT_EQ(sim.hw_battery_state(), 2);
    EXPECT_EQ(sim.hw_battery_percent(), 100.0f);
    EXPECT_TRUE(sim.hw_external_power());
    EXPECT_FALSE(sim.hw_battery_warning());
    EXPECT_EQ(sim.hw_measured_altitude(), 1000);
    EXPECT_EQ(sim.hw_board_id(), 0x12345678u);
    EXPECT_EQ(sim.hw_fill_word(), 0xABABABABu);
    EXPECT_EQ(sim.hw_ticks(), 0u);
}

// An adjustment moves heading and offset together, and setting an offset applies only its
// difference from the old one: going from 5 to 0 turns 15 back into 10, and going from 0 to -30
// gives -20.
TEST_F(Sim, HeadingAdjustThenOffsetRestoresTheHeading) {
    sim.hw_heading_adjust(5);
    EXPECT_EQ(sim.hw_heading(), 15.0f);
    EXPECT_EQ(sim.heading_offset(), 5);
    sim.hw_heading_set_offset(0);
    EXPECT_EQ(sim.hw_heading(), 10.0f);
    sim.hw_heading_set_offset(-30);
    EXPECT_EQ(sim.hw_heading(), -20.0f);  // not normalised
    EXPECT_EQ(sim.heading_offset(), -30);
}

TEST_F(Sim, SettingsDrivenAnswers) {
    EXPECT_TRUE(sim.hw_xpdr_fitted());
    EXPECT_TRUE(sim.hw_mag_remote_selected());
    EXPECT_TRUE(sim.hw_int_mag_available());
    // The settings are changed after the store was attached, so the answers have to be worked out
    // at the call and not remembered from attachment.
    settings.settings_set(CFG_SERIAL_2, 2);
    settings.settings_set(CFG_SERIAL_4, 0);
    EXPECT_FALSE(sim.hw_xpdr_fitted());
    EXPECT_FALSE(sim.hw_mag_remote_selected());
}

// Returns how many steps it takes to leave the state found on entry, counting the step that makes
// the change. The limit turns a stuck state into -1, a failed expectation instead of an endless
// loop.
int steps_until_change(SimHardware& sim, int limit) {
    const int from = sim.hw_gyro_cal_state();
    for (int i = 1; i <= limit; ++i) {
        if (sim.hw_gyro_cal_step() != from) return i;
    }
    return -1;
}

// The count of runs has to survive a cancel, since it is the third start on the same simulator
// that ends in state 5. Cancelling clears the pass counter, which is why all three runs take the
// same 51 steps to reach state 2.
TEST_F(Sim, GyroCalibrationRunsAndEveryThirdFails) {
    for (int run = 1; run <= 3; ++run) {
        sim.hw_gyro_cal_start();
        EXPECT_EQ(steps_until_change(sim, 1000), 51) << run;
        EXPECT_EQ(sim.hw_gyro_cal_state(), 2);
        for (int i = 0; i < 100; ++i)
            sim.hw_gyro_cal_step();
        EXPECT_EQ(sim.hw_gyro_cal_progress(), 50);
        // The 100 steps above belong to the same state, so it lasts 201 steps in all, and progress
        // reads 50 about halfway through.
        EXPECT_EQ(steps_until_change(sim, 1000), 101);
        EXPECT_EQ(sim.hw_gyro_cal_state(), run == 3 ? 5 : 3) << run;
        sim.hw_gyro_cal_cancel();
        EXPECT_EQ(sim.hw_gyro_cal_step(), 0);
        EXPECT_EQ(sim.gyro_cal_passes(), 0);
    }
}

TEST_F(Sim, GyroCalibrationFinishesAndARestartKeepsItsCounter) {
    sim.hw_gyro_cal_start();
    // 252 is the 51 steps of the first state plus the 201 of the second, which leaves the
    // calibration in state 3 with its last stage still to run.
    for (int i = 0; i < 252; ++i)
        sim.hw_gyro_cal_step();
    EXPECT_EQ(steps_until_change(sim, 1000), 51);
    EXPECT_EQ(sim.hw_gyro_cal_state(), 4);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sim.hw_gyro_cal_step(), 4);
    // Unlike a cancel, a restart from state 4 leaves the counter at 51. The first state is
    // therefore already used up, and a single step reaches state 2 instead of the usual 51.
    sim.hw_gyro_cal_start();
    EXPECT_EQ(sim.gyro_cal_passes(), 51);
    EXPECT_EQ(sim.hw_gyro_cal_step(), 2);
}

TEST_F(Sim, WarmUpRemaining) {
    struct Case {
        std::uint32_t clock;
        int remaining;
    };
    // The remainder is cut to whole units, not rounded: at 19001 there are 999 counts left, which
    // gives 0. Past 20000 the answer stays at 0 and does not go negative.
    for (const Case c : {Case{0, 20}, Case{10000, 10}, Case{19000, 1}, Case{19001, 0},
                         Case{20000, 0}, Case{50000, 0}}) {
        // The clock is advanced by an amount, so a shared simulator would add the cases together.
        SimHardware s;
        s.hw_clock_advance(c.clock);
        EXPECT_EQ(s.hw_warmup_remaining(), c.remaining) << c.clock;
    }
}

// The walk moves by -10 to 9 per call and is held within 0 to 100. The reported peak may only rise
// and is updated before the call returns, so it is never below the level just given.
TEST_F(Sim, VibrationWalksStayInRangeAndPeaksHold) {
    sim.seed_vibration(12345);
    int level = 0;
    int peak = 0;
    for (int i = 0; i < 2000; ++i) {
        const int before = level;
        const int old_peak = peak;
        level = sim.hw_vibration_accel(&peak);
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 100);
        EXPECT_GE(level - before, -10);
        EXPECT_LE(level - before, 9);
        EXPECT_GE(peak, old_peak);
        EXPECT_GE(peak, level);
    }
}

TEST_F(Sim, VibrationLevelsAreSeparateSeededAndReset) {
    SimHardware a;
    SimHardware b;
    a.seed_vibration(7);
    b.seed_vibration(7);
    int gyro_peak = 0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.hw_vibration_accel(nullptr), b.hw_vibration_accel(nullptr));
        // One twin asks for the gyro peak and the other passes null; their levels must still
        // agree, so asking for a peak may not disturb the random sequence.
        EXPECT_EQ(a.hw_vibration_gyro(&gyro_peak), b.hw_vibration_gyro(nullptr));
    }
    EXPECT_GT(gyro_peak, 0);
    a.hw_vibration_monitor(1);
    EXPECT_EQ(a.vibration_monitor(), 1);
    a.hw_vibration_reset();
    EXPECT_EQ(a.vibration_monitor(), 0);
    int peak = -1;
    const int level = a.hw_vibration_gyro(&peak);
    // After a reset the walk starts again from 0, and one step can add at most 9. The peak must
    // equal this first level, which shows the earlier peak was forgotten.
    EXPECT_LE(level, 9);
    EXPECT_EQ(peak, level);
}

// Ten steps report unfinished in phase 1 and the eleventh finishes in phase 0. The result and
// status arguments keep the caller's values throughout, so they must be initialised before the
// call. The 110 delayed units come to 10 for each of the 11 steps.
TEST_F(Sim, PitotZeroMeasuresTenStepsThenFinishes) {
    EXPECT_EQ(sim.hw_pitot_zero_phase(), 2);
    sim.hw_pitot_zero_start();
    float result = 1.5f;
    int status = 7;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(sim.hw_pitot_zero_step(&result, &status));
        EXPECT_EQ(sim.hw_pitot_zero_phase(), 1);
    }
    EXPECT_TRUE(sim.hw_pitot_zero_step(&result, &status));
    EXPECT_EQ(sim.hw_pitot_zero_phase(), 0);
    EXPECT_EQ(result, 1.5f);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(sim.delayed_units(), 110);
    sim.hw_pitot_zero_start();
    EXPECT_EQ(sim.hw_pitot_zero_phase(), 2);
}

TEST_F(Sim, TransponderDefaultsModeAndIdentCountdown) {
    sim.hw_xpdr_defaults();
    EXPECT_STREQ(sim.hw_xpdr_callsign(), "N123");
    EXPECT_EQ(sim.hw_xpdr_squawk(), 1200);
    EXPECT_EQ(sim.hw_xpdr_vfr_code(), 1200);
    EXPECT_EQ(sim.hw_xpdr_mode(), 2);
    EXPECT_EQ(sim.hw_xpdr_nic(), 8);
    EXPECT_EQ(sim.hw_xpdr_nacp(), 10);
    EXPECT_EQ(sim.hw_xpdr_status(), 0);
    EXPECT_TRUE(sim.hw_xpdr_connected());
    EXPECT_EQ(sim.hw_xpdr_address(), 0);
    EXPECT_FALSE(sim.hw_xpdr_ident_active());
    sim.hw_xpdr_ident();
    EXPECT_EQ(sim.ident_countdown(), 18);
    for (int i = 0; i < 5; ++i)
        sim.hw_xpdr_tick();
    sim.hw_xpdr_ident();  // already running: not restarted
    EXPECT_EQ(sim.ident_countdown(), 13);
    // More ticks than the 13 left, to show that the countdown stops at 0 and does not go below it.
    for (int i = 0; i < 20; ++i)
        sim.hw_xpdr_tick();
    EXPECT_EQ(sim.ident_countdown(), 0);
    EXPECT_FALSE(sim.hw_xpdr_ident_active());
}

// Only trailing blanks go: the one inside "N1 2A" stays. Text is cut at eight characters, so
// "ABCDEFGHIJK" is stored as "ABCDEFGH", and a text of blanks alone becomes empty.
TEST_F(Sim, FlightIdTextLosesTrailingBlanksAndKeepsItsTerminator) {
    struct Case {
        const char* in;
        const char* stored;
    };
    for (const Case c : {Case{"AB12   ", "AB12"}, Case{"N1 2A", "N1 2A"}, Case{"   ", ""},
                         Case{"ABCDEFGHIJK", "ABCDEFGH"}}) {
        sim.hw_xpdr_set_flight_id(c.in);
        EXPECT_STREQ(sim.hw_xpdr_flight_id_text(), c.stored) << c.in;
    }
}

TEST_F(Sim, LoadConfigCopiesTheCallsignIntoTheWorkingFlightId) {
    sim.hw_xpdr_defaults();
    // Fills all eight characters and the terminator, so that a load which failed to end the
    // shorter callsign would read back as "N123XXXX".
    std::memcpy(sim.hw_xpdr_flight_id(), "XXXXXXXX", 9);
    sim.hw_xpdr_load_config();
    EXPECT_STREQ(sim.hw_xpdr_flight_id(), "N123");
    SimHardware blank;  // no callsign yet: a single blank
    blank.hw_xpdr_load_config();
    EXPECT_STREQ(blank.hw_xpdr_flight_id(), " ");
}

TEST_F(Sim, ConfigurationFieldsShareBytesWithoutDisturbingEachOther) {
    sim.hw_xpdr_set_vmax(6);
    sim.hw_xpdr_set_vso(555);
    sim.hw_xpdr_set_adsb_in(3);
    sim.hw_xpdr_set_emitter(12);
    sim.hw_xpdr_set_size_code(15);
    sim.hw_xpdr_set_lat_offset(7);
    sim.hw_xpdr_set_nose_offset(31);
    // Lowering 31 to 4 shows that the old bits are cleared first: merging 4 into 31 would leave
    // 31. The second ADS-B In value, 2 over 3, does the same for its field.
    sim.hw_xpdr_set_nose_offset(4);
    sim.hw_xpdr_set_adsb_in(2);
    EXPECT_EQ(sim.hw_xpdr_vmax(), 6);
    EXPECT_EQ(sim.hw_xpdr_vso(), 555);
    EXPECT_EQ(sim.hw_xpdr_adsb_in(), 2);
    EXPECT_EQ(sim.hw_xpdr_emitter(), 12);
    EXPECT_EQ(sim.hw_xpdr_size_code(), 15);
    EXPECT_EQ(sim.hw_xpdr_lat_offset(), 7);
    EXPECT_EQ(sim.hw_xpdr_nose_offset(), 4);
    sim.hw_xpdr_store_config();
    SimHardware other;
    EXPECT_NE(other.xpdr_store(), sim.xpdr_store());
    // Changes the working copy only; the load then brings 555 back from the store.
    sim.hw_xpdr_set_vso(0);
    sim.hw_xpdr_load_config();
    EXPECT_EQ(sim.hw_xpdr_vso(), 555);
}

TEST_F(Sim, AddressHexAndCopyFlightId) {
    sim.hw_xpdr_set_address_hex("a1b2C3");
    EXPECT_EQ(sim.hw_xpdr_address(), 0xA1B2C3);
    std::memcpy(sim.hw_xpdr_flight_id(), "N100", 5);
    // True means that the flight ID differed and was copied. The repeat finds both alike and
    // returns false.
    EXPECT_TRUE(sim.hw_xpdr_copy_flight_id());
    EXPECT_FALSE(sim.hw_xpdr_copy_flight_id());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sim.xpdr_config().data()), 4), "N100");
}

TEST_F(Sim, PendingAndChangedFlags) {
    sim.set_xpdr_pending(true);
    EXPECT_TRUE(sim.hw_xpdr_pending());
    sim.hw_xpdr_pending_clear();
    EXPECT_FALSE(sim.hw_xpdr_pending());
    EXPECT_FALSE(sim.xpdr_changed_flag());
    sim.hw_xpdr_changed();
    EXPECT_TRUE(sim.xpdr_changed_flag());
}

TEST_F(Sim, IdentityAndVersionBlocks) {
    std::uint8_t block[17];
    char part[16] = {};
    sim.hw_component_info(1, block, part);
    EXPECT_EQ(block[0], 0x01);
    EXPECT_EQ(block[1], 0x04);
    EXPECT_EQ(block[2], 0x03);
    EXPECT_STREQ(part, "PNR-5550102-012");
    sim.hw_component_info(0, block, part);
    EXPECT_EQ(block[0], 0x03);
    EXPECT_EQ(block[2], 0x00);
    EXPECT_STREQ(part, "PNR-5550101-011");
    // An index with no component must leave both outputs alone, so the block is filled with a
    // marker and the part number still holds the previous answer.
    std::memset(block, 0xEE, sizeof block);
    sim.hw_component_info(2, block, part);
    EXPECT_EQ(block[0], 0xEE);
    EXPECT_STREQ(part, "PNR-5550101-011");

    sim.hw_version_block_a(block);
    const std::uint8_t expect[17] = {0x01, 0x01, 0x01, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(block, expect, 17), 0);
    std::uint8_t b2[17];
    sim.hw_version_block_b(b2);
    EXPECT_EQ(std::memcmp(block, b2, 17), 0);
    EXPECT_STREQ(sim.hw_part_number_a(), "PNR-5550103-013");
    EXPECT_STREQ(sim.hw_part_number_b(), "PNR-5550104-014");
}

// Requests of 3 and 9 bytes take 8 and 16, so the fill below may write seven bytes beyond what was
// asked for.
TEST_F(Sim, AllocRoundsUpToEightBytes) {
    auto* a = static_cast<unsigned char*>(sim.hw_alloc(3));
    auto* b = static_cast<unsigned char*>(sim.hw_alloc(9));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
    std::memset(b, 0, 16);  // the rounded size is usable
}

}  // namespace
}  // namespace orbis::test
