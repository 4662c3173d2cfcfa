/*
 * Checks the timed and notice screens by comparing pixels, texts and countdowns with values worked
 * out by hand. Each test builds its own InstrumentFixture, shows a screen by number, then either
 * runs whole instrument ticks and reads the composed frame from the sink, or calls screen_draw and
 * screen_tick directly on a private layer. The direct route separates drawing, which advances the
 * text fade, from ticking, which counts the screen down. Expected pictures are built with the same
 * font calls, so the tests pin position, colour and wording rather than glyph shapes.
 */
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/sprites.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;

// Pixels of a surface that differ from 0 within rows y0..y1.
int ink_in_rows(const Pixel* s, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < kW; ++x)
            n += s[y * kW + x] != 0 ? 1 : 0;
    return n;
}

// The screen drawn into a clear layer once its texts have fully faded in.
std::vector<Pixel> drawn(InstrumentFixture& f) {
    std::vector<Pixel> layer(kW * kH, 0);
    // The fade moves one step per draw, so 256 draws take it from 0 to its cap of 255 with one to
    // spare.
    for (int i = 0; i < 256; ++i)
        f.in->screens.screen_draw(layer.data());
    // Wipes what the dimmer passes left behind, so the result holds a single pass at full
    // brightness.
    std::fill(layer.begin(), layer.end(), 0);
    f.in->screens.screen_draw(layer.data());
    return layer;
}

TEST(Screens, SplashShowsForEightSecondsThenThePagesAppear) {
    InstrumentFixture f;
    EXPECT_TRUE(f.in->screens.screen_active());
    EXPECT_EQ(f.in->screens.screen(), SCREEN_SPLASH);
    f.run_ticks(100);
    const Pixel* frame = f.sink.surface.data();
    const Sprite& splash = f.in->sprites.sprite(IMG_SPLASH);
    // Frame pixel (108, 50) is image pixel (40, 20) moved by the splash origin.
    EXPECT_EQ(frame[(30 + 20) * kW + 68 + 40], splash.pixels[20 * splash.width + 40])
        << "the splash image sits at (68, 30)";
    // At 50 ticks a second, eight seconds are 400 ticks. With 100 already run, 299 more stop at
    // 399, the last tick with the splash up.
    f.run_ticks(8 * 50 - 100 - 1);
    EXPECT_TRUE(f.in->screens.screen_active()) << "one tick before the eighth second";
    f.run_ticks(1);
    EXPECT_FALSE(f.in->screens.screen_active());
    f.run_ticks(1);
    EXPECT_GT(ink_in_rows(f.sink.surface.data(), 0, kH - 1), 0) << "the attitude page follows";
}

TEST(Screens, SplashTextsFadeInOneStepPerFrame) {
    InstrumentFixture f;
    EXPECT_EQ(f.in->screens.text_colour(), 0x01010101u) << "the first frame drew at 0";
    f.run_ticks(100);
    // 0x65 is 101: one step from the frame drawn during set-up plus 100 from the ticks.
    EXPECT_EQ(f.in->screens.text_colour(), 0x65656565u);
    f.run_ticks(200);
    // 301 steps would overflow a byte, so this shows that the fade stops at 255 instead of
    // wrapping.
    EXPECT_EQ(f.in->screens.text_colour(), 0xFFFFFFFFu);
}

TEST(Screens, DemoLabelInCyanAtTheTop) {
    struct Case {
        int demo;
        const char* label;
    };
    for (const Case c : {Case{0x55, "DEMO1"}, Case{0xAA, "DEMO2"}, Case{0, nullptr}}) {
        InstrumentFixture f;
        f.in->settings.settings_set(CFG_DEMO_MODE, c.demo);
        std::vector<Pixel> layer(kW * kH, 0);
        f.in->screens.screen_show(SCREEN_SPLASH);
        f.in->screens.screen_draw(layer.data());
        f.in->settings.settings_set(CFG_DEMO_MODE, 0);
        std::vector<Pixel> expected(kW * kH, 0);
        // Showing the screen again resets the fade, so both layers are first frames and can differ
        // only by the label. The label is expected in full cyan at once, so it takes no part in
        // the fade.
        f.in->screens.screen_show(SCREEN_SPLASH);
        f.in->screens.screen_draw(expected.data());
        if (c.label != nullptr)
            f.in->fonts.font_draw_text_centred(expected.data(), kW, kH, FONT_TEXT_SMALL, 160, 7,
                                               0xFF00FFFF, c.label);
        EXPECT_TRUE(layer == expected) << c.demo;
        EXPECT_EQ(ink_in_rows(layer.data(), 0, 15) > 0, c.label != nullptr) << c.demo;
    }
}

TEST(Screens, AdvisoryLinesOnlyWithTheBridgeOnSerialPort3) {
    for (int device = 0; device <= 3; ++device) {
        InstrumentFixture f;
        f.in->settings.settings_set(CFG_SERIAL_3, device);
        f.in->screens.screen_show(SCREEN_SPLASH);
        const std::vector<Pixel> layer = drawn(f);
        // Of the four device codes only 1 and 3 bring up the advisory rows; the two texts above
        // them must appear for all four.
        const bool advisory = device == 1 || device == 3;
        EXPECT_EQ(ink_in_rows(layer.data(), 189, 222) > 0, advisory) << device;
        EXPECT_GT(ink_in_rows(layer.data(), 131, 148), 0) << "ORBIS-E";
        EXPECT_GT(ink_in_rows(layer.data(), 159, 172), 0) << "SW VER";
    }
}

