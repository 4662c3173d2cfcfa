// Pause, single steps and the speed factor: the clock of recordings, the controls, and runs that
// pause and step to the same instrument as runs that do not.
#include "host/time_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/link_record_replay.h"
#include "host/link_recording.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Two scripts as one, their lines in tick order (each keeps its own order within a tick).
std::string merged(const std::string& a, const std::string& b) {
    std::vector<std::pair<long, std::string>> lines;
    for (const std::string* text : {&a, &b}) {
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);)
            lines.emplace_back(std::stol(line), line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string out;
    for (const auto& l : lines)
        out += l.second + "\n";
    return out;
}

TEST(ScaledClock, ScalesRunningTimeAndFoldsEveryChange) {
    const ScaledClock::Clock::time_point t0{};
    ScaledClock c;
    c.start(t0, 20.0, 1.0);
    EXPECT_DOUBLE_EQ(c.ms(t0 + milliseconds(100)), 120.0);
    c.set_rate(t0 + milliseconds(100), 4.0);  // 120 ms so far, then four times as fast
    EXPECT_DOUBLE_EQ(c.ms(t0 + milliseconds(150)), 320.0);
    c.set_rate(t0 + milliseconds(150), 0.0);  // paused: stands still
    EXPECT_DOUBLE_EQ(c.ms(t0 + milliseconds(5000)), 320.0);
    c.add(20.0);  // a single step
    c.set_rate(t0 + milliseconds(5000), 0.5);
    EXPECT_DOUBLE_EQ(c.ms(t0 + milliseconds(5200)), 440.0);
    EXPECT_DOUBLE_EQ(c.ms(t0 + milliseconds(4000)), 340.0);  // never before the last change
}

TEST(TimeControl, PauseStepsAndSpeedLimits) {
    TimeControl t;
    EXPECT_TRUE(t.may_tick());
    EXPECT_EQ(t.status_text(), "");
    const std::uint64_t g = t.generation();
    t.pause();
    EXPECT_FALSE(t.may_tick());
    EXPECT_GT(t.generation(), g);
    EXPECT_EQ(t.status_text(), "paused");
    t.step(2);
    EXPECT_TRUE(t.may_tick());
    t.ticked();
    t.ticked();
    EXPECT_FALSE(t.may_tick());  // two steps, two ticks
    t.toggle_pause();
    EXPECT_TRUE(t.may_tick());
    t.ticked();  // running ticks use no step
    EXPECT_EQ(t.steps_pending(), 0u);

    // A step while running pauses after it; resume drops the steps not yet run.
    t.step(3);
    EXPECT_TRUE(t.paused());
    t.resume();
    EXPECT_EQ(t.steps_pending(), 0u);
    EXPECT_FALSE(t.paused());

    struct SpeedCase {
        double speed;
        bool taken;
    };
    for (const SpeedCase c : {SpeedCase{0.25, true},
                              {8.0, true},
                              {3.0, true},
                              {0.2, false},
                              {8.5, false},
                              {0.0, false},
                              {-1.0, false}}) {
        TimeControl s;
        EXPECT_EQ(s.set_speed(c.speed), c.taken) << c.speed;
        EXPECT_EQ(s.speed(), c.taken ? c.speed : 1.0) << c.speed;
    }
    // Halving and doubling stop at the limits; a speed between powers of two reaches them.
    TimeControl s;
    for (int i = 0; i < 5; ++i)
        s.faster();
    EXPECT_EQ(s.speed(), 8.0);
    EXPECT_EQ(s.status_text(), "speed 8x");
    s.set_speed(3.0);
    s.faster();
    EXPECT_EQ(s.speed(), 6.0);
    s.faster();
    EXPECT_EQ(s.speed(), 8.0);
    for (int i = 0; i < 6; ++i)
        s.slower();
    EXPECT_EQ(s.speed(), 0.25);
    s.pause();
    EXPECT_EQ(s.status_text(), "paused, speed 0.25x");
}

