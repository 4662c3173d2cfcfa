#include "host/link_host.h"

#include <ostream>

#include "host/serial_ports.h"
#include "host/session.h"

namespace orbis {

void open_link_transport(const LinkOptions& options, SimSession& session,
                         const std::function<void(const std::string&)>& report) {
    std::string message;
    if (!session.link().open(options, message)) report(message);
}

nlohmann::ordered_json link_stats_json(const LinkCounters& counters) {
    nlohmann::ordered_json j;
#define ORBIS_LINK_COUNTER_JSON(name) j[#name] = counters.name;
    ORBIS_LINK_COUNTERS(ORBIS_LINK_COUNTER_JSON)
#undef ORBIS_LINK_COUNTER_JSON
    return j;
}

int run_list_ports(std::ostream& out, std::ostream& err) {
    const std::vector<SerialPort> ports = ports_enumerate();
    if (ports.empty()) err << "orbis-sim: no serial ports found\n";
    out << ports_format(ports) << std::flush;
    return 0;
}

}  // namespace orbis
