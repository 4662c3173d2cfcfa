// --record and --replay: a run's link input recorded, then replayed in place of the live
// source, gives the same frames and the same instrument.
#include "host/link_record_replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "host/host_run.h"
#include "host/link_recording.h"
#include "support/link_frames.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"

namespace orbis::test {
namespace {

using Json = nlohmann::json;

Bytes heartbeat() {
    return framed(with_check({0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

Json read_json(const std::string& path) {
    std::ifstream f(path);
    return Json::parse(f, nullptr, false);
}

// The targets of the state among those given (the demo flight's own, listed at start-up before
// the script switches the demo off, are left out).
std::set<std::string> targets_among(const Json& state, const std::set<std::string>& among) {
    std::set<std::string> out;
    for (const Json& t : state.at("traffic")) {
        const std::string a = t.at("address").get<std::string>();
        if (among.count(a) != 0) out.insert(a);
    }
    return out;
}

LinkRecording recording(const std::string& path) {
    LinkRecording r;
    std::string error;
    EXPECT_TRUE(load_recording(path, r, error)) << error;
    return r;
}

std::vector<std::uint64_t> times(const LinkRecording& r) {
    std::vector<std::uint64_t> out;
    for (const RecordedChunk& c : r.chunks)
        out.push_back(c.ms);
    return out;
}

// The link counters that come of what was received (strangers' datagrams are never taken).
Json received_counters(const Json& stats) {
    Json c = stats.at("link");
    c.erase("other_senders");
    return c;
}

// The scripted source: reports, a damaged frame and a frame split over two datagrams, over
// several reader passes.
std::string scripted_link() {
    Bytes damaged = report_frame(MSG_TRAFFIC_REP, 0xBADBAD, "BROKEN");
    damaged[20] ^= 0x01;
    const Bytes split = report_frame(MSG_TRAFFIC_REP, 0xB0B0B0, "BRAVO");
    const std::size_t half = split.size() / 2;
    return "0 link " + hex_digits(heartbeat()) +
           hex_digits(report_frame(MSG_OWNSHIP_REP, 0xC0FFEE, "OWN")) + "\n3 link " +
           hex_digits(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA")) + "\n" + "25 link " +
           hex_digits(damaged) + "\n" + "58 link " +
           hex_digits(Bytes(split.begin(), split.begin() + static_cast<long>(half))) + "\n" +
           "62 link " + hex_digits(Bytes(split.begin() + static_cast<long>(half), split.end())) +
           "\n" + "130 link " + hex_digits(heartbeat()) +
           hex_digits(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA")) + "\n";
}

// The done-when of the feature: the replay of a recorded run shows the same display, texts and
// state, and counts the same frames, as the run that was recorded.
TEST(LinkRecordReplay, ReplayOfARecordedRunGivesTheSameFramesAndInstrument) {
    TempDir dir;
    const std::string base = "0 setting 6 0\n";
    write_text(dir.file("live.txt"), base + scripted_link());
    write_text(dir.file("base.txt"), base);
    const auto outputs = [&](const std::string& name) {
        return std::vector<std::string>{
            "--display", dir.file(name + ".png"),  "--texts", dir.file(name + ".jsonl"),
            "--state",   dir.file(name + ".json"), "--stats"};
    };
    std::vector<std::string> live = {
        "--headless", "--ticks",          "300", "--script", dir.file("live.txt"),
        "--record",   dir.file("rec.txt")};
    std::vector<std::string> replay = {
        "--headless", "--ticks",          "300", "--script", dir.file("base.txt"),
        "--replay",   dir.file("rec.txt")};
    for (const std::string& a : outputs("live"))
        live.push_back(a);
    for (const std::string& a : outputs("replay"))
        replay.push_back(a);
    const SimRun l = run_sim(live);
    ASSERT_EQ(l.status, 0) << l.err;
    const SimRun r = run_sim(replay);
    ASSERT_EQ(r.status, 0) << r.err;

    // Taken at the reader passes of ticks 10, 30, 60, 70 and 140.
    const LinkRecording rec = recording(dir.file("rec.txt"));
    EXPECT_EQ(times(rec), (std::vector<std::uint64_t>{200, 200, 600, 1200, 1400, 2800}));
    const Json ls = Json::parse(l.out), rs = Json::parse(r.out);
    EXPECT_EQ(ls.at("link").at("frames"), 7);
    EXPECT_EQ(ls.at("link").at("check_failures"), 1);
    EXPECT_EQ(rs.at("link"), ls.at("link"));
    EXPECT_EQ(read_json(dir.file("replay.json")), read_json(dir.file("live.json")));
    EXPECT_EQ(read_bytes(dir.file("replay.png")), read_bytes(dir.file("live.png")));
    EXPECT_EQ(read_bytes(dir.file("replay.jsonl")), read_bytes(dir.file("live.jsonl")));
    const Json state = read_json(dir.file("live.json"));
    EXPECT_EQ(targets_among(state, {"A0A0A0", "B0B0B0", "BADBAD"}),
              (std::set<std::string>{"A0A0A0", "B0B0B0"}));
}

// Re-recording a replay gives back the chunks; a faster or slower replay moves them to the
// reader passes at or after their scaled times.
TEST(LinkRecordReplay, ReplaySpeedScalesTheTimes) {
    TempDir dir;
    const std::string a = hex_digits(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA"));
    write_text(dir.file("rec.txt"),
               "# by hand\n200 " + a + "\n800 " + a + "\n830 7E\n1030 " + a + "\n");
    struct Case {
        const char* speed;
        std::vector<std::uint64_t> times;
    };
    const Case cases[] = {
        // Due at ticks 10, 40, 41 and 51: read at the passes of ticks 10, 40, 50 and 60.
        {"1", {200, 800, 1000, 1200}},
        {"2", {200, 400, 400, 600}},       // 100, 400, 415 and 515 ms
        {"0.5", {400, 1600, 1800, 2200}},  // 400, 1600, 1660 and 2060 ms
    };
    for (const Case& c : cases) {
        const SimRun r = run_sim({"--headless", "--ticks", "200", "--replay", dir.file("rec.txt"),
                                  "--replay-speed", c.speed, "--record", dir.file("again.txt")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(times(recording(dir.file("again.txt"))), c.times) << c.speed;
    }
    const LinkRecording again = recording(dir.file("again.txt"));
    const LinkRecording original = recording(dir.file("rec.txt"));
    ASSERT_EQ(again.chunks.size(), original.chunks.size());
    for (std::size_t i = 0; i < again.chunks.size(); ++i)
        EXPECT_EQ(again.chunks[i].bytes, original.chunks[i].bytes) << i;

    // A run that ends first leaves the rest unreplayed, and says so.
    const SimRun cut = run_sim({"--headless", "--ticks", "35", "--replay", dir.file("rec.txt")});
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.err.find("warning: 3 replayed chunk(s) from 800 ms on were not delivered (the "
                           "run ended at tick 35)"),
              std::string::npos)
        << cut.err;
}

// A peer sending over loopback UDP to a simulator in real time: the recording (wall-clock
// times) replayed headless by ticks takes the same bytes and frames.
TEST(LinkRecordReplay, LiveUdpRunRecordedAndReplayed) {
    TempDir dir;
    const std::uint16_t port = free_port();
    const Peer peer("127.0.0.2", 0);
    ASSERT_TRUE(peer.bound());
    write_text(dir.file("s.txt"), "0 setting 6 0\n");
    std::atomic<bool> done{false};
    SimRun live;
    std::thread sim([&] {
        live = run_sim({"--headless", "--ticks", "60", "--udp", "127.0.0.2:" + std::to_string(port),
                        "--udp-bind", "127.0.0.1", "--script", dir.file("s.txt"), "--record",
                        dir.file("rec.txt"), "--stats"});
        done = true;
    });
    Bytes damaged = report_frame(MSG_TRAFFIC_REP, 0xBADBAD, "BROKEN");
    damaged[20] ^= 0x01;
    const Bytes sends[] = {heartbeat(), report_frame(MSG_TRAFFIC_REP, 0x3C6544, "DLH4AB"),
                           report_frame(MSG_TRAFFIC_REP, 0x4CA7E1, "RYR12"), damaged};
    for (std::size_t i = 0; !done; ++i) {
        peer.send_to("127.0.0.1", port, sends[i % 4]);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    sim.join();
    ASSERT_EQ(live.status, 0) << live.err;
    const Json ls = Json::parse(live.out);
    ASSERT_GT(ls.at("link").at("frames").get<int>(), 4) << live.out;

    const LinkRecording rec = recording(dir.file("rec.txt"));
    ASSERT_FALSE(rec.chunks.empty());
    // The clock starts with the ticks: the first reader pass, at tick 10, is near 200 ms.
    EXPECT_GE(rec.chunks.front().ms, 160u);
    EXPECT_LT(rec.chunks.front().ms, 400u);
    // A late tick may put a chunk into the next pass: the replay runs a little longer.
    const SimRun replay =
        run_sim({"--headless", "--ticks", "80", "--script", dir.file("s.txt"), "--replay",
                 dir.file("rec.txt"), "--stats", "--state", dir.file("replay.json")});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(received_counters(Json::parse(replay.out)), received_counters(ls));
    const Json state = read_json(dir.file("replay.json"));
    EXPECT_EQ(targets_among(state, {"3C6544", "4CA7E1", "BADBAD"}),
              (std::set<std::string>{"3C6544", "4CA7E1"}));
}

TEST(LinkRecordReplay, Options) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(
        parse_options({"--replay", "r.txt", "--replay-speed", "2.5", "--record=o.txt"}, o, error))
        << error;
    EXPECT_EQ(o.replay, "r.txt");
    EXPECT_EQ(o.replay_speed, 2.5);
    EXPECT_EQ(o.record, "o.txt");
    for (const char* speed : {"0.001", "1000", "1", ".5"}) {
        ASSERT_TRUE(parse_options({"--replay", "r.txt", "--replay-speed", speed}, o, error))
            << speed;
    }
    ASSERT_TRUE(parse_options({"--udp", "10.0.0.1:4000", "--record", "r.txt"}, o, error)) << error;
    EXPECT_EQ(replay_due_tick(200, 1.0), 10u);
    EXPECT_EQ(replay_due_tick(219, 1.0), 10u);
    EXPECT_EQ(replay_due_tick(220, 1.0), 11u);
    EXPECT_EQ(replay_due_tick(60, 3.0), 1u);
    EXPECT_EQ(replay_due_tick(1000000000000ull, 1000.0), 50000000u);
}

TEST(LinkRecordReplay, BadReplayFilesStopTheRunBeforeItStarts) {
    TempDir dir;
    write_text(dir.file("bad.txt"), "# header\n100 7E 00\n50 7E\n");
    const struct {
        std::string file, message;
    } cases[] = {
        {dir.file("bad.txt"), "orbis-sim: --replay: " + dir.file("bad.txt") +
                                  ":3: time 50 comes before the previous line's 100\n"},
        {dir.file("none.txt"),
         "orbis-sim: --replay: cannot read recording " + dir.file("none.txt")},
    };
    for (const auto& c : cases) {
        const SimRun r = run_sim({"--headless", "--replay", c.file, "--state", dir.file("s.json")});
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(std::ifstream(dir.file("s.json")).good()) << "nothing was run";
    }
}

// A recording that cannot be written stops, is reported once at the end, and fails the run;
// the run itself and its other outputs go on.
TEST(LinkRecordReplay, AFailedRecordingIsReportedAndFailsTheRun) {
    if (access("/dev", W_OK) != 0) GTEST_SKIP() << "/dev/full's directory is not writable here";
    TempDir dir;
    write_text(dir.file("s.txt"), "0 link " + hex_digits(heartbeat()) + "\n");
    const SimRun r = run_sim({"--headless", "--ticks", "20", "--script", dir.file("s.txt"),
                              "--record", "/dev/full", "--state", dir.file("s.json")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err,
              "orbis-sim: --record: cannot write /dev/full: No space left on device (the "
              "recording stopped at 0 ms: what was recorded until then is kept)\n");
    EXPECT_EQ(read_json(dir.file("s.json")).at("link").at("counters").at("frames"), 1);
}

}  // namespace
}  // namespace orbis::test
