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

// The sections, each from the subsystems it prints.
class Alerts;
class Autopilot;
class Cadence;
class Dispatcher;
class UiStatus;
class Fields;
class FlightData;
class HeadingPage;
class HwAirData;
class HwTransponder;
class Kestrel;
class LinkFraming;
class LinkMessages;
class LinkReader;
class Magnetometer;
class NavSource;
class Navigation;
class Obs;
class PromptBox;
class Screens;
class Settings;
class SetupMenu;
class StateSync;
class TrafficPage;
class TrafficStore;
class Transponder;
class VlocRecord;

struct NavSources {
    const NavSource& nav_source;
    const Obs& obs;
    const Navigation& nav;
    const VlocRecord& vloc;
};

struct LinkSources {
    const LinkFraming& link;
    const LinkReader& link_reader;
    const LinkMessages& link_messages;
    const TrafficStore& traffic;
    const StateSync& sync;
};

nlohmann::ordered_json state_tick(const Cadence& cadence);
nlohmann::ordered_json state_unit_function(const Settings& settings);
nlohmann::ordered_json state_page(const Fields& fields, const UiStatus& dispatch,
                                  const Screens& screens);
nlohmann::ordered_json state_style(const Settings& settings);
nlohmann::ordered_json state_modes(const Dispatcher& dispatch);
nlohmann::ordered_json state_alerts(const Alerts& alerts);
nlohmann::ordered_json state_settings(const Settings& settings);
nlohmann::ordered_json state_traffic(const TrafficStore& store);
nlohmann::ordered_json state_traffic_status(const TrafficStore& store);
nlohmann::ordered_json state_traffic_page(const TrafficPage& page, const TrafficStore& traffic);
nlohmann::ordered_json state_xpdr(const Transponder& xpdr, const HwTransponder& hw);
nlohmann::ordered_json state_nav(const NavSources& sources);
nlohmann::ordered_json state_autopilot(const Autopilot& ap);
nlohmann::ordered_json state_fields(const Fields& fields, const UiStatus& dispatch);
nlohmann::ordered_json state_magnetometer(const Magnetometer& mag);
nlohmann::ordered_json state_heading(const HeadingPage& page);
nlohmann::ordered_json state_link(const LinkSources& sources);
nlohmann::ordered_json state_menu(const SetupMenu& menu, const PromptBox& prompt,
                                  const Kestrel& kestrel);
nlohmann::ordered_json state_flight(const FlightData& flight, const HwAirData& air);

// A moving map's last frame, as the heading page and the traffic page show it.
nlohmann::ordered_json state_map(const MapLabels& labels);

}  // namespace orbis
