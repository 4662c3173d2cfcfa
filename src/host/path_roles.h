#pragma once

#include <string>

#include "host/options.h"

namespace orbis {

// No output of a run names one of its inputs or another of its outputs (the same path, a
// symbolic or a hard link): writing it would destroy the input, or one output would replace
// the other. On failure returns false with "OUTPUT and OTHER name the same file".
bool check_distinct_files(const HostOptions& options, std::string& error);

}  // namespace orbis
