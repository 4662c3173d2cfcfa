#include "host/browser_host.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/bezel_input.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/png_hash.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

using Clock = TickSchedule::Clock;
using std::chrono::milliseconds;

struct HeadlessOutputs {
    std::string display_sha256;
    std::string texts;
    std::string err;
};

// orbis-sim --headless with the ticks (none: its default) and the script, in process.
HeadlessOutputs headless(const std::string& ticks, const std::string& script,
                         const std::string& screenshot = "") {
    TempDir dir;
    write_text(dir.file("s.txt"), script);
    std::vector<std::string> args = {"--headless",      "--script", dir.file("s.txt"),  "--display",
                                     dir.file("d.png"), "--texts",  dir.file("t.jsonl")};
    if (!ticks.empty()) args.insert(args.end(), {"--ticks", ticks});
    if (!screenshot.empty()) args.insert(args.end(), {"--screenshot", screenshot});
    std::ostringstream out, err;
    EXPECT_EQ(run_orbis_sim(args, out, err), kExitOk) << err.str();
    const auto texts = read_bytes(dir.file("t.jsonl"));
    return {png_pixels_sha256(dir.file("d.png")), std::string(texts.begin(), texts.end()),
            err.str()};
}

// The page's scenario mode gives what the headless host writes: the fingerprint of the
// --display PNG's pixels and the --texts lines.
TEST(BrowserHost, ScenarioMatchesTheHeadlessHost) {
    struct Case {
        const char* ticks;
        const char* script;
    };
    const Case cases[] = {
        {"0", ""},
        {"", ""},  // the headless default of 500 ticks
        {"0x1d6", "0 setting 6 0\n450 press knob\n451 release knob # SET BARO\n452 cw 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ticks '") + c.ticks + "'");
        const ScenarioResult r = run_scenario(c.ticks, c.script);
        ASSERT_TRUE(r.ok) << r.error;
        const HeadlessOutputs h = headless(c.ticks, c.script);
        EXPECT_EQ(r.display_sha256, h.display_sha256);
        EXPECT_EQ(r.texts, h.texts);
        EXPECT_EQ(r.warnings, "");
        EXPECT_EQ(r.picture.size(), std::size_t{kWindowWidth} * kWindowHeight * 4);
    }
}

TEST(BrowserHost, ScenarioRefusesWhatTheHeadlessHostRefuses) {
    const ScenarioResult ticks = run_scenario("-5", "");
    EXPECT_FALSE(ticks.ok);
    EXPECT_EQ(ticks.error, "--ticks: '-5' is not a tick count (0 or more)");
    const ScenarioResult script = run_scenario("10", "0 cw\n3 wiggle knob\n");
    EXPECT_FALSE(script.ok);
    EXPECT_EQ(script.error, "script:2: unknown action 'wiggle'");
    EXPECT_EQ(script.display_sha256, "");
    // A NUL byte from a URL is the script's error, not the end of the script.
    const ScenarioResult nul = run_scenario("10", std::string("0 cw\n1 c\0w\n", 11));
    EXPECT_FALSE(nul.ok);
    EXPECT_EQ(nul.error, "script:2: unknown action 'c?w'");
}

TEST(BrowserHost, ScenarioWarnsOfActionsBeyondTheEnd) {
    const ScenarioResult r = run_scenario("5", "3 cw\n9 ccw\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.warnings.find("1 script action(s) from tick 9 on were not run"), std::string::npos)
        << r.warnings;
}

// The canvas bytes of a window picture file (RGB PNG): opaque.
std::vector<std::uint8_t> canvas_bytes_of(const std::string& png) {
    HostImage image;
    std::string error;
    EXPECT_TRUE(png_read_file(png, image, error)) << error;
    std::vector<std::uint8_t> rgba;
    for (const Pixel c : image.px) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(red_of(c)), static_cast<std::uint8_t>(green_of(c)),
                     static_cast<std::uint8_t>(blue_of(c)), 0xFF});
    }
    return rgba;
}

