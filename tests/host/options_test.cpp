/*
 * Exercises command-line handling at three depths: parse_options alone, check_output_paths on the
 * options it filled in, and run_orbis_sim from argument list to exit status and both output
 * streams. Parsing is expected to start from the defaults at each call, so several tests reuse one
 * HostOptions to catch values left over from the call before. A rejected command line must give
 * one line of error text naming the culprit, and a usage error must leave standard output empty
 * and no output file behind. Tests that need real paths build them in a TempDir.
 */
#include "host/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "gfx/sprites.h"
#include "host/host_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

TEST(Options, ParseEveryOption) {
    HostOptions o;
    std::string error;
    // Mixes both spellings, "--name value" and "--name=value", in one call, since a value option
    // has to accept either.
    ASSERT_TRUE(
        parse_options({"--headless", "--ticks", "50", "--script", "s.txt", "--screenshot", "a.png",
                       "--display=d.png", "--stats", "--scale", "3", "--export-assets", "art",
                       "--texts", "t.jsonl", "--state=s.json", "--audio", "a.wav", "--mute"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.ticks, 50u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.display, "d.png");
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.export_assets, "art");
    EXPECT_EQ(o.texts, "t.jsonl");
    EXPECT_EQ(o.state, "s.json");
    EXPECT_EQ(o.audio, "a.wav");
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.help);

    // Parses into the same o again. An empty list is valid and has to put the defaults back, so
    // nothing from the long call above may remain. ticks is an optional, so "not given" stays
    // distinct from a count of 0.
    ASSERT_TRUE(parse_options({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.ticks.has_value());
    EXPECT_EQ(o.scale, 1);
    EXPECT_EQ(o.audio, "");
    EXPECT_FALSE(o.mute);
    ASSERT_TRUE(parse_options({"--ticks=0", "--help"}, o, error));
    EXPECT_EQ(o.ticks, 0u);
    EXPECT_TRUE(o.help);
    // Numbers may be hexadecimal with either case of the prefix: 0x258 is 2*256 + 5*16 + 8 = 600.
    // The bad-argument table holds the other side, where a bare "0x" or a signed "-0x5" is
    // refused.
    ASSERT_TRUE(parse_options({"--ticks", "0x258", "--scale=0X2"}, o, error)) << error;
    EXPECT_EQ(o.ticks, 600u);
    EXPECT_EQ(o.scale, 2);
    // With no transport option given, the link is neither live nor paced in real time.
    EXPECT_FALSE(o.link.live());
    EXPECT_FALSE(o.link.realtime);
    EXPECT_FALSE(o.list_ports);
}

TEST(Options, LinkTransports) {
    HostOptions o;
    std::string error;
    // --udp-any-sender stands before the --udp it depends on. Such dependencies therefore have to
    // be judged after the whole list is read, not as each argument arrives.
    ASSERT_TRUE(parse_options(
        {"--udp-any-sender", "--udp", "192.168.4.1:4000", "--udp-bind=127.0.0.2", "--realtime"}, o,
        error))
        << error;
    ASSERT_TRUE(o.link.udp.has_value());
    EXPECT_EQ(o.link.udp->host, "192.168.4.1");
    EXPECT_EQ(o.link.udp->port, 4000);
    EXPECT_EQ(o.link.udp->bind_address, "127.0.0.2");
    EXPECT_EQ(o.link.udp->bind_port, 0);
    EXPECT_TRUE(o.link.udp->any_sender);
    EXPECT_TRUE(o.link.realtime);
    EXPECT_TRUE(o.link.live());

    // --udp-bind in orbis-link record's form: the address and the port to receive on.
    ASSERT_TRUE(
        parse_options({"--udp", "192.168.4.1:4000", "--udp-bind", "0.0.0.0:4001"}, o, error))
        << error;
    EXPECT_EQ(o.link.udp->bind_address, "0.0.0.0");
    EXPECT_EQ(o.link.udp->bind_port, 4001);
    EXPECT_EQ(o.link.udp->port, 4000);

    // 65535 is the highest port accepted; the table below has 65536 refused. The bind address and
    // any_sender set by the earlier calls must be gone again.
    ASSERT_TRUE(parse_options({"--udp", "255.255.255.255:65535"}, o, error)) << error;
    EXPECT_EQ(o.link.udp->port, 65535);
    EXPECT_EQ(o.link.udp->bind_address, "");
    EXPECT_FALSE(o.link.udp->any_sender);

    // Again the dependent option comes first. The UDP settings of the previous call must have been
    // dropped, because a command line with both transports is refused.
    ASSERT_TRUE(parse_options({"--baud", "115200", "--serial", "/dev/ttyUSB0"}, o, error)) << error;
    EXPECT_FALSE(o.link.udp.has_value());
    EXPECT_EQ(o.link.serial, "/dev/ttyUSB0");
    EXPECT_EQ(o.link.baud, 115200);
    EXPECT_TRUE(o.link.live());

    ASSERT_TRUE(parse_options({"--list-ports"}, o, error));
    EXPECT_TRUE(o.list_ports);
}

// One command line that must be refused, with the text its error message has to contain.
struct BadArgs {
    std::vector<std::string> args;
    const char* named;  // the message must name this
};

// Quotes inside an expected text, as in "'0'", make sure the whole value is reported, since a bare
// 0 could match elsewhere in the message. The rows cover unknown options, missing, empty or
// unwanted values, and options that need or exclude another one. Among the tick counts,
// 0x1000000000000 is 2^48 and still has to be refused, while 99999999999999999999 does not even
// fit in 64 bits. Adding a row is enough to test a new rule.
const BadArgs kBadArgs[] = {
    {{"--bogus"}, "--bogus"},
    {{"-x"}, "-x"},
    {{"stray"}, "stray"},
    {{"--ticks"}, "--ticks"},
    {{"--ticks", "-1"}, "-1"},
    {{"--ticks", "12x"}, "12x"},
    {{"--ticks", "+5"}, "+5"},
    {{"--ticks", "0x"}, "0x"},
    {{"--ticks", "-0x5"}, "-0x5"},
    {{"--ticks", "0x1000000000000"}, "0x1000000000000"},
    {{"--ticks", "99999999999999999999"}, "99999999999999999999"},
    {{"--scale", "0"}, "--scale"},
    {{"--scale", "5"}, "--scale"},
    {{"--scale=two"}, "two"},
    {{"--screenshot"}, "--screenshot"},
    {{"--display="}, "--display"},
    {{"--stats=1"}, "--stats"},
    {{"--export-assets"}, "--export-assets"},
    {{"--udp", "10.0.0.1"}, "10.0.0.1"},
    {{"--udp", "gdl90.local:4000"}, "gdl90.local:4000"},
    {{"--udp", "10.0.0.1:0"}, "10.0.0.1:0"},
    {{"--udp", "10.0.0.1:65536"}, "10.0.0.1:65536"},
    {{"--udp", "10.0.0.1:+40"}, "10.0.0.1:+40"},
    {{"--udp", "10.0.0.1:4000", "--udp-bind", "localhost"}, "localhost"},
    {{"--udp", "10.0.0.1:4000", "--udp-bind", "127.0.0.1:0"}, "'127.0.0.1:0'"},
    {{"--udp", "10.0.0.1:4000", "--udp-bind", "127.0.0.1:"}, "'127.0.0.1:'"},
    {{"--udp", "10.0.0.1:4000", "--udp-bind", "localhost:4000"}, "'localhost:4000'"},
    {{"--udp-bind", "127.0.0.1"}, "--udp-bind needs --udp"},
    {{"--udp-any-sender"}, "--udp-any-sender needs --udp"},
    {{"--serial", "/dev/ttyUSB0"}, "--serial needs --baud"},
    {{"--baud", "9600"}, "--baud needs --serial"},
    {{"--serial", "/dev/ttyUSB0", "--baud", "9601"}, "9601"},
    {{"--serial="}, "--serial"},
    {{"--udp", "10.0.0.1:4000", "--serial", "/dev/ttyUSB0", "--baud", "9600"}, "--serial"},
    {{"--list-ports=1"}, "--list-ports"},
    {{"--record="}, "--record"},
    {{"--replay"}, "--replay"},
    {{"--replay-speed", "2"}, "--replay-speed needs --replay"},
    {{"--replay", "r.txt", "--replay-speed", "0"}, "'0'"},
    {{"--replay", "r.txt", "--replay-speed", "1e3"}, "'1e3'"},
    {{"--replay", "r.txt", "--replay-speed", "-2"}, "'-2'"},
    {{"--replay", "r.txt", "--replay-speed", "1001"}, "'1001'"},
    {{"--replay", "r.txt", "--udp", "10.0.0.1:4000"}, "--replay replaces the link transport"},
    {{"--serial", "/dev/ttyUSB0", "--baud", "9600", "--replay", "r.txt"}, "--serial"},
    {{"--replay", "r.txt", "--record", "r.txt"}, "same file"},
    {{"--audio"}, "--audio needs a value"},
    {{"--audio="}, "--audio: empty file name"},
    {{"--mute=1"}, "--mute takes no value"},
    {{"--settings="}, "--settings"},
    {{"--reset-settings"}, "--reset-settings needs --settings"},
    {{"--print-settings=1"}, "--print-settings"},
};

// Takes a fresh HostOptions and error per row, so a message left by one row cannot satisfy the
// next.
TEST(Options, BadArgumentsNameTheProblem) {
    for (const BadArgs& c : kBadArgs) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse_options(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The message carries no line break of its own, which lets the program print it as a
        // single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Options, BadArgumentsExitTwoWithOneLineAndWriteNothing) {
    TempDir dir;
    const std::string shot = dir.file("s.png");
    const std::string disp = dir.file("d.png");
    // In the first rows the valid output options come before the bad argument, so a program that
    // wrote files while still reading arguments would be caught. The last three rows have sound
    // syntax but name an input that is missing or, with dir.file(""), is the directory itself.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--screenshot", shot, "--display", disp, "--stats", "--ticks", "x"},
        {"--headless", "--screenshot", shot, "--stats", "--bogus"},
        {"--headless", "--display", disp, "--scale", "9"},
        {"--headless", "--screenshot", shot, "--script", dir.file("missing.txt")},
        {"--headless", "--screenshot", shot, "--script", dir.file("")},
        {"--headless", "--screenshot", shot, "--replay", dir.file("missing.txt")},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(run_orbis_sim(args, out, err), kExitUsage);
        EXPECT_EQ(out.str(), "");
        const std::string e = err.str();
        // Has to stop the test: for an empty string e.size() - 1 wraps round to npos, which is
        // also what find returns, and the comparison below would pass.
        ASSERT_FALSE(e.empty());
        // The first line break must be the last character, which proves both that there is exactly
        // one line and that it is terminated.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
        // All cases share the directory, so a file left by one of them fails this check for the
        // later ones too.
        EXPECT_TRUE(dir.files().empty());
    }
}

// Every built-in image, bitmap and font sheet, as PNG files a person can look at.
TEST(Options, ExportAssetsWritesTheArtwork) {
    TempDir dir;
    std::ostringstream out, err;
    // Exporting does not depend on simulated time: with 0 ticks the artwork is still written.
    // dir.file("") passes the existing directory itself as the target.
    EXPECT_EQ(
        run_orbis_sim({"--headless", "--ticks", "0", "--export-assets", dir.file("")}, out, err),
        kExitOk)
        << err.str();
    const auto files = dir.files();
    // rfind with position 0 can match at the very start of the name alone, so this is a prefix
    // test. The count ties the number of image files to IMG_COUNT, so an image added to the table
    // without being exported fails here.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.rfind("image_", 0) == 0; }),
              IMG_COUNT);
    EXPECT_EQ(std::count(files.begin(), files.end(), "font_9.png"), 1);
}

// Each output option against paths that cannot be written: the message names option and path.
TEST(Options, OutputPathsAreCheckedBeforeTheRun) {
    TempDir dir;
    // An ordinary file that the cases below misuse as a directory, both as the parent in
    // "plain/d.png" and as the export target.
    write_text(dir.file("plain"), "");
    struct Case {
        const char* option;
        std::string path;
        const char* why;
    };
    // For the file options the parent directory must exist and the path itself must not be a
    // directory. --export-assets is the reverse: its value has to be an existing directory, so
    // "no" and "plain" both fail while dir.file("") is accepted further down.
    const Case bad[] = {
        {"--screenshot", dir.file("no/such.png"), "does not exist"},
        {"--display", dir.file("plain/d.png"), "does not exist"},
        {"--screenshot", dir.file(""), "it is a directory"},
        {"--texts", dir.file("no/t.jsonl"), "does not exist"},
        {"--state", dir.file(""), "it is a directory"},
        {"--export-assets", dir.file("no"), "does not exist"},
        {"--export-assets", dir.file("plain"), "does not exist"},
        {"--record", dir.file("no/r.txt"), "does not exist"},
        {"--audio", dir.file("no/a.wav"), "does not exist"},
        {"--audio", dir.file(""), "it is a directory"},
    };
    for (const Case& c : bad) {
        HostOptions o;
        std::string error;
        // Parsing succeeds even for these paths, because it does not look at the disk; that is
        // left to check_output_paths.
        ASSERT_TRUE(parse_options({c.option, c.path}, o, error)) << error;
        EXPECT_FALSE(check_output_paths(o, error)) << c.option << " " << c.path;
        // The tail after the last ": " is copied from the message itself, so this line fixes the
        // option, the path and the punctuation but not the reason. It also fails if the reason
        // contains another ": ", as the prefix would then no longer line up. The reason is
        // compared with c.why below.
        EXPECT_EQ(error, std::string(c.option) + ": cannot write " + c.path + ": " +
                             error.substr(error.rfind(": ") + 2));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    HostOptions o;
    std::string error;
    // The accepted counterparts: a bare name with no directory part, a file that already exists
    // and would be overwritten, and an existing directory for the export.
    ASSERT_TRUE(parse_options({"--screenshot", "here.png", "--display", dir.file("plain"),
                               "--export-assets", dir.file("")},
                              o, error));
    EXPECT_TRUE(check_output_paths(o, error)) << error;

    // As the program sees it: status 2, one line, nothing run or written.
    std::ostringstream out, err;
    // The writable --display path comes first and the bad one second. If outputs were checked one
    // at a time just before writing, d.png would already exist when the run fails, and the listing
    // at the end would show it.
    EXPECT_EQ(run_orbis_sim({"--headless", "--stats", "--display", dir.file("d.png"),
                             "--screenshot", dir.file("no/such.png")},
                            out, err),
              kExitUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "orbis-sim: --screenshot: cannot write " + dir.file("no/such.png") +
                             ": directory " + dir.file("no") + " does not exist\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"plain"});
}

// Permissions do not stop root, so these cases only mean something for other users.
TEST(Options, UnwritableDirectoryOrFileIsAUsageError) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    // Read and execute without write permission lets the directory be listed and entered, but no
    // new entry can be made in it.
    std::filesystem::create_directory(dir.file("ro"));
    write_text(dir.file("locked.png"), "");
    std::filesystem::permissions(
        dir.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // This file sits in a writable directory, so the check has to look at the existing file's own
    // permission and not just at its parent.
    std::filesystem::permissions(dir.file("locked.png"), std::filesystem::perms::owner_read);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--display", dir.file("ro/d.png")},
          std::vector<std::string>{"--export-assets", dir.file("ro")},
          std::vector<std::string>{"--screenshot", dir.file("locked.png")}}) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(parse_options(args, o, error));
        // Each argument list is an option followed by its path, so args[1] names the failing path
        // in the report.
        EXPECT_FALSE(check_output_paths(o, error)) << args[1];
        EXPECT_NE(error.find("not writable"), std::string::npos) << error;
    }
    // Write permission is given back before dir goes out of scope, since entries cannot be removed
    // from a directory that lacks it.
    std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_all);
}

TEST(Options, HelpPrintsUsageWithEveryScriptAction) {
    std::ostringstream out, err;
    // Requested help is a success: the text goes to standard output and standard error stays
    // empty, unlike the usage errors above.
    EXPECT_EQ(run_orbis_sim({"--help"}, out, err), kExitOk);
    EXPECT_EQ(err.str(), "");
    // These are plain substrings of the usage text, spacing and placeholders included, so
    // rewording an option or a script action there means updating this list as well.
    for (const char* word : {"--headless",
                             "--ticks",
                             "--script",
                             "--screenshot",
                             "--display",
                             "--stats",
                             "--scale",
                             "--texts",
                             "--state",
                             "--udp HOST:PORT",
                             "--udp-bind ADDR[:PORT]",
                             "--udp-any-sender",
                             "--serial DEVICE",
                             "--baud N",
                             "--list-ports",
                             "--realtime",
                             "port 4000",
                             "press knob|left|right",
                             "setting ID VALUE",
                             "texts FILE",
                             "state FILE",
                             "link HEX..."})
        EXPECT_NE(out.str().find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace orbis::test
