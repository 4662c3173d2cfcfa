// orbis-link send: a traffic generator. Heartbeat, ownship and traffic reports of a scenario,
// one round per scenario second, over UDP or into a file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>

#include "host/atomic_file.h"
#include "host/bounded_read.h"
#include "host/same_file.h"
#include "link_commands.h"
#include "link_io.h"
#include "traffic_scenarios.h"
#include "udp_endpoint.h"

namespace orbis::tool {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

constexpr double kMinRate = 0.1, kMaxRate = 1000.0;
// With neither --count nor --duration, a UDP run still ends after this many rounds, about 1157
// days at one round a second.
constexpr long kMaxRounds = 100'000'000;
constexpr std::size_t kMaxScenarioFile = 1u << 20;

// The parsed command line. An unset optional means the option was not given, which conflict and
// rounds_of depend on; udp_text keeps the address as typed for the messages of send_udp.
struct SendOptions {
    std::optional<sockaddr_in> udp;
    std::string udp_text;
    std::optional<std::string> scenario, file, output;
    double rate = 1.0;
    std::optional<long> duration, count;
    bool binary = false, list = false;
    std::optional<std::string> print;
};

// Accepts digits only, so signs, spaces and decimals are refused. Nine digits at most, up to
// 999999999, keep strtol within a 32-bit long; '0' passes the digit test but fails the last one,
// after out has been set.
bool positive(const std::string& text, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos || text.size() > 9)
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= 1;
}

// One row of the option table. apply stores the value and returns false when it is unacceptable,
// upon which parse_options reports expects; a row with takes_value false gets an empty string.
struct OptionDef {
    const char* name;
    bool takes_value;
    const char* expects;  // the usage error when the value is missing or bad
    bool (*apply)(const std::string& v, SendOptions& o);
};

// A row's lambda looks only at its own value; rules between options belong in conflict. A repeated
// option overwrites the earlier value, so '--rate 2 --rate 5' runs at 5.
const OptionDef kOptions[] = {
    {"--udp", true, "--udp needs HOST:PORT (a dotted IPv4 address and a port 1 to 65535)",
     [](const std::string& v, SendOptions& o) {
         sockaddr_in a{};
         if (!parse_udp_endpoint(v, a)) return false;
         o.udp = a;
         o.udp_text = v;
         return true;
     }},
    {"--scenario", true, "--scenario needs a NAME (see --list-scenarios)",
     [](const std::string& v, SendOptions& o) { return o.scenario = v, true; }},
    {"--file", true, "--file needs a scenario FILE",
     [](const std::string& v, SendOptions& o) { return o.file = v, true; }},
    {"--rate", true, "--rate needs rounds per second from 0.1 to 1000",
     [](const std::string& v, SendOptions& o) {
         char* end = nullptr;
         const double r = std::strtod(v.c_str(), &end);
         o.rate = r;
         // strtod stops at the first character it cannot use, so '2x' leaves end on the x and is
         // refused. An empty string leaves end at the terminator and needs its own test; 'nan'
         // fails the range comparison.
         return !v.empty() && *end == '\0' && r >= kMinRate && r <= kMaxRate;
     }},
    {"--duration", true, "--duration needs a whole number of seconds, at least 1",
     [](const std::string& v, SendOptions& o) { return positive(v, o.duration.emplace()); }},
    {"--count", true, "--count needs a whole number of rounds, at least 1",
     [](const std::string& v, SendOptions& o) { return positive(v, o.count.emplace()); }},
    {"-o", true, "-o needs a FILE ('-' for standard output)",
     [](const std::string& v, SendOptions& o) { return o.output = v, true; }},
    {"--binary", false, "",
     [](const std::string&, SendOptions& o) { return o.binary = true, true; }},
    {"--list-scenarios", false, "",
     [](const std::string&, SendOptions& o) { return o.list = true, true; }},
    {"--print-scenario", true, "--print-scenario needs a NAME (see --list-scenarios)",
     [](const std::string& v, SendOptions& o) { return o.print = v, true; }},
};

