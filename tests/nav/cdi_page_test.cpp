#include "nav/cdi_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "nav/demo_flight.h"
#include "nav/nav_source.h"
#include "nav/nav_support.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "screens/screens.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

// The course deviation unit with the demo off; the course comes from setting 3 at start-up.
struct CdiPageTest : NavTest {
    CdiPageTest() {
        in->screens.screen_end();
        set(CFG_UNIT_FUNCTION, UF_CDI);
    }
    void course(int degrees) {
        set(CFG_INITIAL_BUG, degrees);
        in->obs.obs_init();
    }
    void draw() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->text_log.clear();
        page().cdi_page_draw(in->layers.front(), in->layers.back());
    }
    CdiPage& page() { return in->cdi_page; }
    Pixel back(int x, int y) const { return in->layers.back()[y * kW + x]; }
    const TextLogEntry* logged(const char* text) const {
        for (int i = 0; i < in->text_log.size(); ++i) {
            if (std::strcmp(in->text_log[i].text, text) == 0) return &in->text_log[i];
        }
        return nullptr;
    }
    // The unturned card label compared with the back layer's 16 x 16 box centred on (x, y).
    bool label_at(const char* text, int x, int y) {
        std::array<Pixel, 256> cell{};
        const int w = in->fonts.font_text_width(6, text);
        in->fonts.font_draw_text(cell.data(), 16, 16, 6, 8 - w / 2, -1, 0xFFB0B0B0, text);
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                if (back(x - 8 + i, y - 8 + j) != cell[j * 16 + i]) return false;
        return true;
    }
};

// Course 090: "E" at the top of the card, "N" standing on its side at the left.
TEST_F(CdiPageTest, TheCourseIsAtTheTop) {
    course(90);
    draw();
    EXPECT_FLOAT_EQ(page().course(), 90.0f);
    EXPECT_TRUE(label_at("E", 160, 25));
    EXPECT_FALSE(label_at("N", 160, 25));
    int x0 = kW, x1 = -1;
    for (int y = 111; y <= 129; ++y)
        for (int x = 56; x <= 74; ++x)  // clear of the 90-degree tick from x 55 outwards
            if (alpha_of(back(x, y)) > 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
    EXPECT_NEAR((x0 + x1) / 2.0f, 65.0f, 1.0f) << "N at radius 95 on the left";
}

// Cross-track 1 nm against a 0.3 nm full scale is 3.33 full scales: the needle stops at full
// right deflection, 63.5 pixels out.
TEST_F(CdiPageTest, GpsNeedleStopsAtFullScale) {
    in->nav.nav_set_xtk(1.0f);
    in->nav.nav_set_lateral_scale(0.3f);
    draw();  // feeds the smoothing channel
    for (int i = 0; i < 30; ++i)
        in->smooth.smooth_run();
    draw();
    EXPECT_TRUE(page().lateral().shown);
    EXPECT_FLOAT_EQ(page().lateral().deviation, 1.0f);
    EXPECT_FLOAT_EQ(page().needle_x(), 223.5f);
    EXPECT_EQ(page().lateral().colour, CdiPage::kGpsColour);
    // Without a status from the navigator: "VFR", and nothing on the right for the GPS source.
    EXPECT_NE(logged("VFR"), nullptr);
    EXPECT_EQ(logged("EFB"), nullptr);
}

// The navigator's approach status names phase, alert and approach mode; loss of integrity
// replaces all of them.
TEST_F(CdiPageTest, GpsAnnunciationsFollowTheApproachStatus) {
    in->nav.nav_set_xtk(0.0f);
    in->nav.nav_set_lateral_scale(1.0f);
    struct Case {
        NavStatus status;
        bool wpt;
        bool msg;
        int from;  // -1: no TO/FROM flag
        const char* left;
        const char* right;
        const char* alert;
        Pixel left_colour;
    };
    const Case cases[] = {
        {{5, 0, false, 2}, false, false, 1, "APPR", "LPV", "", 0xFFFFFFFF},
        {{0, 0, false, 0}, true, true, 1, "ENROUTE", "FROM", "WPT", 0xFFFFFFFF},
        {{0, 0, false, 1}, false, true, 0, "TERM", "TO", "MSG", 0xFFFFFFFF},
        {{0, 0, false, 3}, false, false, -1, "", "", "", 0xFFFFFFFF},
        {{5, 0, true, 2}, true, false, 1, "GPS LOI", "", "", 0xFFFFFF00},
    };
    for (const Case& c : cases) {
        in->nav.nav_set_status(c.status);
        in->nav.nav_set_wpt_alert(c.wpt);
        in->nav.nav_set_msg_alert(c.msg);
        if (c.from < 0)
            in->nav.nav_clear_from();
        else
            in->nav.nav_set_from(c.from);
        draw();
        const CdiPage::Lateral& l = page().lateral();
        EXPECT_STREQ(l.left, c.left) << c.left;
        EXPECT_STREQ(l.right, c.right) << c.left;
        EXPECT_STREQ(l.alert, c.alert) << c.left;
        EXPECT_EQ(l.left_colour, c.left_colour) << c.left;
    }
    // The alert at (120, 168) over a dark copy at the same place.
    in->nav.nav_set_status({0, 0, false, 0});
    in->nav.nav_set_wpt_alert(true);
    draw();
    int copies = 0;
    for (int i = 0; i < in->text_log.size(); ++i) {
        const TextLogEntry& t = in->text_log[i];
        if (std::strcmp(t.text, "WPT") != 0) continue;
        EXPECT_EQ(t.x, 120);
        EXPECT_EQ(t.y, 168);
        copies += t.colour == 0xFF303030u;
    }
    EXPECT_EQ(copies, 1);
}

// The flight bag without a status: "VFR" and "EFB", the latter yellow once its position is old.
TEST_F(CdiPageTest, FlightBagShowsEfbYellowWhenItsPositionIsStale) {
    in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
    in->nav.nav_set_xtk(0.2f);
    in->nav.nav_set_latitude(35.0f);
    in->nav.nav_set_longitude(-106.0f);
    draw();
    EXPECT_STREQ(page().lateral().right, "EFB");
    EXPECT_EQ(page().lateral().right_colour, 0xFFFFFFFFu);
    in->nav.nav_clear_latitude();
    draw();
    EXPECT_EQ(page().lateral().right_colour, CdiPage::kWarning);
}

// VLOC with only a VOR bearing 180 degrees from the course: TO, the needle centred.
TEST_F(CdiPageTest, VorBearingOppositeTheCourseIsToAndCentred) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    course(90);
    in->vloc.vloc_set_vor_bearing(270.0f);
    draw();
    const CdiPage::Lateral& l = page().lateral();
    EXPECT_TRUE(l.shown);
    EXPECT_EQ(l.colour, CdiPage::kVlocColour);
    EXPECT_FLOAT_EQ(page().needle_x(), 160.0f);
    EXPECT_STREQ(l.left, "VOR");
    EXPECT_STREQ(l.right, "TO");
    ASSERT_NE(logged("TO"), nullptr);
    EXPECT_EQ(logged("TO")->x, 200);
    EXPECT_EQ(logged("TO")->y, 180);
}

