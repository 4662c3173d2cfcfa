/*
 * Checks magnetometer calibration from its arithmetic up to the complete procedures. Coverage,
 * extremes and the rose solver are first tested alone on made-up data. The procedure tests then
 * choose a method, start it and drive it with steps(), because state changes such as start to
 * collecting happen inside the step. Two methods are covered: the swing, which ends after four
 * full circles, and the rose, which takes fifty samples at each of twelve headings. Both borrow
 * the speed assist setting while they run and must give it back when they end.
 */
#include "sensors/mag_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mag_fixture.h"

namespace orbis::test {
namespace {

constexpr float kRad = 3.14159265f / 180.0f;

// Headings are unwrapped against the edges of the coverage, not against the previous heading. In
// the back-and-forth case 190 follows 0, but extends the upper edge from 170 to 190; measured from
// 0 it would become -170 and the coverage would wrongly reach 340 degrees.
TEST(SwingCoverage, UnwrapsAcrossNorthAndCountsWholeCircles) {
    struct Case {
        const char* what;
        std::vector<float> headings;
        float low, high;  // after the sequence (unset when a circle just completed)
        int circles;
    };
    const float unset = SwingCoverage::kUnset;
    const Case cases[] = {
        {"right through north", {350, 10, 30}, 350, 390, 0},
        {"left through north", {10, 350, 330}, -30, 10, 0},
        {"same heading twice", {90, 90}, 90, unset, 0},
        {"right circle", {0, 90, 180, 270, 359, 0}, unset, unset, 1},
        {"left circle", {0, 300, 240, 180, 120, 60, 0}, unset, unset, 1},
        {"after a circle the coverage starts again", {0, 90, 180, 270, 359, 0, 90}, 90, unset, 1},
        {"back and forth never completes", {0, 170, 0, 190, 0, 170, 0}, 0, 190, 0},
    };
    for (const Case& c : cases) {
        SwingCoverage s;
        int circles = 0;
        for (float h : c.headings)
            circles += s.add(h) ? 1 : 0;
        // An exact comparison, so kUnset has to equal itself: a not-a-number marker would fail
        // here.
        EXPECT_EQ(s.low, c.low) << c.what;
        EXPECT_EQ(s.high, c.high) << c.what;
        EXPECT_EQ(circles, c.circles) << c.what;
    }
}

TEST(SwingExtremes, MidpointsOfEachAxis) {
    SwingExtremes e;
    // The z samples are all negative, so extremes starting at 0 would show up: the midpoint would
    // be -22.5 instead of -42.5.
    e.reset();
    // The uneven spacing tells a midpoint from a mean: z runs from -45 to -40, midpoint -42.5,
    // while the mean is -42.375.
    for (float z : {-41.0f, -45.0f, -40.0f, -43.5f})
        e.add({z + 60.0f, -z, z});
    const MagVector m = e.midpoints();
    EXPECT_FLOAT_EQ(m.z, -42.5f);
    EXPECT_FLOAT_EQ(m.x, 17.5f);
    EXPECT_FLOAT_EQ(m.y, 42.5f);
}

// A rose of 50 samples per heading: the field of each heading is an ellipse about a centre,
// seen through a tilted sensor whose accelerometer tells the tilt.
RoseRecords make_rose(float cx, float ax, float cy, float ay, float roll, float pitch) {
    RoseRecords records;
    rose_clear(records);
    const MagMatrix t = mag_rotation(roll, pitch, 0.0f);
    // A unit gravity vector for the same roll and pitch as the matrix. The two must agree, or the
    // solver would level the field by a tilt it was not given.
    const MagVector gravity{-std::sin(pitch * kRad), std::sin(roll * kRad) * std::cos(pitch * kRad),
                            std::cos(roll * kRad) * std::cos(pitch * kRad)};
    for (RoseRecord& r : records) {
        const float h = r.heading * kRad;
        const MagVector level{cx + ax * std::cos(h), cy + ay * std::sin(h), -30.0f};
        // Body axes: the transpose undoes the levelling.
        const MagVector body{t.m[0][0] * level.x + t.m[1][0] * level.y + t.m[2][0] * level.z,
                             t.m[0][1] * level.x + t.m[1][1] * level.y + t.m[2][1] * level.z,
                             t.m[0][2] * level.x + t.m[1][2] * level.y + t.m[2][2] * level.z};
        r.count = RoseRecord::kSamples;
        r.remaining = 0;
        // The factor 50 has to match RoseRecord::kSamples, since the sums are divided by the
        // sample count to give means.
        r.mag_sum = {body.x * 50, body.y * 50, body.z * 50};
        r.accel_sum = {gravity.x * 50, gravity.y * 50, gravity.z * 50};
    }
    return records;
}

TEST(RoseSolve, CentresTheCircleAndStretchesTheShorterAxis) {
    struct Case {
        float ax, ay;
        float roll, pitch;
        float scale_x, scale_y;
    };
    const Case cases[] = {
        {30.0f, 20.0f, 0.0f, 0.0f, 1.0f, 1.5f},  // dx 30, dy 20
        {20.0f, 30.0f, 0.0f, 0.0f, 1.5f, 1.0f},
        {30.0f, 20.0f, 12.0f, -7.0f, 1.0f, 1.5f},  // each record levelled by its own tilt
    };
    for (const Case& c : cases) {
        // Built anew for each case because rose_solve() works in place and leaves means where the
        // sums were.
        RoseRecords records = make_rose(10.0f, c.ax, 5.0f, c.ay, c.roll, c.pitch);
        RoseLevelled levelled{};
        const RoseResult r = rose_solve(records, levelled);
        EXPECT_TRUE(r.accepted);
        EXPECT_NEAR(r.offset.x, 10.0f, 1e-3f);
        EXPECT_NEAR(r.offset.y, 5.0f, 1e-3f);
        EXPECT_EQ(r.offset.z, 0.0f);
        // The axis with the larger amplitude keeps scale 1 and the other is stretched to match: 30
        // / 20 = 1.5.
        EXPECT_NEAR(r.scale.x, c.scale_x, 1e-4f) << c.ax << " " << c.roll;
        EXPECT_NEAR(r.scale.y, c.scale_y, 1e-4f);
        EXPECT_EQ(r.scale.z, 1.0f);
        // Entry 3 is heading 90, where the sine is 1, so y sits at the centre plus the full y
        // amplitude: 25 in the first case.
        EXPECT_NEAR(levelled[3].y, 5.0f + c.ay, 1e-3f);
        EXPECT_NEAR(levelled[3].z, -30.0f, 1e-3f);
        EXPECT_NEAR(records[3].accel_sum.z, std::cos(c.roll * kRad) * std::cos(c.pitch * kRad),
                    1e-5f)
            << "sums become means";
    }
}

TEST(RoseSolve, RejectsANarrowRoseAndAnUnsampledHeading) {
    RoseLevelled levelled{};
    // The two amplitudes bracket the smallest accepted span: 2 x 4.1 = 8.2 fails and 2 x 4.2 = 8.4
    // passes. The centre at 100 shows that the span counts, not the size of the readings.
    RoseRecords narrow = make_rose(100.0f, 4.1f, 0.0f, 20.0f, 0.0f, 0.0f);  // x spans 8.2
    EXPECT_FALSE(rose_solve(narrow, levelled).accepted);
    RoseRecords wide_enough = make_rose(100.0f, 4.2f, 0.0f, 20.0f, 0.0f, 0.0f);  // 8.4
    EXPECT_TRUE(rose_solve(wide_enough, levelled).accepted);
    RoseRecords missing = make_rose(10.0f, 30.0f, 5.0f, 20.0f, 0.0f, 0.0f);
    // Entry 6 keeps its heading, 6 x 30 = 180, but has no samples. The other eleven still span far
    // more than the minimum, so the rejection comes from the empty record alone.
    missing[6] = RoseRecord{.heading = 180};
    EXPECT_FALSE(rose_solve(missing, levelled).accepted);
}

// --- The calibration procedures through the 200 ms step ---

struct Calibration : MagFixture {
    Calibration() {
        internal();
        settings().settings_set(CFG_SPD_ASST, 1);
    }
    int item(int id) { return settings().calib_get(id); }
    int speed_assist() { return settings().settings_get(CFG_SPD_ASST); }
};

TEST(MagCalibration, StartsOnlyFromIdleAndHoldsSpeedAssistOff) {
    Calibration c;
    c.mag().mag_cal_method(2);
    EXPECT_EQ(c.mag().method(), MAG_METHOD_ROSE);
    c.mag().mag_cal_method(MAG_METHOD_SWING);
    c.mag().mag_cal_start();
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_START);
    EXPECT_EQ(c.speed_assist(), 0);
    c.settings().settings_set(CFG_SPD_ASST, 1);
    c.mag().mag_cal_start();  // ignored: the first saved value stays
    EXPECT_EQ(c.speed_assist(), 1);
    // A reset is only a request: the state returns to idle in the next step, not in this call.
    c.mag().mag_cal_reset();
    c.steps(1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_IDLE);
}

// Four circles at 10 degrees a step; the swing's offsets are the midpoints of the readings and
// take effect at once.
TEST(MagCalibration, SwingOfFourCirclesStoresTheMidpoints) {
    Calibration c;
    c.mag().mag_cal_method(MAG_METHOD_SWING);
    c.mag().mag_cal_start();
    c.steps(2);  // start, then the collecting flag
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_COLLECTING);
    EXPECT_EQ(c.mag().mag_cal_progress(), 0);
    int step = 0;
    // The limit of 1000 steps keeps a swing that never completes from hanging the test run.
    while (c.mag().mag_cal_state() == MAG_CAL_COLLECTING && step < 1000) {
        const float h = 10.0f * step;
        c.sim.set_heading(h);
        // A circle of radius 20 about (3, -7). Steps of 10 degrees land exactly on 0, 90, 180 and
        // 270, so the extremes are sampled and the midpoints come out as the centre.
        c.sim.values().mag_x = 20.0f * std::cos(h * kRad) + 3.0f;
        c.sim.values().mag_y = 20.0f * std::sin(h * kRad) - 7.0f;
        // z alternates between -40 and -45, which puts its midpoint at -42.5.
        c.sim.values().mag_z = -40.0f - 5.0f * (step % 2);
        c.steps(1);
        // Half of the first circle: (400 - 400) / 4 + 180 x 100 / 360 / 4.
        if (step == 18) {
            EXPECT_EQ(c.mag().mag_cal_progress(), 12);
        }
        ++step;
    }
    // 36 steps to the first circle, 37 to each further one (the first sets the coverage).
    EXPECT_EQ(step, 36 + 3 * 37 + 1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_COMPUTING);
    EXPECT_EQ(c.mag().mag_cal_progress(), 100);
    c.steps(1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_DONE);
    // Calibration items are stored as integers in units of 1/100000, so the offset 3.0 becomes
    // 300000 and a scale of 1.0 becomes 100000.
    EXPECT_NEAR(c.item(1), 300000, 2);
    EXPECT_NEAR(c.item(2), -700000, 2);
    EXPECT_EQ(c.item(3), -4250000);
    for (int scale : {4, 8, 12})
        EXPECT_EQ(c.item(scale), 100000);
    EXPECT_FLOAT_EQ(c.mag().offsets().z, -42.5f);
    EXPECT_TRUE(c.mag().mag_cal_valid());
    EXPECT_EQ(c.speed_assist(), 1);
}

