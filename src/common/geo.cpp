#include "common/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/angles.h"

namespace orbis {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kShortestLegNm = 1e-6f;

// Haversine term of the central angle. Rounding can push it a hair above 1 for near-antipodal
// points, which would turn asin into NaN, so it is limited to 1.
float haversine_term(float lat1, float lon1, float lat2, float lon2) {
    const float s_dlat = std::sin((lat2 - lat1) * kDegToRad / 2.0f);
    const float s_dlon = std::sin((lon2 - lon1) * kDegToRad / 2.0f);
    const float c = std::cos(lat1 * kDegToRad) * std::cos(lat2 * kDegToRad);
    return std::min(s_dlat * s_dlat + c * s_dlon * s_dlon, 1.0f);
}

}  // namespace

float gc_distance_rad(float lat1, float lon1, float lat2, float lon2) {
    return 2.0f * std::asin(std::sqrt(haversine_term(lat1, lon1, lat2, lon2)));
}

float gc_distance_nm(float lat1, float lon1, float lat2, float lon2) {
    return gc_distance_rad(lat1, lon1, lat2, lon2) * kEarthRadiusNm;
}

float gc_initial_bearing(float lat1, float lon1, float lat2, float lon2) {
    const float phi1 = lat1 * kDegToRad;
    const float phi2 = lat2 * kDegToRad;
    const float dlon = (lon2 - lon1) * kDegToRad;
    const float y = std::sin(dlon) * std::cos(phi2);
    const float x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dlon);
    // atan2 yields -180 to 180 degrees; adding a turn before the remainder makes it non-negative,
    // so -90 becomes 270.
    return std::fmod(std::atan2(y, x) * kRadToDeg + 360.0f, 360.0f);
}

LegOffsets gc_leg_offsets(LatLon a, LatLon b, LatLon p) {
    if (gc_distance_nm(a.lat, a.lon, b.lat, b.lon) < kShortestLegNm) return {0.0f, 0.0f};
    const float d13 = gc_distance_rad(a.lat, a.lon, p.lat, p.lon);
    const float t = angle_diff(gc_initial_bearing(a.lat, a.lon, p.lat, p.lon),
                               gc_initial_bearing(a.lat, a.lon, b.lat, b.lon)) *
                    kDegToRad;
    const float cross = std::asin(std::sin(d13) * std::sin(t)) * kEarthRadiusNm;
    // tan(along) = tan(d13) cos(t) on the right spherical triangle. The same angle as
    // acos(cos(d13) / cos(cross)), but that acos reads 0 within about 0.84 nm of A in single
    // precision, where cos(d13) rounds to 1; the atan2 keeps its precision near 0 and is
    // negative behind A by itself.
    const float along = std::atan2(std::sin(d13) * std::cos(t), std::cos(d13)) * kEarthRadiusNm;
    return {cross, along};
}

float gc_cross_track_nm(LatLon a, LatLon b, LatLon p) {
    return gc_leg_offsets(a, b, p).cross_nm;
}

float gc_along_track_nm(LatLon a, LatLon b, LatLon p) {
    return gc_leg_offsets(a, b, p).along_nm;
}

float gc_cross_track_to_waypoint_nm(float distance_nm, float bearing_deg, float track_deg) {
    // A waypoint 10 nm away on bearing 100 with a track of 90 gives +10 degrees, about 1.7 nm to
    // the right.
    const float t = angle_diff(bearing_deg, track_deg) * kDegToRad;
    return std::asin(std::sin(distance_nm / kEarthRadiusNm) * std::sin(t)) * kEarthRadiusNm;
}

std::int32_t haversine_m(float lat1, float lon1, float lat2, float lon2) {
    const float metres = gc_distance_rad(lat1, lon1, lat2, lon2) * kEarthRadiusM;
    return static_cast<std::int32_t>(std::lround(std::fabs(metres)));
}

}  // namespace orbis
