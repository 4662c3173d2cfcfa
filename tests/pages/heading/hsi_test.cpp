/*
 * Draws an HSI on its own from a hand-made HeadingState and checks its pixels, its logged texts
 * and the Result it keeps. In the demo the up angle, course and cross-track come straight from
 * that state. The second fixture turns the demo off and feeds the instrument's navigation, VLOC
 * and OBS objects instead, which then supply mode texts, flags and the VLOC course. Smoothing
 * lives in the shared instrument, so within a test one draw can depend on the draws before it.
 */
#include "pages/heading/hsi.h"

#include <gtest/gtest.h>

#include <limits>

#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

// The HSI in demo mode: GPS source, no valid GPS navigation, cross-track read at a mile a dot.
struct HsiDemo : ::testing::Test, InstrumentFixture {
    // The fixture base is built before the members, so the instrument behind in exists when hsi
    // takes its parts.
    HsiDemo()
        : hsi(in->flight, in->fonts, in->nav_views, in->obs, in->settings, in->smooth,
              in->sprites) {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    }
    // The reference leads to the Result held by hsi, so values must be read before the next draw.
    // A fresh state each time keeps the fields not set here at their defaults.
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
    // Alpha rules out an empty pixel, equal red and green rule out most coloured symbols, and the
    // lower bound rules out black.
    bool grey_dot(int x, int y) {
        const Pixel p = back(x, y);
        return alpha_of(p) > 200 && red_of(p) == green_of(p) && red_of(p) > 0x60;
    }
    Hsi hsi;
};

TEST_F(HsiDemo, CourseUpPutsTheDotsOnTheCentreRow) {
    const Hsi::Result& r = draw(24.0f, 24.0f, 0.0f);
    EXPECT_EQ(r.course, 24.0f);
    // Two dots either side of the centre, 30 pixels apart: 160 - 60, - 30, + 30 and + 60. Column
    // 115, midway between two dots, must stay empty, or a solid line would pass as well.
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
    // With the course 90 degrees right of up, the row of dots stands upright at 120 plus or minus
    // 30 and 60, and its old place is empty.
    for (int y : {60, 90, 150, 180})
        EXPECT_TRUE(grey_dot(160, y)) << y;
    EXPECT_FALSE(grey_dot(100, 120));
}

TEST_F(HsiDemo, BarStopsSeventyPixelsOut) {
    struct Case {
        float cross_track;
        float bar;
    };
    // A dot is 30 pixels, and here a mile: -0.5 gives -15 and 2 gives 60. 3 would give 90 and is
    // held at 70.
    const Case cases[] = {
        {0.0f, 0.0f}, {-0.5f, -15.0f}, {2.0f, 60.0f}, {3.0f, 70.0f}, {-3.0f, -70.0f}};
    for (const Case& c : cases) {
        const Hsi::Result& r = draw(0.0f, 0.0f, c.cross_track);
        EXPECT_FLOAT_EQ(r.bar, c.bar) << c.cross_track;
    }
    // Course up, bar at +70: its middle lies on row 120 at x 230.
    draw(0.0f, 0.0f, 3.0f);
    EXPECT_GT(alpha_of(in->layers.front()[120 * kW + 230]), 200u);
    // Six pixels beyond the bar's middle must be empty, which shows that the bar is narrow and did
    // not go on to column 250.
    EXPECT_EQ(alpha_of(in->layers.front()[120 * kW + 236]), 0u);
}

TEST_F(HsiDemo, NotANumberLeavesTheBarCentred) {
    // Comparisons with a NaN are false, so limiting alone may let it through to a pixel position.
    // The bar must come out as a real 0.
    const Hsi::Result& r = draw(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.bar, 0.0f);
}

// Valid GPS navigation with the navigator's approach status: its phase, alert and approach type
// speak instead of VFR; loss of integrity says only that.
struct HsiGps : HsiDemo {
    // Runs after the demo fixture's constructor and undoes its demo mode. Cross-track and lateral
    // scale together give the HSI valid GPS navigation; the status is left to each test.
    HsiGps() {
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        in->nav.nav_set_xtk(0.0f);
        in->nav.nav_set_lateral_scale(1.0f);
    }
};