TEST(MagCalibration, SwingWithoutACircleFailsAfterTenMinutes) {
    Calibration c;
    c.settings().calib_set(1, 123);
    c.mag().mag_cal_method(MAG_METHOD_SWING);
    c.mag().mag_cal_start();
    // The heading never changes, so progress can only come from time: 1500 of the 3000 steps that
    // make ten minutes at 200 ms is 50%.
    c.steps(2 + 1500);
    EXPECT_EQ(c.mag().mag_cal_progress(), 50);
    c.steps(1498);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_COLLECTING);
    c.steps(1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_COMPUTING);
    c.steps(1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_FAILED);
    // A failed swing must leave the stored offset as it was.
    EXPECT_EQ(c.item(1), 123);
    EXPECT_EQ(c.speed_assist(), 1) << "given back when the calibration ends, failed or not";
    // Without a magnetometer the swing fails at once.
    Calibration none;
    none.sim.values().mag_present = false;
    none.mag().mag_cal_method(MAG_METHOD_SWING);
    none.mag().mag_cal_start();
    none.steps(1);
    EXPECT_EQ(none.mag().mag_cal_state(), MAG_CAL_FAILED);
}

// The pilot points the aircraft at each of the twelve headings and starts each record.
struct Rose : Calibration {
    explicit Rose(bool remote = false) {
        if (remote) {
            settings().settings_set(CFG_SERIAL_4, 1);
            // Initialised again because the source was chosen under the previous setting.
            mag().mag_init();
        }
        sim.hw_heading_adjust(5);
        mag().mag_cal_method(MAG_METHOD_ROSE);
        mag().mag_cal_start();
        steps(2);
    }
    // Starts the next record and lets it take its samples of an ellipse about (10, 5).
    void record(float x_amplitude, int samples = RoseRecord::kSamples) {
        // Has to come first: it selects the record whose heading is read on the next line.
        mag().mag_rose_next();
        const float h = mag().mag_rose_heading() * kRad;
        const bool remote = mag().remote_source();
        (remote ? sim.values().remote_mag_x : sim.values().mag_x) =
            10.0f + x_amplitude * std::cos(h);
        (remote ? sim.values().remote_mag_y : sim.values().mag_y) = 5.0f + 20.0f * std::sin(h);
        // Gravity straight down the z axis: the samples are taken level, and the solver needs no
        // tilt correction.
        sim.values().raw_accel_z = 1.0f;
        steps(samples);
    }
    void all_records(float x_amplitude) {
        for (int i = 0; i < kRosePoints; ++i)
            record(x_amplitude);
    }
};

