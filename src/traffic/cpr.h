#pragma once

#include <cstdint>

namespace orbis {

inline constexpr double kCprScale = 131072.0;  // 2^17

// Number of longitude zones at a latitude (the DO-260B transition-latitude table).
int cpr_nl(double lat);

struct CprPosition {
    double lat;
    double lon;
};

// Locally unambiguous decoding of one frame against a reference position within half a zone.
// `zone` is 360 for airborne and 90 for surface positions. False for an impossible latitude.
bool cpr_local(std::uint32_t cpr_lat, std::uint32_t cpr_lon, bool odd, double ref_lat,
               double ref_lon, double zone, CprPosition& out);

// Globally unambiguous decoding of an airborne even/odd pair; `odd_newest` tells which frame
// was received last. False when the two latitudes lie in different NL zones.
bool cpr_global_airborne(std::uint32_t lat_even, std::uint32_t lon_even, std::uint32_t lat_odd,
                         std::uint32_t lon_odd, bool odd_newest, CprPosition& out);

// Global decoding of a surface pair: of the two latitude and four longitude candidates, the
// one nearest the reference position.
bool cpr_global_surface(std::uint32_t lat_even, std::uint32_t lon_even, std::uint32_t lat_odd,
                        std::uint32_t lon_odd, bool odd_newest, double ref_lat, double ref_lon,
                        CprPosition& out);

}  // namespace orbis
