#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sensors/wmm2020_coefficients.h"

namespace orbis {

// Spherical-harmonic synthesis of a World Magnetic Model, single precision throughout. The
// working arrays are members and are rebuilt by init(); one instance is not re-entrant.
class WmmSynthesis {
  public:
    static constexpr int kSize = kWmmMaxDegree + 1;

    struct Result {
        float declination;  // degrees, east positive
        float inclination;  // degrees, down positive
        float total;        // nT
    };

    // Schmidt-normalises the coefficient set and builds the recursion constants.
    void init(const WmmModel& model);
    // The field at a geodetic position (degrees), height above the WGS-84 ellipsoid (km) and
    // decimal year; the secular variation is applied linearly from the epoch, unbounded.
    Result synthesise(float latitude, float longitude, float height_km, float date);

  private:
    using Grid = std::array<std::array<float, kSize>, kSize>;  // [n][m]
    using Row = std::array<float, kSize>;

    struct Geocentric {
        float cos_theta, sin_theta;  // of the geocentric colatitude
        float radius;                // km
        float cos_rot, sin_rot;      // geocentric to geodetic rotation
    };
    static Geocentric to_geocentric(float sin_lat, float cos_lat, float height_km);

    float epoch_ = 0.0f;
    Grid g_{}, h_{}, g_dot_{}, h_dot_{};  // normalised for the recursion below
    Grid g_t_{}, h_t_{};                  // at the evaluation date
    Grid k_{};                            // Legendre recursion constants
    Grid p_{}, dp_{};                     // associated Legendre functions and their derivatives
    Row pole_p_{};                        // order-1 functions on the geographic poles
    Row sin_ml_{}, cos_ml_{};             // sin(m lon), cos(m lon)
};

// One sea-level evaluation of WMM2020 as the firmware makes it.
struct MagneticField {
    float declination;  // degrees, east positive; not-a-number below 100 nT horizontal
    float inclination;  // degrees
    float total;        // F, nT
    float horizontal;   // H, nT
    float north;        // X, nT
    float east;         // Y, nT
    float down;         // Z, nT
    int degrees;        // declination split into whole degrees ...
    float minutes;      // ... and minutes (see split_declination)
};

inline constexpr float kMinHorizontalIntensity = 100.0f;  // nT

struct DegreesMinutes {
    int degrees;
    float minutes;
};

// Whole degrees (towards zero) and minutes, the minutes carried into the degrees from 59.5 up;
// the minutes are unsigned unless the degree part is 0, which keeps the sign of -0.5 degrees.
DegreesMinutes split_declination(float declination);
float join_declination(DegreesMinutes dm);

// Latitude and longitude in 1e-7 degree; always evaluated at 0 km.
MagneticField magnetic_field_at(std::int32_t latitude, std::int32_t longitude, float date);

// Magnetic variation in degrees, east positive, at a position in 1e-7 degree for a decimal year;
// not-a-number near the magnetic poles. The altitude is accepted and not used.
float magvar_at(std::int32_t latitude, std::int32_t longitude, float altitude, float date);

// A build-date text "Mmm dd yyyy" as year + (month - 1) / 12; a month that is not an English
// three-letter abbreviation counts as 0.
constexpr float decimal_year(std::string_view date_text) {
    constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (date_text.substr(0, 3) == kMonths[i]) month = i + 1;
    int year = 0;
    for (char c : date_text.substr(date_text.size() < 7 ? date_text.size() : 7, 4))
        if (c >= '0' && c <= '9') year = year * 10 + (c - '0');
    return static_cast<float>(year) + static_cast<float>(month - 1) / 12.0f;
}

// This program's build date as a decimal year.
float build_date_year();

}  // namespace orbis
