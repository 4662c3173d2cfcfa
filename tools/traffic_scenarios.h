#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report_encoder.h"

namespace orbis::tool {

// Fields a scenario can mark as not available (the `invalid=` list of a scenario line).
enum InvalidField : unsigned {
    kInvalidAltitude = 1u << 0,
    kInvalidSpeed = 1u << 1,
    kInvalidVerticalRate = 1u << 2,
    kInvalidTrack = 1u << 3,
    kInvalidPosition = 1u << 4,  // NIC 0 and latitude/longitude 0
    kInvalidCallsign = 1u << 5,  // all blanks
};

// The ownship or one target. A target's start may be given relative to the ownship's start
// (bearing true, range nm, altitude difference) and its motion as a meeting with the ownship.
struct ScenarioAircraft {
    std::uint32_t address = 0;
    std::string callsign;
    std::uint8_t emitter = 1;
    std::uint8_t address_type = 0;
    std::uint8_t alert_status = 0;
    std::uint8_t emergency = 0;
    double latitude = 0.0, longitude = 0.0;  // degrees, the start (resolved)
    double altitude = 0.0;                   // feet, the start (resolved)
    double track = 0.0;                      // degrees true (resolved)
    double speed = 0.0;                      // knots (resolved)
    double vertical_rate = 0.0;              // ft/min
    bool on_ground = false;
    bool pressure_altitude = false;
    int stop_after = -1;  // seconds of reporting, -1 for ever
    unsigned invalid = 0;
    // As written, before resolve: relative start and meeting time.
    bool relative_position = false;
    double bearing = 0.0, range = 0.0;
    bool relative_altitude = false;
    int meet = -1;
};

struct Scenario {
    unsigned repeat = 0;  // seconds after which the scenario starts again, 0 never
    ScenarioAircraft ownship;
    std::vector<ScenarioAircraft> targets;
};

struct BuiltinScenario {
    const char* name;
    const char* description;
    const char* text;  // in the scenario file format
};
const std::vector<BuiltinScenario>& builtin_scenarios();
const BuiltinScenario* find_builtin_scenario(std::string_view name);

// Parses the scenario file format and resolves relative starts and meetings. False with
// "line N: why" (or a reason without a line) in `error`.
bool parse_scenario(std::string_view text, Scenario& out, std::string& error);

// The ownship and the targets that report at second `second` of the scenario.
struct ScenarioSnapshot {
    ReportFields ownship;
    std::vector<ReportFields> traffic;
};
ScenarioSnapshot scenario_at(const Scenario& s, unsigned second);

// UTC time of day of the scenario's second 0 (12:00:00), carried by the heartbeats.
inline constexpr std::uint32_t kScenarioStartUtc = 12 * 3600;

// The frames sent at second `second`: a heartbeat, the ownship report and one traffic report
// per reporting target, each framed (flags, escapes, check).
std::vector<std::vector<std::uint8_t>> scenario_frames(const Scenario& s, unsigned second);

}  // namespace orbis::tool
