// orbis-link record and replay: the bridge link's recordings between UDP endpoints, without the
// simulator.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "host/link_recording.h"
#include "host/same_file.h"
#include "host/udp_bind_reason.h"
#include "link_commands.h"
#include "link_io.h"
#include "pcap.h"
#include "udp_endpoint.h"

namespace orbis::tool {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxDurationSeconds = 1e7;
// Above zero, because replay divides the recorded times by the speed.
constexpr double kMinSpeed = 0.001;
constexpr double kMaxSpeed = 1000.0;
// More than the 65507 bytes a UDP datagram over IPv4 can carry, so a received one fits whole.
constexpr std::size_t kMaxDatagram = 65536;

// A plain decimal number within [min, max].
bool parse_decimal(const std::string& text, double min, double max, double& out) {
    // With digits and points alone let through, strtod never meets a sign, an exponent, "inf" or
    // "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // "1.2.3" stops at the second point and "." converts nothing, so both leave `end` on a
    // character and are refused. `out` keeps its value on failure, which parse_replay needs as it
    // passes the option's field itself.
    if (*end != '\0' || !(v >= min && v <= max)) return false;
    out = v;
    return true;
}

// SIGINT and SIGTERM held back from here on and taken as the end of the run (through fd() or
// the waits below), rather than killing the process halfway through a line.
class StopSignals {
  public:
    // The mask is set before the descriptor is made: a signalfd only reports signals that are
    // blocked, and an unblocked SIGINT would still end the process. The earlier mask is kept for
    // the destructor.
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        sigprocmask(SIG_BLOCK, &set_, &previous_);
        fd_ = signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~StopSignals() {
        if (fd_ >= 0) close(fd_);
        // A stop signal still pending is delivered as soon as the old mask is back, so the waits
        // below have to take the one they act on.
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    // A copy would close the same descriptor and put back the mask a second time.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    const sigset_t& set() const { return set_; }
    // Readable once a stop signal is pending.
    int fd() const { return fd_; }

  private:
    sigset_t set_{}, previous_{};
    int fd_ = -1;
};

// Owns one IPv4 UDP socket for the length of a run. The constructor reports nothing: after a
// failure fd() is negative, and the caller has to test it before use, while errno still holds the
// reason.
class Socket {
  public:
    Socket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Takes durations that are not negative, since tv_nsec has to lie between 0 and 999999999;
// sleep_until returns before calling it once the time is reached. 1500 ms becomes 1 s and
// 500000000 ns.
timespec to_timespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Uses the steady clock, so setting the system's time during a run does not bend the recorded
// times. `start` must not lie in the future, or the cast would wrap.
std::uint64_t ms_since(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// ---- record ----

// The port GDL 90 receivers conventionally send to.
constexpr std::uint16_t kGdl90Port = 4000;

// `bind_text` keeps the address as it was typed, for the messages and the recording's header;
// `bind` is the parsed form that the socket uses.
struct RecordOptions {
    std::string bind_text;
    sockaddr_in bind{};
    std::string output = "-";
    std::optional<std::string> pcap;
    std::optional<double> duration;
};

// On false, `status` holds the exit status and the usage error has been told. A value is tested in
// the same condition as its option, so a bad one ends in the last branch, where `known` picks the
// message.
bool parse_record(const std::vector<std::string>& args, RecordOptions& o, int& status) {
    bool bound = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        double seconds = 0;
        if (arg == "--udp-bind" && has_value && parse_udp_bind(args[i + 1], kGdl90Port, o.bind)) {
            o.bind_text = args[++i];
            bound = true;
        } else if (arg == "-o" && has_value && !args[i + 1].empty()) {
            o.output = args[++i];
        } else if (arg == "--pcap" && has_value && !args[i + 1].empty() && args[i + 1] != "-") {
            o.pcap = args[++i];
        } else if (arg == "--duration" && has_value &&
                   parse_decimal(args[i + 1], 0.001, kMaxDurationSeconds, seconds)) {
            o.duration = seconds;
            ++i;
        } else {
            const bool known =
                arg == "--udp-bind" || arg == "-o" || arg == "--pcap" || arg == "--duration";
            status = usage_error(kRecordCommand, known ? arg + " needs a valid value"
                                                       : "unexpected argument " + arg);
            return false;
        }
    }
    if (!bound) {
        status = usage_error(kRecordCommand, "--udp-bind ADDR[:PORT] is required");
        return false;
    }
    // Two writers on one file would leave only one of the two results, so this is refused before
    // either opens.
    if (o.pcap && names_same_file(*o.pcap, o.output)) {
        status = usage_error(kRecordCommand, "--pcap and -o name the same file");
        return false;
    }
    return true;
}

// The system clock counts from 1970 in UTC, as a capture's times do; the steady clock has no such
// origin.
std::int64_t wall_clock_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The capture beside the recording: each datagram as it arrived, from its sender to the bound
// address (loopback when bound to every address).
class CaptureTap {
  public:
    // Without --pcap this succeeds and leaves writer_ empty, which turns datagram() and close()
    // into no-ops, so record() need not ask whether a capture is wanted. Addresses and ports are
    // turned from network to host byte order here and in datagram().
    bool open(const RecordOptions& o, std::string& error) {
        if (!o.pcap) return true;
        to_ = ntohl(o.bind.sin_addr.s_addr);
        // The any address says where the socket listens, not where a datagram went, so it cannot
        // stand as a destination.
        if (to_ == INADDR_ANY) to_ = kLoopback;
        port_ = ntohs(o.bind.sin_port);
        return writer_.emplace().open(*o.pcap, error);
    }
    void datagram(const sockaddr_in& from, const std::uint8_t* data, std::size_t n) {
        if (!writer_) return;
        UdpDatagram d;
        d.source = ntohl(from.sin_addr.s_addr);
        d.source_port = ntohs(from.sin_port);
        d.destination = to_;
        d.destination_port = port_;
        d.time_us = wall_clock_us();
        // Copies the bytes, as the caller's buffer is filled again by the next datagram.
        d.payload.assign(data, data + std::min(n, kMaxUdpPayload));
        writer_->datagram(d);
    }
    bool close(std::string& error) { return !writer_ || writer_->close(error); }

