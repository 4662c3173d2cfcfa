#pragma once

#include <cstdint>

namespace orbis {

// Great-circle distance in whole metres between two points given in degrees (haversine on a
// sphere of 6371008 m, single precision, rounded, never negative). The traffic code measures
// every distance through this one function.
std::int32_t traffic_distance_m(float lat1, float lon1, float lat2, float lon2);

// The same for positions stored as degrees x 10^7.
std::int32_t traffic_distance_e7(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2,
                                 std::int32_t lon2);

}  // namespace orbis
