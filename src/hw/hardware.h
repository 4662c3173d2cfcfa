#pragma once

#include <cstdint>

namespace orbis {

// The firmware's view of the instrument hardware. The firmware calls these and nothing else
// that touches hardware; the desktop build answers them from SimHardware. Every operation
// returns at once, never fails and never allocates.
class Hardware {
  public:
    virtual ~Hardware() = default;

    // --- Clock ---
    // System clock in 10 ms units.
    virtual std::uint32_t hw_ticks() const = 0;
    // Advances the clock by the given units; the 20 ms tick calls it with 2.
    virtual void hw_clock_advance(std::uint32_t units) = 0;

    // --- Controls (latches written by the host) ---
    // 1 while the knob is pushed in.
    virtual int hw_knob_pressed() const = 0;
    // 1 while the left button is held.
    virtual int hw_left_pressed() const = 0;
    // 1 while the right button is held.
    virtual int hw_right_pressed() const = 0;
    // Pending knob detents (+ clockwise); reading them clears them.
    virtual int hw_take_knob_steps() = 0;

    // --- Display ---
    // Display test pattern requested by the hardware: 0 none, 1..4 a colour, else an RGB value.
    virtual std::uint32_t hw_display_test() const = 0;

    // --- Attitude ---
    // Attitude data valid.
    virtual bool hw_ahrs_valid() const = 0;
    // Second attitude health condition (false reports a fault).
    virtual bool hw_ahrs_healthy() const = 0;

    // --- Peripherals ---
    // External magnetometer data present at the hardware side.
    virtual bool hw_ext_mag_present() const = 0;
    // The autopilot adapter on serial port 2 answers.
    virtual bool hw_autopilot_connected() const = 0;

    // --- Stored data (used by the system screens' notices) ---
    // Status word of the stored-data checks: bit 2 configuration, bit 3 overlay, bit 4
    // provisioning value, bit 6 and bit 7 factory calibration; a set bit is a failed check.
    virtual std::uint32_t hw_stored_data_status() const = 0;
};

}  // namespace orbis
