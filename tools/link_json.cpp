#include "link_json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace orbis::tool {
namespace {

// Degrees x 10^7 as degrees rounded to millionths, rounded in floating point as they always
// were. Only a value ending in 5 lies near enough to a half for that rounding to differ from the
// integer one, and a value just below zero rounds to minus zero.
void degrees(JsonLine& j, std::int32_t v) {
    if (v < 0 && v > -5) {
        j.number(-0.0);
        return;
    }
    const std::int64_t tenths = v;
    const bool half = v % 10 == 5 || v % 10 == -5;
    j.decimal(half ? static_cast<std::int64_t>(std::round(v / 1e7 * 1e6))
                   : (tenths + (tenths < 0 ? -5 : 5)) / 10,
              6);
}

// The characters up to the first zero, without trailing spaces.
std::size_t trimmed_length(const char* text, std::size_t n) {
    std::size_t len = 0;
    while (len < n && text[len] != '\0')
        ++len;
    while (len > 0 && text[len - 1] == ' ')
        --len;
    return len;
}

// Text that both libraries write unchanged between the quotes.
bool plain(const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    }
    return true;
}

template <JsonLine::Key K, class T>
void put_if(JsonLine& j, bool present, T value) {
    // Key and value are skipped together, because a key without its value would spoil the object.
    if (!present) return;
    j.key<K>();
    j.value(value);
}

// Six upper-case hexadecimal digits, as "%06X" of the low 24 bits.
void hex6(std::uint32_t v, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Fills from the last digit back, so leading zeros appear by themselves: 0xAB gives "0000AB".
    // No terminating zero is written, so callers pass the length.
    for (int i = 5; i >= 0; --i, v >>= 4)
        out[i] = kDigits[v & 0xF];
}

// Four decimal digits, as "%04u" of a value below 10000.
void dec4(unsigned v, char* out) {
    // Also fills from the right: 7 gives "0007".
    for (int i = 3; i >= 0; --i, v /= 10)
        out[i] = static_cast<char>('0' + v % 10);
}

}  // namespace

void JsonLine::grow(std::size_t n) {
    const std::size_t used = text_ ? static_cast<std::size_t>(end_ - text_.get()) : 0;
    const std::size_t size = 2 * (used + n);
    auto bigger = std::make_unique<char[]>(size);
    if (used != 0) std::memcpy(bigger.get(), text_.get(), used);
    text_ = std::move(bigger);
    end_ = text_.get() + used;
    limit_ = text_.get() + size;
}

void JsonLine::number(double v) {
    member_ = true;
    if (!std::isfinite(v)) {
        append("null", 4);
        return;
    }
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
    append(text, static_cast<std::size_t>(end - text));
}

namespace {

constexpr std::int64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};

__extension__ using Wide = unsigned __int128;

// Where the decimal itself is number()'s text. Its digit generation leaves out a sliver at each
// end of the interval of decimals that name a double, so a decimal lying almost half a unit in
// the last place away from its double, or at the narrower lower end below a power of two, gets
// longer digits there. Elsewhere, checked against it for every magnitude below kPlainLimit at
// each number of places up to six: at least 10^-3 (smaller ones take an exponent), and few
// enough digits that no other decimal of as many places names the same double.
constexpr std::uint64_t kPlainLimit = std::uint64_t{1} << 28;

// One number of places: the unit and the powers of two modulo it, so that the test takes no
// division.
template <int Places>
struct Unit {
    static constexpr auto kValue = static_cast<std::uint64_t>(kPowersOfTen[Places]);
    static constexpr int kWidth = std::bit_width(kValue);
    static constexpr auto kPowersOfTwo = [] {
        std::array<std::uint64_t, 128> powers{};
        std::uint64_t p = 1 % kValue;
        for (std::uint64_t& v : powers) {
            v = p;
            p = p * 2 % kValue;
        }
        return powers;
    }();
};

