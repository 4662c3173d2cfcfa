// The bridge link end to end: scripted frames through the whole simulator, a second process
// sending traffic over loopback UDP, and two simulators keeping their selections in step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "host/host_run.h"
#include "support/link_frames.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"

namespace orbis::test {
namespace {

using Json = nlohmann::json;

std::string hex(const Bytes& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

Json read_json(const std::string& path) {
    std::ifstream f(path);
    return Json::parse(f, nullptr, false);
}

// The targets of the state among those given (the demo flight's targets, listed at start-up
// before the script switches the demo off, are left out).
std::set<std::string> targets(const Json& state, const std::set<std::string>& among) {
    std::set<std::string> out;
    for (const Json& t : state.at("traffic")) {
        const std::string a = t.at("address").get<std::string>();
        if (among.count(a) != 0) out.insert(a);
    }
    return out;
}

// The built simulator as a process of its own; its exit status.
int run_process(const std::string& args, std::string& out) {
    FILE* p = popen((std::string(ORBIS_SIM_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An ownship report and targets fed through the script's `link` action: the targets are
// listed, a frame with a bad check is counted and ignored, and each target leaves the store
// 13 s after its last report (read 200 ms after the action).
TEST(LinkScenario, ScriptedReportsFillAndAgeTheTrafficStore) {
    TempDir dir;
    Bytes corrupted = report_frame(MSG_TRAFFIC_REP, 0xBADBAD, "BROKEN");
    corrupted[20] ^= 0x01;  // in the callsign: no flag or escape byte comes of it
    const std::string script =
        "0 setting 6 0\n"
        "0 link " +
        hex(report_frame(MSG_OWNSHIP_REP, 0xC0FFEE, "OWN")) + "\n" + "0 link " +
        hex(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA")) +
        hex(report_frame(MSG_TRAFFIC_REP, 0xB0B0B0, "BRAVO")) + hex(corrupted) + "\n" +
        "20 state " + dir.file("t20.json") + "\n" + "250 link " +
        hex(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA")) + "\n" + "600 state " +
        dir.file("t600.json") + "\n" + "720 state " + dir.file("t720.json") + "\n" + "850 state " +
        dir.file("t850.json") + "\n";
    write_file(dir.file("s.txt"), script);
    std::ostringstream out, err;
    const int status = run_orbis_sim({"--headless", "--ticks", "970", "--script", dir.file("s.txt"),
                                      "--state", dir.file("end.json"), "--stats"},
                                     out, err);
    ASSERT_EQ(status, 0) << err.str();

    const std::set<std::string> sent = {"A0A0A0", "B0B0B0", "BADBAD"};
    const Json t20 = read_json(dir.file("t20.json"));
    EXPECT_EQ(targets(t20, sent), (std::set<std::string>{"A0A0A0", "B0B0B0"}));
    EXPECT_EQ(t20.at("link").at("ownship").at("address"), "C0FFEE");
    const Json& counters = t20.at("link").at("counters");
    EXPECT_EQ(counters.at("frames"), 4);
    EXPECT_EQ(counters.at("check_failures"), 1);
    EXPECT_EQ(counters.at("accepted"), 3);
    EXPECT_EQ(targets(read_json(dir.file("t600.json")), sent),
              (std::set<std::string>{"A0A0A0", "B0B0B0"}));
    EXPECT_EQ(targets(read_json(dir.file("t720.json")), sent), (std::set<std::string>{"A0A0A0"}));
    EXPECT_EQ(targets(read_json(dir.file("t850.json")), sent), (std::set<std::string>{"A0A0A0"}));
    EXPECT_TRUE(read_json(dir.file("end.json")).at("traffic").empty());
    const Json stats = Json::parse(out.str());
    EXPECT_EQ(stats.at("link").at("check_failures"), 1);
}

// A second process sends GDL 90 traffic reports to the simulator's UDP port; the targets are in
// the state the simulator writes at the end.
TEST(LinkScenario, TrafficFromAnotherProcessOverUdp) {
    TempDir dir;
    const std::uint16_t port = free_port();
    const Peer sender("127.0.0.1", 0);
    ASSERT_TRUE(sender.bound());
    write_file(dir.file("s.txt"), "0 setting 6 0\n");
    std::atomic<bool> done{false};
    std::string out;
    int status = -1;
    std::thread sim([&] {
        status = run_process("--headless --udp 127.0.0.1:" + std::to_string(port) +
                                 " --ticks 100 --script " + dir.file("s.txt") + " --state " +
                                 dir.file("state.json"),
                             out);
        done = true;
    });
    const Bytes reports[] = {report_frame(MSG_TRAFFIC_REP, 0x3C6544, "DLH4AB"),
                             report_frame(MSG_TRAFFIC_REP, 0x4CA7E1, "RYR12")};
    while (!done) {
        for (const Bytes& r : reports)
            sender.send_to("127.0.0.1", port, r);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    sim.join();
    ASSERT_EQ(status, 0) << out;
    const Json state = read_json(dir.file("state.json"));
    EXPECT_EQ(targets(state, {"3C6544", "4CA7E1"}), (std::set<std::string>{"3C6544", "4CA7E1"}));
    EXPECT_GT(state.at("link").at("counters").at("accepted").get<int>(), 2);
    for (const Json& t : state.at("traffic")) {
        const std::string a = t.at("address").get<std::string>();
        const std::string c = t.at("callsign").get<std::string>();
        EXPECT_TRUE((a != "3C6544" || c == "DLH4AB") && (a != "4CA7E1" || c == "RYR12")) << a;
    }
}

// Two simulators on one machine, each the other's state-sync partner: the heading unit's bug
// reaches the attitude unit, and the attitude unit's altimeter setting the heading unit.
TEST(LinkScenario, TwoSimulatorsFollowEachOthersBugAndAltimeterSetting) {
    TempDir dir;
    const std::uint16_t port = free_port();
    const std::string partner =
        "0 setting 6 0\n0 setting 56 2\n0 setting 84 2\n0 setting 83 0x1FF\n"
        "5 press knob\n6 release knob\n";  // the click ends the splash
    // Heading unit: a turn opens the bug editor, five more detents, a click closes it.
    write_file(dir.file("a.txt"), partner +
                                      "7 setting 12 1\n30 cw\n40 cw 5\n60 press knob\n"
                                      "61 release knob\n");
    // Attitude unit: a turn opens "SET BARO", three detents up, a click closes it.
    write_file(dir.file("b.txt"), partner + "30 cw\n40 cw 3\n60 press knob\n61 release knob\n");
    std::string out_a, out_b;
    int status_a = -1, status_b = -1;
    const std::string common = " --headless --ticks 300 --state ";
    std::thread a([&] {
        status_a = run_process("--udp 127.0.0.2:" + std::to_string(port) +
                                   " --udp-bind 127.0.0.1 --script " + dir.file("a.txt") + common +
                                   dir.file("a.json"),
                               out_a);
    });
    std::thread b([&] {
        status_b = run_process("--udp 127.0.0.1:" + std::to_string(port) +
                                   " --udp-bind 127.0.0.2 --script " + dir.file("b.txt") + common +
                                   dir.file("b.json"),
                               out_b);
    });
    a.join();
    b.join();
    ASSERT_EQ(status_a, 0) << out_a;
    ASSERT_EQ(status_b, 0) << out_b;
    const Json sa = read_json(dir.file("a.json")).at("link").at("sync");
    const Json sb = read_json(dir.file("b.json")).at("link").at("sync");
    EXPECT_NE(sa.at("heading_bug"), 0) << "the bug was turned";
    EXPECT_EQ(sb.at("heading_bug"), sa.at("heading_bug"));
    EXPECT_NE(sb.at("baro"), 2992) << "the setting was turned";
    EXPECT_EQ(sa.at("baro"), sb.at("baro"));
    EXPECT_EQ(sa.at("baro_received"), true);
}

}  // namespace
}  // namespace orbis::test
