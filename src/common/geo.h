#pragma once

#include <cstdint>

namespace orbis {

// Spherical-earth navigation in single precision. Latitudes and longitudes are degrees,
// bearings degrees true (0 = north, clockwise positive).

inline constexpr float kEarthRadiusNm = 3440.0647f;
inline constexpr float kEarthRadiusM = 6371008.0f;

struct LatLon {
    float lat;
    float lon;
};

// Central angle between two positions, radians.
float gc_distance_rad(float lat1, float lon1, float lat2, float lon2);
// Great-circle distance, nautical miles.
float gc_distance_nm(float lat1, float lon1, float lat2, float lon2);
// Initial bearing from the first position towards the second, [0, 360).
float gc_initial_bearing(float lat1, float lon1, float lat2, float lon2);

// Offsets of position p against the leg a -> b, nautical miles. Cross-track is negative when
// p lies left of the leg (seen along a -> b); along-track is negative when p lies behind a.
// Both are 0 for a leg shorter than 1e-6 nm.
struct LegOffsets {
    float cross_nm;
    float along_nm;
};
LegOffsets gc_leg_offsets(LatLon a, LatLon b, LatLon p);
float gc_cross_track_nm(LatLon a, LatLon b, LatLon p);
float gc_along_track_nm(LatLon a, LatLon b, LatLon p);

// Cross-track from the aircraft's view: distance_nm and bearing_deg to the waypoint, against the
// leg's track_deg. Positive when the waypoint lies right of the track (aircraft left of course).
float gc_cross_track_to_waypoint_nm(float distance_nm, float bearing_deg, float track_deg);

// Haversine distance in whole metres (rounded), as the traffic code measures it.
std::int32_t haversine_m(float lat1, float lon1, float lat2, float lon2);

}  // namespace orbis