// The double nearest magnitude / unit is significand / 2^shift with the significand in
// [2^52, 2^53); magnitude x 2^shift / unit lies within one of it, and its distance from the
// significand, in units of 1 / unit, is what the remainder of magnitude x 2^shift leaves.
template <int Places>
bool plain_decimal(std::uint64_t magnitude) {
    using U = Unit<Places>;
    if (magnitude >= kPlainLimit || magnitude * 1000 < U::kValue) return false;
    int shift = 53 + U::kWidth - std::bit_width(magnitude);
    Wide scaled = Wide{magnitude} << shift;
    const Wide low = Wide{U::kValue} << 52, high = Wide{U::kValue} << 53;
    if (scaled >= high) {
        --shift;
        scaled >>= 1;
    }
    // The ends of the binade: a significand of 2^52, or one that rounds up to 2^53.
    if (scaled - low < U::kValue || high - scaled <= U::kValue) return false;
    const std::uint64_t rest = magnitude % U::kValue * U::kPowersOfTwo[shift] % U::kValue;
    // Twice the distance against the half unit in the last place: well inside it.
    const std::uint64_t distance = std::min(rest, U::kValue - rest);
    return distance * 512 < U::kValue * 255;
}

constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The decimal's text at `out`, or nullptr when number() writes it otherwise: every fraction
// digit written, then the trailing zeros dropped (one kept after the point).
template <int Places>
char* plain_text(std::uint64_t magnitude, char* out, char* end) {
    using U = Unit<Places>;
    if (!plain_decimal<Places>(magnitude)) return nullptr;
    out = std::to_chars(out, end, magnitude / U::kValue).ptr;
    *out++ = '.';
    auto fraction = static_cast<std::uint32_t>(magnitude % U::kValue);
    int i = Places;
    for (; i >= 2; i -= 2, fraction /= 100)
        std::memcpy(out + i - 2, &kDigitPairs[2 * (fraction % 100)], 2);
    if (i == 1) out[0] = static_cast<char>('0' + fraction);
    char* last = out + Places - 1;
    while (last > out && *last == '0')
        --last;
    return last + 1;
}

char* plain_text(std::uint64_t magnitude, int places, char* out, char* end) {
    switch (places) {
        case 1:
            return plain_text<1>(magnitude, out, end);
        case 2:
            return plain_text<2>(magnitude, out, end);
        case 3:
            return plain_text<3>(magnitude, out, end);
        case 4:
            return plain_text<4>(magnitude, out, end);
        case 5:
            return plain_text<5>(magnitude, out, end);
        case 6:
            return plain_text<6>(magnitude, out, end);
        default:
            return nullptr;
    }
}

}  // namespace

void JsonLine::decimal(std::int64_t scaled, int places) {
    const std::uint64_t magnitude =
        scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    char text[32];
    text[0] = '-';
    char* const digits = text + (scaled < 0 ? 1 : 0);
    char* const end = plain_text(magnitude, places, digits, text + sizeof text);
    if (end == nullptr) {
        number(static_cast<double>(scaled) / static_cast<double>(kPowersOfTen[places]));
        return;
    }
    member_ = true;
    append(text, static_cast<std::size_t>(end - text));
}

void JsonLine::string(const char* text, std::size_t n) {
    member_ = true;
    if (plain(text, n)) {
        char* out = room(n + 2);
        out[0] = '"';
        std::memcpy(out + 1, text, n);
        out[n + 1] = '"';
        end_ = out + n + 2;
        return;
    }
    // Control characters, quotes, backslashes and anything beyond ASCII: rare, and escaped (or
    // replaced) exactly as before.
    const std::string quoted = nlohmann::json(std::string(text, n))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    append(quoted.data(), quoted.size());
}

