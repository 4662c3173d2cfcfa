/*
 * Answers the firmware's hardware calls from simulated state: counters stepped by the calls
 * themselves, base values corrected for the altimeter setting, and settings read through an
 * optional pointer. Transponder edits work on a configuration block in memory that is loaded from
 * a separate store, with multi-bit fields packed into shared bytes. Sound requests go into a ring
 * that can be searched afterwards.
 */
#include "hw/sim_hardware.h"

#include <algorithm>
#include <cstring>

#include "common/hex_digit.h"
#include "settings/settings.h"

namespace orbis {
namespace {

void strip_trailing_blanks(char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}

}  // namespace

void* SimHardware::hw_alloc(int size) {
    // Rounds up to 8-byte words, so 17 bytes take 3 words; zero or negative sizes still get one.
    // The memory starts zeroed, and its address stays valid when allocations_ grows because only
    // the owning pointers move.
    const std::size_t words = (static_cast<std::size_t>(std::max(size, 0)) + 7) / 8;
    allocations_.push_back(std::make_unique<std::uint64_t[]>(std::max<std::size_t>(words, 1)));
    return allocations_.back().get();
}

int SimHardware::hw_take_knob_steps() {
    const int steps = latches_.knob_steps;
    latches_.knob_steps = 0;
    return steps;
}

int SimHardware::setting(int id) const {
    // Without attached settings every id reads as 0, so the tests for a remote magnetometer and a
    // fitted transponder answer false.
    return settings_ ? settings_->settings_get(id) : 0;
}

bool SimHardware::hpa_selected() const {
    return settings_ && settings_->settings_get_byte(CFG_BARO_UNITS) != 0;
}

void SimHardware::hw_heading_adjust(int delta) {
    heading_ += static_cast<float>(delta);
    heading_offset_ += delta;
}

void SimHardware::hw_heading_set_offset(int offset) {
    // The old offset must be taken out before it is overwritten: heading 95 with offset 5 becomes
    // 100 for offset 10. Repeating the call changes nothing.
    heading_ = heading_ - static_cast<float>(heading_offset_) + static_cast<float>(offset);
    heading_offset_ = offset;
}

int SimHardware::hw_altitude() const {
    const float x = baro_.setting_inhg100 / 100.0f;
    return v_.altitude_base + round_half_away(altimeter_correction(x));
}

float SimHardware::hw_pressure_altitude() const {
    // The fixed 29.92 keeps this independent of the altimeter setting, unlike hw_altitude and the
    // density altitude built on it.
    return static_cast<float>(v_.pressure_altitude_base +
                              round_half_away(altimeter_correction(29.92f)));
}

float SimHardware::hw_density_altitude() const {
    return static_cast<float>(hw_altitude() + v_.density_offset);
}

bool SimHardware::hw_mag_remote_selected() const {
    return setting(CFG_SERIAL_4) == 1;
}

int SimHardware::hw_gyro_cal_step() {
    // With the counter at 0, state 1 ends on call 51, state 2 after 201 more and state 3 after
    // another 51. States 0, 4 and 5 hold, while 6 falls back to 0 on the next call.
    switch (gyro_state_) {
        case 1:
            if (++gyro_passes_ > 50) {
                gyro_passes_ = 0;
                gyro_state_ = 2;
            }
            break;
        case 2:
            if (++gyro_passes_ > 200) {
                gyro_passes_ = 0;
                // Counted when the measuring state runs out, so a run cancelled earlier does not
                // count; every third counted run fails with state 5.
                ++gyro_attempts_;
                gyro_state_ = gyro_attempts_ % 3 == 0 ? 5 : 3;
            }
            break;
        case 3:
            if (++gyro_passes_ > 50) gyro_state_ = 4;
            break;
        case 6:
            gyro_passes_ = 0;
            gyro_state_ = 0;
            break;
        default:
            break;
    }
    return gyro_state_;
}

int SimHardware::hw_warmup_remaining() const {
    if (clock_ >= kWarmUpTicks) return 0;
    return static_cast<int>((kWarmUpTicks - clock_) / 1000);
}

void SimHardware::hw_vibration_reset() {
    accel_vib_ = {};
    gyro_vib_ = {};
    vibration_monitor_ = 0;
}

int SimHardware::vibration_walk(Vibration& v, int* peak) {
    // The mask keeps r non-negative, so the step lies between -10 and +9. The peak is taken after
    // clamping and therefore stays within 0..100 too.
    const int r = static_cast<int>(random_() & 0x7FFFFFFF);
    v.level = std::clamp(v.level + r % 20 - 10, 0, 100);
    v.peak = std::max(v.peak, v.level);
    if (peak != nullptr) *peak = v.peak;
    return v.level;
}

void SimHardware::hw_pitot_zero_start() {
    pitot_phase_ = 2;
    pitot_remaining_ = 10;
}

// The simulated measurement leaves its out-values alone.
bool SimHardware::hw_pitot_zero_step(float*, int*) {
    // Each step also waits 10 clock units. After a start, ten calls return false and the eleventh
    // returns true.
    hw_delay(10);
    if (pitot_remaining_ != 0) {
        --pitot_remaining_;
        pitot_phase_ = 1;
        return false;
    }
    pitot_phase_ = 0;
    return true;
}

void SimHardware::hw_xpdr_defaults() {
    // Clearing first supplies the terminator, since the copy below brings four characters without
    // one.
    callsign_.fill('\0');
    std::memcpy(callsign_.data(), "N123", 4);
    ident_countdown_ = 0;
    xpdr_mode_ = 2;
    xpdr_squawk_ = 1200;
}

void SimHardware::hw_xpdr_ident() {
    // A repeated request during a running countdown does not extend it.
    if (ident_countdown_ == 0) ident_countdown_ = kIdentSeconds;
}

void SimHardware::hw_xpdr_tick() {
    if (ident_countdown_ != 0) --ident_countdown_;
}

bool SimHardware::hw_xpdr_fitted() const {
    return setting(CFG_SERIAL_2) == 1;
}

// The field keeps its terminator: at most eight characters are taken.
void SimHardware::hw_xpdr_set_flight_id(const char* text) {
    // The text must not point into this field, because it is cleared before the copy reads its
    // source.
    flight_id_text_.fill('\0');
    std::strncpy(flight_id_text_.data(), text, kFlightIdSize - 1);
    strip_trailing_blanks(flight_id_text_.data());
}

int SimHardware::hw_xpdr_address() const {
    // The address is stored high byte first, whereas the 16-bit fields below are stored low byte
    // first.
    return config_[kCfgAddress] << 16 | config_[kCfgAddress + 1] << 8 | config_[kCfgAddress + 2];
}

void SimHardware::hw_xpdr_set_address_hex(const char* text) {
    std::uint32_t value = 0;
    // Parsing stops at the first character that is not a hexadecimal digit; with more than six
    // digits the last six count. Only the working block changes.
    for (const char* p = text; hex_digit(*p) >= 0; ++p)
        value = value << 4 | static_cast<std::uint32_t>(hex_digit(*p));
    config_[kCfgAddress] = static_cast<std::uint8_t>(value >> 16);
    config_[kCfgAddress + 1] = static_cast<std::uint8_t>(value >> 8);
    config_[kCfgAddress + 2] = static_cast<std::uint8_t>(value);
}

bool SimHardware::hw_xpdr_copy_flight_id() {
    bool differed = false;
    // Compares all eight bytes, including those behind an early terminator. AddressEditor relies
    // on the result to tell whether the identification was edited.
    for (int i = 0; i < 8; ++i) {
        const auto c = static_cast<std::uint8_t>(flight_id_[i]);
        if (config_[kCfgCallsign + i] == c) continue;
        config_[kCfgCallsign + i] = c;
        differed = true;
    }
    return differed;
}

void SimHardware::hw_xpdr_set_vmax(int v) {
    // Keeps the upper five bits of the byte and cuts v to three, so 9 would be stored as 1.
    config_[kCfgVmax] = static_cast<std::uint8_t>((config_[kCfgVmax] & ~0x07) | (v & 0x07));
}

int SimHardware::hw_xpdr_vso() const {
    return config_[kCfgVso] | config_[kCfgVso + 1] << 8;
}

void SimHardware::hw_xpdr_set_vso(int v) {
    // Low byte first, matching the getter: 300 is stored as 0x2C, 0x01.
    config_[kCfgVso] = static_cast<std::uint8_t>(v);
    config_[kCfgVso + 1] = static_cast<std::uint8_t>(v >> 8);
}

int SimHardware::hw_xpdr_adsb_in() const {
    return (config_[kCfgAdsbIn] & 0x01) | (config_[kCfgAdsbIn] & 0x80 ? 2 : 0);
}

// Bit 0 and bit 7 of their byte carry the two receivers.
void SimHardware::hw_xpdr_set_adsb_in(int v) {
    // The mask 0x7E preserves the six bits between the two flags.
    std::uint8_t b = config_[kCfgAdsbIn] & 0x7E;
    if (v & 1) b |= 0x01;
    if (v & 2) b |= 0x80;
    config_[kCfgAdsbIn] = b;
}

void SimHardware::hw_xpdr_set_emitter(int v) {
    config_[kCfgEmitter] = static_cast<std::uint8_t>(v);
}

void SimHardware::hw_xpdr_set_size_code(int v) {
    config_[kCfgSize] = static_cast<std::uint8_t>((config_[kCfgSize] & 0x0F) | (v & 0x0F) << 4);
}

void SimHardware::hw_xpdr_set_lat_offset(int v) {
    // Shares its byte with the nose offset, so each setter masks out its own bits and keeps the
    // other's: lateral 5 and nose 9 give 0xA9.
    config_[kCfgOffsets] =
        static_cast<std::uint8_t>((config_[kCfgOffsets] & 0x1F) | (v & 0x07) << 5);
}

void SimHardware::hw_xpdr_set_nose_offset(int v) {
    config_[kCfgOffsets] = static_cast<std::uint8_t>((config_[kCfgOffsets] & 0xE0) | (v & 0x1F));
}

int SimHardware::hw_xpdr_default_squawk() const {
    return config_[kCfgDefaultSquawk] | config_[kCfgDefaultSquawk + 1] << 8;
}

void SimHardware::hw_xpdr_set_default_squawk(int v) {
    config_[kCfgDefaultSquawk] = static_cast<std::uint8_t>(v);
    config_[kCfgDefaultSquawk + 1] = static_cast<std::uint8_t>(v >> 8);
}

void SimHardware::hw_xpdr_load_config() {
    // Discards unsaved edits of the working block. The flight identification comes from the
    // callsign, not from the block, so hw_xpdr_copy_flight_id can report a difference right after
    // loading.
    config_ = xpdr_store_;
    std::memcpy(flight_id_.data(), callsign_.data(), 8);
    flight_id_[8] = '\0';
    strip_trailing_blanks(flight_id_.data());
    // A callsign of blanks is stripped to nothing; one blank is put back so that the working copy
    // is not empty.
    if (flight_id_[0] == '\0') flight_id_[0] = ' ';
}

void SimHardware::hw_component_info(int index, std::uint8_t* block, char* part_number) const {
    static constexpr std::uint8_t kVersions[2][3] = {{0x03, 0x04, 0x00}, {0x01, 0x04, 0x03}};
    static constexpr const char* kPartNumbers[2] = {"PNR-5550101-011", "PNR-5550102-012"};
    // Any other index leaves both buffers untouched.
    if (index != 0 && index != 1) return;
    std::memset(block, 0, kVersionBlockSize);
    std::memcpy(block, kVersions[index], 3);
    const std::uint32_t word = hw_board_id();
    for (int i = 0; i < 4; ++i)
        block[13 + i] = static_cast<std::uint8_t>(word >> (8 * i));
    std::memcpy(part_number, kPartNumbers[index], kPartNumberSize);
}

void SimHardware::version_block(std::uint8_t* block) {
    static constexpr std::uint32_t kWords[4] = {0xFF010101u, 0xFFFFFF00u, 0xFFFFFFFFu, 0x000000FFu};
    // Shifting writes each word low byte first whatever the host's byte order; the last byte then
    // completes the 17.
    for (int w = 0; w < 4; ++w) {
        for (int i = 0; i < 4; ++i)
            block[4 * w + i] = static_cast<std::uint8_t>(kWords[w] >> (8 * i));
    }
    block[16] = 0;
}

void SimHardware::hw_sound(int sound, int command) {
    // The running total picks the slot, so a full log overwrites its oldest entry.
    sound_log_[sound_total_ % kSoundLogSize] = {sound, command};
    ++sound_total_;
}

int SimHardware::sound_request_count() const {
    return static_cast<int>(std::min<long>(sound_total_, kSoundLogSize));
}

SoundRequest SimHardware::sound_request(int i) const {
    // Index 0 is the oldest entry still held. Once the total exceeds the log size by 3, reading
    // starts at request 3. Valid indices end at sound_request_count() - 1.
    const long first = sound_total_ - sound_request_count();
    return sound_log_[(first + i) % kSoundLogSize];
}

bool SimHardware::sound_requested(int sound, int command) const {
    // Searches only the retained entries, so an overwritten request is no longer found.
    for (int i = 0; i < sound_request_count(); ++i) {
        const SoundRequest r = sound_request(i);
        if (r.sound == sound && r.command == command) return true;
    }
    return false;
}

}  // namespace orbis
