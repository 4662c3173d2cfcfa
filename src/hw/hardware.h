#pragma once

#include <cstdint>

namespace orbis {

class Settings;

// The firmware's view of the instrument hardware. The firmware calls these and nothing else
// that touches hardware; the desktop build answers them from SimHardware. Every operation
// returns at once, never fails and never allocates (hw_alloc apart, used at start-up only).
// Values are floats unless an operation says otherwise.
class Hardware {
  public:
    static constexpr int kVersionBlockSize = 17;
    static constexpr int kPartNumberSize = 15;
    static constexpr int kXpdrConfigSize = 60;
    static constexpr int kFlightIdSize = 9;

    virtual ~Hardware() = default;

    // Read access to the settings store for the answers that follow settings.
    virtual void hw_attach_settings(const Settings& settings) = 0;

    // --- Clock, timing and memory ---
    // System clock in 10 ms units.
    virtual std::uint32_t hw_ticks() const = 0;
    // Advances the clock by the given units; the 20 ms tick calls it with 2.
    virtual void hw_clock_advance(std::uint32_t units) = 0;
    // Waits n x 10 ms.
    virtual void hw_delay(int n) = 0;
    // size bytes rounded up to a multiple of 8, owned by the layer.
    virtual void* hw_alloc(int size) = 0;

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

    // --- Attitude and heading ---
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

    // --- Air data ---
    // Indicated airspeed, knots.
    virtual float hw_ias() const = 0;
    virtual bool hw_ias_valid() const = 0;  // the airspeed is usable
    // True airspeed for the TAS field and the reports, knots.
    virtual float hw_tas() const = 0;
    virtual bool hw_tas_valid() const = 0;  // the TAS is usable
    // True airspeed for GPS steering, knots.
    virtual float hw_tasst() const = 0;
    virtual bool hw_tasst_valid() const = 0;  // the steering TAS is usable
    // Baro-corrected altitude, whole feet.
    virtual int hw_altitude() const = 0;
    virtual bool hw_altitude_valid() const = 0;  // both altitudes are usable
    // Pressure altitude on the 29.92 inHg datum, feet, a whole number.
    virtual float hw_pressure_altitude() const = 0;
    // Density altitude, feet.
    virtual float hw_density_altitude() const = 0;
    virtual bool hw_dalt_valid() const = 0;  // the density altitude is usable
    // Vertical speed, feet per minute, climb positive.
    virtual float hw_vertical_speed() const = 0;
    virtual bool hw_vs_valid() const = 0;  // the vertical speed is usable
    // Outside air temperature, degrees Celsius.
    virtual float hw_oat() const = 0;
    virtual bool hw_oat_valid() const = 0;   // the temperature is usable
    virtual bool hw_oat_fitted() const = 0;  // a probe is installed
    // Angle of attack, degrees.
    virtual float hw_aoa() const = 0;
    virtual bool hw_aoa_valid() const = 0;       // the angle of attack is usable
    virtual bool hw_aoa_calibrated() const = 0;  // its calibration was done
    // The two wind inputs are usable.
    virtual bool hw_wind_valid_1() const = 0;
    virtual bool hw_wind_valid_2() const = 0;
    // Bus voltage, volts.
    virtual float hw_bus_voltage() const = 0;
    // The altimeter setting as the sensor side holds it, hundredths of inHg.
    virtual float hw_baro_report() const = 0;
    // Takes the altimeter setting received from the synchronisation partner, hundredths of inHg.
    virtual void hw_baro_receive(int inhg100) = 0;

    // --- Altimeter setting (held by the sensor side) ---
    // The setting in the unit of CFG_BARO_UNITS: whole hPa, or inHg.
    virtual float baro_setting_display() const = 0;
    // Steps the setting by n detents of the selected unit, held at its limits.
    virtual void baro_setting_step(int n) = 0;
    // 29.92 inHg and 1013.2079 hPa.
    virtual void baro_setting_standard() = 0;
    // Remembers the current setting (both units, truncated).
    virtual void baro_setting_remember() = 0;
    // Swaps the current and the remembered setting.
    virtual void baro_setting_recall() = 0;
    // The setting in both units at full precision.
    virtual float baro_setting_inhg100() const = 0;
    virtual float baro_setting_hpa() const = 0;

    // --- Magnetometer and levelling ---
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

    // --- Battery ---
    // 2 show the charge percent, 1 show "TEST", other show "FAIL".
    virtual int hw_battery_state() const = 0;
    virtual float hw_battery_percent() const = 0;  // charge, percent
    virtual bool hw_external_power() const = 0;    // draw the external-power symbol
    virtual bool hw_battery_warning() const = 0;   // draw the battery warning

    // --- Pitot-zero measurement ---
    // Phase 2 (waiting), 10 steps to go.
    virtual void hw_pitot_zero_start() = 0;
    // One measuring step; true once finished. The out-values are the measurement's.
    virtual bool hw_pitot_zero_step(float* result, int* status) = 0;
    // 2 waiting to start, 1 measuring, 0 finished.
    virtual int hw_pitot_zero_phase() const = 0;

