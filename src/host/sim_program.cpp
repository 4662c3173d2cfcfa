// The orbis-sim program: the options choose the headless or the window host. Kept apart from
// host_run.cpp so that a host without a window (the web page) links without one.
#include <ostream>

#include "host/host_run.h"
#include "host/window_host.h"

namespace orbis {

int run_orbis_sim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    HostOptions options;
    std::string error;
    if (!parse_options(args, options, error)) {
        err << "orbis-sim: " << error << " (see --help)\n";
        return kExitUsage;
    }
    if (options.help) {
        out << usage_text();
        return kExitOk;
    }
    if (!check_output_paths(options, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    Script script;
    if (!options.script.empty() && !load_script(options.script, script, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    if (options.headless) return run_headless(options, script, out, err);
    return run_window(options, script, out, err);
}

}  // namespace orbis
