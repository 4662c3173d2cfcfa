/*
 * Builds one JSON object from the whole instrument by walking a constant table of keys and
 * functions, and can write it to a file as indented text. Each function only gets a const
 * Instrument, so sections do not depend on one another's results.
 */
#include "host/state_json.h"

#include <nlohmann/json.hpp>

#include "host/text_file.h"

namespace orbis {
namespace {

// Row order is output order, since ordered_json keeps insertion order. Keys must be unique: a
// repeated one would overwrite the earlier value.
constexpr StateSection kSections[] = {
    {"tick", state_tick},
    {"unit_function", state_unit_function},
    {"page", state_page},
    {"style", state_style},
    {"modes", state_modes},
    {"alerts", state_alerts},
    {"settings", state_settings},
    {"traffic", state_traffic},
    {"traffic_status", state_traffic_status},
    {"traffic_page", state_traffic_page},
    {"xpdr", state_xpdr},
    {"nav", state_nav},
    {"autopilot", state_autopilot},
    {"fields", state_fields},
    {"magnetometer", state_magnetometer},
    {"heading", state_heading},
    {"link", state_link},
    {"menu", state_menu},
    {"flight", state_flight},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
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
    return write_text_file(path, state_json(in).dump(2) + "\n", error);
}

}  // namespace orbis
