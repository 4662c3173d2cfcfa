#include "link_json.h"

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
    if (v % 10 == 5 || v % 10 == -5 || (v < 0 && v > -5)) {
        j.number(std::round(v / 1e7 * 1e6) / 1e6);
        return;
    }
    const std::int64_t tenths = v;
    j.decimal((tenths + (tenths < 0 ? -5 : 5)) / 10, 6);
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
    if (!present) return;
    j.key<K>();
    j.value(value);
}

// Six upper-case hexadecimal digits, as "%06X" of the low 24 bits.
void hex6(std::uint32_t v, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 5; i >= 0; --i, v >>= 4)
        out[i] = kDigits[v & 0xF];
}

// Four decimal digits, as "%04u" of a value below 10000.
void dec4(unsigned v, char* out) {
    for (int i = 3; i >= 0; --i, v /= 10)
        out[i] = static_cast<char>('0' + v % 10);
}

}  // namespace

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

bool plain_decimal(std::uint64_t magnitude, int places) {
    if (places < 1 || places > 6 || magnitude >= kPlainLimit) return false;
    const auto unit = static_cast<std::uint64_t>(kPowersOfTen[places]);
    if (magnitude * 1000 < unit) return false;
    const auto bits =
        std::bit_cast<std::uint64_t>(static_cast<double>(magnitude) / static_cast<double>(unit));
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                    << 52;
    const int shift = 1075 - static_cast<int>(bits >> 52);  // the double is significand / 2^shift
    if (significand == std::uint64_t{1} << 52 || shift <= 0 || shift > 100) return false;
    // Twice the distance of the decimal from the double, in units of 2^-shift / unit, against
    // the half unit in the last place (unit / 2 there): well inside it, or not plain.
    const Wide scaled_double = Wide{significand} * unit;
    const Wide scaled_decimal = Wide{magnitude} << shift;
    const Wide distance = scaled_double > scaled_decimal ? scaled_double - scaled_decimal
                                                         : scaled_decimal - scaled_double;
    return distance * 2 * 256 < Wide{unit} * 255;
}

}  // namespace

void JsonLine::decimal(std::int64_t scaled, int places) {
    const std::uint64_t magnitude =
        scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    if (!plain_decimal(magnitude, places)) {
        number(static_cast<double>(scaled) / static_cast<double>(kPowersOfTen[places]));
        return;
    }
    member_ = true;
    char text[32];
    char* out = text;
    if (scaled < 0) *out++ = '-';
    const auto unit = static_cast<std::uint64_t>(kPowersOfTen[places]);
    out = std::to_chars(out, text + sizeof text, magnitude / unit).ptr;
    *out++ = '.';
    std::uint64_t fraction = magnitude % unit;
    if (fraction == 0) {
        *out++ = '0';
    } else {
        int digits = places;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = digits - 1; i >= 0; --i, fraction /= 10)
            out[i] = static_cast<char>('0' + fraction % 10);
        out += digits;
    }
    append(text, static_cast<std::size_t>(out - text));
}

void JsonLine::string(const char* text, std::size_t n) {
    member_ = true;
    if (plain(text, n)) {
        char* out = room(n + 2);
        out[0] = '"';
        std::memcpy(out + 1, text, n);
        out[n + 1] = '"';
        used_ += n + 2;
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
