#include "link_json.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace orbis::tool {
namespace {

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

}  // namespace

void JsonLine::start() {
    buffer_.Clear();
    writer_.Reset(buffer_);
    writer_.StartObject();
}

void JsonLine::number(double v) {
    if (!std::isfinite(v)) {
        writer_.Null();
        return;
    }
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
    writer_.RawValue(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
}

void JsonLine::string(const char* text, std::size_t n) {
    if (plain(text, n)) {
        writer_.String(text, static_cast<rapidjson::SizeType>(n));
        return;
    }
    // Control characters, quotes, backslashes and anything beyond ASCII: rare, and escaped (or
    // replaced) exactly as before.
    const std::string quoted = nlohmann::json(std::string(text, n))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    writer_.RawValue(quoted.data(), quoted.size(), rapidjson::kStringType);
}

std::string_view JsonLine::finish() {
    writer_.EndObject();
    return {buffer_.GetString(), buffer_.GetSize()};
}

// Keys in sorted order.
void write_record(JsonLine& j, const TrafficRecord& r) {
    j.begin_object();
    auto put = [&](std::uint32_t flag, const char* name, auto value) {
        if (!r.has(flag)) return;
        j.key(name);
        j.value(value);
    };
    put(TF_ADDRESS, "address", r.address);
    put(TF_ADDRESS_TYPE, "address_type", r.address_type);
    put(TF_AIRBORNE, "airborne", r.airborne);
    put(TF_ALERT_STATUS, "alert_status", r.alert_status);
    if (r.has(TF_CALLSIGN)) {
        j.key("callsign");
        j.string(r.callsign, trimmed_length(r.callsign, sizeof r.callsign));
    }
    put(TF_EMERGENCY_CODE, "emergency_code", r.emergency_code);
    put(TF_EMITTER_CATEGORY, "emitter_category", r.emitter_category);
    put(TF_EXTRAPOLATED, "extrapolated", r.extrapolated);
    put(TF_FIX_QUALITY, "fix_quality", r.fix_quality);
    j.key("flags");
    j.value(r.flags);
    put(TF_GEOMETRIC_ALTITUDE, "geometric_altitude", r.geometric_altitude);
    put(TF_GROUND_SPEED, "ground_speed", r.ground_speed);
    put(TF_POSITION, "latitude", r.latitude);
    put(TF_POSITION, "longitude", r.longitude);
    put(TF_MAGNETIC_TRACK, "magnetic_track", r.magnetic_track);
    put(TF_OWN_PRESSURE_ALTITUDE, "own_pressure_altitude", r.own_pressure_altitude);
    put(TF_PRESSURE_ALTITUDE, "pressure_altitude", r.pressure_altitude);
    put(TF_SATELLITES, "satellites", r.satellites);
    j.key("source");
    j.value(r.source);
    put(TF_TIME, "time", r.time);
    put(TF_TRACK, "track", r.track);
    put(TF_VERTICAL_RATE, "vertical_rate", r.vertical_rate);
    j.end_object();
}

// Keys in sorted order.
std::string_view entry_line(JsonLine& j, const AdsbEntry* entry) {
    j.start();
    if (entry == nullptr) {
        j.key("ok");
        j.value(false);
        return j.finish();
    }
    const AdsbEntry& e = *entry;
    char text[16];
    std::snprintf(text, sizeof text, "%06X", e.address & 0xFFFFFFu);
    j.key("address");
    j.string(text);
    if (e.has(ADSB_ALTITUDE)) {
        j.key("altitude");
        j.value(e.altitude);
        j.key("altitude_geometric");
        j.value(e.altitude_geometric);
    }
    if (e.has(ADSB_CALLSIGN)) {
        j.key("callsign");
        j.string(e.callsign, trimmed_length(e.callsign, sizeof e.callsign));
    }
    j.key("emergency_code");
    j.value(e.emergency_code);
    j.key("emitter_category");
    j.value(e.emitter_category);
    if (e.has(ADSB_GROUND_SPEED)) {
        j.key("ground_speed");
        j.number(e.ground_speed / 1000.0);
    }
    if (e.has(ADSB_POSITION)) {
        j.key("latitude");
        j.number(places(e.latitude / 1e7, 1e6));
        j.key("longitude");
        j.number(places(e.longitude / 1e7, 1e6));
    }
    if (e.has(ADSB_MODE_A)) {
        std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(e.mode_a % 10000));
        j.key("mode_a");
        j.string(text);
    }
    if (e.has(ADSB_POSITION)) {
        j.key("nic");
        j.value(e.nic);
    }
    j.key("ok");
    j.value(true);
    if (e.position_type == POSITION_AIRBORNE || e.position_type == POSITION_SURFACE) {
        j.key("position_type");
        j.string(e.position_type == POSITION_AIRBORNE ? "airborne" : "surface");
    }
    if (e.has(ADSB_TRACK)) {
        j.key("track");
        j.number(e.track / 100.0);
    }
    j.key("uat");
    j.value(e.uat);
    if (e.has(ADSB_VERTICAL_RATE)) {
        j.key("vertical_rate");
        j.value(e.vertical_rate);
    }
    return j.finish();
}

}  // namespace orbis::tool
