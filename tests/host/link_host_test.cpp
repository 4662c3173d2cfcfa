/*
 * Runs the headless simulator inside the test process and checks its exit status, error text, JSON
 * statistics and elapsed time under different link set-ups. Every test goes through run(), which
 * hands the arguments to run_orbis_sim and collects both output streams. Where a live sender is
 * needed, the simulator runs on a second thread while the test thread sends datagrams, and the
 * result is read only after the join. The other tests run on one thread and feed the link from a
 * script, a blocked port or nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "host/host_run.h"
#include "support/link_frames.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"

namespace orbis::test {
namespace {

// A status of -1 means no run has finished. stats stays null unless the run printed JSON, and at()
// on a null value throws, so a test that expects statistics cannot pass without them.
struct Result {
    int status = -1;
    std::string out, err;
    nlohmann::json stats;
    double seconds = 0.0;
};

Result run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Result r;
    const auto start = std::chrono::steady_clock::now();
    r.status = run_orbis_sim(args, out, err);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.out = out.str();
    r.err = err.str();
    // Output such as the port list is plain text and is left unparsed; only text opening with a
    // brace is taken as statistics.
    if (!r.out.empty() && r.out.front() == '{') r.stats = nlohmann::json::parse(r.out);
    return r;
}

// Two simulated ends on one machine: the simulator on 127.0.0.1, its peer on 127.0.0.2 sending
// traffic reports, and a stranger on 127.0.0.3 whose datagrams must be dropped. The headless
// host keeps real time with a link: 25 ticks take half a second.
TEST(LinkHost, HeadlessUdpRunTakesThePeersReportsInRealTime) {
    const std::uint16_t port = free_port();
    // Both ends can use the same port number because each binds its own loopback address.
    const Peer peer("127.0.0.2", port);
    const Peer stranger("127.0.0.3", 0);
    ASSERT_TRUE(peer.bound());
    // The flag is atomic because both threads touch it. The plain Result needs no lock, as it is
    // read only after join().
    std::atomic<bool> done{false};
    Result r;
    std::thread sim([&] {
        r = run({"--headless", "--ticks", "25", "--stats", "--udp",
                 "127.0.0.2:" + std::to_string(port), "--udp-bind", "127.0.0.1"});
        done = true;
    });
    const Bytes report = report_frame(MSG_TRAFFIC_REP, 0x515151);
    // Sending repeats until the run ends, since datagrams that leave before the simulator has
    // bound its socket are lost. At 20 ms apart, about 25 rounds fit in the half second.
    while (!done) {
        peer.send_to("127.0.0.1", port, report);
        stranger.send_to("127.0.0.1", port, report);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sim.join();
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    // The nominal time is 0.5 s and the bound leaves some slack. There is no upper limit, because
    // a busy machine may take longer.
    EXPECT_GE(r.seconds, 0.4);
    EXPECT_EQ(r.stats.at("ticks"), 25);
    const nlohmann::json& link = r.stats.at("link");
    EXPECT_GE(link.at("accepted").get<int>(), 1);
    // Equality shows that no frame was rejected and that the stranger's datagrams, counted below,
    // never reached the frame counter.
    EXPECT_EQ(link.at("accepted"), link.at("frames"));
    EXPECT_EQ(link.at("check_failures"), 0);
    EXPECT_GE(link.at("other_senders").get<int>(), 1);
}

// A unit sending to its own address hears everything it sends: its answer to a state request
// comes back and is dropped as its own, its status and identification count as handled.
TEST(LinkHost, AUnitSendingToItselfTakesNoneOfItsOwnState) {
    TempDir dir;
    StateSyncValues request;
    request.heading_bug = 0xFFFF;
    Bytes msg(kStateSyncLength);
    build_state_sync(msg.data(), request);
    const std::string hex = hex_digits(framed(msg));
    const std::string script = dir.file("s.txt");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run opens it. The settings act at tick 0, ahead of the request at tick 10.
    std::ofstream(script) << "0 setting 6 0\n0 setting 56 2\n0 setting 84 2\n0 setting 83 0x1FF\n"
                          << "10 link " << hex << "\n";
    const std::uint16_t port = free_port();
    const Result r = run({"--headless", "--ticks", "150", "--stats", "--script", script, "--udp",
                          "127.0.0.1:" + std::to_string(port), "--udp-bind", "127.0.0.1", "--state",
                          dir.file("state.json")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const nlohmann::json& link = r.stats.at("link");
    EXPECT_EQ(link.at("state_sync"), 1) << "the scripted request alone";
    EXPECT_EQ(link.at("own_state_sync"), 1) << "its answer";
    EXPECT_GE(link.at("handled").get<int>(), 3) << "identity block, status, identification";
    EXPECT_EQ(link.at("rejected_content"), 0);
    EXPECT_EQ(link.at("check_failures"), 0);
    std::ifstream state(dir.file("state.json"));
    EXPECT_EQ(nlohmann::json::parse(state).at("link").at("sync").at("baro_received"), false);
}

TEST(LinkHost, TransportFailureIsReportedAndTheRunGoesOn) {
    const std::uint16_t port = free_port();
    // Holding the port on the wildcard address makes the simulator's own bind fail with
    // EADDRINUSE.
    const Peer holder("0.0.0.0", port);
    ASSERT_TRUE(holder.bound());
    struct Case {
        std::vector<std::string> link;
        std::string message;
    };
    const Case cases[] = {
        {{"--serial", "/dev/orbis-no-such-port", "--baud", "9600"},
         "Could not open TETHER on COM port /dev/orbis-no-such-port"},
        {{"--udp", "127.0.0.1:" + std::to_string(port)},
         "Failed to bind to socket with error " + std::to_string(EADDRINUSE) + " (UDP port " +
             std::to_string(port) + " is in use by another program)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--ticks", "3", "--stats"};
        args.insert(args.end(), c.link.begin(), c.link.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, kExitOk);
        // Comparing the whole text proves that the failure is reported once and nothing else is
        // printed, though the exit status stays OK.
        EXPECT_EQ(r.err, "orbis-sim: " + c.message + "\n");
        EXPECT_EQ(r.stats.at("ticks"), 3);
        EXPECT_EQ(r.stats.at("link").at("bytes"), 0);
    }
}

TEST(LinkHost, RealtimeWithoutALinkAndStatsCountersAtZero) {
    const Result r = run({"--headless", "--ticks", "10", "--realtime", "--stats"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // Ten ticks of 20 ms take 0.2 s, again with slack; here --realtime asks for the pacing, as
    // there is no link.
    EXPECT_GE(r.seconds, 0.15);
    const nlohmann::json& link = r.stats.at("link");
    for (const char* name : {"bytes", "frames", "check_failures", "accepted", "rejected_id",
                             "rejected_content", "other_senders"})
        EXPECT_EQ(link.at(name), 0) << name;
}

TEST(LinkHost, ListPortsPrintsOneLinePerPortAndQuits) {
    const Result r = run({"--list-ports", "--headless", "--ticks", "100000"});
    EXPECT_EQ(r.status, kExitOk);
    // Shorter status words are padded to nine characters, so the trailing spaces in the pattern
    // matter. The text in parentheses may be empty.
    const std::regex line(
        R"([^\n]{6,}: (Not Present|Available|In Use   |Korvanta |Unknown  ) \([^\n]*\))");
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);)
        EXPECT_TRUE(std::regex_match(l, line)) << l;
    // Comparing two booleans suits machines with and without ports: the output is empty exactly
    // when the message appears.
    EXPECT_EQ(r.out.empty(), r.err == "orbis-sim: no serial ports found\n") << r.err;
}

}  // namespace
}  // namespace orbis::test
