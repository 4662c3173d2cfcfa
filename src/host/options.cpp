/*
 * Turns the command line into HostOptions, stopping with a message at the first problem. The
 * option table gives each name a kind, which decides whether it takes a value and which function
 * stores it. While the words are read, each value is judged by itself; rules between options run
 * after the last word, so options may come in any order. Whether the output files can be written
 * is a separate step that looks at the disk. The help text joins fixed wording with the tables of
 * keys and script actions.
 */
#include "host/options.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/key_map.h"
#include "host/program_name.h"
#include "host/script.h"
#include "host/serial_transport.h"
#include "orbis_version.h"

namespace orbis {
namespace {

constexpr std::uint64_t kMaxTicks = 1000000000000ull;  // far beyond any run, still exact

// kFlag takes no value and the others take one. kLink and kSimFeed lead to functions of their own,
// while kCount, kPath and kScale share the chain of names in apply_value, which does not tell
// these three apart.
enum class Kind { kFlag, kCount, kPath, kScale, kLink, kSimFeed };

struct OptionDef {
    const char* name;
    Kind kind;
};

// A new option needs a row here, a branch in the function its kind leads to, and its lines in
// usage_text. With a row but no branch, a flag or a non-empty value is accepted and has no effect.
constexpr OptionDef kOptions[] = {
    {"--headless", Kind::kFlag},
    {"--help", Kind::kFlag},
    {"--version", Kind::kFlag},
    {"--stats", Kind::kFlag},
    {"--ticks", Kind::kCount},
    {"--script", Kind::kPath},
    {"--screenshot", Kind::kPath},
    {"--display", Kind::kPath},
    {"--scale", Kind::kScale},
    {"--export-assets", Kind::kPath},
    {"--texts", Kind::kPath},
    {"--state", Kind::kPath},
    {"--udp", Kind::kLink},
    {"--udp-bind", Kind::kLink},
    {"--udp-any-sender", Kind::kFlag},
    {"--serial", Kind::kLink},
    {"--baud", Kind::kLink},
    {"--list-ports", Kind::kFlag},
    {"--realtime", Kind::kFlag},
    {"--sim-feed", Kind::kSimFeed},
    {"--sim-feed-bind", Kind::kSimFeed},
    {"--sim-feed-file", Kind::kSimFeed},
    {"--sim-feed-from", Kind::kSimFeed},
    {"--record", Kind::kPath},
    {"--replay", Kind::kPath},
    {"--replay-speed", Kind::kScale},
    {"--audio", Kind::kPath},
    {"--mute", Kind::kFlag},
    {"--speed", Kind::kScale},
    {"--settings", Kind::kPath},
    {"--print-settings", Kind::kFlag},
    {"--reset-settings", Kind::kFlag},
};

// Also keeps the later cast to long exact, even where long has 32 bits.
constexpr std::uint64_t kMaxBaud = 4000000;

// The UDP settings, created by whichever of the UDP options comes first.
UdpConfig& udp_config(HostOptions& out) {
    // --udp-bind or --udp-any-sender without --udp therefore leaves settings whose host is empty,
    // and check_link_options takes that as the sign that --udp is missing.
    if (!out.link.udp) out.link.udp.emplace();
    return *out.link.udp;
}

bool apply_link_value(const std::string& name, const std::string& value, HostOptions& out,
                      std::string& error) {
    if (name == "--udp") {
        UdpConfig endpoint;
        if (!parse_udp_endpoint(value, endpoint)) {
            error = "--udp: '" + value +
                    "' is not HOST:PORT (a dotted IPv4 address and a port from 1 to 65535)";
            return false;
        }
        // Only the host and port are copied over, because the settings may already hold a bind
        // address or the any-sender flag from an earlier option.
        udp_config(out).host = endpoint.host;
        udp_config(out).port = endpoint.port;
    } else if (name == "--udp-bind") {
        // ADDR or ADDR:PORT, as orbis-link record takes it; without a port, --udp's.
        UdpConfig local;
        // Set beforehand for the form without a port, where is_dotted_ipv4 only tests the text and
        // fills nothing in.
        local.host = value;
        const bool with_port = value.find(':') != std::string::npos;
        if (with_port ? !parse_udp_endpoint(value, local) : !is_dotted_ipv4(value)) {
            error = "--udp-bind: '" + value +
                    "' is not ADDR or ADDR:PORT (a dotted IPv4 address, a port from 1 to 65535)";
            return false;
        }
        udp_config(out).bind_address = local.host;
        udp_config(out).bind_port = local.port;
    } else if (name == "--serial") {
        // An empty name, as from "--serial=", has to be refused here, since an empty string in
        // link.serial means that the option was not given.
        if (value.empty()) {
            error = "--serial: empty device name";
            return false;
        }
        out.link.serial = value;
    } else if (name == "--baud") {
        std::uint64_t n = 0;
        // The range is checked first, so the number is small enough for the cast by the time it is
        // compared with the rates the serial code supports.
        if (!parse_count(value, kMaxBaud, n) || !serial_baud_supported(static_cast<long>(n))) {
            error = "--baud: '" + value + "' is not a standard baud rate (1200 to 4000000)";
            return false;
        }
        out.link.baud = static_cast<long>(n);
    }
    return true;
}

bool apply_sim_feed_value(const std::string& name, const std::string& value, SimFeedOptions& out,
                          std::string& error) {
    if (name == "--sim-feed") {
        std::uint64_t n = 0;
        // Port 0 is refused because a zero port in SimFeedOptions means that no feed was asked
        // for. The upper bound makes the cast to 16 bits lossless.
        if (!parse_count(value, 65535, n) || n < 1) {
            error = "--sim-feed: '" + value + "' is not a port from 1 to 65535";
            return false;
        }
        out.port = static_cast<std::uint16_t>(n);
    } else if (name == "--sim-feed-bind") {
        if (!is_dotted_ipv4(value)) {
            error = "--sim-feed-bind: '" + value + "' is not a dotted IPv4 address";
            return false;
        }
        out.bind_address = value;
    } else if (name == "--sim-feed-file") {
        if (value.empty()) {
            error = "--sim-feed-file: empty file name";
            return false;
        }
        out.file = value;
    } else if (name == "--sim-feed-from") {
        if (!is_dotted_ipv4(value)) {
            error = "--sim-feed-from: '" + value + "' is not a dotted IPv4 address";
            return false;
        }
        // Each use adds one more sender; the other options here replace the value given before.
        out.from.push_back(value);
    }
    return true;
}

// Both the bind address and the sender list describe the UDP feed, so they need its port. A feed
// file is not tested, as it can be used without one.
bool check_sim_feed_options(const SimFeedOptions& feed, std::string& error) {
    if (!feed.bind_address.empty() && feed.port == 0) {
        error = "--sim-feed-bind needs --sim-feed";
        return false;
    }
    if (!feed.from.empty() && feed.port == 0) {
        error = "--sim-feed-from needs --sim-feed";
        return false;
    }
    return true;
}

// The link options that only make sense together.
bool check_link_options(const LinkOptions& link, std::string& error) {
    if (link.udp && link.udp->host.empty()) {
        // Settings without a host can only come from one of the other two UDP options. An empty
        // bind address leaves --udp-any-sender as the cause; when both were given, --udp-bind is
        // named.
        error = link.udp->bind_address.empty() ? "--udp-any-sender needs --udp"
                                               : "--udp-bind needs --udp";
    } else if (link.udp && !link.serial.empty()) {
        // Tested before the baud rate, so --udp with --serial and no --baud reports the clash
        // rather than the missing rate.
        error = "--udp and --serial cannot be used together";
    } else if (!link.serial.empty() && link.baud == 0) {
        error = "--serial needs --baud";
    } else if (link.serial.empty() && link.baud != 0) {
        // --baud next to --udp ends here too, since no serial device is named.
        error = "--baud needs --serial";
    } else {
        return true;
    }
    return false;
}

// A real number within the replay speeds, in plain decimal notation.
bool parse_replay_speed(const std::string& text, double& out) {
    // strtod alone would also take signs, exponents, hexadecimal, "inf" and "nan", so the
    // characters are limited first.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Catches what the character test lets through: for "1.2.3" strtod stops at the second point,
    // and for "." it converts nothing, so in both cases `end` rests on a point instead of the
    // terminator.
    if (*end != '\0' || !(v >= kMinReplaySpeed && v <= kMaxReplaySpeed)) return false;
    out = v;
    return true;
}

// A speed factor applies to ticks that keep real time.
bool check_speed_option(const HostOptions& o, std::string& error) {
    // Comparing a double exactly is fine here, as "1" and "1.0" both parse to exactly 1.0. Asking
    // for --speed 1 is therefore accepted in every run.
    if (o.speed == 1.0 || ticks_in_real_time(o)) return true;
    error = "--speed: a headless run keeps real time only with --realtime, a link or --sim-feed";
    return false;
}

// A replay takes the place of the live transport, and cannot be its own recording.
bool check_replay_options(const HostOptions& o, std::string& error) {
    // Selects the form of equivalent() that does not throw. When the recording's file does not
    // exist yet, or no recording is asked for, the comparison gives false and the two count as
    // different.
    std::error_code ec;
    if (!o.replay.empty() && o.link.live()) {
        // Naming one option is enough: parse_options runs check_link_options first, which has
        // already refused --udp together with --serial.
        error = std::string("--replay replaces the link transport: not with ") +
                (o.link.udp ? "--udp" : "--serial");
    } else if (o.replay.empty() && o.replay_speed != 1.0) {
        error = "--replay-speed needs --replay";
    } else if (!o.replay.empty() &&
               (o.replay == o.record || std::filesystem::equivalent(o.replay, o.record, ec))) {
        // Equal text is refused without looking at the disk. equivalent() then finds one file
        // reached by two names, such as "a.rec" and "./a.rec" or a link to it.
        error = "--record and --replay name the same file";
    } else {
        return true;
    }
    return false;
}

// Names must match in full; a shortened form such as "--head" gives nullptr and is reported as
// unknown.
const OptionDef* find_option(const std::string& name) {
    for (const OptionDef& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The name comes from a kFlag row of the table, so it has been recognised already and there is
// nothing to refuse. A flag given twice has the same effect as once.
bool apply_flag(const std::string& name, HostOptions& out) {
    if (name == "--headless") out.headless = true;
    if (name == "--help") out.help = true;
    if (name == "--version") out.version = true;
    if (name == "--stats") out.stats = true;
    if (name == "--udp-any-sender") udp_config(out).any_sender = true;
    if (name == "--list-ports") out.list_ports = true;
    if (name == "--realtime") out.link.realtime = true;
    if (name == "--mute") out.mute = true;
    if (name == "--print-settings") out.print_settings = true;
    if (name == "--reset-settings") out.reset_settings = true;
    return true;
}

bool apply_value(const std::string& name, Kind kind, const std::string& value, HostOptions& out,
                 std::string& error) {
    // These two kinds must leave before the chain below, whose last branch takes any name it does
    // not know for a file option.
    if (kind == Kind::kLink) return apply_link_value(name, value, out, error);
    if (kind == Kind::kSimFeed) return apply_sim_feed_value(name, value, out.sim_feed, error);
    if (name == "--ticks") {
        std::uint64_t n = 0;
        // Zero ticks is a valid request, unlike a zero scale or port, so no lower bound is tested.
        if (!parse_count(value, kMaxTicks, n)) {
            error = "--ticks: '" + value + "' is not a tick count (0 or more)";
            return false;
        }
        out.ticks = n;
    } else if (name == "--speed") {
        // The parser for replay speeds is used again with its wider range, then the result is
        // narrowed: "0.1" passes the first test and fails the second. A refused number may already
        // stand in out.speed, which does no harm as long as the caller drops the options on
        // failure.
        if (!parse_replay_speed(value, out.speed) || out.speed < kMinSpeed ||
            out.speed > kMaxSpeed) {
            error = "--speed: '" + value + "' is not a speed from 0.25 to 8";
            return false;
        }
    } else if (name == "--replay-speed") {
        if (!parse_replay_speed(value, out.replay_speed)) {
            error = "--replay-speed: '" + value + "' is not a speed from 0.001 to 1000";
            return false;
        }
    } else if (name == "--scale") {
        std::uint64_t n = 0;
        // kMaxScale bounds the number before the cast to int, and zero is turned away separately
        // because parse_count takes it.
        if (!parse_count(value, kMaxScale, n) || n < 1) {
            error = "--scale: '" + value + "' is not a scale from 1 to 4";
            return false;
        }
        out.scale = static_cast<int>(n);
    } else {
        // In these fields an empty string means that the option is absent. Without this test
        // "--record=" would be accepted and then quietly record nothing.
        if (value.empty()) {
            error = name + ": empty file name";
            return false;
        }
        if (name == "--script") out.script = value;
        if (name == "--screenshot") out.screenshot = value;
        if (name == "--display") out.display = value;
        if (name == "--export-assets") out.export_assets = value;
        if (name == "--texts") out.texts = value;
        if (name == "--state") out.state = value;
        if (name == "--record") out.record = value;
        if (name == "--replay") out.replay = value;
        if (name == "--audio") out.audio = value;
        if (name == "--settings") out.settings = value;
    }
    return true;
}

namespace fs = std::filesystem;

// is_directory is false both for a missing path and for one that cannot be examined, so the two
// share a message.
bool writable_directory(const fs::path& dir, std::string& why) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        why = "directory " + dir.string() + " does not exist";
        return false;
    }
    // Creating a file in a directory takes both write and search permission on it.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        why = "directory " + dir.string() + " is not writable";
        return false;
    }
    return true;
}

bool writable_file(const std::string& path, std::string& why) {
    const fs::path p(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        why = "it is a directory";
        return false;
    }
    // A bare name such as "out.png" has no parent path, and the current directory is tested in its
    // place.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // The directory must be writable even when the file already exists: a recording, for one, is
    // written beside its target and takes its place at the end.
    if (!writable_directory(dir, why)) return false;
    // A file that is not there yet passes; only an existing one is asked for its own write
    // permission.
    if (fs::exists(p, ec) && access(path.c_str(), W_OK) != 0) {
        why = "the file is not writable";
        return false;
    }
    return true;
}

// Ties an option's name, for the message, to the HostOptions field holding its path. `directory`
// says whether that path must be an existing directory or a file that can be created or replaced.
struct OutputPath {
    const char* option;
    std::string HostOptions::*path;
    bool directory;
};

// Tested in this order, so with several unwritable paths the first row is the one reported. An
// output option without a row here is not checked by check_output_paths.
constexpr OutputPath kOutputs[] = {
    {"--screenshot", &HostOptions::screenshot, false},
    {"--display", &HostOptions::display, false},
    {"--texts", &HostOptions::texts, false},
    {"--state", &HostOptions::state, false},
    {"--record", &HostOptions::record, false},
    {"--audio", &HostOptions::audio, false},
    {"--export-assets", &HostOptions::export_assets, true},
};

}  // namespace

