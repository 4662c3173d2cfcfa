/*
 * Runs the headless simulator from arguments to results and checks the exit status, both output
 * streams and the files written. A run goes either through the built program in a child process or
 * through run_orbis_sim in this one, and both helpers return the same Result, so a test can
 * compare the two routes. Scripts and pictures go into temporary directories, which lets a test
 * also check that nothing unwanted was written.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/host_run.h"
#include "host/png_io.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

struct Result {
    // Stays -1 when the program could not be started or did not exit normally, so such a run
    // cannot pass for status 0.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built orbis-sim with the arguments (no shell quoting needed for them).
Result run_binary(const std::string& args, const TempDir& dir) {
    Result r;
    const std::string err_file = dir.file("stderr.txt");
    // popen gives one pipe, used here for standard output; standard error goes through a file to
    // keep the two apart.
    const std::string cmd = std::string(ORBIS_SIM_BINARY) + " " + args + " 2>" + err_file;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    // Reads to the end before pclose waits for the child, which could otherwise block on a full
    // pipe.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto e = read_bytes(err_file);
    r.err.assign(e.begin(), e.end());
    // Removed so that a listing of the directory shows no file made by this helper.
    std::remove(err_file.c_str());
    return r;
}

Result run_in_process(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Result r;
    r.status = run_orbis_sim(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(Headless, FiftyTicksGive501PassesAnd51FramesAndAWindowPicture) {
    TempDir dir;
    const Result r =
        run_binary("--headless --ticks 50 --stats --screenshot " + dir.file("s.png"), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.back(), '\n');
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("ticks"), 50);
    // Ten passes a tick and one more: 50 * 10 + 1. Frames are one a tick and one more: 50 + 1. The
    // 500-tick run below follows the same rule with 5001 and 501.
    EXPECT_EQ(j.at("passes"), 501);
    EXPECT_EQ(j.at("frames"), 51);
    EXPECT_GE(j.at("compose_us_median").get<double>(), 0.0);
    EXPECT_GE(j.at("compose_us_max").get<double>(), j.at("compose_us_median").get<double>());
    // The median is reported under two names, which must agree; the checks around it keep p50 <=
    // p99 <= max.
    EXPECT_EQ(j.at("compose_us_p50"), j.at("compose_us_median"));
    EXPECT_GE(j.at("compose_us_p99").get<double>(), j.at("compose_us_p50").get<double>());
    EXPECT_GE(j.at("compose_us_max").get<double>(), j.at("compose_us_p99").get<double>());
    // From the program's start to the first frame: the image decoding at least, and far less
    // than the run.
    EXPECT_GT(j.at("startup_us").get<double>(), 100.0);
    // In microseconds, so the bound is one minute, wide enough for a slow machine.
    EXPECT_LT(j.at("startup_us").get<double>(), 60e6);
    HostImage shot;
    std::string error;
    ASSERT_TRUE(png_read_file(dir.file("s.png"), shot, error)) << error;
    EXPECT_EQ(shot.width, 480);
    EXPECT_EQ(shot.height, 625);
    // Byte 25 of a PNG is the colour type: 8 bytes of signature, 4 of length, 4 of chunk name, 4
    // each of width and height, then 1 of bit depth come before it.
    EXPECT_EQ(read_bytes(dir.file("s.png"))[25], 2) << "RGB colour type";
}

TEST(Headless, DefaultRunIs500TicksAndDisplayIsRgba) {
    TempDir dir;
    const Result r = run_in_process({"--headless", "--stats", "--display", dir.file("d.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("ticks"), 500);
    EXPECT_EQ(j.at("passes"), 5001);
    EXPECT_EQ(j.at("frames"), 501);
    const auto bytes = read_bytes(dir.file("d.png"));
    // Makes sure that byte 25 exists before it is read.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << "RGBA colour type";
    HostImage d;
    std::string error;
    ASSERT_TRUE(png_decode(bytes.data(), bytes.size(), d, error)) << error;
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
}

TEST(Headless, SameScriptGivesTheSameBytes) {
    // {D} stands for the directory of the run, which differs each time. Pictures are taken at tick
    // 8, after the knob input, as well as at the end, so a difference that has vanished by tick 20
    // is still caught.
    const std::string script =
        "0 setting 12 1\n"
        "3 press knob\n"
        "5 release knob\n"
        "6 cw 3\n"
        "8 screenshot {D}/mid.png\n"
        "8 display {D}/mid_display.png\n"
        "12 down 176 404\n"
        "13 up 176 404\n";
    std::vector<std::vector<unsigned char>> first;
    for (int run = 0; run < 3; ++run) {
        TempDir dir;
        std::string text = script;
        // The last character of dir.file("") is dropped because the script has its own slash after
        // {D}. The search repeats until both places are filled in.
        for (std::size_t p; (p = text.find("{D}")) != std::string::npos;)
            text.replace(p, 3, dir.file("").substr(0, dir.file("").size() - 1));
        write_text(dir.file("s.txt"), text);
        const std::string args = "--headless --ticks 20 --script " + dir.file("s.txt") +
                                 " --screenshot " + dir.file("end.png") + " --display " +
                                 dir.file("end_display.png");
        // The last run goes through the program itself, the others in this process.
        const Result r =
            run < 2 ? run_in_process({"--headless", "--ticks", "20", "--script", dir.file("s.txt"),
                                      "--screenshot", dir.file("end.png"), "--display",
                                      dir.file("end_display.png")})
                    : run_binary(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::vector<unsigned char>> files;
        for (const char* f : {"mid.png", "mid_display.png", "end.png", "end_display.png"}) {
            files.push_back(read_bytes(dir.file(f)));
            // Without this, runs that all produced empty files would compare as equal.
            EXPECT_FALSE(files.back().empty()) << f;
        }
        if (run == 0) {
            // The first run sets the reference for the other two, the last of which also shows
            // that the program and the in-process call agree.
            first = files;
        } else {
            EXPECT_EQ(files, first) << "run " << run;
        }
    }
}

TEST(Headless, ScriptErrorsStopBeforeAnythingRuns) {
    TempDir dir;
    write_text(dir.file("s.txt"), "0 screenshot " + dir.file("early.png") + "\n2 spin\n");
    const Result r = run_in_process({"--headless", "--script", dir.file("s.txt"), "--screenshot",
                                     dir.file("end.png"), "--stats"});
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orbis-sim: " + dir.file("s.txt") + ":2: unknown action 'spin'\n");
    // Only the script is left, so neither the scripted screenshot nor the final one was written.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"s.txt"});
}

TEST(Headless, UnwritableScreenshotFailsNamingTheLine) {
    TempDir dir;
    write_text(dir.file("s.txt"), "\n1 screenshot /nonexistent/dir/x.png\n");
    const Result r = run_in_process({"--headless", "--ticks", "3", "--script", dir.file("s.txt")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_NE(r.err.find(dir.file("s.txt") + ":2: cannot write /nonexistent/dir/x.png"),
              std::string::npos)
        << r.err;
}

TEST(Headless, ActionsBeyondTheRunAreReported) {
    TempDir dir;
    // With 50 ticks the action at 5 runs and the one at 60 does not, so the warning counts one.
    // The exit status stays kExitOk.
    write_text(dir.file("s.txt"), "5 cw\n60 screenshot " + dir.file("late.png") + "\n");
    const Result r = run_in_process({"--headless", "--ticks", "50", "--script", dir.file("s.txt")});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_NE(r.err.find("warning: 1 script action(s) from tick 60"), std::string::npos) << r.err;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"s.txt"});
}

TEST(Headless, ActionAtTheLastTickRuns) {
    TempDir dir;
    // The end is inclusive: an action at tick 50 of a 50-tick run is carried out and gives no
    // warning.
    write_text(dir.file("s.txt"), "50 screenshot " + dir.file("last.png") + "\n");
    const Result r = run_in_process({"--headless", "--ticks", "50", "--script", dir.file("s.txt")});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(read_bytes(dir.file("last.png")).empty());
}

}  // namespace
}  // namespace orbis::test
