// orbis-link send as a user runs it: its frames decoded by orbis-link decode, its datagrams
// caught on a loopback socket, its usage errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "link/framing.h"
#include "link/gdl90_ids.h"
#include "link/tool_run.h"
#include "support/child_process.h"
#include "support/spawned_child.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"
#include "traffic_scenarios.h"

namespace orbis::tool {
namespace {

using Json = nlohmann::json;
using test::link_tool_argv;
using test::run_tool;
using test::SpawnedChild;
using test::TempDir;
using test::ToolRun;

// Runs orbis-link send as a child process and checks what it puts out. Frames reach the checks as
// JSON lines from orbis-link decode, as raw or hex output, and as datagrams on a loopback socket.
// For the built-in scenarios expect_stream walks the decoded lines round by round and hands each
// report to expect_report, which compares it with the scenario code linked into the test and
// allows for the rounding of the wire format. Other tests cover exit statuses, messages and files
// that must survive a refused or failed run.
constexpr double kUnitE7 = 180.0 / (1 << 23) * 1e7;  // one 24-bit coordinate unit

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Takes exactly eight characters, as the field is padded with spaces and need not end in a null.
// "ME" followed by six spaces gives "ME", and eight spaces give an empty string, which
// expect_report takes as no callsign.
std::string trimmed(const char* callsign) {
    std::string s(callsign, 8);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Each decoded line against the report the scenario makes at that second.
void expect_report(const Json& rec, const ReportFields& f, const std::string& where) {
    // Adds the round and the report to each failure message below, which would otherwise name only
    // a line of this shared function.
    SCOPED_TRACE(where);
    EXPECT_EQ(rec.at("address"), f.address);
    EXPECT_EQ(rec.at("emitter_category"), f.emitter);
    EXPECT_EQ(rec.at("airborne"), f.airborne ? 1 : 0);
    // With a nic above zero the position must be there, since at() throws on a missing key. With a
    // nic of zero it may be left out, but is still compared when the decoder gives one.
    if (f.nic > 0 || rec.contains("latitude")) {
        // The decoder gives positions in units of 1e-7 degree, so 45 degrees read 450000000. One
        // coordinate unit on the wire is about 215 of these, and that is the tolerance.
        EXPECT_NEAR(rec.at("latitude").get<double>(), f.latitude * 1e7, kUnitE7);
        EXPECT_NEAR(rec.at("longitude").get<double>(), f.longitude * 1e7, kUnitE7);
    }
    // A report carries one altitude, and its kind decides the key under which the decoder gives
    // it.
    const char* alt_key = f.pressure_altitude ? "pressure_altitude" : "geometric_altitude";
    // Compared as two booleans, so it fails both when a valid value is missing and when an invalid
    // one is shown; speed and vertical rate below are checked the same way.
    EXPECT_EQ(rec.contains(alt_key), f.altitude_valid);
    if (f.altitude_valid) {
        // The expected value is capped at 101350, so a scenario that climbs higher must read back
        // as that. 12.5 is half of the 25 ft step of a GDL 90 altitude.
        EXPECT_NEAR(rec.at(alt_key).get<double>(), std::min(f.altitude, 101350.0), 12.5);
    }
    EXPECT_EQ(rec.contains("ground_speed"), f.speed_valid);
    if (f.speed_valid) {
        EXPECT_NEAR(rec.at("ground_speed").get<double>(), f.speed, 0.5);
    }
    EXPECT_EQ(rec.contains("vertical_rate"), f.vertical_rate_valid);
    if (f.vertical_rate_valid) {
        // GDL 90 sends the vertical rate in steps of 64 ft/min, so rounding to the nearest is off
        // by 32 at most.
        EXPECT_NEAR(rec.at("vertical_rate").get<double>(), f.vertical_rate, 32.0);
    }
    const std::string callsign = trimmed(f.callsign);
    EXPECT_EQ(rec.contains("callsign"), !callsign.empty());
    if (!callsign.empty()) {
        EXPECT_EQ(rec.at("callsign"), callsign);
    }
    // Sent in 360/256 steps, read back as the instrument reads the byte (360/255 steps).
    if (rec.contains("track") && f.track_valid) {
        // remainder takes the difference the short way round: 359 against 1 gives -2, not 358.
        // Rounding to a step costs up to 0.7 degrees and the two scales differ by up to 1.4 at
        // byte 255 (358.6 sent, 360 read), together 2.1, just inside the 2.2.
        EXPECT_NEAR(std::remainder(rec.at("track").get<double>() - f.track, 360.0), 0.0, 2.2);
    }
}

// The stream of ROUNDS rounds, decoded, against the scenario round by round.
void expect_stream(const std::vector<Json>& lines, const Scenario& s, unsigned rounds,
                   const std::string& name) {
    // Index of the next line not yet checked; it moves on by one for each message of a round.
    std::size_t i = 0;
    for (unsigned n = 0; n < rounds; ++n) {
        // Round n shows the scenario at second n, whatever the sending rate is.
        const ScenarioSnapshot snap = scenario_at(s, n);
        const std::string where = name + " second " + std::to_string(n);
        ASSERT_LT(i + 1 + snap.traffic.size(), lines.size()) << where;
        EXPECT_EQ(lines[i]["name"], "HEARTBEAT") << where;
        EXPECT_EQ(lines[i++]["crc_ok"], true) << where;
        EXPECT_EQ(lines[i]["name"], "OWNSHIP_REP") << where;
        expect_report(lines[i++].at("record"), snap.ownship, where + " ownship");
        for (const ReportFields& f : snap.traffic) {
            EXPECT_EQ(lines[i]["name"], "TRAFFIC_REP") << where;
            expect_report(lines[i++].at("record"), f, where + " target");
        }
    }
    // Lines left over after the last round mean that the tool sent more than was asked for.
    EXPECT_EQ(i, lines.size()) << name;
}

// Sends each built-in scenario to a file, decodes the file with the same program and compares the
// lines with the scenario parsed from its text in this process.
TEST(LinkSend, EveryBuiltinScenarioDecodesToItsTargets) {
    const TempDir dir;
    for (const BuiltinScenario& b : builtin_scenarios()) {
        const std::string file = dir.file(std::string(b.name) + ".bin");
        // Seconds 0-24: past the stop of the stops scenario.
        const ToolRun sent =
            run_tool("send --scenario " + std::string(b.name) + " --count 25 --binary -o " + file);
        ASSERT_EQ(sent.status, 0) << b.name << sent.err;
        // The frames pass through the real decoder, so an error in escaping, check or field layout
        // on either side shows as a wrong or missing line.
        const ToolRun r = run_tool("decode " + file);
        ASSERT_EQ(r.status, 0) << b.name;
        Scenario s;
        std::string error;
        ASSERT_TRUE(parse_scenario(b.text, s, error));
        expect_stream(r.lines(), s, 25, b.name);
    }
}

TEST(LinkSend, AScenarioFileDecodesToWhatItSays) {
    const TempDir dir;
    const std::string file = dir.file("s.txt");
    // '~' is 0x7E and '}' is 0x7D, the flag and the escape byte of the framing, so both the
    // address and the callsign of the first target hold them. Addresses are hexadecimal with or
    // without 0x: 123456 must come back as 0x123456.
    test::write_text(file,
                     "# two targets; the address and callsign need escapes on the wire\n"
                     "ownship lat=45 lon=-90 alt=3000 track=0 speed=0 address=123456 callsign=ME\n"
                     "target address=7E7D7E callsign=~}~ lat=45.1 lon=-90 alt=4000  # due north\n"
                     "target address=0xABC123 callsign=GND lat=44.95 lon=-90.05 alt=0 ground=1 "
                     "pressure=1 invalid=speed,vrate emitter=18\n");
    // The shell connects send to decode, and the status of a pipeline is that of its last command,
    // so the check below sees decode's.
    const ToolRun r = run_tool("send --file " + file + " --count 1 -o - --binary | " +
                               ORBIS_LINK_BINARY + " decode");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Json> lines = r.lines();
    // One heartbeat, the ownship and the two targets, in the order of the file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["id"], 0);
    const Json& own = lines[1].at("record");
    EXPECT_EQ(own.at("address"), 0x123456);
    EXPECT_EQ(own.at("callsign"), "ME");
    EXPECT_NEAR(own.at("latitude").get<double>(), 450000000, kUnitE7);
    EXPECT_EQ(own.at("geometric_altitude"), 3000);
    const Json& north = lines[2].at("record");
    EXPECT_EQ(north.at("address"), 0x7E7D7E);
    EXPECT_EQ(north.at("callsign"), "~}~");
    EXPECT_NEAR(north.at("latitude").get<double>(), 451000000, kUnitE7);
    EXPECT_NEAR(north.at("longitude").get<double>(), -900000000, kUnitE7);
    EXPECT_EQ(north.at("geometric_altitude"), 4000);
    const Json& ground = lines[3].at("record");
    EXPECT_EQ(ground.at("address"), 0xABC123);
    EXPECT_EQ(ground.at("airborne"), 0);
    EXPECT_EQ(ground.at("pressure_altitude"), 0);
    EXPECT_EQ(ground.at("emitter_category"), 18);
    // Both values were marked invalid, so they must be absent and not show as zero.
    EXPECT_FALSE(ground.contains("ground_speed") || ground.contains("vertical_rate"));
}

// Two digits make a byte: "7E00" gives 0x7E and 0x00. An odd last digit is dropped, and stoi
// throws on a pair that does not begin with a hex digit.
std::vector<std::uint8_t> from_hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(LinkSend, HexLinesAreTheFramesOfTheByteStream) {
    // Two separate runs can be compared byte for byte because a scenario depends on the round
    // number and not on the time of day.
    const ToolRun hex = run_tool("send --scenario converging --count 3 -o -");
    const ToolRun bin = run_tool("send --scenario converging --count 3 -o - --binary");
    ASSERT_EQ(hex.status, 0);
    ASSERT_EQ(bin.status, 0);
    std::string joined;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < hex.out.size(); ++lines) {
        const std::size_t end = hex.out.find('\n', start);
        const std::vector<std::uint8_t> frame = from_hex(hex.out.substr(start, end - start));
        // front and back need a frame that is not empty, and two bytes are the least that can hold
        // an opening and a closing flag.
        ASSERT_GE(frame.size(), 2u);
        EXPECT_EQ(frame.front(), kFrameFlag);
        EXPECT_EQ(frame.back(), kFrameFlag);
        joined.append(frame.begin(), frame.end());
        start = end + 1;
    }
    EXPECT_EQ(lines, 3u * 4u);  // heartbeat, ownship and two targets a round
    // Joining the decoded lines in order must give the binary output exactly: nothing between the
    // frames and nothing after the last.
    EXPECT_EQ(joined, bin.out);
}

TEST(LinkSend, UsageAndScenarioErrorsExitTwo) {
    const TempDir dir;
    const std::string bad = dir.file("bad.txt");
    test::write_text(bad, "ownship alt=100\ntarget address=1 range=2\n");
    struct Case {
        std::string args, message;
    };
    // Each case breaks one rule. 65536 is the first number too large for a port, and "2x" shows
    // that a number must be read to its end and not just started.
    const Case cases[] = {
        {"send", "give --udp HOST:PORT or -o FILE"},
        {"send --udp 127.0.0.1", "--udp needs HOST:PORT"},
        {"send --udp localhost:4000", "--udp needs HOST:PORT"},
        {"send --udp 127.0.0.1:0", "--udp needs HOST:PORT"},
        {"send --udp 127.0.0.1:65536", "--udp needs HOST:PORT"},
        {"send --udp 127.0.0.1:4000 -o x --count 1", "--udp and -o cannot be used together"},
        {"send -o x", "-o needs --count or --duration"},
        {"send -o", "-o needs a FILE"},
        {"send --udp 127.0.0.1:4000 --binary", "--binary qualifies -o"},
        {"send --udp 127.0.0.1:4000 --rate 0", "--rate needs rounds per second"},
        {"send --udp 127.0.0.1:4000 --rate 2x", "--rate needs rounds per second"},
        {"send --udp 127.0.0.1:4000 --count 0", "--count needs a whole number"},
        {"send --udp 127.0.0.1:4000 --duration -3", "--duration needs a whole number"},
        {"send --udp 127.0.0.1:4000 --scenario nope", "unknown scenario 'nope'"},
        {"send --print-scenario nope", "unknown scenario 'nope'"},
        {"send --udp 127.0.0.1:4000 --scenario ring --file f", "cannot be used together"},
        {"send --udp 127.0.0.1:4000 --colour", "unexpected argument --colour"},
        {"send -o - --count 1 --file " + bad, bad + ": line 2: bearing and range go together"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(has(r.err, c.message)) << c.args << "\n" << r.err;
        // A refused command must leave standard output empty, so that nothing half made goes down
        // a pipe.
        EXPECT_EQ(r.out, "") << c.args;
    }
    // A scenario file that cannot be opened is a failure of the run and gives status 1, unlike the
    // malformed one above, which gives 2.
    const ToolRun missing = run_tool("send -o - --count 1 --file " + dir.file("missing.txt"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(has(missing.err, "No such file or directory")) << missing.err;
}

std::string slurp(const std::string& path) {
    const std::vector<unsigned char> bytes = test::read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// A scenario file is read within its limit and is no directory; -o never destroys a file: not
// the scenario it reads, and not the old output when the disk is full.
TEST(LinkSend, ScenarioFilesAreBoundedAndOutputsDestroyNothing) {
    const TempDir dir;
    const std::string scenario = dir.file("s.txt"), out = dir.file("out.txt");
    ASSERT_EQ(run_tool("send --print-scenario ring >" + scenario).status, 0);
    // Kept to show after the refused run that the scenario file has not changed.
    const std::string text = slurp(scenario);
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // dir.file("") names the directory itself. /dev/zero has no end, so that case finishes only
    // when the tool stops reading at its limit. In the last case the output would overwrite the
    // scenario being read.
    const Case cases[] = {
        {"send -o - --count 1 --file " + dir.file(""), 1,
         "orbis-link: cannot read scenario " + dir.file("") + ": it is a directory\n"},
        {"send -o - --count 1 --file /dev/zero", 2,
         "orbis-link: scenario /dev/zero is larger than 1 MiB, the limit\n"},
        {"send -o " + scenario + " --count 1 --file " + scenario, 2,
         "-o and --file name the same file"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_TRUE(has(r.err, c.message)) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(slurp(scenario), text);

    test::write_text(out, "old frames\n");
    // Four blocks of 512 bytes allow 2 KiB, far less than 2000 rounds need. Ignoring XFSZ turns
    // the overrun into a write error that the tool can report.
    const test::ChildResult full =
        test::run_child({"/bin/sh", "-c",
                         "ulimit -f 4; trap '' XFSZ; exec " + std::string(ORBIS_LINK_BINARY) +
                             " send -o " + out + " --count 2000"},
                        std::chrono::seconds(60));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "orbis-link: cannot write " + out + ": File too large\n");
    // Unlike a recording, which keeps what was caught before the failure, a broken send leaves the
    // old output as it was, since the frames can be made again.
    EXPECT_EQ(slurp(out), "old frames\n");
    // The two are s.txt and out.txt.
    EXPECT_EQ(dir.files().size(), 2u) << "no temporary file is left";
}

TEST(LinkSend, ListsAndPrintsTheBuiltinScenarios) {
    const ToolRun list = run_tool("send --list-scenarios");
    ASSERT_EQ(list.status, 0);
    // The space after the name keeps it from matching the beginning of a longer one.
    for (const BuiltinScenario& b : builtin_scenarios())
        EXPECT_TRUE(has(list.out, b.name + std::string(" "))) << b.name;
    // A printed scenario is a scenario file that plays as the built-in does.
    const TempDir dir;
    const std::string file = dir.file("overhead.txt");
    ASSERT_EQ(run_tool("send --print-scenario overhead >" + file).status, 0);
    // Compares 100 rounds of raw frames, so a difference in position, speed or timing between the
    // printed text and the built-in shows up.
    EXPECT_EQ(run_tool("send --file " + file + " --count 100 -o - --binary").out,
              run_tool("send --scenario overhead --count 100 -o - --binary").out);
}

// The frame of a datagram, unescaped, without flags and check.
std::vector<std::uint8_t> message_of(const std::vector<std::uint8_t>& datagram) {
    // Feeds the datagram byte by byte until the assembler reports a whole frame, then copies the
    // frame out before the assembler goes away. Whatever follows the first frame is ignored, and a
    // datagram without a complete frame gives an empty vector.
    FrameAssembler assembler;
    std::uint8_t output_switch = 1;
    for (const std::uint8_t b : datagram)
        if (assembler.assemble_byte(b, output_switch))
            return {assembler.buffer(), assembler.buffer() + assembler.count()};
    return {};
}

TEST(LinkSend, LoopbackReceiverGetsEachRoundOnTime) {
    // Port 0 lets the system pick a free port. The socket is bound before the sender starts, so
    // the first datagram has somewhere to go.
    const test::Peer receiver("127.0.0.1", 0);
    ASSERT_TRUE(receiver.bound());
    const std::string to = "127.0.0.1:" + std::to_string(receiver.port());
    SpawnedChild sender(link_tool_argv(
        {"send", "--udp", to, "--scenario", "stops", "--rate", "5", "--count", "3"}));
    ASSERT_TRUE(sender.started());
    std::vector<std::uint8_t> ids;
    std::vector<std::uint32_t> heartbeat_times;
    std::vector<std::chrono::steady_clock::time_point> heartbeat_at;
    for (int i = 0; i < 12; ++i) {  // three rounds of a heartbeat, the ownship and two targets
        const std::vector<std::uint8_t> msg = message_of(receiver.receive());
        // Stops on an empty or short message before bytes 0 to 4 are read below.
        ASSERT_GE(msg.size(), 9u) << "datagram " << i;
        ids.push_back(msg[0]);
        if (msg[0] == MSG_HEARTBEAT) {
            // The time of day has 17 bits: the low 16 in bytes 3 and 4, low byte first, and the
            // highest in the top bit of byte 2. 43200 is 0xA8C0, sent as C0 A8 with the top bit
            // clear.
            heartbeat_times.push_back(msg[3] | (msg[4] << 8) | ((msg[2] >> 7) << 16));
            heartbeat_at.push_back(std::chrono::steady_clock::now());
        }
    }
    EXPECT_EQ(sender.wait(), 0);
    const std::vector<std::uint8_t> round = {MSG_HEARTBEAT, MSG_OWNSHIP_REP, MSG_TRAFFIC_REP,
                                             MSG_TRAFFIC_REP};
    std::vector<std::uint8_t> expected;
    for (int n = 0; n < 3; ++n)
        expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(ids, expected);
    // The times go up by one second a round although the rounds come 200 ms apart: --rate changes
    // the pace of sending, not the steps of the scenario.
    EXPECT_EQ(heartbeat_times, (std::vector<std::uint32_t>{43200, 43201, 43202}));
    ASSERT_EQ(heartbeat_at.size(), 3u);
    // Three heartbeats span two intervals, 400 ms in all; the bound leaves 100 ms because a late
    // first arrival shortens the measured span.
    EXPECT_GE(heartbeat_at[2] - heartbeat_at[0], std::chrono::milliseconds(300));  // 2 x 200 ms
}

TEST(LinkSend, InterruptEndsTheSendingCleanly) {
    const test::Peer receiver("127.0.0.1", 0);
    ASSERT_TRUE(receiver.bound());
    // Without --count or --duration the sender has no end of its own, so the signal must be what
    // stops it.
    SpawnedChild sender(link_tool_argv(
        {"send", "--udp", "127.0.0.1:" + std::to_string(receiver.port()), "--scenario", "ring"}));
    ASSERT_TRUE(sender.started());
    ASSERT_FALSE(receiver.receive().empty());  // running: the first round has come
    sender.signal(SIGINT);
    EXPECT_EQ(sender.wait(), 0);
}

}  // namespace
}  // namespace orbis::tool
