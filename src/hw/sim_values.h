#pragma once

#include <string_view>

namespace orbis {

class SimHardware;

// Sets a value of the simulated layer by the name of its operation without "hw_" (roll, ias,
// ahrs_valid, ...); flags take 0 or 1. False for an unknown name.
bool sim_set_value(SimHardware& sim, std::string_view name, double value);

// True when sim_set_value knows the name.
bool sim_value_known(std::string_view name);

// Values are limited to this magnitude, so that every conversion to an int is defined.
inline constexpr double kSimValueLimit = 1.0e9;

}  // namespace orbis
