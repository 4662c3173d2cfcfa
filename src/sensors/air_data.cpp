#include "sensors/air_data.h"

#include <cmath>
#include <numbers>

#include "common/angles.h"
#include "hw/hw_air_data.h"
#include "hw/hw_attitude.h"
#include "sensors/flight_data.h"

namespace orbis {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

void AirData::air_data_init() {
    direction_ = 0.0f;
    speed_ = 0.0f;
}

bool AirData::wind_valid() const {
    return air_.hw_wind_valid_1() && air_.hw_wind_valid_2();
}

// Both vectors come from the demo flight whatever the navigation source (this build has no other
// ground vector); the air vector is the heading with cos(2 degrees) of the demo airspeed.
void AirData::wind_update() {
    const float tas = flight_.demo_airspeed();
    const float track = flight_.demo_ground_track() * kRadiansPerDegree;
    const float ground = tas + kGroundSpeedExcess;
    const float heading = attitude_.hw_heading() * kRadiansPerDegree;
    const float air = std::cos(2.0f * kRadiansPerDegree) * tas;
    const float x = air * std::cos(heading) - ground * std::cos(track);
    const float y = air * std::sin(heading) - ground * std::sin(track);
    float raw = std::atan2(y, x);
    if (raw <= 0.0f)
        raw += kTwoPi;
    else if (raw > kTwoPi)
        raw -= kTwoPi;
    float value = raw * kDegreesPerRadian;
    heading_lowpass(&value, &direction_, kDirectionGain);
    speed_ = std::sqrt(x * x + y * y);
}

}  // namespace orbis
