#include "nav/cdi_bar.h"

#include <gtest/gtest.h>

#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "nav/nav_source.h"
#include "nav/nav_support.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "screens/screens.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

// The attitude unit with the second display on serial port 1 and "COURSE DEV" on (the
// factory settings), the demo off.
struct CdiBarTest : NavTest {
    CdiBarTest() {
        in->screens.screen_end();
        set(CFG_UNIT_FUNCTION, UF_AI);
    }
    const CdiBar::Shown& draw() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->text_log.clear();
        bar().cdi_bar_draw(in->layers.front(), in->layers.back());
        return bar().shown();
    }
    CdiBar& bar() { return in->cdi_bar; }
    Pixel back(int x, int y) const { return in->layers.back()[y * kW + x]; }
};

TEST_F(CdiBarTest, ShownOnlyWithTheSecondDisplayAndCourseDevOn) {
    in->nav.nav_set_xtk(0.5f);
    EXPECT_TRUE(draw().drawn);
    EXPECT_EQ(draw().top, 190);
    set(CFG_COURSE_DEV, 0);
    EXPECT_FALSE(draw().drawn);
    set(CFG_COURSE_DEV, 1);
    set(CFG_SERIAL_1, 1);
    EXPECT_FALSE(draw().drawn);
    set(CFG_SERIAL_1, 5);
    in->nav.nav_clear_xtk();
    EXPECT_FALSE(draw().drawn) << "no cross-track, no demo";
    set(CFG_DEMO_MODE, 0x55);
    EXPECT_TRUE(draw().drawn);
}

// While an editor is open the bar slides up 3 pixels a frame and comes to rest at -39; closed,
// it comes back down to 0.
TEST_F(CdiBarTest, SlidesUpOutOfAnOpenEditorsWay) {
    in->nav.nav_set_xtk(0.0f);
    in->obs.obs_open();
    for (int expect = -3; expect >= -39; expect -= 3) {
        draw();
        EXPECT_EQ(bar().offset(), expect);
    }
    draw();
    EXPECT_EQ(bar().offset(), -39);
    EXPECT_EQ(bar().shown().top, 190 - 39);
    in->obs.obs_close();
    for (int i = 0; i < 13; ++i)
        draw();
    EXPECT_EQ(bar().offset(), 0);
    draw();
    EXPECT_EQ(bar().offset(), 0);
}

// The GPS arrow: none against a valid full scale, TO without one; a TO/FROM flag decides, and
// FROM turns the arrow and lifts it 8 pixels. The deviation stops at 1.3 full scales.
TEST_F(CdiBarTest, GpsArrowAndItsLimit) {
    in->nav.nav_set_xtk(5.0f);  // 2.5 full scales at the 2 nm default
    const CdiBar::Shown& s = draw();
    EXPECT_EQ(s.arrow, CdiBar::ARROW_TO);
    EXPECT_FLOAT_EQ(s.deviation, 1.3f);
    EXPECT_FLOAT_EQ(s.x, 164.0f + 1.3f * 31.5f);
    EXPECT_FLOAT_EQ(s.y, 201.0f);
    EXPECT_EQ(s.colour, CdiBar::kGpsColour);
    in->nav.nav_set_lateral_scale(1.0f);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_NONE);
    in->nav.nav_set_from(1);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_FROM);
    EXPECT_FLOAT_EQ(bar().shown().y, 193.0f);
    in->nav.nav_set_from(0);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_TO);
}

// A localizer deviation with the radio's FROM flag shows FROM; a VOR bearing alone follows the
// VOR rule.
TEST_F(CdiBarTest, VlocArrowFollowsTheRadio) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    EXPECT_FALSE(draw().drawn);
    in->vloc.vloc_set_lateral_dev(0.2f);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_TO);
    EXPECT_EQ(bar().shown().colour, CdiBar::kVlocColour);
    in->vloc.vloc_set_from(1);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_FROM);
    in->vloc.vloc_clear_lateral_dev();
    in->vloc.vloc_set_vor_bearing(in->obs.obs_display() + 45.0f);
    EXPECT_EQ(draw().arrow, CdiBar::ARROW_FROM) << "within 90 degrees of the course";
}

// On the heading page the scale sits at y 212 in a grey frame one pixel larger.
TEST_F(CdiBarTest, HeadingPageFramesTheScaleLower) {
    set(CFG_UNIT_FUNCTION, UF_DG);
    in->nav.nav_set_xtk(0.0f);
    EXPECT_EQ(draw().top, 212);
    EXPECT_EQ(back(109, 211), 0xFF808080u);
    EXPECT_EQ(back(210, 227), 0xFF808080u);
    EXPECT_EQ(back(211, 228), 0u);
    set(CFG_UI_STYLE, UI_STYLE_VINTAGE);
    draw();
    EXPECT_EQ(back(109, 211), 0xFFC0A03Eu);
}

// The navigator's loss of integrity, else its alerts, in a box above the scale.
TEST_F(CdiBarTest, NavigatorMessagesAboveTheScale) {
    in->nav.nav_set_xtk(0.0f);
    in->nav.nav_set_msg_alert(true);
    EXPECT_STREQ(draw().message, "MSG");
    EXPECT_EQ(in->layers.front()[(190 - 13) * kW + 140], 0xFF404040u);
    in->nav.nav_set_wpt_alert(true);
    EXPECT_STREQ(draw().message, "WPT");
    in->nav.nav_set_status({5, 0, true, 2});
    EXPECT_STREQ(draw().message, "GPS LOI");
    EXPECT_EQ(in->layers.front()[(190 - 13) * kW + 130], 0xFF404040u);
    ASSERT_EQ(in->text_log.size(), 2);
    EXPECT_EQ(in->text_log[1].colour, 0xFFFFFF00u);
    EXPECT_EQ(in->text_log[1].y, 190 - 6);
}

}  // namespace
}  // namespace orbis::test
