#include "host/state_record.h"

#include <cstdio>

#include "host/text_file.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kUnitsPerDegree = 1e7;  // dividing keeps 41.7456359 short in JSON

// Six hex digits for a 24-bit address; a wider value keeps all its digits.
std::string address_text(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(address));
    return text;
}

// A callsign from the wire need not be terminated.
std::size_t callsign_length(const TrafficRecord& r) {
    std::size_t n = 0;
    while (n < sizeof r.callsign && r.callsign[n] != '\0')
        ++n;
    return n;
}

}  // namespace

void put_record_fields(Json& j, const TrafficRecord& r) {
    j["address"] = r.has(TF_ADDRESS) ? Json(address_text(r.address)) : Json(nullptr);
    j["callsign"] =
        r.has(TF_CALLSIGN) ? Json(json_text(r.callsign, callsign_length(r))) : Json(nullptr);
    j["latitude"] = record_field(r, TF_POSITION, r.latitude / kUnitsPerDegree);
    j["longitude"] = record_field(r, TF_POSITION, r.longitude / kUnitsPerDegree);
    j["pressure_altitude"] = record_field(r, TF_PRESSURE_ALTITUDE, r.pressure_altitude);
    j["geometric_altitude"] = record_field(r, TF_GEOMETRIC_ALTITUDE, r.geometric_altitude);
    j["own_pressure_altitude"] = record_field(r, TF_OWN_PRESSURE_ALTITUDE, r.own_pressure_altitude);
    j["track"] = record_field(r, TF_TRACK, r.track);
    j["magnetic_track"] = record_field(r, TF_MAGNETIC_TRACK, r.magnetic_track);
    j["ground_speed"] = record_field(r, TF_GROUND_SPEED, r.ground_speed);
    j["vertical_rate"] = record_field(r, TF_VERTICAL_RATE, r.vertical_rate);
}

}  // namespace orbis
