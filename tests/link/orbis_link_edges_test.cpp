// orbis-link at its edges: unreadable input, unwritable output, endless or overlong lines, the
// receiver-clock form and a reference without a GPS fix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool_run.h"

namespace orbis {
namespace {

using test::run_tool;
using test::TempDir;
using test::ToolRun;
using test::write_text;

// A public airborne position pair of 40621D (tests/data/adsb_vectors.json,
// "airborne-global-40621d"): odd, then even, decoding to 52.2572, 3.9194.
constexpr const char* kOdd = "8D40621D58C386435CC412692AD6;";
constexpr const char* kEven = "8D40621D58C382D690C8AC2863A7;";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(OrbisLinkEdges, UnreadableInputAndUnwritableOutputExitOne) {
    const TempDir dir;
    const std::string good = dir.file("good.txt");
    write_text(good, std::string(kEven) + "\n");
    const std::string frames = dir.file("frames.bin");
    write_text(frames, "\x7E\x14\x01\x02\x7E");
    const std::string missing = dir.file("missing.txt");
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"adsb /dev/zero", "orbis-link: line 1: no line feed within 16 MiB, reading stopped\n"},
        {"adsb " + dir.file(""), "cannot read " + dir.file("") + ": Is a directory\n"},
        {"decode " + dir.file(""), "cannot read " + dir.file("") + ": Is a directory\n"},
        {"adsb " + missing, "orbis-link: cannot open " + missing + ": No such file or directory\n"},
        {"decode " + missing, "cannot open " + missing + ": No such file or directory\n"},
        {"adsb " + good + " >/dev/full", "cannot write output: No space left on device\n"},
        {"decode " + frames + " >/dev/full", "cannot write output: No space left on device\n"},
        {"--help >/dev/full", "cannot write output: No space left on device\n"},
        {"adsb --help >/dev/full", "cannot write output: No space left on device\n"},
        {"send -o - --count 2 >/dev/full", "cannot write output: No space left on device\n"},
        {"send --list-scenarios >/dev/full", "cannot write output: No space left on device\n"},
        {"pcap " + missing + " -o " + dir.file("c.pcap"), "cannot read recording " + missing},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_TRUE(has(r.err, c.message)) << c.args << "\n" << r.err;
    }
}

