/*
 * Checks the magvar command in two ways: called in this process with its output caught in string
 * streams, and run through a shell as part of the orbis-link program. The in-process tests cover
 * values, the default year and refused arguments. The shell test shows that the same output and
 * exit status come through the real program.
 */
#include "magvar_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sensors/mag_variation.h"

namespace orbis::tool {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run_magvar(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(MagvarCommand, PrintsTheVariationWithFourDecimals) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Arguments are latitude, longitude and year. A place where the result is not a number still
    // counts as success and prints nan.
    const Case cases[] = {
        {{"0", "0", "2026.0833"}, "-3.6758\n"},
        {{"85.6", "134.6", "2026.0833"}, "nan\n"},
        {{"-13", "-59", "2022.5"}, "-16.6545\n"},  // a published sea-level point
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
}

TEST(MagvarCommand, YearDefaultsToTheBuildDate) {
    char expected[32];
    // The expected text is computed at run time for the same build year, because a fixed number
    // would go stale. The coordinates are in degrees times 1e7: 51.5 becomes 515000000.
    std::snprintf(expected, sizeof expected, "%.4f\n",
                  static_cast<double>(magvar_at(515000000, -1000000, 0.0f, build_date_year())));
    EXPECT_EQ(run({"51.5", "-0.1"}).out, expected);
}

TEST(MagvarCommand, BadArgumentsAreUsageErrors) {
    // Covers wrong counts, text that is not fully a number, and values out of range. nan needs its
    // own case because it compares false with any limit, and 1e39 is a valid double but exceeds
    // the largest float, about 3.4e38.
    const std::vector<std::string> cases[] = {
        {},
        {"0"},
        {"0", "0", "2026", "1"},
        {"north", "0"},
        {"0", ""},
        {"91", "0"},
        {"-90.1", "0"},
        {"0", "180.5"},
        {"0", "-181"},
        {"nan", "0"},
        {"0", "inf"},
        {"0", "0", "soon"},
        {"0", "0", "1e39"},
        {"1.5x", "0"},
    };
    for (const auto& args : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: orbis-link magvar LAT LON [YEAR]"), std::string::npos);
    }
    EXPECT_EQ(run({"90", "-180", "2026"}).status, 0);  // the limits themselves are accepted
}

// The command reached through the orbis-link program.
TEST(MagvarCommand, OrbisLinkRunsIt) {
    // Runs the program and appends its standard output to out, with standard error discarded by
    // the shell. It returns the exit status, or -1 if the pipe could not be opened or the program
    // did not exit normally.
    const auto shell = [](const std::string& args, std::string& out) {
        const std::string cmd = std::string(ORBIS_LINK_BINARY) + " " + args + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 256> buf{};
        std::size_t n;
        // Reads to the end of the output before pclose, so that the program is not cut off while
        // still writing.
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    std::string out;
    EXPECT_EQ(shell("magvar 0 0 2026.0833", out), 0);
    EXPECT_EQ(out, "-3.6758\n");
    // The lambda appends, so the text of the first run has to go before the second is checked.
    out.clear();
    EXPECT_EQ(shell("magvar 91 0", out), 2);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace orbis::tool
