/*
 * Implements the whole Hardware interface with constant answers, so code that takes any of the
 * roles can be given an object with no device or simulation behind it. Setters and commands drop
 * their arguments, so the matching getter does not see a value that was set, and calls may come in
 * any order. The one piece of state is the flight identification buffer, which callers can write
 * through a pointer. A pure virtual added to a role needs an override here too, or the class
 * becomes abstract.
 */
#pragma once

#include <cstdint>

#include "hw/hardware.h"

namespace orbis {

// A board that does nothing: every reading zero, false or empty, every command ignored. Tests
// that need a Hardware without the simulated one use it, and it shows that the firmware copes
// with a board that reports nothing at all.
class NullHardware final : public Hardware {
  public:
    // The reference is not kept, so the Settings object need not outlive this one, and answers
    // described as following a setting stay false here.
    void hw_attach_settings(const Settings&) override {}

    // HwClock
    std::uint32_t hw_ticks() const override { return {}; }
    // Ticks stay at 0 however often this is called, so a loop that waits for hw_ticks() to move on
    // would not end.
    void hw_clock_advance(std::uint32_t) override {}
    void hw_delay(int) override {}
    // No memory is handed out for any size, so a caller has to test the result before using it.
    void* hw_alloc(int) override { return nullptr; }

    // HwPanel
    int hw_knob_pressed() const override { return {}; }
    int hw_left_pressed() const override { return {}; }
    int hw_right_pressed() const override { return {}; }
    int hw_take_knob_steps() override { return {}; }
    std::uint32_t hw_display_test() const override { return {}; }
    void hw_sound(int, int) override {}

    // HwAttitude
    float hw_roll() const override { return {}; }
    float hw_pitch() const override { return {}; }
    float hw_heading() const override { return {}; }
    void hw_heading_adjust(int) override {}
    void hw_heading_set_offset(int) override {}
    float hw_slip() const override { return {}; }
    float hw_turn_rate() const override { return {}; }
    // Load and z acceleration read 0 g, not the 1 g of level flight, so a caller must not divide
    // by them.
    float hw_g_load() const override { return {}; }
    float hw_g_max() const override { return {}; }
    float hw_g_min() const override { return {}; }
    float hw_accel_x() const override { return {}; }
    float hw_accel_y() const override { return {}; }
    float hw_accel_z() const override { return {}; }
    bool hw_ahrs_valid() const override { return {}; }
    bool hw_ahrs_healthy() const override { return {}; }

    // HwAirData
    float hw_ias() const override { return {}; }
    // The validity flags of the air data are false, which marks the zeros as unusable rather than
    // as a real 0 knots or 0 feet.
    bool hw_ias_valid() const override { return {}; }
    float hw_tas() const override { return {}; }
    bool hw_tas_valid() const override { return {}; }
    float hw_tasst() const override { return {}; }
    bool hw_tasst_valid() const override { return {}; }
    int hw_altitude() const override { return {}; }
    bool hw_altitude_valid() const override { return {}; }
    float hw_pressure_altitude() const override { return {}; }
    float hw_density_altitude() const override { return {}; }
    bool hw_dalt_valid() const override { return {}; }
    float hw_vertical_speed() const override { return {}; }
    bool hw_vs_valid() const override { return {}; }
    float hw_oat() const override { return {}; }
    bool hw_oat_valid() const override { return {}; }
    bool hw_oat_fitted() const override { return {}; }
    float hw_aoa() const override { return {}; }
    bool hw_aoa_valid() const override { return {}; }
    bool hw_aoa_calibrated() const override { return {}; }
    bool hw_wind_valid_1() const override { return {}; }
    bool hw_wind_valid_2() const override { return {}; }
    float hw_bus_voltage() const override { return {}; }
    float hw_baro_report() const override { return {}; }
    void hw_baro_receive(int) override {}
    float baro_setting_display() const override { return {}; }
    void baro_setting_step(int) override {}
    // The setting reads 0 in both units even after this call, not 29.92 inHg or 1013.2079 hPa, so
    // a calculation that divides by it needs its own check.
    void baro_setting_standard() override {}
    void baro_setting_remember() override {}
    void baro_setting_recall() override {}
    float baro_setting_inhg100() const override { return {}; }
    float baro_setting_hpa() const override { return {}; }