TEST_F(HsiGps, ModeInformationNamesPhaseAlertAndApproach) {
    struct Case {
        NavStatus status;
        bool wpt;
        bool msg;
        int from;  // -1: no TO/FROM flag
        const char* left;
        const char* right;
        const char* alert;
    };
    // The first status number picks the approach text and the last the phase. With both alerts
    // set, WPT wins over MSG. In the last row WPT and FROM are set too, yet loss of integrity
    // silences both.
    const Case cases[] = {
        {{5, 0, false, 2}, false, false, -1, "APPR", "LPV", ""},
        {{2, 0, false, 2}, true, true, -1, "APPR", "LNAV/VNAV", "WPT"},
        {{3, 0, false, 2}, false, true, -1, "APPR", "", "MSG"},
        {{0, 0, false, 0}, false, false, 0, "ENROUTE", "TO", ""},
        {{1, 0, false, 1}, false, false, 1, "TERM", "FROM", ""},
        {{0, 0, false, 4}, false, false, -1, "OCEANIC", "", ""},
        {{5, 0, true, 2}, true, false, 1, "GPS LOI", "", ""},
    };
    for (const Case& c : cases) {
        in->nav.nav_set_status(c.status);
        in->nav.nav_set_wpt_alert(c.wpt);
        in->nav.nav_set_msg_alert(c.msg);
        // The navigation object keeps its flag between cases, so a case without one has to clear
        // it.
        if (c.from < 0)
            in->nav.nav_clear_from();
        else
            in->nav.nav_set_from(c.from);
        const Hsi::Result& r = draw(0.0f, 0.0f, 0.0f);
        EXPECT_STREQ(r.left, c.left) << c.left << " " << c.right;
        EXPECT_STREQ(r.right, c.right) << c.left << " " << c.right;
        EXPECT_STREQ(r.alert, c.alert) << c.left << " " << c.right;
    }
    // Without the status the TO/FROM flag alone is shown, on the right.
    in->nav.nav_clear_status();
    // The flag was left at 1 by the last case; 0 is the value that reads as TO.
    in->nav.nav_set_from(0);
    const Hsi::Result& r = draw(0.0f, 0.0f, 0.0f);
    EXPECT_STREQ(r.left, "");
    EXPECT_STREQ(r.right, "TO");
}

TEST_F(HsiGps, LossOfIntegrityIsYellowAndTheAlertSitsAboveTheLeftText) {
    in->nav.nav_set_status({5, 0, true, 2});
    in->text_log.clear();
    draw(0.0f, 0.0f, 0.0f);
    ASSERT_EQ(in->text_log.size(), 1);
    EXPECT_STREQ(in->text_log[0].text, "GPS LOI");
    EXPECT_EQ(in->text_log[0].colour, 0xFFFFFF00u);
    in->nav.nav_set_status({5, 0, false, 2});
    in->nav.nav_set_msg_alert(true);
    in->text_log.clear();
    draw(0.0f, 0.0f, 0.0f);
    // The order matters: the dark copy must be drawn before the white alert, or it would cover the
    // text.
    ASSERT_EQ(in->text_log.size(), 4);  // phase, alert copy, alert, approach type
    EXPECT_STREQ(in->text_log[1].text, "MSG");
    EXPECT_EQ(in->text_log[1].colour, 0xFF303030u);
    EXPECT_EQ(in->text_log[2].colour, 0xFFFFFFFFu);
    EXPECT_EQ(in->text_log[2].x, 120);
    EXPECT_EQ(in->text_log[2].y, 168);
    EXPECT_EQ(in->text_log[1].x, in->text_log[2].x) << "the copy lies under the text";
}

// With the VLOC source the HSI shows the selected course, one smoothing step per frame.
TEST_F(HsiGps, VlocCourseFollowsTheObs) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    in->vloc.vloc_set_vor_bearing(150.0f);
    in->settings.settings_set(CFG_INITIAL_BUG, 0);
    in->obs.obs_init();
    in->obs.obs_set(90);
    // Each frame closes half of the remaining way to 90: first 45, then 45 + 22.5 = 67.5. The
    // state's own course of 0 plays no part.
    EXPECT_FLOAT_EQ(draw(0.0f, 0.0f, 0.0f).course, 45.0f);
    EXPECT_FLOAT_EQ(draw(0.0f, 0.0f, 0.0f).course, 67.5f);
}

// A VOR radial 150 degrees from the course reads as TO, its deviation taken from 30 degrees.
TEST_F(HsiGps, VorRadialBeyondNinetyIsToAndMirrored) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    in->settings.settings_set(CFG_INITIAL_BUG, 0);
    in->obs.obs_init();
    in->vloc.vloc_set_vor_bearing(150.0f);
    const Hsi::Result& r = draw(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(r.to_from, 1);
    // 180 - 150 leaves 30 degrees, 6 dots, which would be 180 pixels, so the bar is held at 70.
    // Note that to_from is 1 for TO here, while the navigation flag uses 0 for it.
    EXPECT_FLOAT_EQ(r.dots, 6.0f);  // 30 degrees at 5 a dot
    EXPECT_FLOAT_EQ(r.bar, 70.0f);
    EXPECT_STREQ(r.left, "VOR");
    EXPECT_STREQ(r.right, "TO");
}

}  // namespace
}  // namespace orbis::test
