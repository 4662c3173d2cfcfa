#include "pages/heading/arc_card.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/colour.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/vloc_record.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

TEST(ArcPlacement, PointersBeyondTheVisibleArcAreHeldAtItsEnds) {
    struct Case {
        float screen;
        float angle;
        int held;
    };
    const Case cases[] = {{0.0f, 0.0f, 0},      {50.0f, 50.0f, 0},   {50.5f, 50.0f, 1},
                          {90.0f, 50.0f, 1},    {180.0f, 50.0f, 1},  {180.5f, 310.0f, -1},
                          {-90.0f, 310.0f, -1}, {310.0f, 310.0f, 0}, {-10.0f, 350.0f, 0},
                          {400.0f, 40.0f, 0}};
    for (const Case& c : cases) {
        const ArcCard::Placed p = ArcCard::place_on_arc(c.screen);
        EXPECT_FLOAT_EQ(p.angle, c.angle) << c.screen;
        EXPECT_EQ(p.held, c.held) << c.screen;
    }
}

// The card, pointers and mode text of a heading unit in the demo, drawn into cleared layers.
struct ArcStyle : ::testing::Test, InstrumentFixture {
    ArcStyle() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
        st.style = HEADING_STYLE_ARC;
        st.reference = HEADING_REF_GPS;
    }
    const ArcCard& card() { return in->heading.arc_card(); }
    ArcCard& arc() { return in->heading.arc_card(); }
    void pointers() {
        clear();
        arc().draw_pointers(in->layers.front(), in->layers.back(), st);
    }
    // The mode text, and the knob label it leaves room for (the frame draws it later).
    void mode() {
        clear();
        arc().mode_text(in->layers.front(), st);
        arc().scale_label(in->layers.front());
    }
    void clear() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->text_log.clear();
    }
    const TextLogEntry* logged(const char* text) const {
        for (int i = 0; i < in->text_log.size(); ++i) {
            if (std::strcmp(in->text_log[i].text, text) == 0) return &in->text_log[i];
        }
        return nullptr;
    }
    HeadingState st;
};

// A bearing 90 degrees right of the up angle is held at 50 degrees with ">" at the right; the
// traffic page's vertical-speed option moves the arrow in.
TEST_F(ArcStyle, BearingNinetyRightIsHeldAtFiftyWithAnArrow) {
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    in->nav.nav_set_waypoint_bearing(190.0f);
    st.up = 100.0f;
    st.bearing = 190.0f;
    in->settings.settings_set(CFG_TRAFFIC_C, 0);
    pointers();
    const ArcCard::Shown& gps = card().shown(ArcCard::POINTER_GPS);
    EXPECT_TRUE(gps.drawn);
    EXPECT_FLOAT_EQ(gps.angle, 50.0f);
    EXPECT_EQ(gps.held, 1);
    const TextLogEntry* arrow = logged(">");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x, 285);
    EXPECT_EQ(arrow->y, 100);
    EXPECT_EQ(arrow->colour, 0xFFFF00FFu);
    in->settings.settings_set(CFG_TRAFFIC_C, 1);
    pointers();
    ASSERT_NE(logged(">"), nullptr);
    EXPECT_EQ(logged(">")->x, 277);
    // Within the arc: no arrow, and the pointer lies on the circle of radius 168 about (160, 190).
    st.bearing = 100.0f;
    pointers();
    EXPECT_EQ(card().shown(ArcCard::POINTER_GPS).held, 0);
    EXPECT_FALSE(card().shown(ArcCard::POINTER_VOR).drawn) << "no radial outside the demo";
    EXPECT_EQ(logged(">"), nullptr);
    EXPECT_GT(alpha_of(in->layers.back()[(190 - 168) * kDisplayWidth + 160]), 0u);
}

// The VOR pointer points from the station: radial + 180. Held left, its arrow is green.
TEST_F(ArcStyle, VorPointerHeldLeftIsGreen) {
    st.up = 0.0f;
    in->vloc.vloc_set_vor_bearing(90.0f);  // pointer at 270
    pointers();
    const ArcCard::Shown& vor = card().shown(ArcCard::POINTER_VOR);
    EXPECT_FLOAT_EQ(vor.angle, 310.0f);
    EXPECT_EQ(vor.held, -1);
    const TextLogEntry* arrow = logged("<");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x, 30);
    EXPECT_EQ(arrow->colour, 0xFF00FF00u);
}

