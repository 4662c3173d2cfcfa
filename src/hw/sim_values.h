#pragma once

#include <span>
#include <string_view>

namespace orbis {

class SimHardware;

// What a simulated value is; a flag (a boolean operation such as ahrs_valid) takes 0 or 1.
enum class SimValueKind { kUnknown, kNumber, kFlag };

// Sets a value of the simulated layer by the name of its operation without "hw_" (roll, ias,
// ahrs_valid, ...). False for an unknown name, a value beyond the limit, or a flag set to
// anything but 0 or 1.
bool sim_set_value(SimHardware& sim, std::string_view name, double value);

// The kind of the named value; kUnknown when sim_set_value does not know the name.
SimValueKind sim_value_kind(std::string_view name);
inline bool sim_value_known(std::string_view name) {
    return sim_value_kind(name) != SimValueKind::kUnknown;
}

// One settable value: its name, its kind and what it is at start-up.
struct SimValueInfo {
    std::string_view name;
    SimValueKind kind;
    double start;
};

// Every settable value, in the order of the hardware layer's tables (the guide lists them).
std::span<const SimValueInfo> sim_value_list();

// Values are limited to this magnitude, so that every conversion to an int is defined.
inline constexpr double kSimValueLimit = 1.0e9;

}  // namespace orbis
