// orbis-link pcap and import: link recordings to and from packet captures, so that a capture
// can be read in a packet analyser and a capture of a real receiver replayed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

#include "host/link_recording.h"
#include "link_commands.h"
#include "link_io.h"
#include "pcap.h"

namespace orbis::tool {
namespace {

// Converts between a link recording and a packet capture, one datagram at a time, in either
// direction. Towards a capture, run_pcap takes the port and the start second from read_origin,
// then turns each chunk of the reader into a loopback datagram. Towards a recording, run_import
// may go through the capture twice: count_ports finds the port when none was named, then
// import_capture writes the datagrams sent to it. In both directions a bad input record makes the
// function return before the writer's close or finish, so that check has to stay ahead of the
// call.
constexpr std::uint16_t kDefaultPort = 4000;  // where receivers send their datagrams
constexpr std::size_t kHeaderScan = 4096;

// Digits alone pass, so a sign or a space is refused before strtol could accept it, and five of
// them at most keep the value under 100000. "04000" gives 4000, while "0" and "65536" fail the
// range test. `out` is written only on success.
bool parse_port(const std::string& text, std::uint16_t& out) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < 1 || v > 65535) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
}

// "2026-05-01T09:30:00Z" as seconds since the epoch.
std::optional<std::int64_t> parse_utc(const std::string& text) {
    std::tm tm{};
    // strptime returns null on a mismatch, otherwise the place where it stopped; text after the Z
    // is not looked at.
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    if (end == nullptr) return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the local time zone. The example
    // above gives 1777627800.
    return static_cast<std::int64_t>(timegm(&tm));
}

// What the recording's comment lines say of its port and its wall-clock start.
struct RecordingOrigin {
    std::optional<std::uint16_t> port;
    // Stays 0 without a readable time comment, which puts the datagrams at the start of 1970.
    std::int64_t start_s = 0;
};

// Opens the recording on its own, apart from the reader that converts it, and looks only at the
// '#' lines that open it, within the first kHeaderScan bytes. A file that cannot be opened is no
// error here: the defaults come back.
RecordingOrigin read_origin(const std::string& path) {
    RecordingOrigin o;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return o;
    std::string head(kHeaderScan, '\0');
    // Shrinks the text to what was read, so that a short file leaves no zero bytes to scan.
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    std::size_t at = 0;
    while (at < head.size() && head[at] == '#') {
        // The last line may have no line feed: find then gives npos and min turns it into the end
        // of the text. `at` becomes size + 1 below and the loop ends.
        const std::size_t end = std::min(head.find('\n', at), head.size());
        const std::string line = head.substr(at, end - at);
        if (line.rfind("# transport:", 0) == 0) {
            std::uint16_t port = 0;
            const std::size_t colon = line.rfind(':');
            if (colon > 12 && parse_port(line.substr(colon + 1), port)) o.port = port;
        } else if (line.rfind("# time:", 0) == 0) {
            // The last "from " counts, as the words before the time may hold one too; the 5 added
            // below is its length.
            const std::size_t from = line.rfind("from ");
            if (from != std::string::npos)
                if (const auto s = parse_utc(line.substr(from + 5))) o.start_s = *s;
        }
        at = end + 1;
    }
    return o;
}

// ---- pcap ----

struct PcapOptions {
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<std::uint16_t> port;
};

// The arguments are checked in full before a file is opened. An option whose value is missing or
// refused fails its own branch and falls through to the "needs a valid value" one, so the order of
// the branches matters.
int run_pcap(const std::vector<std::string>& args) {
    PcapOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        std::uint16_t port = 0;
        // "-" is refused as a name here, unlike in run_import: the capture is not written to
        // standard output.
        if (arg == "-o" && has_value && !args[i + 1].empty() && args[i + 1] != "-") {
            o.output = args[++i];
        } else if (arg == "--port" && has_value && parse_port(args[i + 1], port)) {
            o.port = port;
            ++i;
        } else if (arg == "-o" || arg == "--port") {
            // Must come before the recording's branch; after it, a bad option would be told as an
            // unexpected argument.
            return usage_error(kPcapCommand, arg + " needs a valid value");
        } else if (!o.input && arg.rfind("-", 0) != 0) {
            o.input = arg;
        } else {
            return usage_error(kPcapCommand, "unexpected argument " + arg);
        }
    }
    if (!o.input || !o.output)
        return usage_error(kPcapCommand, !o.input ? "no recording named" : "-o FILE is required");
    // The recording is read as it is converted; a bad line leaves an old capture as it was.
    RecordingReader reader;
    std::string error;
    if (!reader.open(*o.input, error)) {
        report(error);
        return kFailure;
    }
    const RecordingOrigin origin = read_origin(*o.input);
    // The option wins over the recording's comment, and that over the default.
    const std::uint16_t port = o.port.value_or(origin.port.value_or(kDefaultPort));
    PcapWriter writer;
    if (!writer.open(*o.output, error)) {
        report(error);
        return kFailure;
    }
    // One datagram is used for the whole run: addresses and ports are set once, and the loop
    // changes only time and payload.
    UdpDatagram d;
    d.source = d.destination = kLoopback;
    d.source_port = d.destination_port = port;
    std::size_t count = 0;
    RecordedChunk c;
    RecordingReader::Status status;
    while ((status = reader.next(c, error)) == RecordingReader::Status::kChunk) {
        // Microseconds since the epoch: a start at second 1777627800 and a chunk at 1500 ms give
        // 1777627801500000. The casts and the 64-bit start keep the products from being worked out
        // in a narrower type.
        d.time_us = origin.start_s * 1000000 + static_cast<std::int64_t>(c.ms) * 1000;
        d.payload = c.bytes;
        writer.datagram(d);
        ++count;
    }
    if (status == RecordingReader::Status::kBad) {
        report(error);
        return kFailure;
    }
    // Only a warning: the chunks before the cut end are already written, and the capture is still
    // closed as a whole one.
    if (status == RecordingReader::Status::kCutShort) report("warning: " + error);
    if (!writer.close(error)) {
        report(error);
        return kFailure;
    }
    report("wrote " + std::to_string(count) + " datagram(s) to port " + std::to_string(port));
    return 0;
}

