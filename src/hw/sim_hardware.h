#pragma once

#include <cstdint>

#include "hw/hardware.h"

namespace orbis {

// The control latches of the bezel: the host writes them from mouse clicks, the firmware polls.
struct ControlLatches {
    int knob_pressed = 0;
    int left_pressed = 0;
    int right_pressed = 0;
    int knob_steps = 0;
};

// The simulated back end: fixed answers by default, every value settable for tests and scripts.
class SimHardware : public Hardware {
  public:
    std::uint32_t hw_ticks() const override { return clock_; }
    void hw_clock_advance(std::uint32_t units) override { clock_ += units; }
    int hw_knob_pressed() const override { return latches_.knob_pressed; }
    int hw_left_pressed() const override { return latches_.left_pressed; }
    int hw_right_pressed() const override { return latches_.right_pressed; }
    int hw_take_knob_steps() override;
    std::uint32_t hw_display_test() const override { return display_test_; }
    bool hw_ahrs_valid() const override { return ahrs_valid_; }
    bool hw_ahrs_healthy() const override { return ahrs_healthy_; }
    bool hw_ext_mag_present() const override { return ext_mag_present_; }
    bool hw_autopilot_connected() const override { return autopilot_connected_; }

    // Stored data: no check fails unless a test says so.
    std::uint32_t hw_stored_data_status() const override { return stored_data_status_; }
    void set_stored_data_status(std::uint32_t v) { stored_data_status_ = v; }

    // Host side.
    ControlLatches& latches() { return latches_; }
    const ControlLatches& latches() const { return latches_; }

    // Test and script side.
    void set_display_test(std::uint32_t v) { display_test_ = v; }
    void set_ahrs_valid(bool v) { ahrs_valid_ = v; }
    void set_ahrs_healthy(bool v) { ahrs_healthy_ = v; }
    void set_ext_mag_present(bool v) { ext_mag_present_ = v; }
    void set_autopilot_connected(bool v) { autopilot_connected_ = v; }

  private:
    std::uint32_t clock_ = 0;
    ControlLatches latches_{};
    std::uint32_t display_test_ = 0;
    bool ahrs_valid_ = true;
    bool ahrs_healthy_ = true;
    bool ext_mag_present_ = false;
    bool autopilot_connected_ = true;
    std::uint32_t stored_data_status_ = 0;
};

}  // namespace orbis
