#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "host/link_options.h"
#include "link/link_counters.h"

namespace orbis {

class SimSession;

// The title of the box that shows a link transport's failure.
inline constexpr const char* kLinkMessageTitle = "ORBIS-E Simulator";

// Opens the transport the options ask for, before the first tick. A failure goes to `report`
// (a message box in the window, stderr headless); the run goes on with the transport closed.
void open_link_transport(const LinkOptions& options, SimSession& session,
                         const std::function<void(const std::string&)>& report);

// The counters as the "link" object of --stats.
nlohmann::ordered_json link_stats_json(const LinkCounters& counters);

}  // namespace orbis