TEST(MagCalibration, TwelvePointRoseStoresOffsetsAndScalesOfItsSource) {
    struct Case {
        bool remote;
        int offset_x, offset_y, scale_x, scale_y;  // items
    };
    // The internal and remote sources keep separate items, and a rose must write only to those of
    // the source it measured. The z offset is the item after the y offset, 3 or 24.
    for (const Case& c : {Case{false, 1, 2, 4, 8}, Case{true, 22, 23, 25, 26}}) {
        Rose r(c.remote);
        EXPECT_EQ(r.mag().mag_cal_state(), MAG_CAL_COLLECTING);
        EXPECT_EQ(r.sim.heading_offset(), 0) << "the manual heading offset is removed";
        for (int i = 0; i < kRosePoints; ++i) {
            EXPECT_EQ(r.mag().mag_rose_next_heading(), 30 * i);
            // One sample short of a full record: it must still be active after 49 samples and
            // close on the 50th.
            r.record(30.0f, RoseRecord::kSamples - 1);
            EXPECT_EQ(r.mag().mag_rose_heading(), 30 * i);
            EXPECT_TRUE(r.mag().mag_rose_active());
            r.steps(1);
            EXPECT_FALSE(r.mag().mag_rose_active());
            EXPECT_EQ(r.mag().rose_record(i).count, RoseRecord::kSamples);
        }
        EXPECT_EQ(r.mag().mag_cal_state(), MAG_CAL_COMPUTING);
        r.steps(1);
        EXPECT_EQ(r.mag().mag_cal_state(), MAG_CAL_DONE);
        EXPECT_NEAR(r.item(c.offset_x), 1000000, 5);
        EXPECT_NEAR(r.item(c.offset_y), 500000, 5);
        EXPECT_EQ(r.item(c.offset_y + 1), 0) << "no z offset";
        EXPECT_EQ(r.item(c.scale_x), 100000);
        EXPECT_NEAR(r.item(c.scale_y), 150000, 2);
        EXPECT_EQ(r.speed_assist(), 1);
        // The new constants take effect at the next initialisation.
        EXPECT_EQ(r.mag().offsets().x, 0.0f);
        r.mag().mag_init();
        EXPECT_NEAR(r.mag().offsets().x, 10.0f, 1e-4f);
        EXPECT_NEAR(r.mag().scales().y, 1.5f, 1e-4f);
    }
}

