/*
 * Computes the Earth's magnetic field from a table of spherical-harmonic coefficients for a
 * position and a date, and returns it as angles, components and a split declination. magvar_at
 * calls magnetic_field_at, which runs init and then synthesise on one shared object; synthesise
 * converts the geodetic latitude to geocentric terms, sums the series degree by degree and rotates
 * the sum back. init has to come first, because it scales the coefficients to suit the recursion.
 * Since the object is shared, two threads must not evaluate a field at the same time.
 */
#include "sensors/mag_variation.h"

#include <cmath>
#include <limits>

namespace orbis {
namespace {

// WGS-84 ellipsoid and the model's reference radius, km, and the powers the conversion to
// geocentric coordinates uses, all rounded to single precision like the rest of the synthesis.
constexpr float kSemiMajor = 6378.137f;
constexpr float kSemiMinor = 6356.7523f;
constexpr float kMeanRadius = 6371.2f;
constexpr float kA2 = kSemiMajor * kSemiMajor;
constexpr float kB2 = kSemiMinor * kSemiMinor;
// The squares are near 4.07e7 and 4.04e7, where neighbouring floats are 4 apart, so this
// difference of about 272000 carries their rounding.
constexpr float kC2 = kA2 - kB2;
constexpr float kA4 = kA2 * kA2;
constexpr float kB4 = kB2 * kB2;
constexpr float kC4 = kA4 - kB4;

constexpr float kPi = 3.14159265359f;
constexpr float kRadiansPerDegree = kPi / 180.0f;

// Beyond any declination: keeps the conversion to int defined for a not-a-number or wild value.
constexpr float kMaxSplitDegrees = 1.0e6f;

constexpr float kBuildDateYear = decimal_year(__DATE__);

// The working arrays are static, as in the firmware: every call rebuilds them.
WmmSynthesis synthesis;

float to_degrees(std::int32_t e7) {
    // Divided in double because values up to 1.8e9 can need 31 bits and a float holds 24;
    // 473977000 gives 47.3977.
    return static_cast<float>(static_cast<double>(e7) / 1.0e7);
}

}  // namespace

void WmmSynthesis::init(const WmmModel& model) {
    epoch_ = model.epoch;
    g_ = h_ = g_dot_ = h_dot_ = k_ = p_ = dp_ = Grid{};
    for (const WmmCoefficient& c : model.rows) {
        // Rows outside the triangle are dropped, which keeps the indices inside the grids and the
        // entries with m > n at 0.
        if (c.n < 1 || c.n > kWmmMaxDegree || c.m < 0 || c.m > c.n) continue;
        g_[c.n][c.m] = c.g;
        h_[c.n][c.m] = c.h;
        g_dot_[c.n][c.m] = c.g_dot;
        h_dot_[c.n][c.m] = c.h_dot;
    }
    // Schmidt semi-normalisation folded into the coefficients, so that the recursion below runs
    // on unnormalised Legendre functions.
    float order_zero = 1.0f;
    for (int n = 1; n <= kWmmMaxDegree; ++n) {
        // Running product for order 0: 1 for degree 1, 1 * 3 / 2 = 1.5 for degree 2, 1.5 * 5 / 3 =
        // 2.5 for degree 3.
        order_zero = order_zero * static_cast<float>(2 * n - 1) / static_cast<float>(n);
        float norm = order_zero;
        for (int m = 0; m <= n; ++m) {
            k_[n][m] = static_cast<float>((n - 1) * (n - 1) - m * m) /
                       static_cast<float>((2 * n - 1) * (2 * n - 3));
            if (m > 0) {
                // Order 1 takes an extra factor 2 under the root, which later orders inherit
                // through norm. For n = 2, norm goes from 1.5 to 1.5 * sqrt(4 / 3) = 1.732 and
                // then to 1.732 * sqrt(1 / 4) = 0.866.
                const int twice_first = m == 1 ? 2 : 1;
                norm *= std::sqrt(static_cast<float>((n - m + 1) * twice_first) /
                                  static_cast<float>(n + m));
            }
            g_[n][m] *= norm;
            h_[n][m] *= norm;
            // The yearly rates need the same factor as the main terms, since synthesise adds the
            // two.
            g_dot_[n][m] *= norm;
            h_dot_[n][m] *= norm;
        }
    }
}

WmmSynthesis::Geocentric WmmSynthesis::to_geocentric(float sin_lat, float cos_lat,
                                                     float height_km) {
    const float sin2 = sin_lat * sin_lat;
    const float cos2 = cos_lat * cos_lat;
    const float q = std::sqrt(kA2 - kC2 * sin2);
    const float q1 = height_km * q;
    const float ratio = (q1 + kA2) / (q1 + kB2);
    const float q2 = ratio * ratio;
    Geocentric geo;
    geo.cos_theta = sin_lat / std::sqrt(q2 * cos2 + sin2);
    // Once cos_theta has rounded to 1 or -1 this is exactly 0, and synthesise tests for that value
    // to detect a pole.
    geo.sin_theta = std::sqrt(1.0f - geo.cos_theta * geo.cos_theta);
    const float r2 = height_km * height_km + 2.0f * q1 + (kA4 - kC4 * sin2) / (q * q);
    geo.radius = std::sqrt(r2);
    const float d = std::sqrt(kA2 * cos2 + kB2 * sin2);
    geo.cos_rot = (height_km + d) / geo.radius;
    geo.sin_rot = kC2 * cos_lat * sin_lat / (geo.radius * d);
    return geo;
}

WmmSynthesis::Result WmmSynthesis::synthesise(float latitude, float longitude, float height_km,
                                              float date) {
    const float dt = date - epoch_;
    const float lat = latitude * kRadiansPerDegree;
    const float lon = longitude * kRadiansPerDegree;
    sin_ml_[0] = 0.0f;
    cos_ml_[0] = 1.0f;
    sin_ml_[1] = std::sin(lon);
    cos_ml_[1] = std::cos(lon);
    for (int m = 2; m <= kWmmMaxDegree; ++m) {
        // Angle-addition formulas: both lines read only entries 1 and m - 1, so a single sine and
        // cosine of the longitude serve every order.
        sin_ml_[m] = sin_ml_[1] * cos_ml_[m - 1] + cos_ml_[1] * sin_ml_[m - 1];
        cos_ml_[m] = cos_ml_[1] * cos_ml_[m - 1] - sin_ml_[1] * sin_ml_[m - 1];
    }
    const Geocentric geo = to_geocentric(std::sin(lat), std::cos(lat), height_km);
    const float ct = geo.cos_theta;
    const float st = geo.sin_theta;
    const bool on_pole = st == 0.0f;

    p_[0][0] = 1.0f;
    dp_[0][0] = 0.0f;
    pole_p_[0] = 1.0f;
    const float aor = kMeanRadius / geo.radius;
    float ar = aor * aor;
    float br = 0.0f, bt = 0.0f, bp = 0.0f, bp_pole = 0.0f;
    for (int n = 1; n <= kWmmMaxDegree; ++n) {
        // ar starts as the square of the radius ratio and is multiplied before use, so degree n is
        // weighted by the power n + 2, the cube for degree 1.
        ar *= aor;
        for (int m = 0; m <= n; ++m) {
            // Entries with m > n stay 0 from init(), which the three-term recursion needs.
            if (n == m) {
                p_[n][m] = st * p_[n - 1][m - 1];
                dp_[n][m] = st * dp_[n - 1][m - 1] + ct * p_[n - 1][m - 1];
            } else if (n == 1) {
                // Only m = 0 gets here, and it has its own branch because the general formula
                // would read row n - 2 = -1.
                p_[n][m] = ct * p_[n - 1][m];
                dp_[n][m] = ct * dp_[n - 1][m] - st * p_[n - 1][m];
            } else {
                p_[n][m] = ct * p_[n - 1][m] - k_[n][m] * p_[n - 2][m];
                // The derivative by theta of the line above, by the product rule, so the two must
                // change together.
                dp_[n][m] = ct * dp_[n - 1][m] - st * p_[n - 1][m] - k_[n][m] * dp_[n - 2][m];
            }
            g_t_[n][m] = g_[n][m] + dt * g_dot_[n][m];
            h_t_[n][m] = h_[n][m] + dt * h_dot_[n][m];

            const float par = ar * p_[n][m];
            const float gc = g_t_[n][m] * cos_ml_[m];
            const float gs = g_t_[n][m] * sin_ml_[m];
            const float east_part = m == 0 ? gs : gs - h_t_[n][m] * cos_ml_[m];
            const float rest = m == 0 ? gc : gc + h_t_[n][m] * sin_ml_[m];
            bt = bt - ar * rest * dp_[n][m];
            bp += static_cast<float>(m) * east_part * par;
            br += static_cast<float>(n + 1) * rest * par;
            // On a geographic pole the east component divides by sin(theta) = 0: the order-1
            // terms are summed again from functions that stay finite there.
            if (on_pole && m == 1) {
                // This is p_[n][1] with one factor sin(theta) divided out. With ct = 1 it runs 1,
                // 1, then 1 - 0.2 = 0.8 for n = 3.
                pole_p_[n] =
                    n == 1 ? pole_p_[n - 1] : ct * pole_p_[n - 1] - k_[n][m] * pole_p_[n - 2];
                bp_pole += static_cast<float>(m) * east_part * (ar * pole_p_[n]);
            }
        }
    }
    bp = on_pole ? bp_pole : bp / st;

    // Rotates about the east axis into north, east and down at the geodetic horizontal, so by
    // passes through unchanged.
    const float bx = -bt * geo.cos_rot - br * geo.sin_rot;
    const float by = bp;
    const float bz = bt * geo.sin_rot - br * geo.cos_rot;
    const float bh = std::sqrt(bx * bx + by * by);
    Result r;
    r.total = std::sqrt(bh * bh + bz * bz);
    r.declination = std::atan2(by, bx) / kRadiansPerDegree;
    r.inclination = std::atan2(bz, bh) / kRadiansPerDegree;
    return r;
}

DegreesMinutes split_declination(float declination) {
    // Negated so that a not-a-number, for which the comparison is false, also leaves here. It
    // travels in the minutes, and join_declination therefore returns not-a-number too.
    if (!(std::fabs(declination) < kMaxSplitDegrees)) return {0, declination};
    DegreesMinutes dm{static_cast<int>(declination), 0.0f};
    dm.minutes = (declination - static_cast<float>(dm.degrees)) * 60.0f;
    if (declination > 0.0f && dm.minutes >= 59.5f) {
        ++dm.degrees;
        dm.minutes -= 60.0f;
    }
    if (declination < 0.0f && dm.minutes <= -59.5f) {
        --dm.degrees;
        dm.minutes += 60.0f;
    }
    // -12.5 becomes -12 and 30, while -0.5 becomes 0 and -30, because an integer 0 cannot hold the
    // sign.
    if (dm.degrees != 0) dm.minutes = std::fabs(dm.minutes);
    return dm;
}

float join_declination(DegreesMinutes dm) {
    const float degrees = static_cast<float>(dm.degrees);
    // The minutes extend the degrees away from zero: -12 and 30 give -12.5. With 0 degrees they
    // are added with their own sign, so 0 and -30 give -0.5.
    return dm.degrees >= 0 ? degrees + dm.minutes / 60.0f : degrees - dm.minutes / 60.0f;
}

MagneticField magnetic_field_at(std::int32_t latitude, std::int32_t longitude, float date) {
    const float lat = to_degrees(latitude);
    const float lon = to_degrees(longitude);
    synthesis.init(kWmm2020);
    const WmmSynthesis::Result now = synthesis.synthesise(lat, lon, 0.0f, date);
    // The reference software's annual-change step: its result is not used.
    synthesis.init(kWmm2020);
    synthesis.synthesise(lat, lon, 0.0f, date + 1.0f);

    MagneticField f;
    f.declination = now.declination;
    f.inclination = now.inclination;
    f.total = now.total;
    // Both angles come from now and not from f, so north and east stay numeric when f.declination
    // is replaced below.
    const float dec = now.declination * kRadiansPerDegree;
    const float dip = now.inclination * kRadiansPerDegree;
    f.horizontal = now.total * std::cos(dip);
    f.north = f.horizontal * std::cos(dec);
    f.east = f.horizontal * std::sin(dec);
    f.down = now.total * std::sin(dip);
    if (f.horizontal < kMinHorizontalIntensity)
        f.declination = std::numeric_limits<float>::quiet_NaN();
    const DegreesMinutes dm = split_declination(f.declination);
    f.degrees = dm.degrees;
    f.minutes = dm.minutes;
    return f;
}

float magvar_at(std::int32_t latitude, std::int32_t longitude, float /*altitude*/, float date) {
    const MagneticField f = magnetic_field_at(latitude, longitude, date);
    return join_declination({f.degrees, f.minutes});
}

float build_date_year() {
    return kBuildDateYear;
}

}  // namespace orbis