// ---- import ----

struct ImportOptions {
    std::optional<std::string> input;
    std::string output = "-";
    std::optional<std::uint16_t> port;
};

// The destination ports of the capture's UDP datagrams, with their counts.
bool count_ports(const std::string& path, std::map<std::uint16_t, std::size_t>& ports,
                 std::string& error) {
    PcapReader reader;
    if (!reader.open(path, error)) return false;
    UdpDatagram d;
    for (;;) {
        // The capture is read to its end even after a second port turns up, since the message to
        // the user gives each port's full count.
        const PcapReader::Status s = reader.next(d, error);
        if (s == PcapReader::Status::kEnd) return true;
        if (s == PcapReader::Status::kBad) return false;
        ++ports[d.destination_port];
    }
}

// An empty map and one with several ports both give nothing; run_import tells them apart by
// ports.empty().
std::optional<std::uint16_t> choose_port(const std::map<std::uint16_t, std::size_t>& ports) {
    if (ports.size() == 1) return ports.begin()->first;
    return std::nullopt;
}

// In rising port order, as the map keeps it, for example "4000 (120), 5353 (3)".
std::string port_list(const std::map<std::uint16_t, std::size_t>& ports) {
    std::string text;
    for (const auto& [port, count] : ports)
        text +=
            (text.empty() ? "" : ", ") + std::to_string(port) + " (" + std::to_string(count) + ")";
    return text;
}

struct ImportCounts {
    // Cut and reordered datagrams are counted in `taken` as well.
    std::size_t taken = 0, other_ports = 0, cut = 0, reordered = 0;
};

// Needs o.input set. The capture is opened before the output, so a capture that cannot be opened
// returns before the writer is touched. `error` is filled for the caller to report, and `n` is
// added to, not reset.
bool import_capture(const ImportOptions& o, std::uint16_t port, ImportCounts& n,
                    std::string& error) {
    PcapReader reader;
    if (!reader.open(*o.input, error)) return false;
    RecordingWriter writer;
    if (!writer.open(o.output, error)) return false;
    std::optional<std::int64_t> origin_us;
    std::uint64_t last_ms = 0;
    UdpDatagram d;
    PcapReader::Status s;
    // A failed writer also ends the loop, with `s` still kDatagram; finish() below then brings out
    // the failure.
    while ((s = reader.next(d, error)) == PcapReader::Status::kDatagram && !writer.failed()) {
        if (d.destination_port != port) {
            ++n.other_ports;
            continue;
        }
        // The header names the start time, so it has to wait for the first datagram to the port
        // and still go out before the first chunk.
        if (!origin_us) {
            // The times count from the whole second of the first datagram.
            origin_us = d.time_us - d.time_us % 1000000;
            writer.text(recording_header(
                "udp port " + std::to_string(port) + " of capture " + *o.input,
                "milliseconds by the capture's clock from " + recording_utc(*origin_us / 1000000)));
        }
        // Negative when a later datagram is stamped before the origin's second; the next line
        // makes that 0 instead of letting the unsigned cast wrap it to a huge time.
        const std::int64_t since = d.time_us - *origin_us;
        std::uint64_t ms = since > 0 ? static_cast<std::uint64_t>(since / 1000) : 0;
        // With a first datagram at 0.750 s past the second, its time is 750; a next one stamped
        // 0.700 s would get 700 and is given 750. Equal times are not counted as reordered.
        if (ms < last_ms) {
            ms = last_ms;  // a recording's times never go backwards
            ++n.reordered;
        }
        last_ms = ms;
        std::size_t size = d.payload.size();
        if (size > kRecordingMaxChunk) {
            size = kRecordingMaxChunk;
            ++n.cut;
        }
        writer.chunk(ms, d.payload.data(), size);
        ++n.taken;
    }
    // A capture without a datagram to the port still gives a recording, made of comment lines
    // only.
    if (!origin_us)
        writer.text(recording_header("udp port " + std::to_string(port) + " of capture " + *o.input,
                                     "none: no datagram to the port"));
    // A bad capture leaves an old recording as it was.
    if (s == PcapReader::Status::kBad) return false;
    if (!writer.finish(error)) {
        // For standard output the message is made here, from the error number the writer kept.
        if (o.output == "-")
            error = "cannot write output: " + std::string(std::strerror(writer.error()));
        return false;
    }
    return true;
}