// Empty when the options go together; else the usage error.
std::string conflict(const SendOptions& o) {
    if (o.print && !find_builtin_scenario(*o.print))
        return "unknown scenario '" + *o.print + "' (see --list-scenarios)";
    if (o.list || o.print) return "";
    if (o.udp && o.output) return "--udp and -o cannot be used together";
    if (!o.udp && !o.output) return "give --udp HOST:PORT or -o FILE";
    if (o.scenario && o.file) return "--scenario and --file cannot be used together";
    if (o.binary && !o.output) return "--binary qualifies -o";
    // A UDP run may go on until a signal, but a file run has no pacing and would otherwise write
    // kMaxRounds rounds.
    if (o.output && !o.count && !o.duration) return "-o needs --count or --duration";
    // Otherwise the output would take the place of the scenario it was made from. '-' is standard
    // output, not a path, so it is not compared.
    if (o.file && o.output && *o.output != "-" && names_same_file(*o.file, *o.output))
        return "-o and --file name the same file";
    if (o.scenario && !find_builtin_scenario(*o.scenario))
        return "unknown scenario '" + *o.scenario + "' (see --list-scenarios)";
    return "";
}

// Walks the arguments once, then applies conflict to the result. There is no row for --help,
// because the main program answers it before calling run.
bool parse_options(const std::vector<std::string>& args, SendOptions& o, int& status) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto* def = std::find_if(std::begin(kOptions), std::end(kOptions),
                                       [&](const OptionDef& d) { return args[i] == d.name; });
        if (def == std::end(kOptions)) {
            status = usage_error(kSendCommand, "unexpected argument " + args[i]);
            return false;
        }
        // The next argument is taken as the value even if it looks like an option: '--file
        // --binary' names a file called --binary. Incrementing i inside the call keeps the loop
        // from reading the value again.
        const bool has_value = def->takes_value && i + 1 < args.size();
        if ((def->takes_value && !has_value) || !def->apply(has_value ? args[++i] : "", o)) {
            status = usage_error(kSendCommand, def->expects);
            return false;
        }
    }
    const std::string why = conflict(o);
    if (why.empty()) return true;
    status = usage_error(kSendCommand, why);
    return false;
}

// The scenario of the options; false with the status to exit with.
bool load_scenario(const SendOptions& o, Scenario& s, int& status) {
    std::string text, name;
    if (o.file) {
        std::string error;
        const BoundedRead read =
            read_file_bounded(*o.file, kMaxScenarioFile, "scenario", text, error);
        if (read != BoundedRead::kOk) {
            report(error);
            // Too large is a bad scenario file; one that cannot be read is a failed input.
            status = read == BoundedRead::kTooLarge ? kUsageError : kFailure;
            return false;
        }
        name = *o.file;
    } else {
        // Used without a null test: conflict has already refused an unknown --scenario name.
        const BuiltinScenario* b = find_builtin_scenario(o.scenario.value_or("ring"));
        text = b->text;
        name = b->name;
    }
    std::string error;
    if (!parse_scenario(text, s, error)) {
        report(name + ": " + error);
        status = kUsageError;
        return false;
    }
    return true;
}

// The smallest of kMaxRounds, --count and --duration times the rate, so when both options are
// given the shorter run wins.
long rounds_of(const SendOptions& o) {
    long rounds = kMaxRounds;
    if (o.count) rounds = std::min(rounds, *o.count);
    // Rounds start at time zero, so a partial interval still holds one: 3 seconds at 0.5 per
    // second is 1.5 and gives 2 rounds, due at 0 and 2 seconds. The 1e-9 absorbs floating-point
    // error: 100 seconds at 1.1 computes as 110.00000000000001, which ceil alone would make 111.
    if (o.duration)
        rounds = std::min(rounds, static_cast<long>(std::ceil(*o.duration * o.rate - 1e-9)));
    return rounds;
}

volatile std::sig_atomic_t g_stop = 0;

