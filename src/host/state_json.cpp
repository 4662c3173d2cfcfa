/*
 * Assembles the state of an Instrument as one JSON object by walking a table that pairs each key
 * with a function. Each row's lambda picks the members its section needs and hands them on, so the
 * section functions take single subsystems and not the whole Instrument. state_json runs the rows
 * in order, state_sections lends out the same table, and write_state turns the object into text
 * and passes it to the file writer.
 */
#include "host/state_json.h"

#include <nlohmann/json.hpp>

#include "core/instrument.h"
#include "host/text_file.h"
#include "hw/hardware.h"
#include "link/framing.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"
#include "ui/dispatcher.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

// Row order is the key order of the output, because ordered_json keeps insertion order. The
// lambdas capture nothing, which lets them convert to the plain function pointer in StateSection.
// Keys must be unique: a repeated one would overwrite the earlier value in place.
constexpr StateSection kSections[] = {
    {"tick", [](const Instrument& in) -> Json { return state_tick(in.cadence); }},
    {"unit_function",
     [](const Instrument& in) -> Json { return state_unit_function(in.settings); }},
    {"page",
     [](const Instrument& in) -> Json { return state_page(in.fields, in.dispatch, in.screens); }},
    {"style", [](const Instrument& in) -> Json { return state_style(in.settings); }},
    {"modes", [](const Instrument& in) -> Json { return state_modes(in.dispatch); }},
    {"alerts", [](const Instrument& in) -> Json { return state_alerts(in.alerts); }},
    {"settings", [](const Instrument& in) -> Json { return state_settings(in.settings); }},
    {"traffic", [](const Instrument& in) -> Json { return state_traffic(in.traffic); }},
    {"traffic_status",
     [](const Instrument& in) -> Json { return state_traffic_status(in.traffic); }},
    {"traffic_page",
     [](const Instrument& in) -> Json { return state_traffic_page(in.traffic_page, in.traffic); }},
    {"xpdr", [](const Instrument& in) -> Json { return state_xpdr(in.xpdr, in.hw); }},
    {"nav",
     [](const Instrument& in) -> Json {
         return state_nav({in.nav_source, in.obs, in.nav, in.vloc});
     }},
    {"autopilot", [](const Instrument& in) -> Json { return state_autopilot(in.ap); }},
    {"fields", [](const Instrument& in) -> Json { return state_fields(in.fields, in.dispatch); }},
    {"magnetometer", [](const Instrument& in) -> Json { return state_magnetometer(in.mag); }},
    {"heading", [](const Instrument& in) -> Json { return state_heading(in.heading); }},
    {"link",
     [](const Instrument& in) -> Json {
         return state_link({in.link, in.link_reader, in.link_messages, in.traffic, in.sync});
     }},
    {"menu",
     [](const Instrument& in) -> Json { return state_menu(in.menu, in.prompt, in.kestrel); }},
    {"flight", [](const Instrument& in) -> Json { return state_flight(in.flight, in.hw); }},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const StateSection> state_sections() {
    return kSections;
}

nlohmann::ordered_json state_json(const Instrument& in) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const StateSection& s : kSections)
        j[s.key] = s.value(in);
    return j;
}

bool write_state(const Instrument& in, const std::string& path, std::string& error) {
    // dump(2) indents by two spaces and ends without a newline, hence the one added. It throws on
    // a string that is not valid UTF-8, which is why raw device text has to go through json_text
    // first.
    return write_text_file(path, state_json(in).dump(2) + "\n", error);
}

}  // namespace orbis
