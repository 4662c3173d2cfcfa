#include <gtest/gtest.h>

#include "pages/attitude/air_support.h"
#include "support/instrument_fixture.h"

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
        render_baro_alt(*in, ctx);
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
    DisplaySurface front{};
    DisplaySurface back{};
    FieldContext ctx{};
};

TEST_F(Readout, SplitsThousandsAndTensAndWidensNextFrame) {
    render(12345);
    EXPECT_TRUE(ctx.altitude_readout_present);
    EXPECT_TRUE(digits_are("12", "340"));
    EXPECT_TRUE(sprite_at(*in, back.data(), IMG_ALT_PANEL_POINTER, 247, 122));
    EXPECT_FALSE(in->air_instruments.readout().wide_box());
    render(12345);
    EXPECT_TRUE(sprite_at(*in, back.data(), IMG_ALT_PANEL, 247, 122));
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