  private:
    std::optional<PcapWriter> writer_;
    std::uint32_t to_ = 0;
    std::uint16_t port_ = 0;
};

// Waits for a datagram until the deadline (none: for ever) or a stop signal; false to stop.
bool wait_readable(int fd, std::optional<Clock::time_point> deadline, const StopSignals& signals) {
    pollfd p[2] = {{fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}};
    for (;;) {
        // A negative timeout makes poll wait without limit.
        int timeout_ms = -1;
        if (deadline) {
            const Clock::time_point now = Clock::now();
            if (now >= *deadline) return false;
            // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and the loop
            // would spin until the deadline. A wait that ends with nothing ready goes round again
            // and is stopped by the test above.
            timeout_ms = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
        }
        const int n = poll(p, 2, timeout_ms);
        // An interrupted wait is tried again; another poll error ends the recording as a stop
        // would, so what has been taken is still finished.
        if (n < 0 && errno != EINTR) return false;
        // Looked at before the socket, so that a steady stream of datagrams cannot put off the
        // stop.
        if (n > 0 && (p[1].revents & POLLIN)) {
            signalfd_siginfo info{};
            (void)!read(signals.fd(), &info, sizeof info);  // taken: not raised again at the end
            return false;
        }
        if (n > 0 && (p[0].revents & POLLIN)) return true;
    }
}

// Binds, opens the outputs, then moves each datagram from the socket to the capture and the
// recording until a stop, the deadline or a failed write. The port is bound first, so an address
// in use is told before an output is opened. `signals` is declared first and so destroyed last:
// the stop signals stay blocked until the writers are gone.
int record(const RecordOptions& o) {
    const StopSignals signals;
    const Socket sock;
    if (sock.fd() < 0 ||
        bind(sock.fd(), reinterpret_cast<const sockaddr*>(&o.bind), sizeof o.bind) != 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        report("cannot listen on " + o.bind_text + ": " +
               udp_bind_reason(error, o.bind_text.substr(0, o.bind_text.find(':')),
                               ntohs(o.bind.sin_port)));
        return kFailure;
    }
    RecordingWriter writer;
    std::string error;
    if (!writer.open(o.output, error)) {
        report(error);
        return kFailure;
    }
    CaptureTap tap;
    if (!tap.open(o, error)) {
        report(error);
        return kFailure;
    }
    // The deadline and the chunk times share this one starting point.
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (o.duration)
        deadline = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(*o.duration));
    writer.text(recording_header("udp bound to " + o.bind_text,
                                 "milliseconds by the wall clock from " + recording_utc_now()));
    // Puts the header out now, not with the first datagram, which may be long in coming.
    writer.flush();
    std::vector<std::uint8_t> buffer(kMaxDatagram);
    std::size_t count = 0, cut = 0;
    // The writer is asked first, so that a failed write ends the run without waiting for another
    // datagram.
    while (!writer.failed() && wait_readable(sock.fd(), deadline, signals)) {
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        // MSG_TRUNC makes the result the datagram's real length even if it exceeds the buffer,
        // which is why the length is limited again before the bytes are used.
        const ssize_t got = recvfrom(sock.fd(), buffer.data(), buffer.size(), MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
        // Empty datagrams and failed receives leave no line and are not counted.
        if (got <= 0) continue;
        auto n = static_cast<std::size_t>(got);
        // Handed over before the cut below, so the capture can hold more of a long datagram than
        // the recording: one of 20000 bytes loses its end only in the recording.
        tap.datagram(from, buffer.data(), std::min(n, buffer.size()));
        if (n > kRecordingMaxChunk) {
            n = kRecordingMaxChunk;
            ++cut;
        }
        writer.chunk(ms_since(start), buffer.data(), n);
        writer.flush();
        ++count;
    }
    // The recording is finished first, and the capture is closed only once that has succeeded.
    if (!writer.finish(error)) {
        if (o.output == "-")
            error = std::string("cannot write output: ") + std::strerror(writer.error());
        report(error);
        // failed() tells a write that went wrong during the run from a finish() that failed for
        // another reason; only the first leaves recorded lines in the file.
        if (writer.failed() && o.output != "-")
            report("what was recorded before the failure is kept in " + o.output);
        return kFailure;
    }
    // The recording is already complete here, though the exit status reports the capture's
    // failure.
    if (!tap.close(error)) {
        report(error);
        return kFailure;
    }
    report("recorded " + std::to_string(count) + " datagram(s)");
    if (cut > 0)
        report(std::to_string(cut) + " datagram(s) longer than " +
               std::to_string(kRecordingMaxChunk) + " bytes were cut");
    return 0;
}

int run_record(const std::vector<std::string>& args) {
    RecordOptions o;
    int status = 0;
    if (!parse_record(args, o, status)) return status;
    return record(o);
}

// ---- replay ----

struct ReplayOptions {
    std::optional<std::string> path;
    std::string to_text;
    sockaddr_in to{};
    double speed = 1.0;
};

// Sets `status` only when it returns false. `to_text` doubles as the mark that --udp was given, so
// it is filled only after the address has parsed.
bool parse_replay(const std::vector<std::string>& args, ReplayOptions& o, int& status) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--udp" && has_value && parse_udp_endpoint(args[i + 1], o.to)) {
            o.to_text = args[++i];
        } else if (arg == "--speed" && has_value &&
                   parse_decimal(args[i + 1], kMinSpeed, kMaxSpeed, o.speed)) {
            ++i;
        } else if (arg == "--udp" || arg == "--speed") {
            status = usage_error(kReplayCommand, arg + " needs a valid value");
            return false;
        } else if (!o.path && arg.rfind("-", 0) != 0) {
            o.path = arg;
        } else {
            status = usage_error(kReplayCommand, "unexpected argument " + arg);
            return false;
        }
    }
    if (!o.path || o.to_text.empty()) {
        status = usage_error(kReplayCommand,
                             !o.path ? "no recording named" : "--udp HOST:PORT is required");
        return false;
    }
    return true;
}