TEST(Screens, ShowSetsTheCountdownByScreen) {
    const int forever = Screens::kUntilDismissed;
    // Indexed by screen number and counted in seconds, so a renumbered screen needs its entry
    // moved.
    const int expected[] = {8,       8,       forever, forever, forever, forever,
                            forever, forever, forever, 10,      forever, 8};
    InstrumentFixture f;
    for (int n = 0; n < 12; ++n) {
        f.in->screens.screen_show(n);
        EXPECT_EQ(f.in->screens.screen_countdown(), expected[n]) << n;
        EXPECT_EQ(f.in->screens.text_colour(), 0u);
    }
    f.in->screens.screen_show(SCREEN_UPGRADE);
    // Twenty ticks outlast the longest finite countdown, 10, so a screen that was really counting
    // would have ended.
    for (int i = 0; i < 20; ++i)
        f.in->screens.screen_tick();
    EXPECT_TRUE(f.in->screens.screen_active()) << "until dismissed";
    f.in->screens.screen_end();
    EXPECT_FALSE(f.in->screens.screen_active());
}

TEST(Screens, WaitScreenCountsDownItsSeconds) {
    InstrumentFixture f;
    f.in->screens.screen_show(SCREEN_WAIT);
    for (int remaining = 10; remaining >= 1; --remaining) {
        ASSERT_TRUE(f.in->screens.screen_active());
        std::vector<Pixel> layer(kW * kH, 0);
        f.in->screens.screen_draw(layer.data());
        std::vector<Pixel> digits(kW * kH, 0);
        f.in->fonts.font_draw_text_centred(digits.data(), kW, kH, FONT_TEXT_SMALL, 160, 200,
                                           0xFF808080, std::to_string(remaining).c_str());
        // Rows 194 to 206 surround the number centred on row 200. They are compared across the
        // full width, so a leftover digit or any other drawing there fails as well.
        for (int i = 194 * kW; i < 207 * kW; ++i)
            ASSERT_EQ(layer[i], digits[i]) << remaining;
        f.in->screens.screen_tick();
    }
    EXPECT_FALSE(f.in->screens.screen_active());
    // Running out also hands over to the prompt box, beyond just ending the screen.
    EXPECT_STREQ(f.in->prompt.message(1), "Saving defaults");
}

TEST(Screens, NoticesNameTheFailedChecks) {
    struct Case {
        int screen;
        std::uint32_t status;
        const char* lines[3];
    };
    const Case cases[] = {
        {SCREEN_STORED_DATA,
         (1u << 2) | (1u << 7),
         {"WARNING: CFG F-CAL", "reset to defaults. Reconfig", "required. Press any key."}},
        {SCREEN_STORED_DATA,
         1u << 3,
         {"WARNING: OVERLAY", "reset to defaults. Reconfig", "required. Press any key."}},
        {SCREEN_VALUE_CHECK,
         1u << 4,
         {"ERROR: PROV value", "check failure. Service required.", ""}},
        {SCREEN_VALUE_CHECK,
         1u << 6,
         {"ERROR: F-CAL", "value check failure.", "Verify user calibration data."}},
        {SCREEN_DOWNGRADE,
         0,
         {"WARNING: Downgrade detected.", "Confirm all settings correct.",
          "Press any key to continue."}},
        {SCREEN_SERVICE,
         0,
         {"ERROR: Problem with", "calibration or bootloader", "Factory service required."}},
    };
    for (const Case& c : cases) {
        InstrumentFixture f;
        // The status is set before the screen is shown, so the notice has it whenever it builds
        // its lines.
        f.sim.set_stored_data_status(c.status);
        f.in->screens.screen_show(c.screen);
        f.run_ticks(1);
        for (int k = 0; k < 3; ++k)
            EXPECT_STREQ(f.in->prompt.message(k), c.lines[k]) << c.screen << " line " << k;
        EXPECT_EQ(f.in->prompt.message_colour(), 0xFFFFFF00u);
        EXPECT_NE(f.sink.surface.data()[100 * kW + 61], 0u) << "the panel is in the frame";
    }
}

TEST(Screens, PowerDownScreenAsksForAButton) {
    InstrumentFixture f;
    f.in->screens.screen_show(SCREEN_POWER_DOWN);
    std::vector<Pixel> layer(kW * kH, 0);
    f.in->screens.screen_draw(layer.data());
    std::vector<Pixel> expected(kW * kH, 0);
    f.in->fonts.font_draw_text_centred(expected.data(), kW, kH, FONT_TEXT_SMALL, 160, 180,
                                       0xFFFFFFFF, "POWERING DOWN");
    f.in->fonts.font_draw_text_centred(expected.data(), kW, kH, FONT_TEXT_SMALL, 160, 200,
                                       0xFF808080, "PRESS ANY BUTTON TO CANCEL");
    // Both lines are expected at full strength on the very first draw, so neither fades in. On a
    // mismatch the index is reported as column, row.
    for (int i = 170 * kW; i < 215 * kW; ++i)
        ASSERT_EQ(layer[i], expected[i]) << i % kW << "," << i / kW;
}

}  // namespace
}  // namespace orbis::test