// Looks only at file types and permissions and creates nothing. The answer holds for the moment of
// the call, so a later write can still fail, on a full disk for example, and has to report that
// itself.
bool check_output_paths(const HostOptions& options, std::string& error) {
    for (const OutputPath& o : kOutputs) {
        // The member access o.path binds tighter than .*, so this reads the field of `options`
        // that the row points to.
        const std::string& path = options.*o.path;
        if (path.empty()) continue;
        std::string why;
        if (o.directory ? writable_directory(path, why) : writable_file(path, why)) continue;
        error = std::string(o.option) + ": cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

// Every element of `args` is parsed, so the program's own name must not be among them. `out`
// starts from the defaults and is partly filled when the result is false.
bool parse_options(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    out = HostOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only a word starting with "--" is split, and at its first '=': "--script=a=b" gives the
        // value "a=b". A separate word that contains '=' stays whole.
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != name.npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const OptionDef* def = find_option(name);
        if (def == nullptr) {
            error =
                (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + args[i];
            return false;
        }
        if (def->kind == Kind::kFlag) {
            // An empty value counts as well, so "--mute=" is refused just like "--mute=1".
            if (value) {
                error = name + " takes no value";
                return false;
            }
            apply_flag(name, out);
            continue;
        }
        // --sim-feed alone takes the default port.
        if (!value && name == "--sim-feed" &&
            (i + 1 >= args.size() || args[i + 1].rfind("-", 0) == 0))
            value = std::to_string(SimFeedOptions::kDefaultPort);
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like, so "--record -" can name standard
            // output, and "--script --mute" reads --mute as a file name. The increment keeps the
            // loop from parsing the value as an option.
            value = args[++i];
        }
        if (!apply_value(name, def->kind, *value, out, error)) return false;
    }
    // Possible only after the loop, because --settings may follow --reset-settings.
    if (out.reset_settings && out.settings.empty()) {
        error = "--reset-settings needs --settings";
        return false;
    }
    // The chain stops at the first failure, so `error` holds a single message. The link check has
    // to stay ahead of the replay check, which counts on at most one transport being set.
    return check_link_options(out.link, error) && check_sim_feed_options(out.sim_feed, error) &&
           check_replay_options(out, error) && check_speed_option(out, error);
}

std::string usage_text() {
    // The option lines are written by hand and must be kept in step with kOptions and with the
    // limits tested above, such as 0.25 to 8 for --speed.
    std::string text =
        "Usage: orbis-sim [options]\n" + std::string(kProgramTitle) +
        ": runs the ORBIS instrument's firmware in a window, or headless.\n"
        "\n"
        "  --headless         run without a window, as fast as possible (in real time\n"
        "                     with a link or --realtime)\n"
        "  --ticks N          run N ticks of 20 ms, then quit (headless default 500;\n"
        "                     the window runs until closed when absent)\n"
        "  --script FILE      apply the actions of FILE at their ticks\n"
        "  --screenshot FILE  at the end, write the 480 x 625 window picture (PNG, RGB)\n"
        "  --display FILE     at the end, write the 320 x 240 display surface as it is\n"
        "                     seen, before the round mask (PNG, RGBA, opaque)\n"
        "  --texts FILE       at the end, write every text of the last frame, one JSON\n"
        "                     line each (text, anchor, font, alignment, colour, layer)\n"
        "  --state FILE       at the end, write the instrument's state as one JSON object\n"
        "  --stats            at the end, print one JSON line of run statistics\n"
        "  --export-assets DIR  at the end, write every built-in image, bitmap and font\n"
        "                     sample sheet into the existing directory DIR as PNG files\n"
        "  --scale N          enlarge the window N times (1 to 4)\n"
        "  --udp HOST:PORT    carry the bridge link over UDP: receive on PORT of every\n"
        "                     local address, send to HOST:PORT (dotted IPv4). GDL 90\n"
        "                     receivers conventionally send to port 4000. Datagrams from\n"
        "                     other addresses are dropped unless HOST is a broadcast address\n"
        "  --udp-bind ADDR[:PORT]  receive on the local address ADDR only (and on PORT\n"
        "                     instead of --udp's), so that two simulators can run on one\n"
        "                     machine (127.0.0.1 and 127.0.0.2)\n"
        "  --udp-any-sender   take datagrams from every address\n"
        "  --serial DEVICE    carry the bridge link over a serial device (8N1, no flow\n"
        "                     control, DTR and RTS inactive); needs --baud\n"
        "  --baud N           the serial device's baud rate (a standard rate)\n"
        "  --list-ports       print the serial ports and their status, then quit\n"
        "  --realtime         headless: tick every 20 ms of real time without a link too\n"
        "  --sim-feed [PORT]  take a flight simulator's XGPS, XATT and XTRAFFIC sentences\n"
        "                     on UDP port PORT (default 49002) of every local address;\n"
        "                     they drive the attitude, heading, air data, ownship and\n"
        "                     traffic (headless runs in real time)\n"
        "  --sim-feed-bind ADDR  receive the feed on the local address ADDR only\n"
        "  --sim-feed-from ADDR  take the feed's sentences from the sender ADDR only (dotted\n"
        "                     IPv4; repeatable); by default every sender on the network is\n"
        "                     taken, as flight-bag apps take broadcasts\n"
        "  --sim-feed-file FILE  replay recorded sentences, one 'MILLISECONDS SENTENCE'\n"
        "                     line each, at their times from the start of the run\n"
        "  --record FILE      write every chunk the bridge link receives (datagram, serial\n"
        "                     read, script datagram) to FILE, one line each with its time\n"
        "                     in ms: by ticks of 20 ms headless, else by the wall clock\n"
        "                     (times --speed, standing still while paused)\n"
        "  --replay FILE      feed a recording into the bridge link at its times, in place\n"
        "                     of --udp or --serial (by ticks: deterministic headless)\n"
        "  --replay-speed X   replay X times as fast (0.001 to 1000, default 1)\n"
        "  --audio FILE       write the sound as heard to FILE: a WAV file, 16-bit mono at\n"
        "                     48000 Hz, 960 samples per tick from tick 0 (headless: the\n"
        "                     same samples on every run of a script)\n"
        "  --mute             start with the sound muted (M mutes and unmutes)\n"
        "  --speed X          run the real-time ticks X times as fast (0.25 to 8, default\n"
        "                     1; headless with --realtime, a link or --sim-feed)\n"
        "  --settings FILE    keep the settings, calibrations, data-field layouts and the\n"
        "                     altimeter setting in FILE between runs: read at the start\n"
        "                     (when it exists), written whenever a menu, editor or mode\n"
        "                     closes and at the end; one simulator per file\n"
        "  --print-settings   print every setting, calibration value and layout word\n"
        "                     with its number, value, default and range (of FILE with\n"
        "                     --settings), then quit\n"
        "  --reset-settings   with --settings: start from the defaults and write them\n"
        "  --help             print this text\n"
        "  --version          print the program's name and version\n"
        "\n"
        "Keys in the window (the mouse wheel over the knob turns it, one detent per step,\n"
        "away from you clockwise; the window title shows the link counters once a link is\n"
        "open or bytes have arrived, and SIGUSR1 prints them like L):\n" +
        key_help_text() +
        "\n"
        "Script: one action a line, '<tick> <action> [arguments]', ticks in non-decreasing\n"
        "order, '#' starts a comment. Actions:\n";
    // Taken from the script module's own table, so a new action appears in the help without a
    // change here.
    for (const ScriptActionDef& d : script_actions())
        text += std::string("  ") + d.name + " " + d.syntax + "\n";
    return text;
}

// Ends with its own line feed, as the help text does, so a caller can print either one as it is.
std::string version_text() {
    return std::string("orbis-sim (") + kProgramTitle + ") " + ORBIS_VERSION + "\n";
}

}  // namespace orbis