// Sleeps until `when`; false when a stop signal came first.
bool sleep_until(Clock::time_point when, const StopSignals& signals) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= when) return true;
        const timespec wait = to_timespec(when - now);
        // The stop signals are blocked, so sigtimedwait both sleeps and takes one that arrives,
        // which also removes it from the pending ones. EAGAIN means the time ran out; the loop
        // then checks the clock once more.
        const int got = sigtimedwait(&signals.set(), nullptr, &wait);
        if (got > 0) return false;
        // If the wait itself cannot work, the chunk is sent at once rather than the replay being
        // given up.
        if (got < 0 && errno != EAGAIN && errno != EINTR) return true;
    }
}

// The recording is read as it is sent, one chunk ahead, after a first reading through it has
// found it good.
int replay(const ReplayOptions& o) {
    const StopSignals signals;
    const Socket sock;
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    const int on = 1;
    if (sock.fd() < 0 || setsockopt(sock.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        report(std::string("cannot open a UDP socket: ") + std::strerror(errno));
        return kFailure;
    }
    RecordingReader reader;
    std::string error;
    if (!reader.open(*o.path, error)) {
        report(error);
        return kFailure;
    }
    std::size_t failed = 0;
    // Only the first reason is kept; the message at the end gives it beside the number of
    // failures.
    int first_error = 0;
    const Clock::time_point start = Clock::now();
    RecordedChunk c;
    RecordingReader::Status status;
    while ((status = reader.next(c, error)) == RecordingReader::Status::kChunk) {
        // Each time is worked out from the common start, not from the chunk before, so delays in
        // sending do not add up. At speed 2 a chunk recorded at 3000 ms is due 1500 ms after the
        // start.
        const auto at =
            std::chrono::duration<double, std::milli>(static_cast<double>(c.ms) / o.speed);
        // A stop leaves `status` at kChunk, so neither check after the loop applies and the exit
        // status depends only on failed sends.
        if (!sleep_until(start + std::chrono::duration_cast<Clock::duration>(at), signals)) break;
        if (sendto(sock.fd(), c.bytes.data(), c.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&o.to), sizeof o.to) < 0) {
            // A failed send does not end the replay; the chunks that follow are still sent at
            // their times.
            if (failed++ == 0) first_error = errno;
        }
    }
    // For a pipe this is the first check of its lines, so the chunks before the bad one have
    // already been sent.
    if (status == RecordingReader::Status::kBad) {
        report(error);
        return kFailure;
    }
    // A file's cut-short end was told before the sending.
    if (status == RecordingReader::Status::kCutShort && reads_once(*o.path))
        report("warning: " + error);
    if (failed == 0) return 0;
    report(std::to_string(failed) + " datagram(s) could not be sent to " + o.to_text + ": " +
           std::strerror(first_error));
    return kFailure;
}

