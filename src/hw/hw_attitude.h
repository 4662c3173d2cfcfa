#pragma once

#include <cstdint>

namespace orbis {

// Attitude, heading, turn and load from the attitude sensor.
class HwAttitude {
  public:
    // Bank, degrees, right wing down positive.
    virtual float hw_roll() const = 0;
    // Pitch, degrees, nose up positive.
    virtual float hw_pitch() const = 0;
    // Gyro-stabilised magnetic heading, degrees, not normalised (consumers wrap).
    virtual float hw_heading() const = 0;
    // Adds delta to the heading and to the heading offset.
    virtual void hw_heading_adjust(int delta) = 0;
    // Heading becomes heading - old offset + offset; the offset becomes offset.
    virtual void hw_heading_set_offset(int offset) = 0;
    // Slip indicator value; consumers clamp to -10..+10.
    virtual float hw_slip() const = 0;
    // Rate of turn, degrees per second.
    virtual float hw_turn_rate() const = 0;
    // Normal load factor, g.
    virtual float hw_g_load() const = 0;
    // Highest load factor since reset, g.
    virtual float hw_g_max() const = 0;
    // Lowest load factor since reset, g.
    virtual float hw_g_min() const = 0;
    // Body accelerations, g (z about +1 in level flight).
    virtual float hw_accel_x() const = 0;
    virtual float hw_accel_y() const = 0;
    virtual float hw_accel_z() const = 0;
    // Attitude data valid.
    virtual bool hw_ahrs_valid() const = 0;
    // Second attitude health condition (false reports a fault).
    virtual bool hw_ahrs_healthy() const = 0;

  protected:
    ~HwAttitude() = default;
};

}  // namespace orbis
