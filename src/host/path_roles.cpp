/*
 * Compares the files named on the command line, driven by one table whose rows reach into
 * HostOptions, or into its sim_feed, through member pointers. The table's order is part of the
 * logic: a row marked as output is compared with the rows before it, so no pair is looked at twice
 * and two inputs may share a file.
 */
#include "host/path_roles.h"

#include <iterator>

#include "host/same_file.h"

namespace orbis {
namespace {

// Each row sets exactly one of the two member pointers, since path_of follows feed_path without a
// check once path is null.
struct FileOption {
    const char* option;
    std::string HostOptions::*path;
    std::string SimFeedOptions::*feed_path;  // for the feed's options, else null
    bool output;
};

// The inputs first: an output is compared with every file above it.
constexpr FileOption kFiles[] = {
    {"--script", &HostOptions::script, nullptr, false},
    {"--replay", &HostOptions::replay, nullptr, false},
    {"--sim-feed-file", nullptr, &SimFeedOptions::file, false},
    {"--settings", &HostOptions::settings, nullptr, true},  // read at the start, then written
    {"--record", &HostOptions::record, nullptr, true},
    {"--screenshot", &HostOptions::screenshot, nullptr, true},
    {"--display", &HostOptions::display, nullptr, true},
    {"--texts", &HostOptions::texts, nullptr, true},
    {"--state", &HostOptions::state, nullptr, true},
};

const std::string& path_of(const HostOptions& o, const FileOption& f) {
    return f.path != nullptr ? o.*f.path : o.sim_feed.*f.feed_path;
}

}  // namespace

bool check_distinct_files(const HostOptions& options, std::string& error) {
    for (auto out = std::begin(kFiles); out != std::end(kFiles); ++out) {
        if (!out->output || path_of(options, *out).empty()) continue;
        // With --record and --state on one path, the match is found at --state.
        for (auto other = std::begin(kFiles); other != out; ++other) {
            if (!names_same_file(path_of(options, *out), path_of(options, *other))) continue;
            error = std::string(out->option) + " and " + other->option + " name the same file";
            return false;
        }
    }
    return true;
}

}  // namespace orbis
