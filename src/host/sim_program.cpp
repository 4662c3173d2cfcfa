// The orbis-sim program: the options choose the headless or the window host, or list the serial
// ports. Kept apart from host_run.cpp so that a host without a window or serial ports (the web
// page) links without them.
#include <cerrno>
#include <cstring>
#include <ostream>

#include "host/bounded_read.h"
#include "host/host_run.h"
#include "host/link_recording.h"
#include "host/path_roles.h"
#include "host/polled_signals.h"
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

// Read through before the run: a bad line is a usage error, a cut-short end a warning.
bool check_replay_file(const std::string& path, std::ostream& err, std::string& error) {
    RecordingSummary summary;
    if (!scan_recording(path, summary, error)) {
        error = "--replay: " + error;
        return false;
    }
    if (!summary.warning.empty())
        err << "orbis-sim: warning: --replay: " << summary.warning << "\n";
    return true;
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

// What went to standard output reached it, or the run fails with the system's reason.
int checked_output(std::ostream& out, std::ostream& err, int status) {
    // A failed write leaves its reason in errno; a flush of a failed stream does nothing.
    out.flush();
    if (out) return status;
    err << "orbis-sim: cannot write standard output: " << std::strerror(errno != 0 ? errno : EIO)
        << "\n";
    return kExitFailure;
}

int run_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
    if (options.version) {
        out << version_text();
        return kExitOk;
    }
    if (options.list_ports) return run_list_ports(out, err);
    if (!check_distinct_files(options, error) || !check_output_paths(options, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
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
    Script script;
    if (!options.script.empty() && !load_script(options.script, script, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    // A file is read through before the run, then again as it goes; a pipe only as it goes.
    if (!options.replay.empty() && !reads_once(options.replay) &&
        !check_replay_file(options.replay, err, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitUsage;
    }
    if (options.headless) {
        // SIGINT and SIGTERM end the run at the next tick with its outputs, as in the window.
        PolledSignals signals({SIGINT, SIGTERM});
        return run_headless(
            options, script, out, err, [&signals] { return signals.take() != 0; }, kept);
    }
    return run_window(options, script, out, err, kept);
}

}  // namespace

int run_orbis_sim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = run_program(args, out, err);
    return checked_output(out, err, status);
}

}  // namespace orbis