// The live page ticks every 20 ms of its clock, at most five ticks after a stall, and its
// canvas picture (whole the first time, the display rectangle afterwards) is the window
// picture of the headless host at the same tick.
TEST(BrowserHost, LiveTicksOnTheScheduleAndShowsTheWindowPicture) {
    TempDir dir;
    const Clock::time_point t0{milliseconds(123456)};
    LiveHost live;
    std::string error;
    ASSERT_TRUE(live.start(t0, error)) << error;
    headless("0", "", dir.file("w0.png"));
    EXPECT_EQ(live.picture(), canvas_bytes_of(dir.file("w0.png")));

    EXPECT_FALSE(live.advance(t0 + milliseconds(19)));
    EXPECT_TRUE(live.advance(t0 + milliseconds(41)));  // 20 and 40
    EXPECT_EQ(live.ticks(), 2u);
    EXPECT_TRUE(live.advance(t0 + milliseconds(5000)));  // a hidden tab: five, then from now
    EXPECT_EQ(live.ticks(), 7u);
    EXPECT_FALSE(live.advance(t0 + milliseconds(5019)));
    EXPECT_TRUE(live.advance(t0 + milliseconds(5020)));
    EXPECT_EQ(live.ticks(), 8u);
    // Past the splash, so that the display rectangle has changed.
    for (int ms = 5040; live.ticks() < 450; ms += 20)
        live.advance(t0 + milliseconds(ms));
    headless("450", "", dir.file("w450.png"));
    const std::vector<std::uint8_t> expected = canvas_bytes_of(dir.file("w450.png"));
    EXPECT_NE(expected, canvas_bytes_of(dir.file("w0.png")));
    EXPECT_EQ(live.picture(), expected);
}

// A still page (demo off, the splash ended by a knob click) settles and then presents nothing,
// while the canvas bytes, brought up to date row by row, stay the whole window picture.
TEST(BrowserHost, LiveIdlesOnAStillPage) {
    const Clock::time_point t0{};
    LiveHost live;
    std::string error;
    ASSERT_TRUE(live.start(t0, error)) << error;
    live.session().instrument().settings.settings_set(CFG_DEMO_MODE, 0);
    int x = 0, y = 0;
    zone_centre(ZONE_KNOB_PUSH, &x, &y);
    live.mouse_button(true, x, y);
    live.mouse_button(false, x, y);
    int presented = 0;
    for (int ms = 20; ms <= 2000; ms += 20) {
        if (!live.advance(t0 + milliseconds(ms))) continue;
        ++presented;
        (void)live.picture();
    }
    EXPECT_GT(presented, 0);
    EXPECT_LT(presented, 25);
    const HostImage& img = live.session().presenter().window_picture();
    std::vector<std::uint8_t> whole;
    for (Pixel p : img.px)
        whole.insert(
            whole.end(),
            {static_cast<std::uint8_t>(red_of(p)), static_cast<std::uint8_t>(green_of(p)),
             static_cast<std::uint8_t>(blue_of(p)), static_cast<std::uint8_t>(alpha_of(p))});
    EXPECT_EQ(live.picture(), whole);
    EXPECT_FALSE(live.advance(t0 + milliseconds(2020)));
}

// A click shorter than a tick still reaches the firmware: the release waits for a tick.
TEST(BrowserHost, LiveClickOnTheKnob) {
    const Clock::time_point t0{};
    LiveHost live;
    std::string error;
    ASSERT_TRUE(live.start(t0, error)) << error;
    int x = 0, y = 0;
    zone_centre(ZONE_KNOB_PUSH, &x, &y);
    const ControlLatches& latches = live.session().hardware().latches();
    live.mouse_button(true, x, y);
    live.mouse_button(false, x, y);
    EXPECT_EQ(latches.knob_pressed, 1);
    live.advance(t0 + milliseconds(20));
    EXPECT_EQ(latches.knob_pressed, 0);
}

