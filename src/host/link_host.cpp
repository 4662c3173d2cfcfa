/*
 * Opens the session's link transport, passing on a failure message, and turns link counters into
 * JSON.
 */
#include "host/link_host.h"

#include "host/session.h"

namespace orbis {

void open_link_transport(const LinkOptions& options, SimSession& session,
                         const std::function<void(const std::string&)>& report) {
    std::string message;
    if (!session.link().open(options, message)) report(message);
}

nlohmann::ordered_json link_stats_json(const LinkCounters& counters) {
    nlohmann::ordered_json j;
// ORBIS_LINK_COUNTERS expands this for its counters, using the member's name as the key.
#define ORBIS_LINK_COUNTER_JSON(name) j[#name] = counters.name;
    ORBIS_LINK_COUNTERS(ORBIS_LINK_COUNTER_JSON)
#undef ORBIS_LINK_COUNTER_JSON
    return j;
}

}  // namespace orbis
