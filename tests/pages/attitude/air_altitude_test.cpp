#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/fonts.h"
#include "gfx/sprites.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "screens/screens.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

struct Readout : ::testing::Test, InstrumentFixture {
    Readout() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
    }
    void render(int feet, int layout = UF_AI) {
        set_altitude(sim, *in, feet);
        front = {};
        back = {};
        ctx = field_context(front.data(), back.data(), layout);
        ctx.x = 290;
        ctx.y = 140;
        ctx.font = in->fonts.font_for_size(14);
        render_baro_alt(in->air_instruments, ctx);
    }
    // Text right-aligned at (x, y) over its shadow at (x + 1, y + 1), as the readout draws it.
    void text(DisplaySurface& s, int size, int x, int y, Pixel colour, const char* t,
              Pixel shadow = 0xFF303030) {
        const int f = in->fonts.font_for_size(size);
        in->fonts.font_draw_text_right(s.data(), kDisplayWidth, kDisplayHeight, f, x + 1, y + 1,
                                       shadow, t);
        in->fonts.font_draw_text_right(s.data(), kDisplayWidth, kDisplayHeight, f, x, y, colour, t);
    }
    // The digits the readout shows, against what they should be.
    bool digits_are(const char* thousands, const char* rest) {
        DisplaySurface want{};
        text(want, 25, 279, 124, 0xFFFFFFFF, thousands);
        text(want, 20, 317, 124, 0xFFFFFFFF, rest);
        return !differ_in(front.data(), want.data(), 200, 120, kDisplayWidth, 160);
    }
    // Every opaque pixel of the image at the box's place on the back layer.
    bool box_is(int image) const {
        const Sprite& s = in->sprites.sprite(image);
        for (int j = 0; j < s.height; ++j)
            for (int i = 0; i < s.width; ++i) {
                const Pixel p = s.pixels[j * s.width + i];
                if (alpha_of(p) == 255 && at(back.data(), 247 + i, 122 + j) != p) return false;
            }
        return true;
    }
    DisplaySurface front{};
    DisplaySurface back{};
    FieldContext ctx{};
};

TEST_F(Readout, SplitsThousandsAndTensAndWidensNextFrame) {
    render(12345);
    EXPECT_TRUE(ctx.altitude_readout_present);
    EXPECT_TRUE(digits_are("12", "340"));
    EXPECT_TRUE(box_is(IMG_ALT_PANEL_POINTER));
    EXPECT_FALSE(box_is(IMG_ALT_PANEL));
    EXPECT_FALSE(in->air_instruments.readout().wide_box());
    render(12345);
    EXPECT_TRUE(box_is(IMG_ALT_PANEL));
    EXPECT_FALSE(box_is(IMG_ALT_PANEL_POINTER));
    EXPECT_TRUE(in->air_instruments.readout().wide_box());
    render(9990);
    EXPECT_TRUE(in->air_instruments.readout().wide_box());  // from the frame before
    render(9990);
    EXPECT_FALSE(in->air_instruments.readout().wide_box());
}

TEST_F(Readout, NegativeAltitude) {
    render(-500);
    EXPECT_TRUE(digits_are("-0", "500"));
    render(-1234);
    EXPECT_TRUE(digits_are("-1", "230"));
}

TEST_F(Readout, NoAltitudeShowsDashes) {
    sim.values().altitude_valid = false;
    render(3000);
    DisplaySurface want{};
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight,
                                     in->fonts.font_for_size(10), 291, 115, 0xFF303030, "ALT");
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight,
                                     in->fonts.font_for_size(10), 290, 114, 0xFFFFFFFF, "ALT");
    in->fonts.font_draw_text(want.data(), kDisplayWidth, kDisplayHeight,
                             in->fonts.font_for_size(25), 277, 122, 0xFFFFFFFF, "---");
    EXPECT_FALSE(differ_in(front.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight));
    EXPECT_TRUE(ctx.altitude_readout_present);
    // The demo flight supplies the altitude in full demo mode.
    in->settings.settings_set(CFG_DEMO_MODE, 85);
    render(3000);
    EXPECT_EQ(in->air_instruments.readout().thousands(), in->flight.demo_altitude() / 1000);
}