    // HwMagnetometer
    float hw_mag_x() const override { return {}; }
    float hw_mag_y() const override { return {}; }
    float hw_mag_z() const override { return {}; }
    float hw_remote_mag_x() const override { return {}; }
    float hw_remote_mag_y() const override { return {}; }
    float hw_remote_mag_z() const override { return {}; }
    bool hw_mag_present() const override { return {}; }
    bool hw_mag_remote_selected() const override { return {}; }
    bool hw_int_mag_available() const override { return {}; }
    bool hw_mag_own_tilt() const override { return {}; }
    float hw_mag_roll() const override { return {}; }
    float hw_mag_pitch() const override { return {}; }
    float hw_raw_accel_x() const override { return {}; }
    float hw_raw_accel_y() const override { return {}; }
    float hw_raw_accel_z() const override { return {}; }
    bool hw_level_available() const override { return {}; }
    float hw_level_roll() const override { return {}; }
    float hw_level_pitch() const override { return {}; }
    void hw_mag_heading_steady(bool) override {}
    int hw_mag_status() const override { return {}; }
    bool hw_ext_mag_present() const override { return {}; }

    // HwSensorSetup
    void hw_gyro_cal_start() override {}
    void hw_gyro_cal_cancel() override {}
    int hw_gyro_cal_step() override { return {}; }
    // The state stays 0 after hw_gyro_cal_start(), so code that polls for 4 (finished) or 5
    // (failed) needs another way out, such as a limit on the number of calls.
    int hw_gyro_cal_state() const override { return {}; }
    int hw_gyro_cal_progress() const override { return {}; }
    void hw_gyro_cal_note(int, int) override {}
    int hw_warmup_remaining() const override { return {}; }
    bool hw_align_complete_1() const override { return {}; }
    bool hw_align_complete_2() const override { return {}; }
    void hw_align_timeout() override {}
    bool hw_orientation_hints() const override { return {}; }
    int hw_sensor_word(int) const override { return {}; }
    void hw_gtm_request() override {}
    bool hw_gtm_pending() const override { return {}; }
    void hw_vibration_reset() override {}
    void hw_vibration_monitor(std::uint8_t) override {}
    // The peak is not written even when a pointer is given, so the caller's variable must already
    // hold a value.
    int hw_vibration_accel(int*) override { return {}; }
    int hw_vibration_gyro(int*) override { return {}; }
    void hw_pitot_zero_start() override {}
    // Does not report completion and writes neither out-value, while hw_pitot_zero_phase() reads
    // 0, finished. A loop on the phase ends at once; a loop on this result does not end.
    bool hw_pitot_zero_step(float*, int*) override { return {}; }
    int hw_pitot_zero_phase() const override { return {}; }