TEST_F(CdiPageTest, VlocLocalizerNamesIlsLocOrVor) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    in->vloc.vloc_set_lateral_dev(2.0f);
    in->vloc.vloc_set_loc(1);
    draw();  // feeds the smoothing channel
    for (int i = 0; i < 40; ++i)
        in->smooth.smooth_run();
    draw();
    EXPECT_STREQ(page().lateral().left, "LOC");
    EXPECT_FLOAT_EQ(page().lateral().deviation, 1.1f) << "limited to 1.1 full scales";
    in->vloc.vloc_set_gs_dev(-0.5f);
    draw();
    EXPECT_STREQ(page().lateral().left, "ILS");
    EXPECT_TRUE(page().vertical().shown);
    EXPECT_FLOAT_EQ(page().bar_y(), 120.0f - 0.5f * 63.5f);
    in->vloc.vloc_clear_gs_dev();
    in->vloc.vloc_set_loc(0);
    in->vloc.vloc_set_from(1);
    draw();
    EXPECT_STREQ(page().lateral().left, "VOR");
    EXPECT_STREQ(page().lateral().right, "FROM");
}

// VLOC without data and the demo off: no needle, no text, no bar.
TEST_F(CdiPageTest, VlocWithoutDataDrawsNothingOfTheLateralBranch) {
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    draw();
    EXPECT_FALSE(page().lateral().shown);
    EXPECT_FALSE(page().vertical().shown);
    EXPECT_EQ(in->text_log.size(), 12) << "the card's twelve labels only";
}

// The GPS vertical deviation against its full scale, limited to one full scale.
TEST_F(CdiPageTest, VerticalBarFollowsTheGpsDeviation) {
    in->nav.nav_set_vdev(150.0f);
    in->nav.nav_set_vertical_scale(300.0f);
    draw();
    EXPECT_TRUE(page().vertical().shown);
    EXPECT_FLOAT_EQ(page().bar_y(), 120.0f + 0.5f * 63.5f);
    EXPECT_EQ(alpha_of(in->layers.front()[152 * kW + 160]), 255u);
    EXPECT_EQ(alpha_of(in->layers.front()[152 * kW + 230]), 0u);
    in->nav.nav_set_vdev(900.0f);
    draw();
    EXPECT_FLOAT_EQ(page().vertical().deviation, 1.0f);
}

// In the demo flight: the needle follows the bank, "APPR" and "LPV", both bearing pointers.
TEST_F(CdiPageTest, DemoShowsApproachLpv) {
    set(CFG_DEMO_MODE, 0x55);
    in->demo.state().roll = 3.0f;
    course(0);
    draw();
    EXPECT_FLOAT_EQ(page().lateral().deviation, 0.6f);
    EXPECT_STREQ(page().lateral().left, "APPR");
    EXPECT_STREQ(page().lateral().right, "LPV");
    // The GPS pointer at the demo bearing of 16 degrees, radius 103.
    const float a = 16.0f * 0.017453292f;
    const int x = static_cast<int>(160.0f + 103.0f * std::sin(a));
    const int y = static_cast<int>(120.0f - 103.0f * std::cos(a));
    EXPECT_GT(alpha_of(back(x, y)), 0u);
}

}  // namespace
}  // namespace orbis::test
