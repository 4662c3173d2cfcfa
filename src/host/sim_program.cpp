// The orbis-sim program: the options choose the headless or the window host, or list the serial
// ports. Kept apart from host_run.cpp so that a host without a window or serial ports (the web
// page) links without them.
#include <ostream>

#include "host/host_run.h"
#include "host/link_recording.h"
#include "host/serial_ports.h"
#include "host/settings_file_store.h"
#include "host/window_host.h"

namespace orbis {
namespace {

// --list-ports: the serial ports, one line each.
int run_list_ports(std::ostream& out, std::ostream& err) {
    const std::vector<SerialPort> ports = ports_enumerate();
    if (ports.empty()) err << "orbis-sim: no serial ports found\n";
    out << ports_format(ports) << std::flush;
    return 0;
}

bool check_replay_file(const std::string& path, std::string& error) {
    LinkRecording recording;
    if (load_recording(path, recording, error)) return true;
    error = "--replay: " + error;
    return false;
}

// --settings, --reset-settings: the file locked and read before anything runs.
bool open_settings(const HostOptions& options, SettingsFileStore& store, SettingsKeeper& keeper,
                   std::ostream& err, std::string& error) {
    if (options.settings.empty()) return true;
    // Printing only reads: it may look at the file of a simulator that is running.
    const bool lock = !options.print_settings || options.reset_settings;
    if (!store.open(options.settings, lock, error) || !keeper.load(options.reset_settings, error))
        return false;
    if (options.reset_settings)
        keeper.save(
            [&err](const std::string& message) { err << "orbis-sim: " << message << "\n"; });
    return true;
}

}  // namespace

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
    if (options.list_ports) return run_list_ports(out, err);
    SettingsFileStore store;
    SettingsKeeper keeper(store);
    if (!open_settings(options, store, keeper, err, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    if (options.print_settings) {
        out << print_settings_table(keeper.config());
        return kExitOk;
    }
    SettingsKeeper* kept = options.settings.empty() ? nullptr : &keeper;
    if (!check_output_paths(options, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    Script script;
    if (!options.script.empty() && !load_script(options.script, script, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    // Checked whole before the run; the host loads it again as it starts.
    if (!options.replay.empty() && !check_replay_file(options.replay, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    if (options.headless) return run_headless(options, script, out, err, kept);
    return run_window(options, script, out, err, kept);
}

}  // namespace orbis
