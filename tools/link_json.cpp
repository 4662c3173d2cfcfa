/*
 * Writes decoded traffic as JSON text into one reusable buffer. A line is built by start, then
 * keys each followed by a value, then finish, which returns a view into that buffer. entry_line
 * goes through the whole sequence itself, while write_record adds one object value and leaves
 * starting and finishing the line to its caller. Nothing here sorts the keys, so the order of the
 * statements is the order in the output, and a new field has to go in at its alphabetical place.
 */
#include "link_json.h"

#include <cmath>
#include <cstring>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace orbis::tool {
namespace {

// Rounds to the decimals of scale: a latitude stored as 475123456 is 47.5123456 degrees, and with
// a scale of 1e6 it becomes 47.512346.
double places(double v, double scale) {
    return std::round(v * scale) / scale;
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

// Both resets are needed: Clear empties the text, and Reset makes the writer forget the nesting of
// the line before. The view returned by the last finish is no longer valid after this.
void JsonLine::start() {
    buffer_.Clear();
    writer_.Reset(buffer_);
    writer_.StartObject();
}

void JsonLine::number(double v) {
    // JSON has no way to write NaN or infinity, so they become null.
    if (!std::isfinite(v)) {
        writer_.Null();
        return;
    }
    char text[64];
    // to_chars adds no terminating zero; the length comes from the pointer it returns.
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
    raw(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
}

void JsonLine::string(const char* text, std::size_t n) {
    char quoted_plain[64];
    // The two quotes must fit as well, so at most 62 characters take this short way, which avoids
    // building a json value.
    if (n + 2 <= sizeof quoted_plain && plain(text, n)) {
        quoted_plain[0] = '"';
        std::memcpy(quoted_plain + 1, text, n);
        quoted_plain[n + 1] = '"';
        raw(quoted_plain, n + 2, rapidjson::kStringType);
        return;
    }
    // Control characters, quotes, backslashes and anything beyond ASCII: rare, and escaped (or
    // replaced) exactly as before.
    const std::string quoted = nlohmann::json(std::string(text, n))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dump already includes the surrounding quotes.
    raw(quoted.data(), quoted.size(), rapidjson::kStringType);
}

std::string_view JsonLine::finish() {
    writer_.EndObject();
    return {buffer_.GetString(), buffer_.GetSize()};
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
    // Shared by the address and the mode A code; each is copied into the line before the array is
    // used again.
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
        // The floating-point divisor keeps the fraction: 123456 prints as 123.456.
        j.number(e.ground_speed / 1000.0);
    }
    if (e.has(ADSB_POSITION)) {
        j.key<"latitude">();
        j.number(places(e.latitude / 1e7, 1e6));
        j.key<"longitude">();
        j.number(places(e.longitude / 1e7, 1e6));
    }
    if (e.has(ADSB_MODE_A)) {
        // The remainder keeps the value within the four digits dec4 can write.
        dec4(e.mode_a % 10000u, text);
        j.key<"mode_a">();
        j.string(text, 4);
    }
    // Depends on the same flag as the coordinates, but stands apart from them to keep the keys
    // sorted.
    if (e.has(ADSB_POSITION)) {
        j.key<"nic">();
        j.value(e.nic);
    }
    j.key<"ok">();
    j.value(true);
    // Any other position type leaves the key out.
    if (e.position_type == POSITION_AIRBORNE || e.position_type == POSITION_SURFACE) {
        j.key<"position_type">();
        j.string(e.position_type == POSITION_AIRBORNE ? "airborne" : "surface");
    }
    if (e.has(ADSB_TRACK)) {
        j.key<"track">();
        // 27050 prints as 270.5.
        j.number(e.track / 100.0);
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
