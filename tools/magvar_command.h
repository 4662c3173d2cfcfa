#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orbis::tool {

inline constexpr const char* kMagvarUsage = "orbis-link magvar LAT LON [YEAR]";

// `orbis-link magvar LAT LON [YEAR]`: the magnetic variation the instrument computes at a
// position (degrees, north and east positive) for a decimal year, by default the build date's.
// Prints degrees with 4 decimals, or "nan" near the magnetic poles; 0, or 2 for bad arguments.
int run_magvar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orbis::tool
