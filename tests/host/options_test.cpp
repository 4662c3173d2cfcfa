#include "host/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/host_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

TEST(Options, ParseEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(
        parse_options({"--headless", "--ticks", "50", "--script", "s.txt", "--screenshot", "a.png",
                       "--display=d.png", "--stats", "--scale", "3", "--export-assets", "art"},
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
    EXPECT_FALSE(o.help);

    ASSERT_TRUE(parse_options({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.ticks.has_value());
    EXPECT_EQ(o.scale, 1);
    ASSERT_TRUE(parse_options({"--ticks=0", "--help"}, o, error));
    EXPECT_EQ(o.ticks, 0u);
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(parse_options({"--ticks", "0x258", "--scale=0X2"}, o, error)) << error;
    EXPECT_EQ(o.ticks, 600u);
    EXPECT_EQ(o.scale, 2);
}

struct BadArgs {
    std::vector<std::string> args;
    const char* named;  // the message must name this
};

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
};

TEST(Options, BadArgumentsNameTheProblem) {
    for (const BadArgs& c : kBadArgs) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse_options(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Options, BadArgumentsExitTwoWithOneLineAndWriteNothing) {
    TempDir dir;
    const std::string shot = dir.file("s.png");
    const std::string disp = dir.file("d.png");
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--screenshot", shot, "--display", disp, "--stats", "--ticks", "x"},
        {"--headless", "--screenshot", shot, "--stats", "--bogus"},
        {"--headless", "--display", disp, "--scale", "9"},
        {"--headless", "--screenshot", shot, "--script", dir.file("missing.txt")},
        {"--headless", "--screenshot", shot, "--script", dir.file("")},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(run_orbis_sim(args, out, err), kExitUsage);
        EXPECT_EQ(out.str(), "");
        const std::string e = err.str();
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
        EXPECT_TRUE(dir.files().empty());
    }
}

// Every built-in image, bitmap and font sheet, as PNG files a person can look at.
TEST(Options, ExportAssetsWritesTheArtwork) {
    TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(
        run_orbis_sim({"--headless", "--ticks", "0", "--export-assets", dir.file("")}, out, err),
        kExitOk)
        << err.str();
    const auto files = dir.files();
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.rfind("image_", 0) == 0; }),
              IMG_COUNT);
    EXPECT_EQ(std::count(files.begin(), files.end(), "font_9.png"), 1);
    EXPECT_EQ(run_orbis_sim({"--headless", "--ticks", "0", "--export-assets", dir.file("no/such")},
                            out, err),
              kExitFailure);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST(Options, HelpPrintsUsageWithEveryScriptAction) {
    std::ostringstream out, err;
    EXPECT_EQ(run_orbis_sim({"--help"}, out, err), kExitOk);
    EXPECT_EQ(err.str(), "");
    for (const char* word : {"--headless", "--ticks", "--script", "--screenshot", "--display",
                             "--stats", "--scale", "press knob|left|right", "setting ID VALUE"})
        EXPECT_NE(out.str().find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace orbis::test
