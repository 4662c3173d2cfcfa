#pragma once

#include <cstdint>

namespace orbis {

// The internal and external magnetometers and the levelling angles.
class HwMagnetometer {
  public:
    // Internal magnetometer axes, raw units (about 50 for the earth's field).
    virtual float hw_mag_x() const = 0;
    virtual float hw_mag_y() const = 0;
    virtual float hw_mag_z() const = 0;
    // Axes of an external magnetometer wired to the unit.
    virtual float hw_remote_mag_x() const = 0;
    virtual float hw_remote_mag_y() const = 0;
    virtual float hw_remote_mag_z() const = 0;
    // A magnetometer is fitted.
    virtual bool hw_mag_present() const = 0;
    // The remote magnetometer is selected (CFG_SERIAL_4 is 1).
    virtual bool hw_mag_remote_selected() const = 0;
    // An internal magnetometer calibration is possible.
    virtual bool hw_int_mag_available() const = 0;
    // Tilt compensation uses the magnetometer's own attitude below.
    virtual bool hw_mag_own_tilt() const = 0;
    virtual float hw_mag_roll() const = 0;
    virtual float hw_mag_pitch() const = 0;
    // Accelerometer axes for installation levelling and compass-rose samples.
    virtual float hw_raw_accel_x() const = 0;
    virtual float hw_raw_accel_y() const = 0;
    virtual float hw_raw_accel_z() const = 0;
    // The sensor reports its own levelling angles, degrees.
    virtual bool hw_level_available() const = 0;
    virtual float hw_level_roll() const = 0;
    virtual float hw_level_pitch() const = 0;
    // Receives the magnetic-heading steadiness result every 200 ms.
    virtual void hw_mag_heading_steady(bool steady) = 0;
    // Magnetometer status word.
    virtual int hw_mag_status() const = 0;
    // External magnetometer data present at the hardware side.
    virtual bool hw_ext_mag_present() const = 0;

  protected:
    ~HwMagnetometer() = default;
};

}  // namespace orbis
