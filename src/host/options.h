#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/link_options.h"
#include "host/sim_feed_options.h"

namespace orbis {

// The command line of orbis-sim; the same options serve the window and the headless host.
struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::uint64_t> ticks;  // absent: headless runs 500, the window until closed
    std::string script;                  // empty: none
    std::string screenshot;              // empty: none
    std::string display;                 // empty: none
    std::string texts;                   // empty: none; else the last frame's texts (JSON lines)
    std::string state;                   // empty: none; else the instrument's state (JSON)
    std::string export_assets;           // empty: none; else a directory for the artwork
    bool stats = false;
    int scale = 1;
    LinkOptions link;         // the bridge link's transport; none by default
    bool list_ports = false;  // print the serial ports and quit
    SimFeedOptions sim_feed;  // the flight-simulator feed; none by default
    std::string record;       // empty: none; else a recording of what the link receives
    std::string replay;       // empty: none; else a recording fed into the link
    double replay_speed = 1.0;
    double speed = 1.0;           // real-time runs: ticks this many times as fast as 20 ms each
    std::string settings;         // empty: none; else the file the configuration is kept in
    bool print_settings = false;  // print every setting with its value, default and range
    bool reset_settings = false;  // start from the defaults and write them to the file
    std::string audio;            // empty: none; else the sound as a WAV file
    bool mute = false;            // start with the sound muted
};

// The ticks keep real time: always in the window; headless with a link, a live feed or
// --realtime. Otherwise the headless host runs them as fast as it goes.
inline bool ticks_in_real_time(const HostOptions& o) {
    return !o.headless || o.link.live() || o.link.realtime || o.sim_feed.port != 0;
}

inline constexpr std::uint64_t kHeadlessDefaultTicks = 500;
inline constexpr int kMaxScale = 4;
inline constexpr double kMinReplaySpeed = 0.001;
inline constexpr double kMaxReplaySpeed = 1000.0;
inline constexpr double kMinSpeed = 0.25;
inline constexpr double kMaxSpeed = 8.0;

// Parses argv[1..]; on failure returns false with a one-line message naming the problem.
bool parse_options(const std::vector<std::string>& args, HostOptions& out, std::string& error);

// Every output the options name can be written: a file's directory exists and takes new files
// (an existing file must be writable and not a directory), the asset directory exists and is
// writable. On failure returns false with a one-line message naming the option and the path.
bool check_output_paths(const HostOptions& options, std::string& error);

// The usage text printed by --help.
std::string usage_text();

// The line printed by --version: the program, the name of its window and the release.
std::string version_text();

}  // namespace orbis