void on_signal(int) {
    g_stop = 1;
}

void catch_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;  // no SA_RESTART: the pacing sleep returns at once
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Sleeps until `start` plus `seconds`; false when a signal asked to stop.
bool sleep_until(const timespec& start, double seconds) {
    // The deadline is absolute and computed from the common start, so time spent building and
    // sending frames does not add up as drift; a round already late returns at once.
    timespec at = start;
    const double whole = std::floor(seconds);
    at.tv_sec += static_cast<time_t>(whole);
    at.tv_nsec += static_cast<long>((seconds - whole) * 1e9);
    // Both parts are below one second, so one carry is enough: 0.7 s plus 0.5 s becomes one more
    // second and 0.2 s.
    if (at.tv_nsec >= 1'000'000'000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1'000'000'000L;
    }
    while (!g_stop) {
        const int r = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        if (r == 0) return true;
        // clock_nanosleep returns the error number instead of setting errno. After EINTR the loop
        // tests g_stop again and, if it is not set, resumes towards the same deadline; another
        // error goes on without waiting.
        if (r != EINTR) return true;
    }
    return false;
}

int send_udp(const SendOptions& o, const Scenario& s) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        report(std::string("cannot open a UDP socket: ") + std::strerror(errno));
        return kFailure;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);  // HOST may be a broadcast address
    catch_signals();
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const long rounds = rounds_of(o);
    long sent = 0;
    int status = 0;
    for (long n = 0; n < rounds && !g_stop; ++n) {
        // Round n is due n / rate seconds after start, so round 5 at rate 2 goes out at 2.5 s, yet
        // still carries scenario second 5.
        if (!sleep_until(start, static_cast<double>(n) / o.rate)) break;
        for (const std::vector<std::uint8_t>& f : scenario_frames(s, static_cast<unsigned>(n))) {
            // With ECONNREFUSED the run goes on, so a receiver that is not listening yet does not
            // end it. Any other error leaves the round unfinished.
            if (sendto(fd, f.data(), f.size(), 0, reinterpret_cast<const sockaddr*>(&*o.udp),
                       sizeof *o.udp) < 0 &&
                errno != ECONNREFUSED) {
                report("cannot send to " + o.udp_text + ": " + std::strerror(errno));
                status = kFailure;
                break;
            }
        }
        if (status != 0) break;
        // Reached only after the whole round, so the final report leaves out one that failed
        // halfway.
        sent = n + 1;
    }
    ::close(fd);
    report("sent " + std::to_string(sent) + " rounds to " + o.udp_text);
    return status;
}

std::string hex_line(const std::vector<std::uint8_t>& frame) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(frame.size() * 2 + 1);
    for (const std::uint8_t b : frame) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    text += '\n';
    return text;
}

// Every round's frames, as text lines or the byte stream.
template <typename Sink>
void write_rounds(const SendOptions& o, const Scenario& s, Sink&& sink) {
    // No pacing here: the rate matters only through rounds_of, and only with --duration. 10
    // seconds at rate 2 yields scenario seconds 0 to 19.
    const long rounds = rounds_of(o);
    for (long n = 0; n < rounds; ++n) {
        for (const std::vector<std::uint8_t>& frame :
             scenario_frames(s, static_cast<unsigned>(n))) {
            // The std::string serves as a byte container, so zero bytes in a frame survive. A
            // false from sink ends the whole run, not just the round.
            if (!sink(o.binary ? std::string(frame.begin(), frame.end()) : hex_line(frame))) return;
        }
    }
}

