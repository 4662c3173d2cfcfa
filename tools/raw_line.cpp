/*
 * Parses one text line into a raw ADS-B message and converts receiver clock ticks into whole
 * seconds for ageing. parse_raw_line trims the line, reads the kind from its first character, then
 * the clock if there is one, and checks digits and length before it stores a byte. DecayClock is
 * separate and keeps state between calls, while the parser keeps none.
 */
#include "raw_line.h"

#include <algorithm>
#include <cstdio>

#include "common/hex_digit.h"

namespace orbis::tool {
namespace {

constexpr std::size_t kClockDigits = 12;
constexpr std::size_t kModeSShortBytes = 7;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// "column 7: 'x' is not a hexadecimal digit", bytes that would not print shown in hex.
std::string not_hex(char c, std::size_t column) {
    char text[64];
    const auto u = static_cast<unsigned char>(c);
    // Compared as unsigned because bytes from 0x80 up may be negative as a plain char.
    if (u >= 0x21 && u < 0x7F)
        std::snprintf(text, sizeof text, "column %zu: '%c' is not a hexadecimal digit", column, c);
    else
        std::snprintf(text, sizeof text, "column %zu: byte 0x%02X is not a hexadecimal digit",
                      column, u);
    return text;
}

// A space is the likeliest stray character; it gets its name.
std::string bad_character(char c, std::size_t column) {
    if (c == ' ' || c == '\t')
        return "column " + std::to_string(column) + ": " + (c == ' ' ? "space" : "tab") +
               " inside the hexadecimal digits";
    return not_hex(c, column);
}

bool valid_size(bool uat, std::size_t n) {
    return uat ? (n == kUatBasicBytes || n == kUatLongBytes)
               : (n == kModeSShortBytes || n == kModeSLongBytes);
}

}  // namespace

RawLine parse_raw_line(std::string_view line, RawMessage& out, std::string& why) {
    std::size_t first = 0, last = line.size();
    while (first < last && is_blank(line[first]))
        ++first;
    while (last > first && is_blank(line[last - 1]))
        --last;
    if (first == last) return RawLine::kBlank;
    // Clears the previous line's message, whose ticks would otherwise be shifted into the new
    // clock. A blank line returns earlier and leaves out as it was.
    out = RawMessage{};
    std::size_t i = first;
    const char kind = line[i];
    if (kind == '*' || kind == '-' || kind == '@') ++i;
    out.uat = kind == '-';
    out.timed = kind == '@';
    // Without a ';' find returns npos, the largest size_t, so min picks the end of the trimmed
    // line.
    const std::size_t end = std::min(last, line.find(';', i));
    if (out.timed) {
        for (std::size_t k = 0; k < kClockDigits; ++k, ++i) {
            if (i == end) {
                why = "the clock after '@' has 12 hexadecimal digits, not " + std::to_string(k);
                return RawLine::kBad;
            }
            const int v = hex_digit(line[i]);
            if (v < 0) {
                why = bad_character(line[i], i + 1);
                return RawLine::kBad;
            }
            // Each digit adds four bits at the low end: 000000b71b00 gives 12000000 ticks, one
            // second.
            out.ticks = out.ticks << 4 | static_cast<std::uint64_t>(v);
        }
    }
    // Every digit is checked before any is converted, since hex_digit returns a negative number
    // for a bad one and the byte loop below does not test for that.
    for (std::size_t k = i; k < end; ++k)
        if (hex_digit(line[k]) < 0) {
            why = bad_character(line[k], k + 1);
            return RawLine::kBad;
        }
    const std::size_t digits = end - i;
    if (digits % 2 != 0) {
        why = "odd number of hexadecimal digits (" + std::to_string(digits) + ")";
        return RawLine::kBad;
    }
    const std::size_t n = digits / 2;
    // This also keeps the byte loop inside out.bytes, which has room for the longest size
    // accepted.
    if (!valid_size(out.uat, n)) {
        why = std::string(out.uat ? "a UAT message has 30 or 48 bytes"
                                  : "a 1090 MHz message has 7 or 14 bytes") +
              ", not " + std::to_string(n);
        return RawLine::kBad;
    }
    for (std::size_t k = 0; k < n; ++k)
        out.bytes[k] = static_cast<std::uint8_t>(hex_digit(line[i + 2 * k]) * 16 +
                                                 hex_digit(line[i + 2 * k + 1]));
    out.size = n;
    return RawLine::kMessage;
}

// The mark moves by whole seconds only, so the remainder carries over. From mark 0, 30000000 ticks
// return 2 and move the mark to 24000000; 36000000 ticks then return 1.
int DecayClock::advance(std::uint64_t ticks) {
    if (!started_ || ticks < mark_) {
        started_ = true;
        mark_ = ticks;
        return 0;
    }
    const std::uint64_t seconds = (ticks - mark_) / kTicksPerSecond;
    mark_ += seconds * kTicksPerSecond;
    // Only the returned steps are capped. The mark has already passed the whole gap, so a long
    // silence is not paid out again on later calls.
    return static_cast<int>(std::min<std::uint64_t>(seconds, kFreshnessNew));
}

}  // namespace orbis::tool