    // --- Transponder store ---
    // Callsign "N123", ident countdown 0, mode 2, squawk 1200.
    virtual void hw_xpdr_defaults() = 0;
    // Squawk code as a number whose decimal digits are the octal digits.
    virtual int hw_xpdr_squawk() const = 0;
    virtual void hw_xpdr_set_squawk(int squawk) = 0;
    virtual int hw_xpdr_vfr_code() const = 0;  // the default (VFR) code
    // Operating mode 0 standby, 1 on, 2 altitude.
    virtual std::uint8_t hw_xpdr_mode() const = 0;
    virtual void hw_xpdr_set_mode(std::uint8_t mode) = 0;
    // Starts the ident countdown at 18 when it is 0.
    virtual void hw_xpdr_ident() = 0;
    virtual bool hw_xpdr_ident_active() const = 0;  // the ident countdown is running
    // Once a second: the ident countdown - 1 while non-zero.
    virtual void hw_xpdr_tick() = 0;
    // Status bits; bits 0 and 3 suppress the ident and mode controls.
    virtual int hw_xpdr_status() const = 0;
    // Integrity and accuracy figures for the status page.
    virtual int hw_xpdr_nic() const = 0;
    virtual int hw_xpdr_nacp() const = 0;
    // The interface's connection flag.
    virtual bool hw_xpdr_connected() const = 0;
    // A transponder is fitted (CFG_SERIAL_2 is 1).
    virtual bool hw_xpdr_fitted() const = 0;
    // The default registration text.
    virtual const char* hw_xpdr_callsign() const = 0;
    // The 8-character flight identification working copy (a terminated 9-byte field).
    virtual char* hw_xpdr_flight_id() = 0;
    // Stores a flight identification, trailing blanks removed.
    virtual void hw_xpdr_set_flight_id(const char* text) = 0;
    // The flight identification last stored (may be empty).
    virtual const char* hw_xpdr_flight_id_text() const = 0;
    // 24-bit aircraft address held by the store.
    virtual int hw_xpdr_address() const = 0;
    // Parses hexadecimal text into the address bytes.
    virtual void hw_xpdr_set_address_hex(const char* text) = 0;
    // Copies the differing bytes of the working copy into the configuration block; true if any.
    virtual bool hw_xpdr_copy_flight_id() = 0;
    // Configuration fields of the working configuration block.
    virtual int hw_xpdr_vmax() const = 0;  // 3 bits, 1..6
    virtual void hw_xpdr_set_vmax(int v) = 0;
    virtual int hw_xpdr_vso() const = 0;  // 16 bits, 0..555 knots
    virtual void hw_xpdr_set_vso(int v) = 0;
    virtual int hw_xpdr_adsb_in() const = 0;  // two separate bits, 0..3
    virtual void hw_xpdr_set_adsb_in(int v) = 0;
    virtual int hw_xpdr_emitter() const = 0;  // 8 bits, 0..12
    virtual void hw_xpdr_set_emitter(int v) = 0;
    virtual int hw_xpdr_size_code() const = 0;  // high nibble, 0..15
    virtual void hw_xpdr_set_size_code(int v) = 0;
    virtual int hw_xpdr_lat_offset() const = 0;  // top three bits, 0..7
    virtual void hw_xpdr_set_lat_offset(int v) = 0;
    virtual int hw_xpdr_nose_offset() const = 0;  // low five bits of the same byte, 0..31
    virtual void hw_xpdr_set_nose_offset(int v) = 0;
    virtual int hw_xpdr_default_squawk() const = 0;  // default squawk, number form
    virtual void hw_xpdr_set_default_squawk(int v) = 0;
    // Loads the working block from the store and the callsign into the flight-id working copy.
    virtual void hw_xpdr_load_config() = 0;
    // Writes the working block to the store.
    virtual void hw_xpdr_store_config() = 0;
    // A one-byte pending flag: clear and read.
    virtual void hw_xpdr_pending_clear() = 0;
    virtual bool hw_xpdr_pending() const = 0;
    // Sets the one-byte changed flag.
    virtual void hw_xpdr_changed() = 0;
    // A request code to the transponder.
    virtual void hw_xpdr_request(int code) = 0;

    // --- Identity and versions ---
    // Version block and part number (15 characters, no terminator) of processor 0 or 1.
    virtual void hw_component_info(int index, std::uint8_t* block, char* part_number) const = 0;
    virtual const char* hw_part_number_a() const = 0;  // part number texts
    virtual const char* hw_part_number_b() const = 0;
    // Version blocks; a is also the remote magnetometer's.
    virtual void hw_version_block_a(std::uint8_t* block) const = 0;
    virtual void hw_version_block_b(std::uint8_t* block) const = 0;
    virtual std::uint32_t hw_board_id() const = 0;   // board identifier
    virtual std::uint32_t hw_fill_word() const = 0;  // memory fill pattern
    // Firmware checksum over an address range.
    virtual std::uint32_t hw_checksum(std::uint32_t start, std::uint32_t end,
                                      std::uint32_t initial) const = 0;
    // Hour meter, minutes.
    virtual int hw_hour_meter() const = 0;
    // Static-sensor altitude before trim, whole feet.
    virtual int hw_measured_altitude() const = 0;
    // Pitot-sensor airspeed before trim, knots.
    virtual float hw_measured_ias() const = 0;

    // --- Peripherals ---
    // The autopilot adapter on serial port 2 answers.
    virtual bool hw_autopilot_connected() const = 0;
    // The navigation record was reset.
    virtual void hw_nav_reset() = 0;

    // --- Stored data (used by the system screens' notices) ---
    // Status word of the stored-data checks: bit 2 configuration, bit 3 overlay, bit 4
    // provisioning value, bit 6 and bit 7 factory calibration; a set bit is a failed check.
    virtual std::uint32_t hw_stored_data_status() const = 0;

    // --- Audio ---
    // A tone request: the sound number and a command (0 stop, 1 play once, 2 start).
    virtual void hw_sound(int sound, int command) = 0;
};

}  // namespace orbis
