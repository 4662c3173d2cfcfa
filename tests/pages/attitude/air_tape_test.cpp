/*
 * Draws the airspeed tape for chosen speeds and settings and reads back its bands, marks, digits
 * and pointer. Rows are counted by j, which rises upwards; the displayed speed sits at j = 80, and
 * one unit of speed takes one row. The pixel probes turn a speed mark into j and ask the tape for
 * the arc's edge there, so draw() must come first to set both the layer and the displayed speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/sprites.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr Pixel kRed = 0xFFFF0000;
constexpr Pixel kGreen = 0xFF00A000;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kDark = 0xFF404040;
constexpr Pixel kWhite = 0xFFFFFFFF;

struct Tape : ::testing::Test, InstrumentFixture {
    Tape() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
    }
    AirspeedTape& tape() { return in->air_instruments.tape(); }
    void draw(float ias) {
        sim.values().ias = ias;
        layer = {};
        tape().draw(layer.data(), layer.data(), 0xFFD0B04E, kWhite);
    }
    // The pixel that row-line of speed mark i paints in its own colour, dx right of the arc's
    // outer edge (the band) or of its inner edge (the white arc).
    Pixel band_pixel(int i, int dx = 1) {
        // With 120 displayed, mark 100 gives j = 60 and is probed in row 159. The + 2 is needed
        // because row line y paints row y + 2.
        const int j = i - tape().displayed_speed() + 80;
        return at(layer.data(), static_cast<int>(tape().outer_x(j)) + dx, 217 - j + 2);
    }
    Pixel white_pixel(int i) {
        const int j = i - tape().displayed_speed() + 80;
        return at(layer.data(), static_cast<int>(tape().inner_x(j)) + 4, 217 - j + 2);
    }
    DisplaySurface layer{};
};

TEST_F(Tape, ArcGeometry) {
    // The outer edge is a circle of radius 107 and the inner one of radius 104, both centred on x
    // 160 and j 75. At j = 0 the outer root is therefore taken of 107 * 107 - 75 * 75 = 5824.
    EXPECT_EQ(tape().outer_x(75), 53.0f);
    EXPECT_EQ(tape().inner_x(75), 56.0f);
    EXPECT_EQ(tape().outer_x(0), 160.0f - std::sqrt(5824.0f));
    EXPECT_EQ(tape().inner_x(149), 160.0f - std::sqrt(10816.0f - 74.0f * 74.0f));
}

TEST(VSpeedsTest, ForcedIntoOrderFromTheTop) {
    const VSpeeds d = effective_vspeeds(50, 60, 100, 150, 175);
    EXPECT_EQ(d.vno, 150);
    // The top speed stands and each lower one is capped by the one above it: VNO 190 and VFE 200
    // become 175, VS1 stays at 70, and VSO 80 drops to 70.
    const VSpeeds v = effective_vspeeds(80, 70, 200, 190, 175);
    EXPECT_EQ(v.vne, 175);
    EXPECT_EQ(v.vno, 175);
    EXPECT_EQ(v.vfe, 175);
    EXPECT_EQ(v.vs1, 70);
    EXPECT_EQ(v.vso, 70);
}

TEST_F(Tape, BandsAt120Knots) {
    draw(120.0f);
    EXPECT_EQ(tape().displayed_speed(), 120);
    EXPECT_TRUE(near(band_pixel(56), kRed));  // below VS1 while above VSO
    EXPECT_TRUE(near(band_pixel(62), kGreen));
    EXPECT_TRUE(near(band_pixel(100), kGreen));
    EXPECT_EQ(tape().readout_colour(), kWhite);
}

// The white arc from VSO + 2 to VFE, probed where the arc runs nearly upright.
TEST_F(Tape, WhiteArcEnds) {
    // A speed of 58 puts marks 53 and 50 at j 75 and 72, and 107 puts marks 102 and 99 at the same
    // places, next to the arc's leftmost point, where its x hardly changes between rows.
    draw(58.0f);
    EXPECT_TRUE(near(white_pixel(53), kWhite));
    EXPECT_EQ(white_pixel(50), 0u);
    draw(107.0f);
    EXPECT_TRUE(near(white_pixel(99), kWhite));
    EXPECT_EQ(white_pixel(102), 0u);
}

TEST_F(Tape, BandsAt160And180Knots) {
    draw(160.0f);
    EXPECT_TRUE(near(band_pixel(150), kGreen));
    EXPECT_TRUE(near(band_pixel(152), kYellow));
    EXPECT_TRUE(near(band_pixel(175), kYellow));
    EXPECT_TRUE(near(band_pixel(177), kRed));
    EXPECT_EQ(tape().readout_colour(), kYellow);
    draw(180.0f);
    EXPECT_EQ(tape().readout_colour(), kRed);
}

TEST_F(Tape, VintageColours) {
    in->settings.settings_set(CFG_UI_STYLE, 2);
    draw(160.0f);
    EXPECT_TRUE(near(band_pixel(165), 0xFFA0A000));
    EXPECT_TRUE(near(band_pixel(180), 0xFFA00000));
    EXPECT_EQ(tape().readout_colour(), kYellow);  // the digits keep the plain colours
}

TEST_F(Tape, NoYellowWhenVnoAboveVne) {
    // VNO 200 is capped to VNE 175, which leaves no yellow band: green runs on up to VNE, and the
    // digits stay white at 160.
    in->settings.settings_set(CFG_IAS_VNO, 200);
    draw(160.0f);
    EXPECT_TRUE(near(band_pixel(175), kGreen));
    EXPECT_TRUE(near(band_pixel(177), kRed));
    EXPECT_EQ(tape().readout_colour(), kWhite);
}

TEST_F(Tape, SlowSpeedShowsZeroAndDarkBand) {
    draw(20.0f);
    EXPECT_EQ(tape().displayed_speed(), 0);
    EXPECT_FALSE(tape().above_vso());
    EXPECT_TRUE(near(band_pixel(10), kDark));
    EXPECT_TRUE(near(band_pixel(20), kDark));
    EXPECT_FALSE(tape().readout_shown());
}

// The red VMC mark reaches past the white arc; with VMC 0 nothing is there.
TEST_F(Tape, VmcMark) {
    const auto mark_red = [&](int i) {
        const int j = i - tape().displayed_speed() + 80;
        const int x = static_cast<int>(tape().inner_x(j));
        // The mark is searched for in a small window with loose colour limits, so its exact shape
        // and blending do not matter. With 120 displayed, mark 60 has j = 20 and the window covers
        // rows 199 to 203.
        for (int y = 217 - j + 2; y <= 217 - j + 6; ++y)
            for (int dx = 8; dx <= 10; ++dx) {
                const Pixel p = at(layer.data(), x + dx, y);
                if (red_of(p) > 150 && green_of(p) < 60 && alpha_of(p) > 0) return true;
            }
        return false;
    };
    draw(120.0f);
    EXPECT_TRUE(mark_red(60));
    EXPECT_FALSE(mark_red(70));
    in->settings.settings_set(CFG_IAS_VMC, 0);
    draw(120.0f);
    EXPECT_FALSE(mark_red(60));
}

TEST_F(Tape, FadeAtTheTop) {
    draw(120.0f);
    // Row line y paints row y + 2: y = 81 is the highest row drawn, at opacity 8y - 600.
    const int j_top = 217 - 81;
    const int x = static_cast<int>(tape().outer_x(j_top)) + 1;
    EXPECT_EQ(alpha_of(at(layer.data(), x, 83)), 48u);
    EXPECT_TRUE(empty_in(layer.data(), 0, 0, kDisplayWidth, 82));
}

// The digits end at x 46 below 100 and at x 51 from 100 (with their shadow one further).
TEST_F(Tape, ReadoutMovesRightFromOneHundred) {
    const auto digits_past_47 = [&] {
        // A bare readout box serves as the reference, so a difference in columns 48 to 51 comes
        // from the digits. At 99 their shadow ends at 47, and the arc does not start before 53.
        DisplaySurface box{};
        const Sprite& s = in->sprites.sprite(IMG_READOUT_BOX);
        gfx_copy_image(box.data(), s.pixels, kDisplayWidth, kDisplayHeight, 2, 121, s.width,
                       s.height);
        return differ_in(layer.data(), box.data(), 48, 121, 52, 154);
    };
    draw(99.0f);
    EXPECT_TRUE(tape().readout_shown());
    EXPECT_FALSE(digits_past_47());
    draw(100.0f);
    EXPECT_TRUE(digits_past_47());
}

TEST_F(Tape, OutOfRangeShowsDashesOverTheArc) {
    draw(450.0f);
    EXPECT_FALSE(tape().readout_shown());
    EXPECT_TRUE(near(band_pixel(440), kRed));
    sim.values().ias_valid = false;
    draw(120.0f);
    EXPECT_FALSE(tape().readout_shown());
    // ias_valid is still false and the speed drops to 0, yet the readout returns: in demo mode it
    // does not need a valid airspeed from the hardware.
    in->settings.settings_set(CFG_DEMO_MODE, 85);
    draw(0.0f);
    EXPECT_TRUE(tape().readout_shown());
}

TEST_F(Tape, UnitsConvertAndLabel) {
    const auto unit_label_drawn = [&] { return !empty_in(layer.data(), 10, 155, 50, 170); };
    draw(120.0f);
    EXPECT_TRUE(unit_label_drawn());
    in->settings.settings_set(CFG_IAS_UNITS, 1);
    draw(120.0f);
    // 120 knots are about 138.1 mph and, further down, 222.2 km/h, both shown as whole numbers.
    EXPECT_EQ(tape().displayed_speed(), 138);
    in->settings.settings_set(CFG_IAS_UNITS, 2);
    draw(120.0f);
    EXPECT_EQ(tape().displayed_speed(), 222);
    in->settings.settings_set(CFG_IAS_UNITS, 3);
    draw(120.0f);
    EXPECT_FALSE(unit_label_drawn());
}

// The pointer's four runs beside the readout.
TEST_F(Tape, Pointer) {
    draw(120.0f);
    // Rows 138 and 139 are light, 140 and 141 dark. The displayed speed's own mark is painted in
    // row 139, within the pointer's height.
    EXPECT_EQ(at(layer.data(), 53, 138), 0xFFDFDFDFu);
    EXPECT_EQ(at(layer.data(), 61, 139), 0xFFDFDFDFu);
    EXPECT_EQ(at(layer.data(), 54, 140), 0xFF404040u);
    EXPECT_EQ(at(layer.data(), 62, 141), 0xFF303030u);
}

}  // namespace
}  // namespace orbis::test
