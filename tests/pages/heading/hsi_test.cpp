#include "pages/heading/hsi.h"

#include <gtest/gtest.h>

#include <limits>

#include "pages/heading/heading_page.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

// The HSI in demo mode: GPS source, no valid GPS navigation, cross-track read at a mile a dot.
struct HsiDemo : ::testing::Test, InstrumentFixture {
    HsiDemo() : hsi(*in) {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    }
    const Hsi::Result& draw(float up, float course, float cross_track) {
        HeadingState st;
        st.up = up;
        st.course = course;
        st.cross_track = cross_track;
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        hsi.draw(in->layers.front(), in->layers.back(), st);
        return hsi.result();
    }
    Pixel back(int x, int y) { return in->layers.back()[y * kW + x]; }
    bool grey_dot(int x, int y) {
        const Pixel p = back(x, y);
        return alpha_of(p) > 200 && red_of(p) == green_of(p) && red_of(p) > 0x60;
    }
    Hsi hsi;
};

TEST_F(HsiDemo, CourseUpPutsTheDotsOnTheCentreRow) {
    const Hsi::Result& r = draw(24.0f, 24.0f, 0.0f);
    EXPECT_EQ(r.course, 24.0f);
    for (int x : {100, 130, 190, 220})
        EXPECT_TRUE(grey_dot(x, 120)) << x;
    EXPECT_FALSE(grey_dot(160, 90));
    EXPECT_FALSE(grey_dot(115, 120));
    EXPECT_STREQ(r.left, "APPR");
    EXPECT_STREQ(r.right, "LPV");
    EXPECT_EQ(r.to_from, 0);
}

TEST_F(HsiDemo, CourseAcrossTheCardTurnsTheDotsWithIt) {
    draw(0.0f, 90.0f, 0.0f);
    for (int y : {60, 90, 150, 180})
        EXPECT_TRUE(grey_dot(160, y)) << y;
    EXPECT_FALSE(grey_dot(100, 120));
}

TEST_F(HsiDemo, BarStopsSeventyPixelsOut) {
    struct Case {
        float cross_track;
        float bar;
    };
    const Case cases[] = {
        {0.0f, 0.0f}, {-0.5f, -15.0f}, {2.0f, 60.0f}, {3.0f, 70.0f}, {-3.0f, -70.0f}};
    for (const Case& c : cases) {
        const Hsi::Result& r = draw(0.0f, 0.0f, c.cross_track);
        EXPECT_FLOAT_EQ(r.bar, c.bar) << c.cross_track;
    }
    // Course up, bar at +70: its middle lies on row 120 at x 230.
    draw(0.0f, 0.0f, 3.0f);
    EXPECT_GT(alpha_of(in->layers.front()[120 * kW + 230]), 200u);
    EXPECT_EQ(alpha_of(in->layers.front()[120 * kW + 236]), 0u);
}

TEST_F(HsiDemo, NotANumberLeavesTheBarCentred) {
    const Hsi::Result& r = draw(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.bar, 0.0f);
}

}  // namespace
}  // namespace orbis::test
