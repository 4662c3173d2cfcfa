/*
 * Does the arithmetic of a magnetometer calibration made by turning the aircraft. During the
 * swing, SwingCoverage reports when a circle is complete while SwingExtremes collects the range of
 * each axis for a first offset. For the rose, rose_clear prepares the records, samples are summed
 * into them, and rose_solve turns the sums into x and y offsets and scales.
 */
#include "sensors/mag_calibration.h"

#include <algorithm>
#include <cmath>

namespace orbis {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kUnwrapStep = 270.0f;
constexpr float kCircle = 360.0f;
// Averaged x values must span at least this much for the rose to be trusted.
constexpr float kMinimumRange = 8.333333f;
constexpr float kStartExcess = -50.0f;

void divide(MagVector& v, float n) {
    v.x /= n;
    v.y /= n;
    v.z /= n;
}

// The levelling angles of an accelerometer mean, degrees.
void accel_angles(const MagVector& a, float* roll, float* pitch) {
    *roll = std::atan2(a.y, a.z) * kDegreesPerRadian;
    *pitch = std::atan(-a.x / std::sqrt(a.y * a.y + a.z * a.z)) * kDegreesPerRadian;
}

}  // namespace

void SwingCoverage::reset() {
    low = high = last = kUnset;
    unwrap = 0.0f;
}

bool SwingCoverage::add(float heading) {
    if (low == kUnset) {
        low = heading;
        last = heading;
        return false;
    }
    const float w = heading - last;
    // A crossing of north is recognised only when successive headings are less than 90 degrees
    // apart. Going from 10 to 350 the difference is 340, so 360 comes off and the heading counts
    // as -10.
    if (w > kUnwrapStep)
        unwrap -= kCircle;
    else if (w < -kUnwrapStep)
        unwrap += kCircle;
    last = heading;
    const float u = heading + unwrap;
    // The second distinct heading decides which way the range opens; a repeat of the first leaves
    // high unset.
    if (high == kUnset) {
        if (u > low) {
            high = u;
        } else if (u < low) {
            high = low;
            low = u;
        }
        return false;
    }
    low = std::min(low, u);
    high = std::max(high, u);
    if (high - low < kCircle) return false;
    // The closing heading is not kept: the next one added becomes the new low and also replaces
    // last.
    low = high = kUnset;
    unwrap = 0.0f;
    return true;
}

void SwingExtremes::reset() {
    // Needed before the first add, because the vectors start at 0 and that 0 would otherwise count
    // as a reading.
    const float big = std::numeric_limits<float>::max();
    min = {big, big, big};
    max = {-big, -big, -big};
}

void SwingExtremes::add(const MagVector& raw) {
    min = {std::min(min.x, raw.x), std::min(min.y, raw.y), std::min(min.z, raw.z)};
    max = {std::max(max.x, raw.x), std::max(max.y, raw.y), std::max(max.z, raw.z)};
}

MagVector SwingExtremes::midpoints() const {
    return {min.x + (max.x - min.x) / 2.0f, min.y + (max.y - min.y) / 2.0f,
            min.z + (max.z - min.z) / 2.0f};
}

void rose_clear(RoseRecords& records) {
    for (int i = 0; i < kRosePoints; ++i)
        records[i] = RoseRecord{.heading = i * 30};
}

// The sums are divided in place, so a second call on the same records would divide the means
// again.
RoseResult rose_solve(RoseRecords& records, RoseLevelled& levelled) {
    float sum_x = 0.0f;
    float min_x = 400.0f;
    float max_x = -400.0f;
    bool sampled = true;
    for (RoseRecord& r : records) {
        // A heading never sampled has nothing to average (its sums stay 0) and fails the rose.
        if (r.count == 0) {
            sampled = false;
            continue;
        }
        const float n = static_cast<float>(r.count);
        divide(r.mag_sum, n);
        divide(r.accel_sum, n);
        r.pitch_sum /= n;
        r.roll_sum /= n;
        sum_x += r.mag_sum.x;
        min_x = std::min(min_x, r.mag_sum.x);
        max_x = std::max(max_x, r.mag_sum.x);
    }
    RoseResult out;
    for (int i = 0; i < kRosePoints; ++i) {
        float roll = 0.0f;
        float pitch = 0.0f;
        // A record without samples has a zero accelerometer sum, and 0/0 makes its pitch
        // not-a-number. Its earlier levelled vector still enters the offsets, but sampled has
        // already ruled out acceptance.
        accel_angles(records[i].accel_sum, &roll, &pitch);
        if (!std::isnan(roll) && !std::isnan(pitch))
            levelled[i] = mag_rotate(mag_rotation(roll, pitch, 0.0f), records[i].mag_sum);
        out.offset.x += levelled[i].x;
        out.offset.y += levelled[i].y;
    }
    out.offset.x /= kRosePoints;
    out.offset.y /= kRosePoints;
    // The search starts well below 0 because the largest deviation from a mean is not negative.
    float dx = kStartExcess;
    float dy = kStartExcess;
    for (const MagVector& l : levelled) {
        dx = std::max(dx, l.x - out.offset.x);
        dy = std::max(dy, l.y - out.offset.y);
    }
    // With dx 20 and dy 30 the x scale becomes 1.5 and the y scale stays 1.
    if (dy > dx)
        out.scale.x = dy / dx;
    else
        out.scale.y = dx / dy;
    const bool numbers = !std::isnan(out.offset.x) && !std::isnan(out.offset.y) &&
                         !std::isnan(out.scale.x) && !std::isnan(out.scale.y);
    // Offsets and scales are filled in even when the rose fails, so the caller must test accepted
    // before using them. The span is judged on the x means before levelling.
    out.accepted = sampled && sum_x != 0.0f && max_x - min_x >= kMinimumRange && numbers &&
                   out.scale.x != 0.0f && out.scale.y != 0.0f;
    return out;
}

}  // namespace orbis
