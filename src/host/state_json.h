#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

namespace orbis {

class Instrument;
class MapLabels;

// One key of the state object and what gives its value. A subsystem's state is one row of the
// table in state_json.cpp and one function (in src/host/state_<key>.cpp).
struct StateSection {
    const char* key;
    nlohmann::ordered_json (*value)(const Instrument& in);
};

std::span<const StateSection> state_sections();

// The whole state, the sections in table order.
nlohmann::ordered_json state_json(const Instrument& in);
bool write_state(const Instrument& in, const std::string& path, std::string& error);

// The sections.
nlohmann::ordered_json state_tick(const Instrument& in);
nlohmann::ordered_json state_unit_function(const Instrument& in);
nlohmann::ordered_json state_page(const Instrument& in);
nlohmann::ordered_json state_style(const Instrument& in);
nlohmann::ordered_json state_modes(const Instrument& in);
nlohmann::ordered_json state_alerts(const Instrument& in);
nlohmann::ordered_json state_settings(const Instrument& in);
nlohmann::ordered_json state_traffic(const Instrument& in);
nlohmann::ordered_json state_traffic_status(const Instrument& in);
nlohmann::ordered_json state_traffic_page(const Instrument& in);
nlohmann::ordered_json state_xpdr(const Instrument& in);
nlohmann::ordered_json state_nav(const Instrument& in);
nlohmann::ordered_json state_autopilot(const Instrument& in);
nlohmann::ordered_json state_fields(const Instrument& in);
nlohmann::ordered_json state_magnetometer(const Instrument& in);
nlohmann::ordered_json state_heading(const Instrument& in);
nlohmann::ordered_json state_link(const Instrument& in);
nlohmann::ordered_json state_menu(const Instrument& in);
nlohmann::ordered_json state_flight(const Instrument& in);

// A moving map's last frame, as the heading page and the traffic page show it.
nlohmann::ordered_json state_map(const MapLabels& labels);

}  // namespace orbis