    // HwTransponder
    void hw_xpdr_defaults() override {}
    int hw_xpdr_squawk() const override { return {}; }
    void hw_xpdr_set_squawk(int) override {}
    int hw_xpdr_vfr_code() const override { return {}; }
    std::uint8_t hw_xpdr_mode() const override { return {}; }
    void hw_xpdr_set_mode(std::uint8_t) override {}
    void hw_xpdr_ident() override {}
    bool hw_xpdr_ident_active() const override { return {}; }
    void hw_xpdr_tick() override {}
    int hw_xpdr_status() const override { return {}; }
    int hw_xpdr_nic() const override { return {}; }
    int hw_xpdr_nacp() const override { return {}; }
    bool hw_xpdr_connected() const override { return {}; }
    bool hw_xpdr_fitted() const override { return {}; }
    // The text getters return a literal because {} would give a null pointer, which callers could
    // not read as a string.
    const char* hw_xpdr_callsign() const override { return ""; }
    // Points into this object, so the pointer is valid only as long as the object lives. Text
    // written there stays, and hw_xpdr_set_flight_id() does not touch it.
    char* hw_xpdr_flight_id() override { return flight_id_; }
    void hw_xpdr_set_flight_id(const char*) override {}
    const char* hw_xpdr_flight_id_text() const override { return ""; }
    int hw_xpdr_address() const override { return {}; }
    void hw_xpdr_set_address_hex(const char*) override {}
    // Reports no difference even after the buffer was edited, so
    // AddressEditor::derive_from_flight_id() takes hw_xpdr_address(), which is 0, and shows
    // 000000.
    bool hw_xpdr_copy_flight_id() override { return {}; }
    void hw_xpdr_pending_clear() override {}
    bool hw_xpdr_pending() const override { return {}; }
    void hw_xpdr_changed() override {}
    void hw_xpdr_request(int) override {}

    // HwTransponderConfig
    int hw_xpdr_vmax() const override { return {}; }
    // The field still reads 0 after a set, which for vmax lies outside its range of 1..6.
    void hw_xpdr_set_vmax(int) override {}
    int hw_xpdr_vso() const override { return {}; }
    void hw_xpdr_set_vso(int) override {}
    int hw_xpdr_adsb_in() const override { return {}; }
    void hw_xpdr_set_adsb_in(int) override {}
    int hw_xpdr_emitter() const override { return {}; }
    void hw_xpdr_set_emitter(int) override {}
    int hw_xpdr_size_code() const override { return {}; }
    void hw_xpdr_set_size_code(int) override {}
    int hw_xpdr_lat_offset() const override { return {}; }
    void hw_xpdr_set_lat_offset(int) override {}
    int hw_xpdr_nose_offset() const override { return {}; }
    void hw_xpdr_set_nose_offset(int) override {}
    int hw_xpdr_default_squawk() const override { return {}; }
    void hw_xpdr_set_default_squawk(int) override {}
    void hw_xpdr_load_config() override {}
    void hw_xpdr_store_config() override {}

    // HwUnit
    int hw_battery_state() const override { return {}; }
    float hw_battery_percent() const override { return {}; }
    bool hw_external_power() const override { return {}; }
    bool hw_battery_warning() const override { return {}; }
    // Neither buffer is written, so a caller that reads them afterwards must have filled them
    // first.
    void hw_component_info(int, std::uint8_t*, char*) const override {}
    const char* hw_part_number_a() const override { return ""; }
    const char* hw_part_number_b() const override { return ""; }
    void hw_version_block_a(std::uint8_t*) const override {}
    void hw_version_block_b(std::uint8_t*) const override {}
    std::uint32_t hw_board_id() const override { return {}; }
    std::uint32_t hw_fill_word() const override { return {}; }
    // Gives 0 for every range and ignores the initial value, so a checksum chained over several
    // ranges stays 0.
    std::uint32_t hw_checksum(std::uint32_t, std::uint32_t, std::uint32_t) const override {
        return {};
    }
    int hw_hour_meter() const override { return {}; }
    int hw_measured_altitude() const override { return {}; }
    float hw_measured_ias() const override { return {}; }
    bool hw_autopilot_connected() const override { return {}; }
    void hw_nav_reset() override {}
    // A set bit is a failed check, so 0 reports no failure in the stored data.
    std::uint32_t hw_stored_data_status() const override { return {}; }

  private:
    // Eight characters and the terminator. The zero fill makes it a terminated string before the
    // first write; whoever writes through the pointer must keep it terminated and within nine
    // bytes.
    char flight_id_[kFlightIdSize] = {};
};

}  // namespace orbis
