/*
 * Turns 17-bit compact position reports into degrees, from one frame near a known reference or
 * from an even/odd pair. Latitude is solved first, because through cpr_nl it fixes the number of
 * longitude zones and so how the longitude fraction is read. The two pair decoders share
 * global_lats and global_lon and differ in zone size and in how they settle the remaining
 * candidates. A decoder that returns false leaves its output untouched.
 */
#include "traffic/cpr.h"

#include <cmath>
#include <initializer_list>

#include "traffic/traffic_geo.h"

namespace orbis {
namespace {

// Transition latitudes x 10^10: below kNlTable[i] the latitude has 59 - i zones.
constexpr std::int64_t kNlTable[] = {
    104704713000, 148281743700, 181862635700, 210293949300, 235450448700, 258292470700,
    279389871000, 299113568600, 317720970800, 335399343600, 352289959800, 368502510800,
    384124189200, 399225668400, 413865183200, 428091401200, 441945495100, 455462672300,
    468673325200, 481603912800, 494277643900, 506715016600, 518934246900, 530951615300,
    542781747200, 554437844400, 565931875600, 577274735400, 588476377600, 599545927700,
    610491777400, 621321665900, 632042747900, 642661652300, 653184531000, 663617100800,
    673964677400, 684232202200, 694424263100, 704545107500, 714598647300, 724588454500,
    734517744200, 744389341600, 754205625700, 763968439100, 773678946100, 783337408300,
    792942822500, 802492321300, 811980134900, 821395698100, 830719944500, 839917356300,
    848916619100, 857554162100, 865353699800, 870000000000,
};

// Floored modulo, so a negative zone number still lands in range: mod_pos(-1, 60) is 59, where
// std::fmod would give -1.
double mod_pos(double x, double y) {
    return x - y * std::floor(x / y);
}

double wrap_lon(double lon) {
    return lon > 180.0 ? lon - 360.0 : lon;
}

bool lat_possible(double lat) {
    return lat >= -90.0 && lat <= 90.0;
}

// Longitude of the pair for a latitude with nl zones.
double global_lon(std::uint32_t lon_even, std::uint32_t lon_odd, bool odd_newest, int nl,
                  double zone) {
    const double m = std::floor(lon_even * (nl - 1) / kCprScale - lon_odd * nl / kCprScale + 0.5);
    // The odd frame has one zone fewer than the even one; with nl 1 that would be zero, so the
    // divisor is held at 1.
    const int ni = odd_newest ? (nl - 1 > 1 ? nl - 1 : 1) : (nl > 1 ? nl : 1);
    const double cpr = (odd_newest ? lon_odd : lon_even) / kCprScale;
    return zone / ni * (mod_pos(m, ni) + cpr);
}

// The two zone latitudes of a pair, even first.
void global_lats(std::uint32_t lat_even, std::uint32_t lat_odd, double zone, double& even,
                 double& odd) {
    // j is the zone number common to both frames. With lat_even 93000 and lat_odd 74158 it is
    // floor(41.86 - 33.95 + 0.5) = 8, and for zone 360 the even latitude becomes 6 * (8 + 0.7095)
    // = 52.257.
    const double j = std::floor(59.0 * lat_even / kCprScale - 60.0 * lat_odd / kCprScale + 0.5);
    even = zone / 60.0 * (mod_pos(j, 60.0) + lat_even / kCprScale);
    odd = zone / 59.0 * (mod_pos(j, 59.0) + lat_odd / kCprScale);
}

}  // namespace

int cpr_nl(double lat) {
    const auto scaled = static_cast<std::int64_t>(std::fabs(lat) * 1e10);
    int nl = 59;
    for (std::int64_t limit : kNlTable) {
        // A latitude equal to a limit gets the smaller zone count. 52.257 degrees first falls
        // below entry 23, giving 59 - 23 = 36 zones.
        if (scaled < limit) return nl;
        --nl;
    }
    return 1;
}

bool cpr_local(std::uint32_t cpr_lat, std::uint32_t cpr_lon, bool odd, double ref_lat,
               double ref_lon, double zone, CprPosition& out) {
    const double dlat = zone / (odd ? 59.0 : 60.0);
    const double yz = cpr_lat / kCprScale;
    // The first floor is the reference's own zone; the second moves it by -1, 0 or 1 to the
    // nearest match. With reference 52.0, dlat 6 and yz 0.7095 the sum is 8 + floor(0.667 + 0.5 -
    // 0.7095) = 8.
    const double j =
        std::floor(ref_lat / dlat) + std::floor(mod_pos(ref_lat, dlat) / dlat + 0.5 - yz);
    double lat = dlat * (j + yz);
    if (lat >= -360.0 && lat <= -270.0) lat += 360.0;
    if (!lat_possible(lat)) return false;
    const int nl = cpr_nl(lat);
    const int zones = odd ? nl - 1 : nl;
    const double dlon = zone / (zones > 1 ? zones : 1);
    const double xz = cpr_lon / kCprScale;
    const double m =
        std::floor(ref_lon / dlon) + std::floor(mod_pos(ref_lon, dlon) / dlon + 0.5 - xz);
    out.lat = lat;
    out.lon = wrap_lon(dlon * (m + xz));
    // wrap_lon corrects the upper end only, and a reference near -180 can lead below it.
    if (out.lon < -180.0) out.lon += 360.0;
    return true;
}

bool cpr_global_airborne(std::uint32_t lat_even, std::uint32_t lon_even, std::uint32_t lat_odd,
                         std::uint32_t lon_odd, bool odd_newest, CprPosition& out) {
    double even, odd;
    global_lats(lat_even, lat_odd, 360.0, even, odd);
    // Southern latitudes arrive as 270 to 360. Values between 90 and 270 end up below -90 and are
    // rejected next.
    if (even > 90.0) even -= 360.0;
    if (odd > 90.0) odd -= 360.0;
    if (!lat_possible(even) || !lat_possible(odd)) return false;
    const int nl = cpr_nl(even);
    // The longitude formula needs one zone count that holds for both frames.
    if (nl != cpr_nl(odd)) return false;
    out.lat = odd_newest ? odd : even;
    out.lon = wrap_lon(global_lon(lon_even, lon_odd, odd_newest, nl, 360.0));
    return true;
}

bool cpr_global_surface(std::uint32_t lat_even, std::uint32_t lon_even, std::uint32_t lat_odd,
                        std::uint32_t lon_odd, bool odd_newest, double ref_lat, double ref_lon,
                        CprPosition& out) {
    double even, odd;
    global_lats(lat_even, lat_odd, 90.0, even, odd);
    bool found = false;
    std::int32_t best = 0;
    // Surface zones repeat every 90 degrees, so each hemisphere is tried with its own zone count
    // and its own longitude.
    for (double south : {0.0, -90.0}) {
        const double e = even + south;
        const double o = odd + south;
        const int nl = cpr_nl(e);
        if (nl != cpr_nl(o)) continue;
        const double lat = odd_newest ? o : e;
        const double base = global_lon(lon_even, lon_odd, odd_newest, nl, 90.0);
        for (int k = 0; k < 4; ++k) {
            double lon = std::fmod(base + 90.0 * k, 360.0);
            lon = wrap_lon(lon);
            const std::int32_t d =
                traffic_distance_m(static_cast<float>(ref_lat), static_cast<float>(ref_lon),
                                   static_cast<float>(lat), static_cast<float>(lon));
            if (!found || d < best) {
                found = true;
                best = d;
                out = {lat, lon};
            }
        }
    }
    return found;
}

}  // namespace orbis