int run_import(const std::vector<std::string>& args) {
    ImportOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        std::uint16_t port = 0;
        if (arg == "-o" && has_value && !args[i + 1].empty()) {
            o.output = args[++i];
        } else if (arg == "--port" && has_value && parse_port(args[i + 1], port)) {
            o.port = port;
            ++i;
        } else if (arg == "-o" || arg == "--port") {
            return usage_error(kImportCommand, arg + " needs a valid value");
        } else if (!o.input && arg.rfind("-", 0) != 0) {
            o.input = arg;
        } else {
            return usage_error(kImportCommand, "unexpected argument " + arg);
        }
    }
    if (!o.input) return usage_error(kImportCommand, "no capture named");
    std::string error;
    std::optional<std::uint16_t> port = o.port;
    // With --port this pass is skipped and the capture is opened only once.
    if (!port) {
        std::map<std::uint16_t, std::size_t> ports;
        if (!count_ports(*o.input, ports, error)) {
            report(error);
            return kFailure;
        }
        port = choose_port(ports);
        if (!port) {
            report(ports.empty() ? *o.input + ": no UDP datagram in the capture"
                                 : *o.input + ": datagrams to ports " + port_list(ports) +
                                       ": choose one with --port");
            return kFailure;
        }
    }
    ImportCounts n;
    if (!import_capture(o, *port, n, error)) {
        report(error);
        return kFailure;
    }
    report("imported " + std::to_string(n.taken) + " datagram(s) to port " + std::to_string(*port));
    if (n.cut > 0)
        report(std::to_string(n.cut) + " datagram(s) longer than " +
               std::to_string(kRecordingMaxChunk) + " bytes were cut");
    if (n.reordered > 0)
        report(std::to_string(n.reordered) + " datagram(s) earlier than the one before them " +
               "were given its time");
    return 0;
}

}  // namespace

// run_pcap uses this object before it is defined here, so it relies on an earlier extern
// declaration. The help is plain text: its 4000 has to be changed together with kDefaultPort, and
// its account of the time and port comments with read_origin.
const Command kPcapCommand{
    "pcap",
    "a link recording -> a pcap capture",
    "usage: orbis-link pcap RECORDING -o FILE.pcap [--port N]\n",
    "Writes a link recording as a classic pcap capture that packet analysers read: one\n"
    "UDP datagram a line, from 127.0.0.1 to 127.0.0.1, at the recording's times after its\n"
    "wall-clock start (the '# time:' comment; 1970-01-01 when it has none).\n"
    "\n"
    "  RECORDING     the recording (as 'orbis-link record' or 'orbis-sim --record' write it)\n"
    "  -o FILE.pcap  the capture to write (replaced only once it is whole)\n"
    "  --port N      the datagrams' port; default: the port in the recording's\n"
    "                '# transport:' comment, else 4000\n"
    "\n"
    "Exit status: 0; 1 when the recording cannot be read or the capture written; 2 for a\n"
    "usage error.\n",
    run_pcap,
};

// The 16384 in the help is written by hand and has to follow kRecordingMaxChunk, which sets where
// import_capture cuts. Times come back unchanged from a capture made by the pcap command only
// because the origin is rounded down to a whole second.
const Command kImportCommand{
    "import",
    "a pcap or pcapng capture -> a link recording",
    "usage: orbis-link import FILE.pcap [-o RECORDING] [--port N]\n",
    "Takes the payloads of the UDP datagrams sent to one port in a capture (classic pcap\n"
    "or pcapng, as tcpdump and packet analysers save them: Ethernet, Linux cooked, raw IP\n"
    "or BSD loopback frames, IPv4 or IPv6) into a link recording that replays with\n"
    "'orbis-sim --replay' or 'orbis-link replay'. The times count in milliseconds from the\n"
    "whole second of the first datagram taken, so a capture written by 'orbis-link pcap'\n"
    "from a recording that starts within its first second comes back with its times.\n"
    "\n"
    "  FILE.pcap     the capture\n"
    "  -o RECORDING  the recording to write; '-' or none: standard output\n"
    "  --port N      the destination port to take; needed when the capture holds datagrams\n"
    "                to more than one port\n"
    "\n"
    "Fragments, frames cut short by the capture and other protocols are skipped. A datagram\n"
    "longer than 16384 bytes is cut.\n"
    "Exit status: 0; 1 when the capture cannot be read (a record cut short or larger than\n"
    "262144 bytes ends it) or the recording written; 2 for a usage error.\n",
    run_import,
};

}  // namespace orbis::tool
