#include "link_json.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace orbis::tool {
namespace {

double places(double v, double scale) {
    return std::round(v * scale) / scale;
}

std::string hex6(std::uint32_t a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", a & 0xFFFFFFu);
    return buf;
}

std::string trimmed(const char* text, std::size_t n) {
    std::string s(text, n);
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

nlohmann::json record_json(const TrafficRecord& r) {
    nlohmann::json j;
    j["flags"] = r.flags;
    auto put = [&](std::uint32_t flag, const char* name, auto value) {
        if (r.has(flag)) j[name] = value;
    };
    put(TF_TIME, "time", r.time);
    put(TF_POSITION, "latitude", r.latitude);
    put(TF_POSITION, "longitude", r.longitude);
    put(TF_GEOMETRIC_ALTITUDE, "geometric_altitude", r.geometric_altitude);
    put(TF_PRESSURE_ALTITUDE, "pressure_altitude", r.pressure_altitude);
    put(TF_OWN_PRESSURE_ALTITUDE, "own_pressure_altitude", r.own_pressure_altitude);
    put(TF_TRACK, "track", r.track);
    put(TF_MAGNETIC_TRACK, "magnetic_track", r.magnetic_track);
    put(TF_GROUND_SPEED, "ground_speed", r.ground_speed);
    put(TF_VERTICAL_RATE, "vertical_rate", r.vertical_rate);
    put(TF_ADDRESS, "address", r.address);
    put(TF_ADDRESS_TYPE, "address_type", r.address_type);
    put(TF_EMITTER_CATEGORY, "emitter_category", r.emitter_category);
    put(TF_EMERGENCY_CODE, "emergency_code", r.emergency_code);
    put(TF_ALERT_STATUS, "alert_status", r.alert_status);
    put(TF_AIRBORNE, "airborne", r.airborne);
    put(TF_EXTRAPOLATED, "extrapolated", r.extrapolated);
    j["source"] = r.source;
    put(TF_FIX_QUALITY, "fix_quality", r.fix_quality);
    put(TF_SATELLITES, "satellites", r.satellites);
    if (r.has(TF_CALLSIGN)) j["callsign"] = trimmed(r.callsign, sizeof r.callsign);
    return j;
}

nlohmann::json entry_json(const AdsbEntry& e) {
    nlohmann::json j;
    j["address"] = hex6(e.address);
    if (e.has(ADSB_POSITION)) {
        j["latitude"] = places(e.latitude / 1e7, 1e6);
        j["longitude"] = places(e.longitude / 1e7, 1e6);
        j["nic"] = e.nic;
    }
    if (e.has(ADSB_ALTITUDE)) {
        j["altitude"] = e.altitude;
        j["altitude_geometric"] = e.altitude_geometric;
    }
    if (e.has(ADSB_GROUND_SPEED)) j["ground_speed"] = e.ground_speed / 1000.0;
    if (e.has(ADSB_TRACK)) j["track"] = e.track / 100.0;
    if (e.has(ADSB_VERTICAL_RATE)) j["vertical_rate"] = e.vertical_rate;
    if (e.has(ADSB_MODE_A)) {
        char code[8];
        std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(e.mode_a % 10000));
        j["mode_a"] = code;
    }
    if (e.has(ADSB_CALLSIGN)) j["callsign"] = trimmed(e.callsign, sizeof e.callsign);
    j["emitter_category"] = e.emitter_category;
    j["emergency_code"] = e.emergency_code;
    if (e.position_type == POSITION_AIRBORNE) j["position_type"] = "airborne";
    if (e.position_type == POSITION_SURFACE) j["position_type"] = "surface";
    j["uat"] = e.uat;
    return j;
}

std::string json_line(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orbis::tool