// The box is blended over what the back layer holds: the horizon stays in its round corners
// and, beside the narrow box, in the columns the meters move into.
TEST_F(Readout, BoxBlendsOverTheHorizon) {
    constexpr Pixel kSky = 0xFF0000FF;
    for (const int feet : {8190, 12345}) {
        set_altitude(sim, *in, feet);
        for (int i = 0; i < 2; ++i) {
            back.px.fill(kSky);
            ctx = field_context(front.data(), back.data());
            render_baro_alt(in->air_instruments, ctx);
        }
        const bool wide = feet >= 10000;
        ASSERT_EQ(in->air_instruments.readout().wide_box(), wide);
        EXPECT_EQ(at(back.data(), 247, 122), kSky) << feet;  // a round corner
        EXPECT_EQ(at(back.data(), 319, 154), kSky) << feet;
        EXPECT_TRUE(box_is(wide ? IMG_ALT_PANEL : IMG_ALT_PANEL_POINTER)) << feet;
        int left = 247;
        while (left < 319 && at(back.data(), left, 138) == kSky)
            ++left;
        EXPECT_EQ(left, wide ? 247 : 260) << feet;
    }
}

// Beside the narrow box the vertical trend indicator and the right G meter (marks, centre
// runs, current pointer) keep to the columns left of it; the wide box moves them 9 to 10
// pixels further left.
TEST_F(Readout, NarrowBoxLeavesTheMetersBesideItFree) {
    render(8190);
    render(8190);
    ASSERT_FALSE(in->air_instruments.readout().wide_box());
    int box_left = 247;
    while (box_left < 319 && alpha_of(at(back.data(), box_left, 138)) == 0)
        ++box_left;
    sim.values().g_max = 5.0f;  // the extremes' markers far above and below the box
    sim.values().g_min = -5.0f;
    for (const float fpm : {0.0f, 500.0f, -500.0f}) {
        for (const float g : {1.0f, 0.5f, 1.5f}) {
            sim.values().vertical_speed = fpm;
            sim.values().g_load = g;
            DisplaySurface mf{};
            DisplaySurface mb{};
            in->air_instruments.trend().draw(mf.data(), mb.data(), 0xFFFFFFFF, true);
            in->air_instruments.g_meter().draw(mf.data(), mb.data(), 0xFFFFFFFF, GMeter::RIGHT);
            int right = 0;
            for (int y = 122; y < 155; ++y)
                for (int x = 200; x < kDisplayWidth; ++x)
                    if (at(mf.data(), x, y) != 0 || at(mb.data(), x, y) != 0)
                        right = std::max(right, x);
            EXPECT_LT(right, box_left) << fpm << " fpm, " << g << " g";
        }
    }
}

// Off the attitude page the field is the "ALT" box at the slot.
TEST_F(Readout, AltBoxOnOtherPages) {
    render(9540, UF_DG);
    EXPECT_TRUE(ctx.altitude_readout_present);
    EXPECT_TRUE(empty_in(back.data(), 0, 0, kDisplayWidth, kDisplayHeight));
    DisplaySurface want{};
    const int f = in->fonts.font_for_size(10);
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight, f, 296, 141,
                                     0xFF303030, "ALT");  // label nudged by 5, lower right
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight, f, 295, 140,
                                     0xFFFFFFFF, "ALT");
    text(want, 20, 290, 147, 0xFFD0B04E, "9", 0x90000000);
    text(want, 14, 315, 147, 0xFFD0B04E, "540", 0x90000000);
    EXPECT_FALSE(differ_in(front.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight));
}

}  // namespace
}  // namespace orbis::test
