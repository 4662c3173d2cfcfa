// The link transport failing under a running simulator, the program run as a user runs it: a
// serial device whose far end closes and that comes back later, a flood of datagrams. The run
// must neither crash nor hang, must keep its pace and must end at its tick limit.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "host/udp_transport.h"
#include "link/gdl90.h"
#include "support/child_process.h"
#include "support/link_frames.h"
#include "support/pty_pair.h"
#include "support/udp_peer.h"

namespace orbis::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kChildTimeout = 60s;

// Whether a process other than this one has `path` open.
bool opened_elsewhere(const std::string& path) {
    const std::string self = std::to_string(getpid());
    std::error_code ec;
    for (const auto& proc : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fd_ec;
        for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", fd_ec)) {
            std::error_code link_ec;
            if (std::filesystem::read_symlink(fd.path(), link_ec).string() == path) return true;
        }
    }
    return false;
}

// The open is seen before the line is set raw: bytes written meanwhile would meet the line
// discipline's defaults, so a little time more is given.
bool wait_until_opened(const std::string& path, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (opened_elsewhere(path)) {
            std::this_thread::sleep_for(100ms);
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

void send_reports(int fd, std::uint32_t first_address, int count) {
    for (int i = 0; i < count; ++i) {
        const Bytes f =
            report_frame(MSG_TRAFFIC_REP, first_address + static_cast<std::uint32_t>(i));
        ASSERT_EQ(write(fd, f.data(), f.size()), static_cast<ssize_t>(f.size()));
    }
}

nlohmann::json stats_of(const ChildResult& r) {
    const std::size_t brace = r.out.rfind("{\"ticks\"");
    return brace == std::string::npos ? nlohmann::json()
                                      : nlohmann::json::parse(r.out.substr(brace));
}

bool have_xvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") ==
           0;
}

struct Host {
    const char* name;
    bool window;
};

void PrintTo(const Host& h, std::ostream* os) {
    *os << h.name;
}

class PtyClosing : public ::testing::TestWithParam<Host> {};

// The serial device is a link to a pseudo-terminal. Reports arrive, the far end closes and the
// link goes; a new pseudo-terminal takes the link's name, and its reports arrive as well. The
// loss and the return are each reported once, and the run ends at its limit.
TEST_P(PtyClosing, IsReportedOnceAndTheRunGoesOnAndReopens) {
    const Host host = GetParam();
    if (host.window && !have_xvfb()) GTEST_SKIP() << "xvfb-run not installed";
    TempDir dir;
    const std::string device = dir.file("tether");
    auto first = std::make_unique<PtyPair>();
    ASSERT_TRUE(first->ok());
    std::filesystem::create_symlink(first->name, device);

    std::vector<std::string> args;
    std::vector<std::string> env;
    if (host.window) {
        args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 640x700x24"};
        env = {"ASAN_OPTIONS=detect_leaks=0"};  // the X libraries keep theirs until exit
    }
    const std::vector<std::string> sim = {ORBIS_SIM_BINARY, "--serial", device, "--baud",
                                          "115200",         "--ticks",  "250",  "--stats"};
    args.insert(args.end(), sim.begin(), sim.end());
    if (!host.window) args.insert(args.begin() + 1, "--headless");
    ChildResult r;
    std::thread run([&] { r = run_child(args, kChildTimeout, env); });

    const bool opened = wait_until_opened(first->name, 20s);
    std::unique_ptr<PtyPair> second;
    bool reopened = false;
    if (opened) {
        send_reports(first->master, 0xA00001, 3);
        std::this_thread::sleep_for(500ms);  // two reader passes take them
        close(first->master);
        first->master = -1;
        std::filesystem::remove(device);
        std::this_thread::sleep_for(300ms);
        second = std::make_unique<PtyPair>();
        std::filesystem::create_symlink(second->name, device);
        reopened = wait_until_opened(second->name, 3s);
        if (reopened) send_reports(second->master, 0xB00001, 3);
    }
    run.join();
    ASSERT_TRUE(opened) << "the simulator never opened the device: " << r.err;
    EXPECT_TRUE(reopened) << r.err;
    ASSERT_FALSE(r.timed_out) << "hung";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(occurrences(r.err, "orbis-sim: Lost TETHER on COM port " + device +
                                     "; retrying every second\n"),
              1)
        << r.err;
    EXPECT_EQ(occurrences(r.err, "orbis-sim: Reopened TETHER on COM port " + device + "\n"), 1)
        << r.err;
    const nlohmann::json stats = stats_of(r);
    ASSERT_TRUE(stats.is_object()) << r.out;
    EXPECT_EQ(stats.at("ticks"), 250);
    EXPECT_EQ(stats.at("link").at("accepted"), 6) << "the reports of both devices";
    EXPECT_EQ(stats.at("link").at("check_failures"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, PtyClosing,
                         ::testing::Values(Host{"headless", false}, Host{"window", true}),
                         [](const ::testing::TestParamInfo<Host>& p) {
                             return std::string(p.param.name);
                         });

// Thousands of datagrams a second against a link that takes a few: the run keeps real time,
// takes at most its share per reader pass, counts what it drops and grows no larger than a run
// without the flood.
TEST(UdpFlood, KeepsTimeBoundsItsShareAndCountsTheLoss) {
    const std::uint16_t port = free_port();
    const Peer peer("127.0.0.2", port);
    ASSERT_TRUE(peer.bound());
    constexpr int kTicks = 100;  // 2 s of real time, 10 reader passes
    const std::vector<std::string> args = {ORBIS_SIM_BINARY,
                                           "--headless",
                                           "--ticks",
                                           std::to_string(kTicks),
                                           "--stats",
                                           "--udp",
                                           "127.0.0.2:" + std::to_string(port),
                                           "--udp-bind",
                                           "127.0.0.1"};
    const ChildResult quiet = run_child(args, kChildTimeout);
    ASSERT_EQ(quiet.status, 0) << quiet.err;

    std::atomic<bool> done{false};
    ChildResult r;
    std::thread run([&] {
        r = run_child(args, kChildTimeout);
        done = true;
    });
    const Bytes report = report_frame(MSG_TRAFFIC_REP, 0x515151);
    long sent = 0;
    while (!done) {
        for (int i = 0; i < 200; ++i, ++sent)
            peer.send_to("127.0.0.1", port, report);
        std::this_thread::sleep_for(5ms);
    }
    run.join();
    ASSERT_FALSE(r.timed_out) << "hung";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GT(sent, 10000);
    EXPECT_LT(r.seconds, quiet.seconds + 1.5) << "the ticks fell behind";
    const nlohmann::json stats = stats_of(r);
    ASSERT_TRUE(stats.is_object()) << r.out;
    EXPECT_EQ(stats.at("ticks"), kTicks);
    const nlohmann::json& link = stats.at("link");
    const int passes = kTicks / 10 + 1;
    EXPECT_GE(link.at("accepted").get<int>(), 1);
    EXPECT_LE(link.at("accepted").get<int>(), passes * UdpTransport::kPassDatagrams);
    EXPECT_GE(link.at("datagrams_dropped").get<int>(), 1);
    EXPECT_LT(r.max_rss_kb, quiet.max_rss_kb + 16 * 1024) << "memory grew with the flood";
}

}  // namespace
}  // namespace orbis::test
