#pragma once

#include <cstdint>

namespace orbis {

// The front panel: the knob and buttons (latches written by the host), the display test and the
// tone.
class HwPanel {
  public:
    // --- Controls ---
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

    // --- Sound ---
    // A tone request: the sound number and a command (0 stop, 1 play once, 2 start).
    virtual void hw_sound(int sound, int command) = 0;

  protected:
    ~HwPanel() = default;
};

}  // namespace orbis
