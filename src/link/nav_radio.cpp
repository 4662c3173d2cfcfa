/*
 * Parses fixed-position radio sentences and spreads their contents over the VLOC record and the
 * radio's own small store. A line with a foreign prefix goes on to the attached consumer; a known
 * one is copied into a zero-filled work buffer, and the message handlers read that buffer by
 * column. Messages 21, 22 and 23 must pass a checksum before anything is stored. Values kept here
 * each start a countdown that radio_tick() runs down, so readers must ask valid() as well as the
 * getter.
 */
#include "link/nav_radio.h"

#include <cstring>

#include "nav/vloc_record.h"

namespace orbis {
namespace {

constexpr std::size_t kPrefixLength = 6;
constexpr std::size_t kNumberAt = 6;
constexpr std::size_t kStatusAt = 8;
constexpr char kValid = 'V';

// Message 21's flag byte.
constexpr int kFlagA = 0x01;
constexpr int kLocalizer = 0x02;
constexpr int kFrom = 0x04;
constexpr int kTo = 0x08;
constexpr int kGsPresent = 0x10;
constexpr int kGsValid = 0x20;
constexpr int kLateralPresent = 0x40;
constexpr int kLateralValid = 0x80;

// The length is tested first, so a shorter line is not read past its end.
bool known_prefix(const char* line, std::size_t length) {
    return length >= kPrefixLength && (std::memcmp(line, "$PMRRV", kPrefixLength) == 0 ||
                                       std::memcmp(line, "$PGRMV", kPrefixLength) == 0);
}

// One nibble of this dialect's hexadecimal: '0' + value, so '0'..'9' then ':'..'?'.
bool nibble(char c, int& v) {
    // 'A' gives 17 and is refused, so ordinary hexadecimal letters do not pass.
    v = c - '0';
    return v >= 0 && v <= 15;
}

// "3?" gives 3 * 16 + 15 = 63; on a bad character v keeps its old value.
bool nibble_byte(const char* p, int& v) {
    int hi = 0, lo = 0;
    if (!nibble(p[0], hi) || !nibble(p[1], lo)) return false;
    v = hi * 16 + lo;
    return true;
}

// A deviation byte, two's complement, in hundredths of full scale.
float deviation(int byte) {
    // Going through int8_t gives the byte its sign: 0x64 is 1.0, and 0x9C is -100, so -1.0.
    return static_cast<float>(static_cast<std::int8_t>(static_cast<std::uint8_t>(byte))) / 100.0f;
}

}  // namespace

void NavRadio::init() {
    work_.fill(0);
    flags_.fill(0);
    course_ = 0;
    station_.fill(0);
    countdown_.fill(0);
}

void NavRadio::nav_radio_sentence(const char* line, std::size_t length) {
    if (line == nullptr) return;
    if (!known_prefix(line, length)) {
        if (consumer_ != nullptr) consumer_->nmea_sentence(line, length);
        return;
    }
    // Zero filling makes the columns missing from a short line fail the digit and status tests.
    // The buffer is one longer than kWorkSize, so a terminating zero remains even after a full
    // copy.
    work_.fill(0);
    std::memcpy(work_.data(), line, length < kWorkSize ? length : kWorkSize);
    parse();
    work_.fill(0);
}

void NavRadio::parse() {
    const char* w = work_.data();
    const bool talker = w[1] == 'P' &&
                        (std::memcmp(w + 2, "MRR", 3) == 0 || std::memcmp(w + 2, "GRM", 3) == 0) &&
                        w[5] == 'V';
    if (!talker || !digits(kNumberAt, 2)) return;
    // An unknown message number is dropped here and does not reach the NMEA consumer.
    switch (number(kNumberAt, 2)) {
        case 21:
            message_21();
            break;
        case 22:
            message_22();
            break;
        case 23:
            message_23();
            break;
        case 25:
            message_25();
            break;
        default:
            break;
    }
}

// The sum of the characters from the message number to the last field, modulo 256, as two
// nibble characters at `at`.
bool NavRadio::check_ok(std::size_t first, std::size_t last, std::size_t at) const {
    // For "22V090" the characters add up to 339, which leaves 83 or 0x53, so the sentence must
    // carry "53".
    unsigned sum = 0;
    for (std::size_t i = first; i <= last; ++i)
        sum += static_cast<unsigned char>(work_[i]);
    int sent = 0;
    return nibble_byte(work_.data() + at, sent) && static_cast<unsigned>(sent) == (sum & 0xFF);
}

bool NavRadio::digits(std::size_t first, std::size_t count) const {
    for (std::size_t i = first; i < first + count; ++i)
        if (work_[i] < '0' || work_[i] > '9') return false;
    return true;
}

// The caller must have checked the same columns with digits().
int NavRadio::number(std::size_t first, std::size_t count) const {
    int v = 0;
    for (std::size_t i = first; i < first + count; ++i)
        v = v * 10 + (work_[i] - '0');
    return v;
}

// v indexes both arrays, and flags_ holds only the first three radio values. Storing an off flag
// restarts the countdown too: valid means recently received, not on.
void NavRadio::store_flag(RadioValue v, bool on) {
    flags_[v] = on ? 1 : 0;
    start(v);
}

// Deviations, the localizer and the TO and FROM flags.
void NavRadio::message_21() {
    int lateral = 0, gs = 0, flags = 0;
    const char* w = work_.data();
    // All fields are decoded before the first store, so a damaged sentence changes nothing.
    if (!check_ok(6, 13, 14) || !nibble_byte(w + 8, lateral) || !nibble_byte(w + 10, gs) ||
        !nibble_byte(w + 12, flags))
        return;
    VlocRecord& vloc = vloc_;
    store_flag(RADIO_FLAG_A, (flags & kFlagA) != 0);
    vloc.vloc_set_loc((flags & kLocalizer) != 0 ? 1 : 0);
    vloc.vloc_set_from((flags & kFrom) != 0 ? 1 : 0);
    vloc.vloc_set_to((flags & kTo) != 0 ? 1 : 0);
    store_flag(RADIO_GS_PRESENT, (flags & kGsPresent) != 0);
    // A deviation is passed on only when it is both present and valid (both bits, 0x30 here); the
    // present flag is stored either way.
    if ((flags & kGsPresent) && (flags & kGsValid)) vloc.vloc_set_gs_dev(deviation(gs));
    store_flag(RADIO_LATERAL_PRESENT, (flags & kLateralPresent) != 0);
    if ((flags & kLateralPresent) && (flags & kLateralValid))
        vloc.vloc_set_lateral_dev(deviation(lateral));
}

// The radio's selected course, three digits.
void NavRadio::message_22() {
    if (!check_ok(6, 11, 12) || work_[kStatusAt] != kValid || !digits(9, 3)) return;
    set_course(number(9, 3));
}

// The VOR bearing, whole degrees and tenths.
void NavRadio::message_23() {
    // Digits "0905" give 90 + 5 / 10 = 90.5 degrees.
    if (!check_ok(6, 12, 13) || work_[kStatusAt] != kValid || !digits(9, 4)) return;
    vloc_.vloc_set_vor_bearing(static_cast<float>(number(9, 3)) +
                               static_cast<float>(number(12, 1)) / 10.0f);
}

// The station identifier; this message carries no check.
void NavRadio::message_25() {
    if (work_[kStatusAt] != kValid) return;
    // An identifier cut short by the line's end is followed by the buffer's zeros, so the text
    // simply ends earlier.
    std::memcpy(station_.data(), work_.data() + 9, kStationSize);
    station_[kStationSize] = 0;
    start(RADIO_STATION);
}

void NavRadio::set_course(int degrees) {
    course_ = degrees;
    start(RADIO_COURSE);
}

// Only the countdown runs out; the stored value stays readable through its getter.
void NavRadio::radio_tick() {
    for (int& c : countdown_)
        if (c > 0) --c;
}

}  // namespace orbis