TEST(MagCalibration, RejectedRoseRestoresTheStoredCalibration) {
    Rose r;
    // Written after the start, so finding 7.0 in the offsets below shows that they were read again
    // from the stored items.
    r.settings().calib_set(1, 700000);
    // Overwritten during the run on purpose: the end must bring back the 1 saved at the start, not
    // the value found at the end.
    r.settings().settings_set(CFG_SPD_ASST, 0);
    // An amplitude of 4 spans 8, just under the minimum the solver accepts.
    r.all_records(4.0f);  // averaged x values span 8
    r.steps(1);
    EXPECT_EQ(r.mag().mag_cal_state(), MAG_CAL_FAILED);
    EXPECT_FLOAT_EQ(r.mag().offsets().x, 7.0f);
    EXPECT_EQ(r.item(1), 700000);
    EXPECT_EQ(r.mag().rose_index(), kRosePoints - 1);
    EXPECT_EQ(r.speed_assist(), 1);
    r.steps(5);
    EXPECT_EQ(r.mag().mag_cal_state(), MAG_CAL_FAILED) << "a failure stays until reset";
}

TEST(MagCalibration, SpeedAssistOutsideItsRangeIsGivenBackAsOn) {
    Calibration c;
    c.settings().settings_set(CFG_SPD_ASST, 7);
    c.mag().mag_cal_method(MAG_METHOD_SWING);
    c.mag().mag_cal_start();
    // Two steps to reach collecting, then enough for the ten-minute limit to pass and the failure
    // to be reported.
    c.steps(2 + 3000 + 1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_FAILED);
    EXPECT_EQ(c.speed_assist(), 1);
}

