#pragma once

#include <iosfwd>

#include "host/options.h"
#include "host/script.h"
#include "host/settings_keeper.h"

namespace orbis {

// orbis-sim with its window: the cadence in real time (20 ms ticks from a monotonic clock),
// mouse clicks on the bezel, until the window is closed, SIGINT or SIGTERM, or --ticks.
int run_window(const HostOptions& options, const Script& script, std::ostream& out,
               std::ostream& err, SettingsKeeper* keeper = nullptr);

}  // namespace orbis
