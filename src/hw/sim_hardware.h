/*
 * Answers the firmware's hardware calls from plain fields, so the program can run without sensors,
 * a real clock or a transponder. Three tables of names and defaults are expanded into the fields
 * of SimValues and into matching query overrides, and sim_values.cpp expands them again into
 * setters by name. The host feeds clicks in through the latches, tests change answers through
 * values() and the set_ methods, and the firmware reads both through the hw_ operations. What the
 * firmware only writes, such as tone requests and delays, is kept in members for tests to look at.
 * Time is a counter that hw_clock_advance moves.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "hw/hardware.h"
#include "sensors/altimeter.h"

namespace orbis {

// The control latches of the bezel: the host writes them from mouse clicks, the firmware polls.
struct ControlLatches {
    int knob_pressed = 0;
    int left_pressed = 0;
    int right_pressed = 0;
    int knob_steps = 0;
};

// The plain sensor answers of the simulated layer, one row each: X(name, default). Each is read
// by the operation hw_<name> and can be set by tests and scripts under <name>.
#define ORBIS_SIM_FLOATS(X)                         \
    X(roll, 4.0f)                                   \
    X(pitch, 2.0f)                                  \
    X(slip, -0.4f)                                  \
    X(turn_rate, 15.2853018f)                       \
    X(g_load, 0.2f)                                 \
    X(g_max, 5.0f)                                  \
    X(g_min, -5.0f)                                 \
    X(accel_x, 0.0f)                                \
    X(accel_y, 0.0f)                                \
    X(accel_z, 4.0f / 150.0f + 1.0f / 15.0f + 1.0f) \
    X(ias, 0.0f)                                    \
    X(tas, 5.0f)                                    \
    X(tasst, 0.0f)                                  \
    X(vertical_speed, 500.0f)                       \
    X(oat, 20.0f)                                   \
    X(aoa, 15.0f)                                   \
    X(bus_voltage, 12.23f)                          \
    X(mag_x, 0.0f)                                  \
    X(mag_y, 0.0f)                                  \
    X(mag_z, 0.0f)                                  \
    X(remote_mag_x, 0.0f)                           \
    X(remote_mag_y, 0.0f)                           \
    X(remote_mag_z, 0.0f)                           \
    X(mag_roll, 0.0f)                               \
    X(mag_pitch, 0.0f)                              \
    X(raw_accel_x, 0.0f)                            \
    X(raw_accel_y, 0.0f)                            \
    X(raw_accel_z, 0.0f)                            \
    X(level_roll, 0.0f)                             \
    X(level_pitch, 0.0f)                            \
    X(battery_percent, 100.0f)                      \
    X(measured_ias, 0.0f)

// The defaults must stay true or false and not 1 or 0: the type of the literal becomes the type of
// the field and of the query, and it also matches the flag setters in sim_values.cpp.
#define ORBIS_SIM_BOOLS(X)       \
    X(ahrs_valid, true)          \
    X(ahrs_healthy, true)        \
    X(ias_valid, true)           \
    X(tas_valid, true)           \
    X(tasst_valid, true)         \
    X(altitude_valid, true)      \
    X(dalt_valid, true)          \
    X(vs_valid, true)            \
    X(oat_valid, true)           \
    X(oat_fitted, true)          \
    X(aoa_valid, true)           \
    X(aoa_calibrated, true)      \
    X(wind_valid_1, true)        \
    X(wind_valid_2, true)        \
    X(mag_present, true)         \
    X(mag_own_tilt, true)        \
    X(level_available, true)     \
    X(ext_mag_present, false)    \
    X(external_power, true)      \
    X(battery_warning, false)    \
    X(xpdr_connected, true)      \
    X(autopilot_connected, true) \
    X(align_complete_1, true)    \
    X(align_complete_2, true)

#define ORBIS_SIM_INTS(X)      \
    X(battery_state, 2)        \
    X(xpdr_status, 0)          \
    X(xpdr_nic, 8)             \
    X(xpdr_nacp, 10)           \
    X(measured_altitude, 1000) \
    X(mag_status, 0)           \
    X(hour_meter, 0)

// Holds the current answers, starting at the table defaults. A new table row adds a field here, a
// query in SimHardware and a settable name, so Hardware needs a matching virtual operation for the
// override to compile.
struct SimValues {
#define ORBIS_SIM_FIELD(name, def) decltype(def) name = def;
    ORBIS_SIM_FLOATS(ORBIS_SIM_FIELD)
    ORBIS_SIM_BOOLS(ORBIS_SIM_FIELD)
    ORBIS_SIM_INTS(ORBIS_SIM_FIELD)
#undef ORBIS_SIM_FIELD
    // Bases that the altimeter correction is added to, feet.
    int altitude_base = 8200;
    int pressure_altitude_base = 8200;
    // This one has no name in the setter table of sim_values.cpp, so tests change it through
    // values().
    int density_offset = 1000;
    std::uint32_t display_test = 0;
};

// One tone request as the firmware made it.
struct SoundRequest {
    int sound;
    int command;
};

// The simulated back end: fixed answers by default, every value settable for tests and scripts.
class SimHardware : public Hardware {
  public:
    static constexpr std::uint32_t kWarmUpTicks = 20000;
    // Also the start value that sim_values.cpp lists for "heading", so the list and heading_
    // agree.
    static constexpr float kStartHeading = 10.0f;
    static constexpr int kIdentSeconds = 18;
    // Both the size of the ring in sound_log_ and the divisor that picks a slot, so the two cannot
    // drift apart.
    static constexpr int kSoundLogSize = 256;

    SimHardware() = default;
    // Callers hold references and pointers into this object, such as latches() and the flight ID
    // buffer, and a copy would leave them on the old one. Declaring these also keeps the compiler
    // from adding move operations.
    SimHardware(const SimHardware&) = delete;
    SimHardware& operator=(const SimHardware&) = delete;

    // Keeps the address and no copy: the settings must outlive this object or be replaced by
    // another call, and later changes to them are visible here.
    void hw_attach_settings(const Settings& settings) override { settings_ = &settings; }

    std::uint32_t hw_ticks() const override { return clock_; }
    // The counter is unsigned and wraps to 0 after 2^32 - 1, so elapsed time should be taken as an
    // unsigned difference of two readings.
    void hw_clock_advance(std::uint32_t units) override { clock_ += units; }
    // A delay returns at once and does not move clock_; it is only added up for delayed_units(). A
    // loop that waits for hw_ticks to change therefore needs hw_clock_advance from elsewhere.
    void hw_delay(int n) override { delayed_ += n; }
    void* hw_alloc(int size) override;

    int hw_knob_pressed() const override { return latches_.knob_pressed; }
    int hw_left_pressed() const override { return latches_.left_pressed; }
    int hw_right_pressed() const override { return latches_.right_pressed; }
    int hw_take_knob_steps() override;
    std::uint32_t hw_display_test() const override { return v_.display_test; }

// Each query reads v_ at the time of the call, so a value set by a test shows at the next poll
// with no further step.
#define ORBIS_SIM_QUERY(name, def)             \
    decltype(def) hw_##name() const override { \
        return v_.name;                        \
    }
    ORBIS_SIM_FLOATS(ORBIS_SIM_QUERY)
    ORBIS_SIM_BOOLS(ORBIS_SIM_QUERY)
    ORBIS_SIM_INTS(ORBIS_SIM_QUERY)
#undef ORBIS_SIM_QUERY

    float hw_heading() const override {
        return heading_;
    }
    void hw_heading_adjust(int delta) override;
    void hw_heading_set_offset(int offset) override;

    int hw_altitude() const override;
    float hw_pressure_altitude() const override;
    float hw_density_altitude() const override;
    float hw_baro_report() const override {
        return baro_.setting_inhg100;
    }
    void hw_baro_receive(int inhg100) override {
        baro_.receive(inhg100);
    }

    float baro_setting_display() const override {
        // The unit is looked up on each call, so a change of the unit setting shows at the next
        // display without touching the stored altimeter setting.
        return baro_.display(hpa_selected());
    }
    void baro_setting_step(int n) override {
        // The step is taken in the unit now selected, the same one the display uses, so one click
        // moves the figure the pilot sees.
        baro_.step(n, hpa_selected());
    }
    void baro_setting_standard() override {
        baro_.standard();
    }
    void baro_setting_remember() override {
        baro_.remember();
    }
    void baro_setting_recall() override {
        baro_.recall();
    }
    float baro_setting_inhg100() const override {
        return baro_.setting_inhg100;
    }
    float baro_setting_hpa() const override {
        return baro_.setting_hpa;
    }

    bool hw_mag_remote_selected() const override;
    bool hw_int_mag_available() const override {
        return hw_mag_remote_selected();
    }
    void hw_mag_heading_steady(bool) override {}

    void hw_gyro_cal_start() override {
        // Only the state changes here; the pass and attempt counts are not touched by this call.
        gyro_state_ = 1;
    }
    void hw_gyro_cal_cancel() override {
        // The counts stay as they are, so gyro_cal_passes() still tells how far the cancelled run
        // came.
        gyro_state_ = 6;
    }
    int hw_gyro_cal_step() override;
    int hw_gyro_cal_state() const override {
        return gyro_state_;
    }
    int hw_gyro_cal_progress() const override {
        // 200 passes make 100 percent. The multiplication comes first because the division is on
        // integers: 50 passes give 5000 / 200 = 25, while 50 / 200 would already be 0.
        return gyro_passes_ * 100 / 200;
    }
    void hw_gyro_cal_note(int, int) override {}
    int hw_warmup_remaining() const override;
    void hw_align_timeout() override {}
    bool hw_orientation_hints() const override {
        return false;
    }
    int hw_sensor_word(int) const override {
        return 0;
    }
    void hw_gtm_request() override {}
    bool hw_gtm_pending() const override {
        return false;
    }

    void hw_vibration_reset() override;
    void hw_vibration_monitor(std::uint8_t value) override {
        vibration_monitor_ = value;
    }
    int hw_vibration_accel(int* peak) override {
        // Accelerometer and gyro share one walk routine but pass their own Vibration record, so
        // the level and peak of one do not disturb the other.
        return vibration_walk(accel_vib_, peak);
    }
    int hw_vibration_gyro(int* peak) override {
        return vibration_walk(gyro_vib_, peak);
    }

    void hw_pitot_zero_start() override;
    bool hw_pitot_zero_step(float* result, int* status) override;
    int hw_pitot_zero_phase() const override {
        return pitot_phase_;
    }

    void hw_xpdr_defaults() override;
    int hw_xpdr_squawk() const override {
        return xpdr_squawk_;
    }
    void hw_xpdr_set_squawk(int squawk) override {
        xpdr_squawk_ = squawk;
    }
    int hw_xpdr_vfr_code() const override {
        // Codes are held as decimal numbers that show the four digits: 1200 here, not the octal
        // literal 01200, which would be 640.
        return 1200;
    }
    std::uint8_t hw_xpdr_mode() const override {
        return xpdr_mode_;
    }
    void hw_xpdr_set_mode(std::uint8_t mode) override {
        xpdr_mode_ = mode;
    }
    void hw_xpdr_ident() override;
    bool hw_xpdr_ident_active() const override {
        // Any countdown other than 0 counts as an active ident.
        return ident_countdown_ != 0;
    }
    void hw_xpdr_tick() override;
    bool hw_xpdr_fitted() const override;
    const char* hw_xpdr_callsign() const override {
        return callsign_.data();
    }
    char* hw_xpdr_flight_id() override {
        // Hands out the buffer itself for writing. The caller must stay within kFlightIdSize
        // characters, terminator included; the separate text buffer behind hw_xpdr_flight_id_text
        // does not change with it.
        return flight_id_.data();
    }
    void hw_xpdr_set_flight_id(const char* text) override;
    const char* hw_xpdr_flight_id_text() const override {
        return flight_id_text_.data();
    }
    int hw_xpdr_address() const override;
    void hw_xpdr_set_address_hex(const char* text) override;
    bool hw_xpdr_copy_flight_id() override;
    int hw_xpdr_vmax() const override {
        // The low three bits of the byte, so the result is 0 to 7: a byte of 0x0B gives 3.
        return config_[kCfgVmax] & 0x07;
    }
    void hw_xpdr_set_vmax(int v) override;
    int hw_xpdr_vso() const override;
    void hw_xpdr_set_vso(int v) override;
    int hw_xpdr_adsb_in() const override;
    void hw_xpdr_set_adsb_in(int v) override;
    int hw_xpdr_emitter() const override {
        return config_[kCfgEmitter];
    }
    void hw_xpdr_set_emitter(int v) override;
    int hw_xpdr_size_code() const override {
        // The size code is the upper half of its byte: 0x35 gives 3. The byte is unsigned, so no
        // sign bits come down with the shift.
        return config_[kCfgSize] >> 4;
    }
    void hw_xpdr_set_size_code(int v) override;
    int hw_xpdr_lat_offset() const override {
        // The lateral and nose offsets share one byte, the top three bits and the low five: 0x65
        // is lateral 3 and nose 5. Whoever writes one must keep the bits of the other.
        return config_[kCfgOffsets] >> 5;
    }
    void hw_xpdr_set_lat_offset(int v) override;
    int hw_xpdr_nose_offset() const override {
        return config_[kCfgOffsets] & 0x1F;
    }
    void hw_xpdr_set_nose_offset(int v) override;
    int hw_xpdr_default_squawk() const override;
    void hw_xpdr_set_default_squawk(int v) override;
    void hw_xpdr_load_config() override;
    void hw_xpdr_store_config() override {
        // Edits to the working block reach the store with this call. The store is a member, so it
        // lasts as long as this object and not from run to run.
        xpdr_store_ = config_;
    }
    void hw_xpdr_pending_clear() override {
        xpdr_pending_ = 0;
    }
    bool hw_xpdr_pending() const override {
        return xpdr_pending_ != 0;
    }
    void hw_xpdr_changed() override {
        // Apart from the pending flag: hw_xpdr_pending_clear does not reset it, and tests read it
        // through xpdr_changed_flag().
        xpdr_changed_ = 1;
    }
    // The request is dropped and raises nothing; a test that wants a pending transponder sets it
    // with set_xpdr_pending.
    void hw_xpdr_request(int) override {}

    void hw_component_info(int index, std::uint8_t* block, char* part_number) const override;
    const char* hw_part_number_a() const override {
        return "PNR-5550103-013";
    }
    const char* hw_part_number_b() const override {
        return "PNR-5550104-014";
    }
    void hw_version_block_a(std::uint8_t* block) const override {
        // Blocks a and b are filled by the same routine and so have the same content.
        version_block(block);
    }
    void hw_version_block_b(std::uint8_t* block) const override {
        version_block(block);
    }
    std::uint32_t hw_board_id() const override {
        return 0x12345678u;
    }
    std::uint32_t hw_fill_word() const override {
        return 0xABABABABu;
    }
    std::uint32_t hw_checksum(std::uint32_t, std::uint32_t, std::uint32_t) const override {
        // The arguments are ignored and no memory is read, so the answer is the same for any
        // range.
        return 0x12345678u;
    }
    void hw_nav_reset() override {}
    // No audio on the desk: the requests are only recorded.
    void hw_sound(int sound, int command) override;

    // Stored data: no check fails unless a test says so.
    std::uint32_t hw_stored_data_status() const override {
        return stored_data_status_;
    }
    void set_stored_data_status(std::uint32_t v) {
        stored_data_status_ = v;
    }

    // Host side.
    ControlLatches& latches() {
        return latches_;
    }
    const ControlLatches& latches() const {
        return latches_;
    }

    // Test and script side.
    SimValues& values() {
        // Writing through this reference goes past the limit and flag checks of sim_set_value.
        return v_;
    }
    const SimValues& values() const {
        return v_;
    }
    void set_heading(float degrees) {
        // Taken as given, without wrapping to a full turn, and without touching heading_offset_.
        heading_ = degrees;
    }
    void set_xpdr_pending(bool pending) {
        xpdr_pending_ = pending ? 1 : 0;
    }
    void seed_vibration(std::uint32_t seed) {
        // Restarts the random sequence but leaves the Vibration records alone, so repeating a run
        // exactly also needs the same levels to begin with.
        random_.seed(seed);
    }
    void set_display_test(std::uint32_t v) {
        // Takes the full 32 bits. The same value set by name is bound by kSimValueLimit, which
        // leaves out patterns such as 0x80000000.
        v_.display_test = v;
    }
    void set_ahrs_valid(bool v) {
        v_.ahrs_valid = v;
    }
    void set_ahrs_healthy(bool v) {
        v_.ahrs_healthy = v;
    }
    void set_ext_mag_present(bool v) {
        v_.ext_mag_present = v;
    }
    void set_autopilot_connected(bool v) {
        v_.autopilot_connected = v;
    }

    // Observation of state the firmware only writes.
    int heading_offset() const {
        return heading_offset_;
    }
    int gyro_cal_passes() const {
        return gyro_passes_;
    }
    int gyro_cal_attempts() const {
        return gyro_attempts_;
    }
    std::uint8_t vibration_monitor() const {
        return vibration_monitor_;
    }
    int ident_countdown() const {
        return ident_countdown_;
    }
    bool xpdr_changed_flag() const {
        return xpdr_changed_ != 0;
    }
    const std::array<std::uint8_t, kXpdrConfigSize>& xpdr_config() const {
        return config_;
    }
    const std::array<std::uint8_t, kXpdrConfigSize>& xpdr_store() const {
        return xpdr_store_;
    }
    long delayed_units() const {
        return delayed_;
    }
    const AltimeterSetting& altimeter() const {
        return baro_;
    }
    // The altimeter setting a host kept from an earlier run, before start-up.
    void restore_altimeter(const AltimeterSetting& kept) {
        // Replaces the whole record, so the inHg and hPa figures stay the pair they were when
        // kept.
        baro_ = kept;
    }
    // The most recent tone requests, oldest first, at most kSoundLogSize of them.
    int sound_request_count() const;
    SoundRequest sound_request(int i) const;
    // True when the request is among the recorded ones.
    bool sound_requested(int sound, int command) const;
    void clear_sound_requests() {
        // Resetting the count is enough: the old entries stay in the ring but no longer count, and
        // new requests start again at slot 0.
        sound_total_ = 0;
    }
    // Every request made so far, counted from the start (or the last clear); request i of them
    // stays readable until kSoundLogSize more have been made.
    long sound_request_total() const {
        return sound_total_;
    }
    SoundRequest sound_request_at(long i) const {
        // Request i sits in slot i % 256, so request 300 is in slot 44, where request 44 was
        // before. The index must not be negative and must lie within the last kSoundLogSize
        // requests below sound_request_total(); an older one would read the newer request in its
        // slot.
        return sound_log_[static_cast<std::size_t>(i % kSoundLogSize)];
    }

  private:
    // Byte offsets in the transponder configuration block (the callsign fills bytes 0..7).
    static constexpr int kCfgCallsign = 0;
    static constexpr int kCfgVmax = 8;
    // In this layout 300, which is 0x012C, has 0x2C in byte 9 and 0x01 in byte 10.
    static constexpr int kCfgVso = 9;  // two bytes, little-endian
    static constexpr int kCfgAdsbIn = 11;
    static constexpr int kCfgEmitter = 12;
    static constexpr int kCfgSize = 13;
    static constexpr int kCfgOffsets = 14;
    static constexpr int kCfgDefaultSquawk = 15;  // two bytes, little-endian
    // Takes bytes 17 to 19, so kXpdrConfigSize must be at least 20. The order is the reverse of
    // the two-byte fields: 0xA1B2C3 starts with 0xA1.
    static constexpr int kCfgAddress = 17;        // three bytes, high first

    struct Vibration {
        int level = 0;
        int peak = 0;
    };

    bool hpa_selected() const;
    int setting(int id) const;
    int vibration_walk(Vibration& v, int* peak);
    static void version_block(std::uint8_t* block);

    // Null until hw_attach_settings is called.
    const Settings* settings_ = nullptr;
    std::uint32_t clock_ = 0;
    long delayed_ = 0;
    ControlLatches latches_{};
    SimValues v_{};
    float heading_ = kStartHeading;
    int heading_offset_ = 0;
    AltimeterSetting baro_{};

    int gyro_state_ = 0;
    int gyro_passes_ = 0;
    int gyro_attempts_ = 0;

    Vibration accel_vib_{};
    Vibration gyro_vib_{};
    std::uint8_t vibration_monitor_ = 0;
    // The seed is fixed and the C++ standard defines this generator exactly, so it yields the same
    // numbers on every run and platform until seed_vibration is called.
    std::minstd_rand random_{1};

    int pitot_phase_ = 2;
    int pitot_remaining_ = 10;

    // Eight characters and a terminator; zero-filled, so it reads as an empty string before a
    // callsign is put in.
    std::array<char, 8 + 1> callsign_{};
    std::array<char, kFlightIdSize> flight_id_{};
    std::array<char, kFlightIdSize> flight_id_text_{};
    int ident_countdown_ = 0;
    std::uint8_t xpdr_mode_ = 0;
    int xpdr_squawk_ = 0;
    std::uint8_t xpdr_pending_ = 0;
    std::uint8_t xpdr_changed_ = 0;
    // The working block that the hw_xpdr_ queries read, apart from xpdr_store_, the saved copy.
    std::array<std::uint8_t, kXpdrConfigSize> config_{};
    std::array<std::uint8_t, kXpdrConfigSize> xpdr_store_{};

    std::array<SoundRequest, kSoundLogSize> sound_log_{};
    // Counts on past the size of the ring, since the slot is derived from it, and so it also tells
    // how many requests were overwritten.
    long sound_total_ = 0;

    // Owns its blocks until this object goes, so pointers to them must not outlive it. Growing the
    // vector moves the owners and not the blocks, and 64-bit elements keep each block aligned for
    // 8-byte values.
    std::vector<std::unique_ptr<std::uint64_t[]>> allocations_;
    std::uint32_t stored_data_status_ = 0;
};

}  // namespace orbis