// However a calibration ends, "SPD ASST" comes back: a failure at the start (no magnetometer,
// no tilt source), or the calibration given up before it finished.
TEST(MagCalibration, EveryEndOfACalibrationGivesSpeedAssistBack) {
    enum End { kNoSensorAtStart, kResetBeforeStart, kResetWhileCollecting };
    const struct {
        int method;
        End end;
    } cases[] = {
        {MAG_METHOD_SWING, kNoSensorAtStart},      {MAG_METHOD_ROSE, kNoSensorAtStart},
        {MAG_METHOD_SWING, kResetBeforeStart},     {MAG_METHOD_ROSE, kResetBeforeStart},
        {MAG_METHOD_SWING, kResetWhileCollecting}, {MAG_METHOD_ROSE, kResetWhileCollecting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", end " << c.end);
        Calibration cal;
        if (c.end == kNoSensorAtStart) {
            cal.sim.values().mag_present = false;
            cal.sim.values().mag_own_tilt = false;
        }
        cal.mag().mag_cal_method(c.method);
        cal.mag().mag_cal_start();
        // Speed assist is taken inside mag_cal_start() itself, before any step has run, so even a
        // reset ahead of the first step has something to give back.
        ASSERT_EQ(cal.speed_assist(), 0);
        if (c.end == kResetWhileCollecting) {
            cal.steps(2);
            ASSERT_EQ(cal.mag().mag_cal_state(), MAG_CAL_COLLECTING);
        }
        if (c.end != kNoSensorAtStart) cal.mag().mag_cal_reset();
        cal.steps(1);
        EXPECT_EQ(cal.mag().mag_cal_state(),
                  c.end == kNoSensorAtStart ? MAG_CAL_FAILED : MAG_CAL_IDLE);
        EXPECT_EQ(cal.speed_assist(), 1);
        // Once given back it stays the pilot's: a later reset does not write it again.
        cal.settings().settings_set(CFG_SPD_ASST, 0);
        cal.mag().mag_cal_reset();
        cal.steps(2);
        EXPECT_EQ(cal.speed_assist(), 0);
    }
}

// No method is chosen here, so the start uses the one a fresh instrument has, and it must fail on
// its first step.
TEST(MagCalibration, RoseNeedsAMagnetometer) {
    Calibration c;
    c.sim.values().mag_present = false;
    c.sim.values().mag_own_tilt = false;
    c.mag().mag_cal_start();
    c.steps(1);
    EXPECT_EQ(c.mag().mag_cal_state(), MAG_CAL_FAILED);
}

}  // namespace
}  // namespace orbis::test
