#pragma once

#include <array>
#include <limits>

#include "sensors/mag_math.h"

namespace orbis {

// The swing's record of how far the aircraft has turned: the lowest and highest heading seen
// since the last complete circle, unwrapped across north so that a turn through 360 keeps
// counting (350, 10, 30 read 350, 370, 390).
struct SwingCoverage {
    static constexpr float kUnset = std::numeric_limits<float>::max();

    float low = kUnset;
    float high = kUnset;
    float last = kUnset;
    float unwrap = 0.0f;

    void reset();
    // Adds a gyro heading; true when it completes a circle (the coverage then starts again).
    bool add(float heading);
    bool both_set() const { return low != kUnset && high != kUnset; }
};

// The swing's per-axis extremes of the raw readings; their midpoints are the provisional
// hard-iron offsets.
struct SwingExtremes {
    MagVector min;
    MagVector max;

    void reset();
    void add(const MagVector& raw);
    MagVector midpoints() const;
};

// One heading of the twelve-point compass rose and the samples taken at it.
struct RoseRecord {
    static constexpr int kSamples = 50;

    int heading = 0;
    MagVector mag_sum;
    int count = 0;
    MagVector accel_sum;
    float pitch_sum = 0.0f;
    float roll_sum = 0.0f;
    bool active = false;
    int remaining = kSamples;
};

inline constexpr int kRosePoints = 12;
using RoseRecords = std::array<RoseRecord, kRosePoints>;
using RoseLevelled = std::array<MagVector, kRosePoints>;

// Every record cleared, headings 0, 30, ..., 330, each with its 50 samples to take.
void rose_clear(RoseRecords& records);

// The offsets and scales the rose yields, and whether they pass the acceptance tests.
struct RoseResult {
    MagVector offset;
    MagVector scale{1.0f, 1.0f, 1.0f};
    bool accepted = false;
};

// The computing pass: averages every record in place (sums become means), levels each mean
// with the attitude of its own accelerometer mean (a record whose angles are not numbers keeps
// its previous levelled vector), centres the levelled circle and stretches its shorter axis.
RoseResult rose_solve(RoseRecords& records, RoseLevelled& levelled);

}  // namespace orbis