int run_replay(const std::vector<std::string>& args) {
    ReplayOptions o;
    int status = 0;
    if (!parse_replay(args, o, status)) return status;
    // A file is read through first, so that a bad line ends the replay before anything is
    // sent; a pipe cannot be read twice and is sent as it comes.
    if (!reads_once(*o.path)) {
        // Only the warning is used from this pass; replay() opens the file again from its
        // beginning.
        RecordingSummary summary;
        std::string error;
        if (!scan_recording(*o.path, summary, error)) {
            report(error);
            return kFailure;
        }
        if (!summary.warning.empty()) report("warning: " + summary.warning);
    }
    return replay(o);
}

}  // namespace

// The 4000 and 16384 in the help are written by hand and have to follow kGdl90Port and
// kRecordingMaxChunk.
const Command kRecordCommand{
    "record",
    "UDP datagrams -> a link recording",
    "usage: orbis-link record --udp-bind ADDR[:PORT] [-o FILE] [--pcap FILE.pcap]\n"
    "                         [--duration SECONDS]\n",
    "Listens on a UDP port and writes every datagram it receives as one line of a link\n"
    "recording: the milliseconds since the start by the wall clock, then the bytes in\n"
    "hexadecimal, after '#' comment lines naming the port and the start time. The\n"
    "recording replays with 'orbis-link replay' or 'orbis-sim --replay'. Ends after the\n"
    "duration, or cleanly at SIGINT (Ctrl-C) or SIGTERM.\n"
    "\n"
    "  --udp-bind ADDR[:PORT]  the local address (dotted IPv4; 0.0.0.0 for every one)\n"
    "                        and the port to listen on (default 4000, the port GDL 90\n"
    "                        receivers send to)\n"
    "  -o FILE               write the recording to FILE; '-' or none: standard output\n"
    "  --pcap FILE.pcap      also write the datagrams as a pcap capture, with their\n"
    "                        senders and wall-clock times (written when the run ends)\n"
    "  --duration SECONDS    stop after SECONDS (a decimal number)\n"
    "\n"
    "Each line is flushed as it is written, into a temporary file beside FILE\n"
    "(FILE.tmp-XXXXXX) that takes FILE's place at the end, so an old FILE stays whole\n"
    "until then. When a write fails (a full disk), the lines written before the failure\n"
    "take FILE's place and the exit status is 1. A datagram longer than 16384 bytes is cut.\n"
    "Exit status: 0; 1 when the port cannot be bound or the output cannot be written;\n"
    "2 for a usage error.\n",
    run_record,
};

// The speed range and default in the help repeat kMinSpeed, kMaxSpeed and the initial value in
// ReplayOptions, and have to change with them.
const Command kReplayCommand{
    "replay",
    "a link recording -> UDP datagrams at its times",
    "usage: orbis-link replay FILE --udp HOST:PORT [--speed X]\n",
    "Reads a link recording (as 'orbis-link record' or 'orbis-sim --record' write it)\n"
    "through once to check it, then sends each of its lines as one datagram to HOST:PORT\n"
    "at the line's time after the start, reading the file as it goes. A last line cut\n"
    "short (no line feed, not a whole line) is left out with a warning. Ends after the\n"
    "last line, or at SIGINT (Ctrl-C) or SIGTERM.\n"
    "\n"
    "  FILE            the recording\n"
    "  --udp HOST:PORT where to send (dotted IPv4; a broadcast address is allowed)\n"
    "  --speed X       replay X times as fast (0.001 to 1000, default 1)\n"
    "\n"
    "Exit status: 0; 1 when the recording cannot be read (a bad line is named by its\n"
    "number) or datagrams could not be sent; 2 for a usage error.\n",
    run_replay,
};

}  // namespace orbis::tool