// Keys in sorted order.
void write_record(JsonLine& j, const TrafficRecord& r) {
    j.begin_object();
    put_if<"address">(j, r.has(TF_ADDRESS), r.address);
    put_if<"address_type">(j, r.has(TF_ADDRESS_TYPE), r.address_type);
    put_if<"airborne">(j, r.has(TF_AIRBORNE), r.airborne);
    put_if<"alert_status">(j, r.has(TF_ALERT_STATUS), r.alert_status);
    if (r.has(TF_CALLSIGN)) {
        j.key<"callsign">();
        // The array's size bounds the search, so a callsign that fills its field needs no
        // terminating zero.
        j.string(r.callsign, trimmed_length(r.callsign, sizeof r.callsign));
    }
    put_if<"emergency_code">(j, r.has(TF_EMERGENCY_CODE), r.emergency_code);
    put_if<"emitter_category">(j, r.has(TF_EMITTER_CATEGORY), r.emitter_category);
    put_if<"extrapolated">(j, r.has(TF_EXTRAPOLATED), r.extrapolated);
    put_if<"fix_quality">(j, r.has(TF_FIX_QUALITY), r.fix_quality);
    j.key<"flags">();
    j.value(r.flags);
    put_if<"geometric_altitude">(j, r.has(TF_GEOMETRIC_ALTITUDE), r.geometric_altitude);
    put_if<"ground_speed">(j, r.has(TF_GROUND_SPEED), r.ground_speed);
    // One flag covers both coordinates, so they appear together or not at all. They stay the
    // stored integers here, unlike in entry_line, which prints degrees.
    put_if<"latitude">(j, r.has(TF_POSITION), r.latitude);
    put_if<"longitude">(j, r.has(TF_POSITION), r.longitude);
    put_if<"magnetic_track">(j, r.has(TF_MAGNETIC_TRACK), r.magnetic_track);
    put_if<"own_pressure_altitude">(j, r.has(TF_OWN_PRESSURE_ALTITUDE), r.own_pressure_altitude);
    put_if<"pressure_altitude">(j, r.has(TF_PRESSURE_ALTITUDE), r.pressure_altitude);
    put_if<"satellites">(j, r.has(TF_SATELLITES), r.satellites);
    j.key<"source">();
    j.value(r.source);
    put_if<"time">(j, r.has(TF_TIME), r.time);
    put_if<"track">(j, r.has(TF_TRACK), r.track);
    put_if<"vertical_rate">(j, r.has(TF_VERTICAL_RATE), r.vertical_rate);
    j.end_object();
}

// Keys in sorted order.
std::string_view entry_line(JsonLine& j, const AdsbEntry* entry) {
    j.start();
    if (entry == nullptr) {
        j.key<"ok">();
        j.value(false);
        return j.finish();
    }
    const AdsbEntry& e = *entry;
    char text[6];
    hex6(e.address, text);
    j.key<"address">();
    j.string(text, 6);
    if (e.has(ADSB_ALTITUDE)) {
        j.key<"altitude">();
        j.value(e.altitude);
        j.key<"altitude_geometric">();
        j.value(e.altitude_geometric);
    }
    if (e.has(ADSB_CALLSIGN)) {
        j.key<"callsign">();
        j.string(e.callsign, trimmed_length(e.callsign, sizeof e.callsign));
    }
    j.key<"emergency_code">();
    j.value(e.emergency_code);
    j.key<"emitter_category">();
    j.value(e.emitter_category);
    if (e.has(ADSB_GROUND_SPEED)) {
        j.key<"ground_speed">();
        j.decimal(e.ground_speed, 3);
    }
    if (e.has(ADSB_POSITION)) {
        j.key<"latitude">();
        degrees(j, e.latitude);
        j.key<"longitude">();
        degrees(j, e.longitude);
    }
    if (e.has(ADSB_MODE_A)) {
        dec4(e.mode_a % 10000u, text);
        j.key<"mode_a">();
        j.string(text, 4);
    }
    if (e.has(ADSB_POSITION)) {
        j.key<"nic">();
        j.value(e.nic);
    }
    j.key<"ok">();
    j.value(true);
    if (e.position_type == POSITION_AIRBORNE || e.position_type == POSITION_SURFACE) {
        j.key<"position_type">();
        j.string(e.position_type == POSITION_AIRBORNE ? "airborne" : "surface");
    }
    if (e.has(ADSB_TRACK)) {
        j.key<"track">();
        j.decimal(e.track, 2);
    }
    j.key<"uat">();
    j.value(e.uat);
    if (e.has(ADSB_VERTICAL_RATE)) {
        j.key<"vertical_rate">();
        j.value(e.vertical_rate);
    }
    return j.finish();
}

}  // namespace orbis::tool
