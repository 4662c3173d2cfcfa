// What orbis-sim does with the files and streams it is given: inputs read within their limits,
// outputs that never destroy what they replace or what the run reads, standard output checked,
// and a stopped run that still writes its outputs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/host_run.h"
#include "host/link_recording.h"
#include "support/child_process.h"
#include "support/sim_run.h"
#include "support/spawned_child.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

using Json = nlohmann::json;

std::string slurp(const std::string& path) {
    const std::vector<unsigned char> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// orbis-sim itself, through a shell for the redirections of standard output.
ChildResult run_shell(const std::string& command) {
    return run_child({"/bin/sh", "-c", command}, std::chrono::seconds(60));
}

TEST(HostFiles, AnOutputNamingAnInputOrAnotherOutputIsAUsageError) {
    TempDir dir;
    const std::string script = dir.file("sc.txt"), state = dir.file("state.json");
    write_text(script, "0 wait\n");
    write_text(state, "old state");
    std::filesystem::create_symlink(script, dir.file("link.txt"));
    std::filesystem::create_hard_link(state, dir.file("hard.json"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--script", script, "--record", script}, "--record and --script name the same file"},
        {{"--script", script, "--texts", dir.file("link.txt")},
         "--texts and --script name the same file"},
        {{"--sim-feed-file", script, "--state", dir.file("./sc.txt")},
         "--state and --sim-feed-file name the same file"},
        {{"--state", state, "--screenshot", state}, "--state and --screenshot name the same file"},
        {{"--state", state, "--display", dir.file("hard.json")},
         "--state and --display name the same file"},
        {{"--script", script, "--settings", script}, "--settings and --script name the same file"},
        {{"--settings", state, "--state", state}, "--state and --settings name the same file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--ticks", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimRun r = run_sim(args);
        EXPECT_EQ(r.status, kExitUsage) << c.message;
        EXPECT_EQ(r.err, "orbis-sim: " + c.message + "\n");
    }
    EXPECT_EQ(slurp(script), "0 wait\n");
    EXPECT_EQ(slurp(state), "old state");
}

// Inputs without end or of the wrong kind stop at their limits with the limit in the message.
TEST(HostFiles, InputsAreReadWithinTheirLimits) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--sim-feed-file", "/dev/zero"},
         kExitFailure,
         "orbis-sim: --sim-feed-file: /dev/zero:1: line longer than 64 KiB\n"},
        {{"--sim-feed-file", dir.file("")},
         kExitFailure,
         "orbis-sim: --sim-feed-file: cannot read feed recording " + dir.file("") +
             ": it is a directory\n"},
        {{"--script", "/dev/zero"},
         kExitUsage,
         "orbis-sim: script /dev/zero is larger than 16 MiB, the limit\n"},
        {{"--replay", "/dev/zero"},
         kExitFailure,
         "orbis-sim: --replay: /dev/zero:1: line longer than 64 KiB\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {ORBIS_SIM_BINARY, "--headless", "--ticks", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult r = run_child(args, std::chrono::seconds(60));
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_EQ(r.err, c.message);
        // Well within the limit and what a run takes anyway.
        EXPECT_LT(r.max_rss_kb, 600 * 1024) << c.message;
    }
}

// A pipe is read once, as the run goes: a recording or a feed through one is taken whole, and
// its bad line stops the run at its tick.
TEST(HostFiles, RecordingsThroughAPipeAreReadAsTheRunGoes) {
    const std::string sim = ORBIS_SIM_BINARY;
    ChildResult r = run_shell("printf '0 7E\\n20 7E 00 81\\n' | " + sim +
                              " --headless --ticks 20 --replay /dev/stdin --stats");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out).at("link").at("bytes"), 4) << r.out;
    r = run_shell("printf '0 XATTA,1,2,3\\n30 XATTA,1,2,3\\n' | " + sim +
                  " --headless --ticks 20 --sim-feed-file /dev/stdin --stats");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out).at("sim_feed").at("attitude"), 2) << r.out;
    r = run_shell("printf '0 XATTA,1,2,3\\n40 soon\\nlater\\n' | " + sim +
                  " --headless --ticks 20 --sim-feed-file /dev/stdin --stats");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "orbis-sim: --sim-feed-file: /dev/stdin:3: 'later' is not a time in "
              "milliseconds\n");
}