// Labels show above row 100 only, fading beyond 100 pixels either side of the centre.
TEST_F(ArcStyle, CardLabelsFadeTowardsTheSidesAndStopAtRowHundred) {
    st.up = 15.0f;
    clear();
    arc().draw_card(in->layers.back(), st);
    // Labels at screen angles -15, 15, -45 and 45 lie above row 100; 75 and beyond do not.
    EXPECT_NE(logged("N"), nullptr);
    EXPECT_NE(logged("3"), nullptr);
    EXPECT_NE(logged("33"), nullptr);
    EXPECT_NE(logged("6"), nullptr);
    EXPECT_EQ(logged("E"), nullptr);
    EXPECT_EQ(logged("30"), nullptr);
    // N is 41 pixels off the centre line: full colour. 6 is 113 off: 255 - 65 = 190.
    EXPECT_EQ(logged("N")->colour, st.card);
    const float x6 = 160.0f + 160.0f * std::sin(45.0f * 0.017453292f);
    const float o = 255.0f - (5.0f * (x6 - 160.0f) - 500.0f);
    EXPECT_EQ(logged("6")->colour, gfx_scale_colour(st.card, o / 255.0f));
    // Nothing of the card below row 100.
    for (int y = 101; y < kDisplayHeight; ++y)
        for (int x = 0; x < kDisplayWidth; ++x)
            ASSERT_EQ(in->layers.back()[y * kDisplayWidth + x], 0u) << x << "," << y;
}

TEST_F(ArcStyle, ModeTextNamesTheSecondDisplaysGuidanceOrLabelsTheKnob) {
    struct Case {
        int demo;
        int course_dev;
        int source;
        NavStatus status;  // phase 7: no status
        const char* mode;
    };
    const Case cases[] = {
        {0x55, 1, NAV_SOURCE_GPS, {0, 0, false, 7}, "LPV"},
        {0x55, 1, NAV_SOURCE_VLOC, {0, 0, false, 7}, "ILS"},
        {0x55, 0, NAV_SOURCE_GPS, {0, 0, false, 7}, "VFR"},
        {0x55, 1, NAV_SOURCE_FLIGHT_BAG, {0, 0, false, 7}, "VFR EFB"},
        {0, 1, NAV_SOURCE_GPS, {4, 0, false, 2}, "LP"},
        {0, 1, NAV_SOURCE_GPS, {3, 0, false, 2}, "APPR"},
        {0, 1, NAV_SOURCE_GPS, {0, 0, false, 1}, "TERM"},
        {0, 1, NAV_SOURCE_GPS, {5, 0, true, 2}, ""},
    };
    for (const Case& c : cases) {
        in->settings.settings_set(CFG_DEMO_MODE, c.demo);
        in->settings.settings_set(CFG_COURSE_DEV, c.course_dev);
        in->nav_source.nav_source_set(c.source);
        in->nav.nav_set_xtk(0.0f);
        in->nav.nav_set_lateral_scale(1.0f);
        if (c.status.phase == 7)
            in->nav.nav_clear_status();
        else
            in->nav.nav_set_status(c.status);
        mode();
        EXPECT_STREQ(card().mode(), c.mode) << c.mode;
        const bool knob = std::strncmp(c.mode, "VFR", 3) == 0;
        EXPECT_EQ(logged("< SCALE >") != nullptr, knob) << c.mode;
        // The knob label's box is black from (125, 195) to (214, 239).
        const Pixel* f = in->layers.front();
        EXPECT_EQ(f[239 * kDisplayWidth + 214] == 0xFF000000u, knob) << c.mode;
        EXPECT_EQ(f[195 * kDisplayWidth + 215], 0u) << c.mode;
        if (c.mode[0] != '\0') {
            ASSERT_NE(logged(c.mode), nullptr) << c.mode;
            EXPECT_EQ(logged(c.mode)->x, 100);
            EXPECT_EQ(logged(c.mode)->y, 198);
        }
    }
}

// Outside the demo the map needs a fix and a bearing; without them the page says which is
// missing, under the card.
TEST_F(ArcStyle, WithoutFixOrBearingThePageSaysSo) {
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    in->settings.settings_set(CFG_FIELD_SET, 2);  // "GPS ARC"
    const auto frame = [&] {
        clear();
        in->heading.apply_layout_style();
        in->heading.heading_page_frame(in->layers.front(), in->layers.back());
    };
    frame();  // the page's first frame starts from the rose
    frame();
    ASSERT_EQ(in->heading.style(), HEADING_STYLE_ARC);
    ASSERT_NE(logged("NO DATA"), nullptr);
    EXPECT_EQ(logged("NO DATA")->x, 162);
    EXPECT_EQ(logged("NO DATA")->y, 172);
    in->nav.nav_set_track(30.0f);
    frame();
    EXPECT_EQ(logged("NO DATA"), nullptr);
    EXPECT_NE(logged("NO BEARING"), nullptr);
    in->nav.nav_set_waypoint_bearing(40.0f);
    frame();
    EXPECT_EQ(logged("NO BEARING"), nullptr);
    EXPECT_NE(logged("5nm"), nullptr);
}

}  // namespace
}  // namespace orbis::test
