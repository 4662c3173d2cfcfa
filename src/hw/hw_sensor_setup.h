#pragma once

#include <cstdint>

namespace orbis {

// The sensors' set-up runs: gyro calibration, alignment, options, vibration and pitot zero.
class HwSensorSetup {
  public:
    // --- Gyro calibration run, alignment and sensor options ---
    // Starts a run (state 1).
    virtual void hw_gyro_cal_start() = 0;
    // Cancels a run (state 6).
    virtual void hw_gyro_cal_cancel() = 0;
    // Advances the run by one call; returns the state 0..6.
    virtual int hw_gyro_cal_step() = 0;
    // The state without advancing (2 busy, 4 finished, 5 failed).
    virtual int hw_gyro_cal_state() const = 0;
    // Percent done: pass counter x 100 / 200.
    virtual int hw_gyro_cal_progress() const = 0;
    // A notification with two small numbers.
    virtual void hw_gyro_cal_note(int a, int b) = 0;
    // Whole seconds of sensor warm-up left (0 once the clock reaches 20000).
    virtual int hw_warmup_remaining() const = 0;
    virtual bool hw_align_complete_1() const = 0;   // first alignment stage done
    virtual bool hw_align_complete_2() const = 0;   // second alignment stage done
    virtual void hw_align_timeout() = 0;            // the alignment took too long
    virtual bool hw_orientation_hints() const = 0;  // the sensor suggests an orientation
    // The sensor's option word of the given index.
    virtual int hw_sensor_word(int index) const = 0;
    // Ground-test request and its pending flag.
    virtual void hw_gtm_request() = 0;
    virtual bool hw_gtm_pending() const = 0;  // a ground test is still running

    // --- Vibration levels ---
    // Clears both levels, both peaks and the monitor byte.
    virtual void hw_vibration_reset() = 0;
    // Stores the monitor byte.
    virtual void hw_vibration_monitor(std::uint8_t value) = 0;
    // Accelerometer level 0..100 after one step of its walk; its peak into *peak when given.
    virtual int hw_vibration_accel(int* peak) = 0;
    // Gyro level, the same way.
    virtual int hw_vibration_gyro(int* peak) = 0;

    // --- Pitot-zero measurement ---
    // Phase 2 (waiting), 10 steps to go.
    virtual void hw_pitot_zero_start() = 0;
    // One measuring step; true once finished. The out-values are the measurement's.
    virtual bool hw_pitot_zero_step(float* result, int* status) = 0;
    // 2 waiting to start, 1 measuring, 0 finished.
    virtual int hw_pitot_zero_phase() const = 0;

  protected:
    ~HwSensorSetup() = default;
};

}  // namespace orbis
