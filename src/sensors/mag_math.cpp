/*
 * Vector math for the magnetometer: builds rotation matrices, applies them, turns a levelled field
 * into a heading and converts results to integer table items, with no state kept between calls.
 */
#include "sensors/mag_math.h"

#include <cmath>
#include <cstdint>

namespace orbis {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

MagMatrix mag_rotation(float roll, float pitch, float yaw) {
    const float r = roll * kRadiansPerDegree;
    const float p = pitch * kRadiansPerDegree;
    const float y = yaw * kRadiansPerDegree;
    const float sr = std::sin(r), cr = std::cos(r);
    const float sp = std::sin(p), cp = std::cos(p);
    const float sy = std::sin(y), cy = std::cos(y);
    MagMatrix out;
    out.m[0][0] = cp * cy;
    out.m[0][1] = sr * sp * cy - cr * sy;
    out.m[0][2] = sy * sr + cy * sp * cr;
    out.m[1][0] = cp * sy;
    out.m[1][1] = sr * sp * sy + cy * cr;
    out.m[1][2] = sy * sp * cr - cy * sr;
    out.m[2][0] = -sp;
    out.m[2][1] = sr * cp;
    out.m[2][2] = cr * cp;
    return out;
}

MagVector mag_rotate(const MagMatrix& r, const MagVector& v) {
    const auto row = [&](int i) { return r.m[i][0] * v.x + r.m[i][1] * v.y + r.m[i][2] * v.z; };
    return {row(0), row(1), row(2)};
}

// Due north comes out of the negated atan2 as -0, which readers would print as "-0".
float mag_heading_of(const MagVector& levelled) {
    const float h = -std::atan2(levelled.y, levelled.x) * kDegreesPerRadian;
    return h == 0.0f ? 0.0f : h;
}

int mag_to_item(float value) {
    // Tested first because not-a-number fails both range checks below, and casting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    // 2147483648 is 2^31, one above the largest int, which a float cannot hold exactly. The lower
    // bound is exact, so -2147483648 itself goes on to the cast.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace orbis
