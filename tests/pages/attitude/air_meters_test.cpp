/*
 * Draws the angle-of-attack, g and vertical-trend meters from simulated sensor values and checks
 * the resulting pixels. The aoa, g and trend helpers write the values, blank both layers and draw
 * one meter, so a test can probe straight afterwards. Marks and dim runs are looked for on the
 * back layer, lit segments and pointers on the front. The altitude readout's wide box pushes the
 * right g meter and the trend meter left, so the tests for that draw the readout first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "alerts/alerts.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr Pixel kDim = 0xFF808080;
constexpr Pixel kGColour = 0xFFD0B04E;

struct Meters : ::testing::Test, InstrumentFixture {
    Meters() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
    }
    void clear() {
        front = {};
        back = {};
    }
    void aoa(float degrees) {
        sim.values().aoa = degrees;
        clear();
        in->air_instruments.aoa().draw(front.data(), back.data(), 0xFFFFFFFF);
    }
    void g(float load, float max, float min, GMeter::Form form) {
        sim.values().g_load = load;
        sim.values().g_max = max;
        sim.values().g_min = min;
        clear();
        in->air_instruments.g_meter().draw(front.data(), back.data(), 0xFFFFFFFF, form);
    }
    void trend(float fpm, bool readout_present) {
        sim.values().vertical_speed = fpm;
        clear();
        in->air_instruments.trend().draw(front.data(), back.data(), 0xFFFFFFFF, readout_present);
    }
    DisplaySurface front{};
    DisplaySurface back{};
};

// Segment images and places, and the dim run of each, bottom to top.
struct Segment {
    // run_x0 and run_x1 are the two ends of the dim run in row run_y, and both get probed.
    int image, x, y, run_x0, run_x1, run_y;
};
constexpr Segment kSegments[] = {
    {IMG_AOA_1, 78, 193, 91, 95, 192}, {IMG_AOA_2, 72, 185, 86, 91, 184},
    {IMG_AOA_3, 69, 172, 82, 88, 176}, {IMG_AOA_4, 67, 163, 77, 84, 166},
    {IMG_AOA_5, 65, 151, 74, 82, 154}, {IMG_AOA_6, 64, 138, 73, 82, 142},
    {IMG_AOA_7, 65, 123, 73, 83, 128}, {IMG_AOA_8, 66, 109, 76, 87, 114},
    {IMG_AOA_9, 72, 93, 82, 95, 99},   {IMG_AOA_10, 78, 77, 90, 104, 85},
};

// Lit segments up to the normalised AoA (limits 0 and 15 degrees), dim runs above.
TEST_F(Meters, AoaSegments) {
    const struct {
        float degrees;
        // 7.5 of 15 degrees is half and lights 5 of 10. 14.85 is 0.99 of the range and already
        // lights all 10, so the count is not cut down to 9. Values outside 0 to 15 are held at the
        // ends.
        int lit;
    } cases[] = {{0.0f, 0}, {-40.0f, 0}, {7.5f, 5}, {14.85f, 10}, {15.0f, 10}, {40.0f, 10}};
    for (const auto& c : cases) {
        aoa(c.degrees);
        DisplaySurface want{};  // lit images copied bottom to top, each over the one below
        for (int k = 0; k < c.lit; ++k) {
            const Sprite& img = in->sprites.sprite(kSegments[k].image);
            gfx_copy_image(want.data(), img.pixels, kDisplayWidth, kDisplayHeight, kSegments[k].x,
                           kSegments[k].y, img.width, img.height);
        }
        EXPECT_FALSE(differ_in(front.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight))
            << c.degrees;
        for (int k = 0; k < 10; ++k) {
            const Segment& s = kSegments[k];
            // A segment shows either its lit image or its dim run: at 7.5 degrees, k 0 to 4 must
            // have no dim pixel at either end, and k 5 to 9 must have both.
            const bool lit = k < c.lit;
            EXPECT_EQ(at(back.data(), s.run_x0, s.run_y) == kDim, !lit) << c.degrees << " " << k;
            EXPECT_EQ(at(back.data(), s.run_x1, s.run_y) == kDim, !lit) << c.degrees << " " << k;
        }
    }
    in->settings.settings_set(CFG_UI_STYLE, 2);
    aoa(0.0f);
    EXPECT_EQ(at(back.data(), 91, 192), 0xFFD0B04Eu);
}

TEST_F(Meters, AoaInvalidShowsRedCrossOnly) {
    sim.values().aoa_valid = false;
    aoa(10.0f);
    const Pixel centre = at(front.data(), 96, 205);
    EXPECT_GT(red_of(centre), 200u);
    EXPECT_LT(green_of(centre), 40u);
    for (const Segment& s : kSegments)
        EXPECT_EQ(at(back.data(), s.run_x0, s.run_y), 0u);
    EXPECT_TRUE(empty_in(front.data(), 0, 0, kDisplayWidth, 195));
}

TEST_F(Meters, GNormalised) {
    const GMeter& m = in->air_instruments.g_meter();
    // 1 g maps to 0, and each side is scaled by its own span: 1.5 is half of the way from 1 to 2,
    // while 0 is a third of the way from 1 down to -2. Loads past a limit are held at 1 or -1.
    const float cases[][2] = {{2.0f, 1.0f},         {1.0f, 0.0f}, {-2.0f, -1.0f}, {1.5f, 0.5f},
                              {0.0f, -1.0f / 3.0f}, {9.0f, 1.0f}, {-9.0f, -1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(m.normalised(c[0]), c[1]) << c[0];
    // A positive limit of 1 leaves no span above 1 g to divide by; the expected answer is then 0.
    in->settings.settings_set(CFG_G_POS_LIM, 1);
    EXPECT_EQ(m.normalised(3.0f), 0.0f);
}

// At the positive limit the pointer sits 47 rows above the centre; min and max at 1 g.
TEST_F(Meters, GLeftPointerPlaces) {
    g(2.0f, 1.0f, 1.0f, GMeter::LEFT);
    DisplaySurface want{};
    const Sprite& tri = in->sprites.sprite(IMG_POINTER_TRIANGLE);
    gfx_copy_image(want.data(), tri.pixels, kDisplayWidth, kDisplayHeight, 64, 137, tri.width,
                   tri.height);
    gfx_copy_image(want.data(), tri.pixels, kDisplayWidth, kDisplayHeight, 64, 136, tri.width,
                   tri.height);
    const Sprite& p = in->sprites.sprite(IMG_G_POINTER);
    // The pointer rides a circle of radius 75 around x 149: 47 rows up, sqrt(5625 - 2209) is about
    // 58.4, which puts x near 87.6 once the image offset of 3 is taken off. Row 86 is 140 - 47
    // less an image offset of 7.
    const float x = 149.0f - std::sqrt(5625.0f - 47.0f * 47.0f) - 3.0f;
    gfx_draw_rotated_at(want.data(), kDisplayWidth, kDisplayHeight, p.pixels, p.width, p.height, x,
                        86.0f, Matrix{}, 1.0f);
    EXPECT_FALSE(differ_in(front.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight));
}

TEST_F(Meters, GMarksAndColours) {
    const int a[] = {0, 1, 2, 4, 6, 10, 15};
    const int b[] = {9, 10, 12, 17, 22, 28, 35};
    g(1.0f, 1.0f, 1.0f, GMeter::LEFT);
    // k = 0 is left out because the centre mark starts further left and is probed at x 61 below.
    // For k = 3 the mark runs from x 69 to 82 in rows 116 and 164, and x 83 is empty.
    for (int k = 1; k < 7; ++k) {
        for (const int row : {140 - 8 * k, 140 + 8 * k}) {
            EXPECT_EQ(at(back.data(), 65 + a[k], row), kGColour) << k;
            EXPECT_EQ(at(back.data(), 65 + b[k], row), kGColour) << k;
            EXPECT_EQ(at(back.data(), 66 + b[k], row), 0u) << k;
        }
    }
    EXPECT_EQ(at(back.data(), 61, 140), kGColour);
    EXPECT_EQ(at(back.data(), 61, 139), 0u);
    in->alerts.alert_raise(ALERT_G_CAUTION_1);
    EXPECT_EQ(in->air_instruments.g_meter().colour(), 0xFFFFFF00u);
    // The caution is still raised here, so the red below also shows that the warning outranks it.
    in->alerts.alert_raise(ALERT_G_WARNING);
    g(1.0f, 1.0f, 1.0f, GMeter::LEFT);
    EXPECT_EQ(at(back.data(), 62, 139), 0xFFFF0000u);
}

// The right meter moves 9 pixels left while the altitude readout is wide.
TEST_F(Meters, GRightFollowsTheWideBox) {
    g(1.0f, 1.0f, 1.0f, GMeter::RIGHT);
    // The right scale mirrors the left: mark 3 lies 4 to 17 columns inward from x 255, in row 140
    // - 24.
    EXPECT_EQ(at(back.data(), 255 - 17, 116), kGColour);
    EXPECT_EQ(at(back.data(), 255 - 4, 116), kGColour);
    EXPECT_EQ(at(back.data(), 256, 140), kGColour);
    DisplaySurface want{};
    const Sprite& tri = in->sprites.sprite(IMG_POINTER_TRIANGLE);
    for (const int y : {137, 136})
        gfx_copy_image(want.data(), tri.pixels, kDisplayWidth, kDisplayHeight, 248, y, tri.width,
                       tri.height);
    const Sprite& p = in->sprites.sprite(IMG_G_POINTER);
    gfx_draw_rotated_at(want.data(), kDisplayWidth, kDisplayHeight, p.pixels, p.width, p.height,
                        245.0f, 133.0f, Matrix{}, 1.0f);
    EXPECT_FALSE(differ_in(front.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight));
    set_altitude(sim, *in, 12000);
    DisplaySurface scratch{};
    // The box width is state kept by the readout, so the readout is drawn before the meter, on a
    // scratch layer that the pixel checks do not read.
    for (int i = 0; i < 2; ++i)
        in->air_instruments.readout().draw(scratch.data(), scratch.data(), 0xFFFFFFFF);
    ASSERT_TRUE(in->air_instruments.readout().wide_box());
    g(1.0f, 1.0f, 1.0f, GMeter::RIGHT);
    EXPECT_EQ(at(back.data(), 246 - 17, 116), kGColour);
    EXPECT_EQ(at(back.data(), 246 - 4, 116), kGColour);
    EXPECT_EQ(at(back.data(), 247, 140), kGColour);
    EXPECT_EQ(at(back.data(), 248, 140), 0u);
}

TEST_F(Meters, VerticalTrend) {
    // One row stands for 20 fpm (600 gives 30 rows), so -1500 would be 75 rows down. The pointer
    // stops at 50, in row 187, where the circle gives x = 165 + sqrt(5625 - 2500), about 221.
    trend(-1500.0f, false);  // pinned at the bottom
    EXPECT_TRUE(sprite_at(*in, front.data(), IMG_POINTER_TRIANGLE, 221, 187));
    trend(0.0f, false);
    EXPECT_TRUE(sprite_at(*in, front.data(), IMG_POINTER_TRIANGLE, 240, 137));
    EXPECT_EQ(at(back.data(), 245, 140), kDim);  // mark o = 0 runs 245 .. 255
    EXPECT_EQ(at(back.data(), 255, 140), kDim);
    EXPECT_EQ(at(back.data(), 240, 140), kDim);  // centre run 240 .. 256
    EXPECT_EQ(at(back.data(), 239, 140), 0u);
    trend(600.0f, false);  // 30 rows up
    EXPECT_TRUE(sprite_at(*in, front.data(), IMG_POINTER_TRIANGLE,
                          static_cast<int>(std::lround(165.0 + std::sqrt(5625.0f - 900.0f))), 107));
    sim.values().vs_valid = false;
    trend(600.0f, false);
    EXPECT_TRUE(empty_in(front.data(), 0, 0, kDisplayWidth, kDisplayHeight));
}

TEST_F(Meters, VerticalTrendBesideTheWideReadout) {
    set_altitude(sim, *in, 15000);
    DisplaySurface scratch{};
    for (int i = 0; i < 2; ++i)
        in->air_instruments.readout().draw(scratch.data(), scratch.data(), 0xFFFFFFFF);
    trend(0.0f, true);
    EXPECT_TRUE(sprite_at(*in, front.data(), IMG_POINTER_TRIANGLE, 230, 137));
    // The readout still has its wide box, but the flag tells the meter to ignore it, so the
    // pointer returns from 230 to 240.
    trend(0.0f, false);  // the readout is not on this page
    EXPECT_TRUE(sprite_at(*in, front.data(), IMG_POINTER_TRIANGLE, 240, 137));
}

}  // namespace
}  // namespace orbis::test
