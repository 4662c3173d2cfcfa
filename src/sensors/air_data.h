#pragma once

namespace orbis {

class FlightData;
class HwAirData;
class HwAttitude;

// Wind from the air and ground vectors, its direction filtered by 1 % per computation.
class AirData {
  public:
    static constexpr float kDirectionGain = 0.01f;
    static constexpr float kGroundSpeedExcess = 15.0f;

    AirData(const HwAttitude& attitude, const HwAirData& air, const FlightData& flight)
        : attitude_(attitude), air_(air), flight_(flight) {}

    // Start-up: direction and speed 0.
    void air_data_init();
    // Whenever a ground speed arrives, and on every demo flight pass.
    void wind_update();
    float wind_direction() const { return direction_; }
    float wind_speed() const { return speed_; }
    // Direction and speed usable: both wind inputs valid.
    bool wind_valid() const;

  private:
    const HwAttitude& attitude_;
    const HwAirData& air_;
    const FlightData& flight_;
    float direction_ = 0.0f;
    float speed_ = 0.0f;
};

}  // namespace orbis
