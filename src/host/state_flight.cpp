// The flight values the pages draw: the flight data record's answers (the demo flight's while
// the demo is on), each null while its source is not valid.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "hw/hw_air_data.h"
#include "sensors/flight_data.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

Json value(const FlightValue& v) {
    return v.valid ? Json(v.value) : Json(nullptr);
}

}  // namespace

// The vertical speed is the hardware's: the demo's advances its filter when read.
nlohmann::ordered_json state_flight(const FlightData& f, const HwAirData& air) {
    Json j;
    j["demo"] = f.demo_full();
    j["bank"] = value(f.roll());
    j["pitch"] = value(f.pitch());
    j["heading"] = value(f.heading());
    j["turn_rate"] = value(f.turn_rate());
    j["ias"] = value(f.ias());
    j["tas"] = value(f.tas());
    j["altitude"] = value(f.altitude());
    j["pressure_altitude"] = value(f.pressure_altitude());
    j["baro_setting"] = air.baro_setting_display();  // in the unit "BARO UNITS" shows
    j["vertical_speed"] =
        f.demo_full() || !air.hw_vs_valid() ? Json(nullptr) : Json(air.hw_vertical_speed());
    return j;
}

}  // namespace orbis