// A file is replaced only once all of it is written; a failure leaves the old one as it was.
int write_file(const SendOptions& o, const Scenario& s) {
    std::string error;
    if (*o.output != "-") {
        AtomicFile file;
        if (!file.open(*o.output, error)) {
            report(error);
            return kFailure;
        }
        // A failed write only stops the rounds; its result is not kept, so commit is the one place
        // here that can turn it into an error.
        write_rounds(o, s, [&file](const std::string& text) { return file.write(text); });
        if (file.commit(error)) return 0;
        report(error);
        return kFailure;
    }
    // Cleared so that an errno left by an earlier call is not blamed below; EIO is reported when
    // the failing call set none.
    errno = 0;
    bool ok = true;
    write_rounds(o, s, [&ok](const std::string& text) {
        ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return ok;
    });
    // fflush comes first in the expression so that it runs even after a failed write; buffered
    // data may fail only at this point, on a full disk for example.
    ok = std::fflush(stdout) == 0 && ok && !std::ferror(stdout);
    if (ok) return 0;
    report(std::string("cannot write output: ") + std::strerror(errno != 0 ? errno : EIO));
    return kFailure;
}

int list_scenarios() {
    Output out(stdout);
    for (const BuiltinScenario& b : builtin_scenarios()) {
        char text[160];
        std::snprintf(text, sizeof text, "%-14s %s", b.name, b.description);
        out.line(text);
    }
    return finish_output(out, 0);
}

int print_scenario(const std::string& name) {
    const BuiltinScenario* b = find_builtin_scenario(name);
    Output out(stdout);
    out.line(std::string("# ") + b->name + ": " + b->description);
    std::string text = b->text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    out.line(text);
    return finish_output(out, 0);
}

int run(const std::vector<std::string>& args) {
    SendOptions o;
    int status = 0;
    if (!parse_options(args, o, status)) return status;
    // With both --list-scenarios and --print-scenario, the list wins.
    if (o.list) return list_scenarios();
    if (o.print) return print_scenario(*o.print);
    Scenario s;
    if (!load_scenario(o, s, status)) return status;
    return o.udp ? send_udp(o, s) : write_file(o, s);
}

}  // namespace

const Command kSendCommand{
    "send",
    "traffic generator: a scenario's GDL 90 reports over UDP or into a file",
    "usage: orbis-link send --udp HOST:PORT [--scenario NAME | --file FILE] [--rate HZ]\n"
    "                       [--duration SECONDS] [--count N]\n"
    "       orbis-link send -o FILE [--binary] [--scenario NAME | --file FILE]\n"
    "                       (--duration SECONDS | --count N)\n"
    "       orbis-link send --list-scenarios | --print-scenario NAME\n",
    "Plays a traffic scenario as a GDL 90 receiver would send it: every scenario second one\n"
    "round of frames, a heartbeat (id 0), the ownship report (id 10) and one traffic report\n"
    "(id 20) per reporting target. Scenario time is simulated: round n is second n of the\n"
    "scenario whatever the wall clock; the clock only paces the sending. Ctrl-C ends cleanly.\n"
    "\n"
    "  --udp HOST:PORT      send each frame as a datagram to HOST (dotted IPv4; a broadcast\n"
    "                       address works) port PORT, e.g. an orbis-sim run with\n"
    "                       --udp 127.0.0.1:PORT\n"
    "  --scenario NAME      a built-in scenario (default ring); see --list-scenarios\n"
    "  --file FILE          a scenario file (see docs/traffic-generator.md)\n"
    "  --rate HZ            rounds per second of wall time, 0.1 to 1000 (default 1); above 1\n"
    "                       the scenario runs faster than real time\n"
    "  --duration SECONDS   stop after SECONDS of sending (SECONDS x HZ rounds)\n"
    "  --count N            stop after N rounds\n"
    "  -o FILE              write the frames instead of sending them, one frame a line in\n"
    "                       hexadecimal, flags and escapes included ('-': standard output)\n"
    "  --binary             with -o: write the byte stream itself, as orbis-link decode reads\n"
    "  --list-scenarios     print the built-in scenarios' names and descriptions\n"
    "  --print-scenario NAME  print a built-in scenario in the scenario file format\n"
    "\n"
    "Exit status: 0; 1 when the socket or a file fails; 2 for a usage error or a bad\n"
    "scenario file (the message names its line).\n",
    run,
};

}  // namespace orbis::tool
