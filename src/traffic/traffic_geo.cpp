/*
 * Computes haversine distances in single precision; the degrees x 10^7 variant converts its inputs
 * and calls the one in degrees.
 */
#include "traffic/traffic_geo.h"

#include <cmath>

namespace orbis {
namespace {

constexpr float kEarthRadiusM = 6371008.0f;
constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;

}  // namespace

std::int32_t traffic_distance_m(float lat1, float lon1, float lat2, float lon2) {
    const float p1 = lat1 * kRadPerDeg;
    const float p2 = lat2 * kRadPerDeg;
    const float s_lat = std::sin((p2 - p1) / 2.0f);
    const float s_lon = std::sin((lon2 - lon1) * kRadPerDeg / 2.0f);
    float a = s_lat * s_lat + std::cos(p1) * std::cos(p2) * s_lon * s_lon;
    // Rounding can lift a slightly above 1 for nearly opposite points, and asin would then return
    // NaN.
    if (a > 1.0f) a = 1.0f;
    const float c = 2.0f * std::asin(std::sqrt(a));
    const long d = std::lround(kEarthRadiusM * c);
    return static_cast<std::int32_t>(d < 0 ? -d : d);
}

std::int32_t traffic_distance_e7(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2,
                                 std::int32_t lon2) {
    // Near 100 degrees adjacent floats are about 7.6e-6 degrees apart, so points within a metre
    // may coincide.
    return traffic_distance_m(static_cast<float>(lat1) / 1e7f, static_cast<float>(lon1) / 1e7f,
                              static_cast<float>(lat2) / 1e7f, static_cast<float>(lon2) / 1e7f);
}

}  // namespace orbis