// The page's sound: the samples of every tick run, as the headless host's --audio file has
// them, waiting until the page takes them (at most a second of them); M mutes.
TEST(BrowserHost, LiveSoundIsTheHeadlessSound) {
    const std::string script = "0 setting 6 0\n0 setting 38 1\n0 setting 31 10\n1 hw roll 50\n";
    TempDir dir;
    write_text(dir.file("s.txt"), script);
    std::ostringstream out, err;
    ASSERT_EQ(run_orbis_sim({"--headless", "--ticks", "520", "--script", dir.file("s.txt"),
                             "--audio", dir.file("a.wav")},
                            out, err),
              kExitOk)
        << err.str();
    const std::vector<unsigned char> wav = read_bytes(dir.file("a.wav"));

    const Clock::time_point t0{};
    LiveHost live;
    std::string error;
    ASSERT_TRUE(live.start(t0, error)) << error;
    SimSession& s = live.session();
    s.instrument().settings.settings_set(CFG_DEMO_MODE, 0);
    s.instrument().settings.settings_set(CFG_ROLL_ALERT, 1);
    s.instrument().settings.settings_set(CFG_AUDIO_VOL, 10);
    std::vector<std::int16_t> heard(live.audio_samples(),
                                    live.audio_samples() + live.audio_sample_count());
    live.audio_taken();
    EXPECT_EQ(live.audio_sample_count(), 0u);
    int ms = 0;
    live.advance(t0 + milliseconds(ms += 20));
    s.hardware().values().roll = 50.0f;
    while (live.ticks() < 520) {
        live.advance(t0 + milliseconds(ms += 20));
        heard.insert(heard.end(), live.audio_samples(),
                     live.audio_samples() + live.audio_sample_count());
        live.audio_taken();
    }
    ASSERT_EQ(wav.size(), 44 + 2 * heard.size());
    std::vector<unsigned char> bytes;
    for (const std::int16_t v : heard) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((static_cast<std::uint16_t>(v) >> 8) & 0xFF));
    }
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), wav.begin() + 44));
    EXPECT_NE(std::count(heard.begin(), heard.end(), 0), static_cast<long>(heard.size()));

    // Not taken: a second waits, no more.
    for (int n = 0; n < 80; ++n)
        live.advance(t0 + milliseconds(ms += 20));
    EXPECT_EQ(live.audio_sample_count(), LiveHost::kAudioBacklog);
    live.audio_taken();
    live.toggle_mute();
    EXPECT_TRUE(live.muted());
    live.advance(t0 + milliseconds(ms += 20));
    live.audio_taken();
    live.advance(t0 + milliseconds(ms += 20));
    EXPECT_EQ(std::count(live.audio_samples(), live.audio_samples() + live.audio_sample_count(), 0),
              static_cast<long>(live.audio_sample_count()));
}

// The page's local storage holds the settings file's text: the live host starts from it,
// hands over a new text after each persistence hook, and refuses what orbis-sim refuses.
TEST(BrowserHost, LiveSettingsComeFromAndGoToThePagesText) {
    const Clock::time_point t0 = Clock::now();
    std::string error;
    {
        LiveHost none;
        none.keep_settings(nullptr);
        ASSERT_TRUE(none.start(t0, error)) << error;
        std::string text;
        EXPECT_FALSE(none.take_settings(text));
        none.finish_settings();
        ASSERT_TRUE(none.take_settings(text)) << "a first visit stores the defaults";
        EXPECT_EQ(text, format_settings(default_configuration()));
    }
    const std::string kept = "orbis-settings 1\nCFG_UNIT_FUNCTION = 1\nend\n";
    LiveHost live;
    live.keep_settings(&kept);
    ASSERT_TRUE(live.start(t0, error)) << error;
    Settings& s = live.session().instrument().settings;
    EXPECT_EQ(s.unit_function(), 1);
    s.settings_set(CFG_UI_STYLE, UI_STYLE_VINTAGE);
    live.advance(t0 + milliseconds(100));
    std::string text;
    EXPECT_FALSE(live.take_settings(text)) << "no hook ran";
    s.settings_persist();
    live.advance(t0 + milliseconds(200));
    ASSERT_TRUE(live.take_settings(text));
    EXPECT_NE(text.find("\nCFG_UNIT_FUNCTION = 1\nCFG_UI_STYLE = 2\n"), std::string::npos) << text;
    EXPECT_FALSE(live.take_settings(text));

    const std::string bad = "orbis-settings 1\nCFG_UI_STYLE = 3\nend\n";
    LiveHost refused;
    refused.keep_settings(&bad);
    EXPECT_FALSE(refused.start(t0, error));
    EXPECT_EQ(error, "settings:2: CFG_UI_STYLE = 3 is out of range (0 to 2)");
}

}  // namespace
}  // namespace orbis::test