// A feed that stays open, as from a receiver into a pipe: each line's output comes before the
// next input, not when a block of output is full or the input ends.
TEST(OrbisLinkEdges, ALiveFeedsLinesGoOutAsTheyAreDecoded) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        execl(ORBIS_LINK_BINARY, ORBIS_LINK_BINARY, "adsb", "-", "--ref", "52.2,3.9",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // One JSON line back for each message written, within a few seconds.
    std::string got;
    const auto next_line = [&](const std::string& message) {
        const std::string line = message + "\n";
        if (write(in[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        got.clear();
        while (got.empty() || got.back() != '\n') {
            pollfd p{out[0], POLLIN, 0};
            char c;
            if (poll(&p, 1, 5000) != 1 || read(out[0], &c, 1) != 1) return false;
            got += c;
        }
        return true;
    };
    EXPECT_TRUE(next_line(kOdd));
    EXPECT_TRUE(has(got, "\"address\":\"40621D\"")) << got;
    EXPECT_TRUE(next_line(kEven));
    EXPECT_TRUE(has(got, "\"latitude\":52.2")) << got;
    close(in[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(OrbisLinkEdges, AnOverlongLineIsReportedAndSkipped) {
    const TempDir dir;
    const std::string file = dir.file("long.txt");
    const std::string at_limit(64 * 1024, 'A');
    write_text(file, std::string(kOdd) + "\n" + at_limit + "\n" + at_limit + "A\n" + kEven + "\n" +
                         at_limit + "AA");
    const ToolRun r = run_tool("adsb " + file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "orbis-link: line 2: a 1090 MHz message has 7 or 14 bytes, not 32768\n"
              "orbis-link: line 3: longer than 64 KiB, skipped\n"
              "orbis-link: line 5: longer than 64 KiB, skipped\n");
    const std::vector<nlohmann::json> lines = r.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]["latitude"].get<double>(), 52.2572021484375, 1e-5);
}

// Timestamps in seconds of the 12 MHz receiver clock, as 12 hexadecimal digits.
std::string at(double seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "@%012llX",
                  static_cast<unsigned long long>(seconds * 12e6 + 0.5));
    return text;
}

TEST(OrbisLinkEdges, TheReceiverClockAgesEntriesUntilTheirSlotIsFree) {
    // Heard at 0 s and 0.5 s, and again at 59.5 s, one decay short of being dropped; after
    // that the clock's decay point is at 59 s, so 60 more seconds fall due at 119 s.
    for (const double last : {118.9, 119.0}) {
        const TempDir dir;
        const std::string file = dir.file("avr.txt");
        write_text(file, at(0) + kOdd + "\n" + at(0.5) + kEven + "\n" + kOdd + "\n" + at(59.5) +
                             kOdd + "\n" + at(last) + kOdd + "\n");
        const ToolRun r = run_tool("adsb " + file);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<nlohmann::json> lines = r.lines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_FALSE(lines[0].contains("latitude"));
        EXPECT_NEAR(lines[1]["latitude"].get<double>(), 52.2572021484375, 1e-5);
        EXPECT_NEAR(lines[1]["longitude"].get<double>(), 3.91937255859375, 1e-5);
        EXPECT_TRUE(lines[2].contains("latitude"));  // untimed: no ageing
        EXPECT_TRUE(lines[3].contains("latitude"));
        // Dropped, the aircraft starts again in a fresh slot: one message gives no position.
        EXPECT_EQ(lines[4].contains("latitude"), last < 119.0) << last;
        EXPECT_EQ(lines[4]["address"], "40621D");
    }
}

TEST(OrbisLinkEdges, AReferenceWithoutFixOnlyPicksTheSurfaceCandidate) {
    // A public DF18 surface pair at LFBO (tests/data/adsb_vectors.json,
    // "surface-global-3a23ff-southern-reference"), even then odd.
    const TempDir dir;
    const std::string file = dir.file("surface.txt");
    write_text(file, "*903A23FF426A38565950432EBF95;\n*903A23FF426A4E65F7487A775D17;\n");
    struct Case {
        std::string options;
        bool first_has_position;
        double latitude, longitude;
    };
    const Case cases[] = {
        // Without a fix the pair decodes globally and the reference picks the southern
        // candidate.
        {"--ref -43.5,1.37 --no-fix", false, -46.373535414873544, 1.4435005187988281},
        // With no reference at all (0, 0) picks the northern one.
        {"", false, 43.626464585126456, 1.3747623988560267},
        // With a fix every message decodes locally, the first too.
        {"--ref -46.37,1.44", true, -46.373535414873544, 1.4435005187988281},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_tool("adsb " + file + " " + c.options);
        ASSERT_EQ(r.status, 0) << c.options << r.err;
        const std::vector<nlohmann::json> lines = r.lines();
        ASSERT_EQ(lines.size(), 2u) << c.options;
        EXPECT_EQ(lines[0].contains("latitude"), c.first_has_position) << c.options;
        ASSERT_TRUE(lines[1].contains("latitude")) << c.options;
        EXPECT_NEAR(lines[1]["latitude"].get<double>(), c.latitude, 1e-5) << c.options;
        EXPECT_NEAR(lines[1]["longitude"].get<double>(), c.longitude, 1e-4) << c.options;
        EXPECT_EQ(lines[1]["position_type"], "surface");
    }
    EXPECT_EQ(run_tool("adsb " + file + " --no-fix").status, 2);
}

TEST(OrbisLinkEdges, HelpDescribesEveryOptionAndInputForm) {
    const ToolRun top = run_tool("--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_TRUE(has(top.out, "decode") && has(top.out, "adsb")) << top.out;
    const ToolRun adsb = run_tool("adsb --help");
    EXPECT_EQ(adsb.status, 0);
    for (const char* part : {"usage: orbis-link adsb", "FILE", "--ref LAT,LON", "--no-fix", "*HEX;",
                             "@TTTTTTTTTTTTHEX;", "-HEX;", "12 MHz", "64 KiB"})
        EXPECT_TRUE(has(adsb.out, part)) << part;
    const ToolRun decode = run_tool("decode -h");
    EXPECT_EQ(decode.status, 0);
    EXPECT_TRUE(has(decode.out, "usage: orbis-link decode [FILE]")) << decode.out;
    for (const char* args : {"adsb --bogus", "adsb a b", "decode --ref 1,2", "decode a b"}) {
        const ToolRun r = run_tool(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(has(r.err, "Try 'orbis-link")) << args << r.err;
    }
}

}  // namespace
}  // namespace orbis