// The same script with and without a pause and single steps, by script actions and by the time
// keys: the firmware sees the same ticks, so the frames and the state are the same.
TEST(TimeControlRun, PausedAndSteppedRunsMatchAPlainRun) {
    TempDir dir;
    const std::string flight =
        "0 setting 6 0\n"
        "10 hw roll -15\n"
        "30 cw\n"
        "45 feed XGPSSim,-122.39,37.63,900.0,90.0,50.0\n";
    const std::string control[] = {
        "20 pause\n20 step 5\n25 step\n26 step 4\n30 resume\n",
        "20 key F5\n20 key F6\n21 key f6\n22 key F6 down\n22 key F6 repeat\n24 key Pause\n",
        "0 step 12\n12 resume\n40 pause\n40 step 10\n50 key F5\n",
    };
    const auto run = [&](const std::string& name, const std::string& extra) {
        write_text(dir.file(name + ".txt"), merged(flight, extra));
        const SimRun r =
            run_sim({"--headless", "--ticks", "60", "--script", dir.file(name + ".txt"), "--state",
                     dir.file(name + ".json"), "--display", dir.file(name + ".png"), "--stats"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "") << name;
        EXPECT_EQ(Json::parse(r.out).at("ticks"), 60) << name;
    };
    run("plain", "");
    for (std::size_t i = 0; i < std::size(control); ++i) {
        const std::string name = "controlled" + std::to_string(i);
        run(name, control[i]);
        EXPECT_EQ(read_file(dir.file(name + ".json")), read_file(dir.file("plain.json"))) << name;
        EXPECT_EQ(read_file(dir.file(name + ".png")), read_file(dir.file("plain.png"))) << name;
    }
}

// Headless, nothing can lift a pause: the run ends there, with its outputs and a word why.
TEST(TimeControlRun, AHeadlessPauseEndsTheRunAfterItsSteps) {
    TempDir dir;
    write_text(dir.file("s.txt"), "10 pause\n10 step 3\n13 state " + dir.file("s13.json") +
                                      "\n20 state " + dir.file("s20.json") + "\n");
    for (const char* realtime : {"", "--realtime"}) {
        std::vector<std::string> args = {"--headless", "--ticks",         "100",
                                         "--script",   dir.file("s.txt"), "--stats"};
        if (*realtime != 0) args.push_back(realtime);
        const SimRun r = run_sim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Json::parse(r.out).at("ticks"), 13) << realtime;
        EXPECT_NE(r.err.find("paused at tick 13 with no window to resume it"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("1 script action(s) from tick 20 on were not run"), std::string::npos)
            << r.err;
    }
}

// A run stopped from outside (a signal) is not a paused one, and does not say so.
TEST(TimeControlRun, AStoppedRunIsNotReportedAsPaused) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse_options({"--headless", "--ticks", "100", "--stats"}, options, error))
        << error;
    int calls = 0;
    std::ostringstream out, err;
    EXPECT_EQ(run_headless(options, Script{}, out, err, [&] { return ++calls > 10; }), kExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_LT(Json::parse(out.str()).at("ticks").get<int>(), 100);
}

TEST(TimeControlRun, SpeedOptionAndScriptErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--headless", "--realtime", "--speed", "0.2"}, "'0.2' is not a speed from 0.25 to 8"},
        {{"--headless", "--realtime", "--speed", "16"}, "'16' is not a speed from 0.25 to 8"},
        {{"--headless", "--realtime", "--speed", "2x"}, "'2x' is not a speed from 0.25 to 8"},
        {{"--headless", "--speed", "2"}, "--speed: a headless run keeps real time only"},
    };
    for (const Case& c : cases) {
        const SimRun r = run_sim(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    TempDir dir;
    for (const char* line : {"0 step 0", "0 step x", "0 pause now", "0 resume 1"}) {
        write_text(dir.file("bad.txt"), std::string(line) + "\n");
        const SimRun r = run_sim({"--headless", "--script", dir.file("bad.txt")});
        EXPECT_EQ(r.status, kExitUsage) << line;
        EXPECT_NE(r.err.find("bad.txt:1:"), std::string::npos) << r.err;
    }
}

// The run's clock keeps a recording's times in ticks: four times as fast, a chunk read at the
// pass of tick 60 is recorded at about 1200 ms although only about 300 ms of wall time passed,
// and replayed by ticks it reaches the same pass.
TEST(TimeControlRun, RecordingTimesFollowTheSpeed) {
    TempDir dir;
    write_text(dir.file("s.txt"), "50 link 7E00810041DB1ADE7E\n");
    const SimRun r = run_sim({"--headless", "--realtime", "--speed", "4", "--ticks", "70",
                              "--script", dir.file("s.txt"), "--record", dir.file("rec.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    LinkRecording rec;
    std::string error;
    ASSERT_TRUE(load_recording(dir.file("rec.txt"), rec, error)) << error;
    ASSERT_EQ(rec.chunks.size(), 1u);
    const std::uint64_t due = replay_due_tick(rec.chunks[0].ms, 1.0);
    // The pass of tick 60 reads it. Under load the ticks fall behind the wall clock, so the
    // stamp may come later than that, but a stamp at real time (tick 12) or scaled twice
    // (tick 200 and beyond) is wrong.
    EXPECT_GT(due, 50u) << rec.chunks[0].ms;
    EXPECT_LE(due, 120u) << rec.chunks[0].ms;

    // Paused, the clock stands still and each step counts its 20 ms.
    write_text(dir.file("p.txt"), "0 pause\n0 step 70\n50 link 7E00810041DB1ADE7E\n");
    const SimRun p = run_sim({"--headless", "--realtime", "--ticks", "70", "--script",
                              dir.file("p.txt"), "--record", dir.file("p_rec.txt")});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_TRUE(load_recording(dir.file("p_rec.txt"), rec, error)) << error;
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0].ms, 1200u);
}

}  // namespace
}  // namespace orbis::test
