#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "attitude_fixture.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "pages/attitude/slip_indicator.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/golden.h"
#include "ui/brightness.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

struct Page : AttitudeFixture, ::testing::Test {
    // One composed frame.
    void frame() { run_ticks(1); }
    std::vector<Pixel> shot() const { return {sink.surface.px.begin(), sink.surface.px.end()}; }
};

TEST_F(Page, SlipBallPlacement) {
    struct Case {
        float h;
        int x;
        int image;
    };
    for (const Case c : {Case{0.0f, 154, IMG_SLIP_BALL}, Case{0.6f, 154, IMG_SLIP_BALL_HALF},
                         Case{-0.6f, 153, IMG_SLIP_BALL}, Case{42.0f, 196, IMG_SLIP_BALL},
                         Case{42.5f, 196, IMG_SLIP_BALL}, Case{-42.0f, 112, IMG_SLIP_BALL_HALF},
                         Case{-42.5f, 112, IMG_SLIP_BALL_HALF}, Case{60.0f, 196, IMG_SLIP_BALL}}) {
        in->smooth.smooth_preset(SMOOTH_SLIP_BALL, c.h);
        in->slip.draw_slip(in->layers.front(), in->layers.back());
        EXPECT_EQ(in->slip.ball_x(), c.x) << c.h;
        EXPECT_EQ(in->slip.ball_image(), c.image) << c.h;
    }
}

// Full-scale slip (and beyond) pins the ball once channel 0 has caught up.
TEST_F(Page, SlipPinsAtEitherEnd) {
    struct Case {
        float slip;
        int x;
    };
    for (const Case c : {Case{10.0f, 196}, Case{25.0f, 196}, Case{-10.0f, 112}}) {
        AttitudeFixture f;
        f.sim.values().slip = c.slip;
        f.run_ticks(50);
        EXPECT_EQ(f.in->slip.ball_x(), c.x) << c.slip;
    }
    sim.values().slip = 0.0f;
    in->settings.settings_set(CFG_SLIP_TRIM, 100);  // tenths: a full-scale trim
    run_ticks(50);
    EXPECT_EQ(in->slip.ball_x(), 196);
}

// The indicator slides up by 3 a frame while a mode holds the bottom of the display, settling
// one step past the target, and comes back down to 0.
TEST_F(Page, SlipIndicatorMakesRoomForTheBottomOfTheDisplay) {
    in->brightness.brightness_enter();
    frame();
    EXPECT_EQ(in->slip.offset(), -3);
    run_ticks(20);
    EXPECT_EQ(in->slip.offset(), -39);
    in->brightness.brightness_exit();
    run_ticks(20);
    EXPECT_EQ(in->slip.offset(), 0);
}

TEST_F(Page, EfisClosesTheBottomWithBlackRowsOthersUseTheVignette) {
    style(1);
    frame();
    for (int x : {0, 160, 319}) {
        EXPECT_EQ(shown(x, 238), 0xFF000000u);
        EXPECT_EQ(shown(x, 239), 0xFF000000u);
    }
    EXPECT_EQ(shown(5, 5), 0xFF0000FFu) << "sky to the corner";
    style(0);
    frame();
    EXPECT_LT(blue_of(shown(5, 5)), 60u) << "the dark vignette over the sky";
    EXPECT_NE(shown(160, 239), 0xFF000000u);
}

TEST_F(Page, RollPointerOnTop) {
    frame();
    const Sprite& pointer = in->sprites.sprite(IMG_ROLL_POINTER);
    int same = 0, opaque = 0;
    for (int y = 0; y < pointer.height; ++y)
        for (int x = 0; x < pointer.width; ++x) {
            const Pixel p = pointer.pixels[y * pointer.width + x];
            if (alpha_of(p) != 255) continue;
            ++opaque;
            same += shown(148 + x, 30 + y) == p ? 1 : 0;
        }
    ASSERT_GT(opaque, 20);
    EXPECT_EQ(same, opaque);
}

// The default demo after the splash (ended at once): the horizon moves, and the amber "DEMO"
// banner with its black text shows every other second.
TEST(AttitudeDemo, LivingPageWithFlashingDemoBanner) {
    InstrumentFixture f;
    f.in->screens.screen_end();
    f.run_ticks(10);
    const std::vector<Pixel> a(f.sink.surface.px.begin(), f.sink.surface.px.end());
    f.run_ticks(50);
    const std::vector<Pixel> b(f.sink.surface.px.begin(), f.sink.surface.px.end());
    EXPECT_NE(a, b);
    const Sprite& banner = f.in->sprites.sprite(IMG_BANNER_AMBER);
    auto shows_banner = [&](const std::vector<Pixel>& s) {
        int same = 0;
        for (int x = 0; x < banner.width; x += 4)
            same += s[82 * kW + 105 + x] == banner.pixels[2 * banner.width + x] ? 1 : 0;
        return same > banner.width / 8;
    };
    auto black_text = [&](const std::vector<Pixel>& s) {
        int dark = 0;
        for (int y = 85; y < 102; ++y)
            for (int x = 135; x < 185; ++x)
                dark += red_of(s[y * kW + x]) < 40 ? 1 : 0;
        return dark;
    };
    EXPECT_NE(shows_banner(a), shows_banner(b));
    const std::vector<Pixel>& on = shows_banner(a) ? a : b;
    EXPECT_GT(black_text(on), 30) << "DEMO in black";
}

}  // namespace
}  // namespace orbis::test

namespace orbis::test {
namespace {

// The whole default page, wings level with the demo off.
TEST_F(Page, LevelPageGolden) {
    run_ticks(60);
    EXPECT_TRUE(matches_golden("attitude_level", sink.surface));
}

}  // namespace
}  // namespace orbis::test

namespace orbis::test {
namespace {

bool banner_shown(const Instrument& in, const DisplaySurface& s) {
    const Sprite& banner = in.sprites.sprite(IMG_BANNER_AMBER);
    int same = 0;
    for (int x = 0; x < banner.width; x += 4)
        same += s.px[82 * kW + 105 + x] == banner.pixels[2 * banner.width + x] ? 1 : 0;
    return same > banner.width / 8;
}

// Other unit functions show the transponder page over the horizon; their own pages (not built
// yet) still end with the alerts, so the demo banner shows there too.
TEST(AttitudeCompose, TransponderPageAndTheTailOfOtherPages) {
    InstrumentFixture f;
    f.in->screens.screen_end();
    f.in->settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
    f.in->settings.settings_set(CFG_UI_STYLE, 1);
    bool seen = false;
    for (int t = 0; t < 100 && !seen; ++t) {
        f.run_ticks(1);
        seen = banner_shown(*f.in, f.sink.surface);
    }
    EXPECT_TRUE(seen) << "DEMO on the heading unit";
    EXPECT_NE(f.sink.surface.px[5 * kW + 5], 0xFF0000FFu) << "no horizon on the heading page";
    f.in->settings.settings_set(CFG_FIELD_SET, 3);
    seen = false;
    for (int t = 0; t < 100; ++t) {
        f.run_ticks(1);
        seen = seen || banner_shown(*f.in, f.sink.surface);
    }
    EXPECT_EQ(f.sink.surface.px[5 * kW + 5], 0xFF0000FFu) << "the horizon's sky";
    EXPECT_FALSE(seen) << "no alerts on the transponder page";
}

}  // namespace
}  // namespace orbis::test