// A recording cut short by its writer replays up to its last whole line, with a warning.
TEST(HostFiles, ARecordingCutShortReplaysUpToItsLastWholeLine) {
    TempDir dir;
    write_text(dir.file("cut.txt"), "# orbis link recording v1\n0 7E\n20 7E 00 8");
    SimRun r = run_sim({"--headless", "--ticks", "20", "--replay", dir.file("cut.txt"), "--stats"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "orbis-sim: warning: --replay: " + dir.file("cut.txt") +
                         ":3: the last line is cut short ('8' is not whole bytes (two "
                         "hexadecimal digits each)): the recording ends before it\n");
    EXPECT_EQ(Json::parse(r.out).at("link").at("bytes"), 1) << "only the whole line";

    // A whole last line without its line feed is taken, as a hand-written file has it.
    write_text(dir.file("whole.txt"), "0 7E\n20 7E 00");
    r = run_sim({"--headless", "--ticks", "20", "--replay", dir.file("whole.txt"), "--stats"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Json::parse(r.out).at("link").at("bytes"), 3);
}

// A full disk while recording: the run goes on, fails at its end with the system's reason, and
// the lines recorded before the failure take the file's place, replayable. The other outputs
// of a failed write keep the previous file byte for byte.
TEST(HostFiles, AFullDiskKeepsWhatWasRecordedAndThePreviousOutputs) {
    TempDir dir;
    std::string script;
    for (int t = 0; t < 400; ++t)
        script += std::to_string(t) + " link 7E00810000000000000000000000000000000000007E\n";
    write_text(dir.file("s.txt"), script);
    write_text(dir.file("rec.txt"), "old recording\n");
    write_text(dir.file("state.json"), "old state\n");
    const std::string limit = "ulimit -f 8;";  // 8 blocks of 512 bytes: the disk is full at 4 KiB
    const ChildResult r = run_shell(limit + " trap '' XFSZ; exec " + std::string(ORBIS_SIM_BINARY) +
                                    " --headless --ticks 400 --script " + dir.file("s.txt") +
                                    " --record " + dir.file("rec.txt"));
    EXPECT_EQ(r.status, kExitFailure) << r.err;
    EXPECT_NE(r.err.find("orbis-sim: --record: cannot write " + dir.file("rec.txt") +
                         ": File too large (the recording stopped at "),
              std::string::npos)
        << r.err;
    LinkRecording kept;
    std::string error;
    ASSERT_TRUE(load_recording(dir.file("rec.txt"), kept, error)) << error;
    EXPECT_EQ(kept.warning, "");
    EXPECT_GT(kept.chunks.size(), 10u);
    EXPECT_LT(kept.chunks.size(), 400u);
    EXPECT_EQ(slurp(dir.file("rec.txt")).back(), '\n');

    // A state larger than the limit: the old one stays, and no temporary file is left.
    const ChildResult state =
        run_shell(limit + " trap '' XFSZ; exec " + std::string(ORBIS_SIM_BINARY) +
                  " --headless --ticks 5 --state " + dir.file("state.json") + " --display " +
                  dir.file("d.png"));
    EXPECT_EQ(state.status, kExitFailure);
    EXPECT_NE(state.err.find("File too large"), std::string::npos) << state.err;
    EXPECT_EQ(slurp(dir.file("state.json")), "old state\n");
    for (const std::string& f : dir.files())
        EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f;
}

// Standard output that cannot take what is written fails the run with the reason.
TEST(HostFiles, AFullStandardOutputFailsTheRun) {
    const std::string sim = ORBIS_SIM_BINARY;
    for (const std::string args : {"--help", "--headless --ticks 2 --stats", "--list-ports"}) {
        const ChildResult r = run_shell(sim + " " + args + " >/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("orbis-sim: cannot write standard output: No space left on device"),
                  std::string::npos)
            << args << ": " << r.err;
    }
}

// SIGINT and SIGTERM end a headless run at the next tick, with every output written.
TEST(HostFiles, ASignalEndsAHeadlessRunWithItsOutputs) {
    for (const int sig : {SIGINT, SIGTERM}) {
        TempDir dir;
        SpawnedChild sim({ORBIS_SIM_BINARY, "--headless", "--realtime", "--ticks", "1000000",
                          "--record", dir.file("rec.txt"), "--state", dir.file("state.json"),
                          "--display", dir.file("d.png")},
                         dir.file("err.txt"));
        ASSERT_TRUE(sim.started());
        // The recording's temporary file shows that the run has started.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool running = false;
        while (!running && std::chrono::steady_clock::now() < until) {
            for (const std::string& f : dir.files())
                running = running || f.rfind("rec.txt.tmp-", 0) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(running) << slurp(dir.file("err.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sim.signal(sig);
        EXPECT_EQ(sim.wait(), 0) << sig << ": " << slurp(dir.file("err.txt"));
        std::ifstream state(dir.file("state.json"));
        const Json j = Json::parse(state, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << sig;
        EXPECT_GT(j.at("tick").get<int>(), 0);
        EXPECT_LT(j.at("tick").get<int>(), 1000000);
        EXPECT_EQ(slurp(dir.file("rec.txt")).rfind(kRecordingMagic, 0), 0u);
        EXPECT_FALSE(read_bytes(dir.file("d.png")).empty());
    }
}

}  // namespace
}  // namespace orbis::test
