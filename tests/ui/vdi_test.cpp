/*
 * Checks where the vertical deviation marker is placed, when it turns into a chevron and under
 * which settings the indicator appears. The fixture switches on demo mode, and its draw() sets a
 * pitch, clears the front layer and draws, so the pixels examined afterwards come from that one
 * call. Tests read the marker record, the shown flag or the layer itself.
 */
#include "ui/vdi.h"

#include <gtest/gtest.h>

#include "gfx/layers.h"
#include "nav/demo_flight.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// The demo flight feeds the indicator (GPS source); the demo pitch sets the deviation, 0.15 full
// scale per degree.
struct Vdi : ::testing::Test, InstrumentFixture {
    Vdi() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    }
    void set(int id, int v) { in->settings.settings_set(id, v); }
    const VerticalDeviation::Marker& draw(float deviation) {
        // Inverts the scale of 0.15 per degree: a deviation of 1 needs a pitch of about 6.67
        // degrees.
        in->demo.state().pitch = deviation / 0.15f;
        gfx_clear(layer());
        in->vdi.vdev_draw(layer());
        return in->vdi.last_marker();
    }
    Pixel* layer() { return in->layers.front(); }
    Pixel at(int x, int y) { return layer()[y * kDisplayWidth + x]; }
};

TEST_F(Vdi, DiamondMovesThirtyPixelsDownAndThirtyTwoUpPerFullScale) {
    struct Case {
        float v;
        int y;
    };
    // Attitude unit: scale at (225, 90), centre row 140, diamond 14 high.
    const Case cases[] = {{0.0f, 133}, {1.0f, 163}, {-1.0f, 101}, {0.5f, 148}, {-0.5f, 117}};
    for (const Case& c : cases) {
        const VerticalDeviation::Marker& m = draw(c.v);
        EXPECT_TRUE(in->vdi.vdev_shown_get());
        EXPECT_EQ(m.image, IMG_VDI_DIAMOND) << c.v;
        EXPECT_EQ(m.x, 225) << c.v;
        EXPECT_EQ(m.y, c.y) << c.v;
        EXPECT_EQ(m.tint, 0u);
    }
}

TEST_F(Vdi, BeyondTheScaleAChevronAtTheEnd) {
    const VerticalDeviation::Marker& up = draw(-2.0f);
    EXPECT_EQ(up.image, IMG_VDI_CHEVRON);
    EXPECT_EQ(up.x, 224);
    EXPECT_EQ(up.y, 90);
    EXPECT_FALSE(up.turned);
    const VerticalDeviation::Marker& down = draw(2.0f);
    EXPECT_EQ(down.image, IMG_VDI_CHEVRON);
    // The scale is 100 high from y = 90 and the chevron 9 high, so its top is at 181 when it rests
    // on the lower end.
    EXPECT_EQ(down.y, 90 + 100 - 9);
    EXPECT_TRUE(down.turned);
    // The turned chevron keeps its box: its pixels stay within the 16 x 9 corner.
    unsigned outside = 0;
    // The search covers 24 pixels each way from the marker's corner, wide enough to catch a
    // chevron turned about the wrong point.
    for (int y = 181; y < 181 + 24; ++y)
        for (int x = 224; x < 224 + 24; ++x)
            if ((x >= 240 || y >= 190) && alpha_of(at(x, y)) != 0) ++outside;
    EXPECT_EQ(outside, 0u);
}

TEST_F(Vdi, PlaceFollowsTheUnitFunctionAndTheHeadingStyle) {
    struct Case {
        int unit_function;
        int style;
        int glideslope;
        bool shown;
        int x;
    };
    // Glideslope 0 hides the scale on the attitude unit and on the arc, but not on the rose.
    // Hidden cases carry x = 0 as a filler that is not compared.
    const Case cases[] = {
        {UF_AI, HEADING_STYLE_ROSE, 1, true, 225}, {UF_AI, HEADING_STYLE_ROSE, 0, false, 0},
        {UF_DG, HEADING_STYLE_ROSE, 0, true, 235}, {UF_DG, HEADING_STYLE_HSI, 1, true, 235},
        {UF_DG, HEADING_STYLE_ARC, 1, true, 210},  {UF_DG, HEADING_STYLE_ARC, 0, false, 0},
        {UF_CDI, HEADING_STYLE_ROSE, 1, false, 0}, {UF_MFD, HEADING_STYLE_ROSE, 1, false, 0},
    };
    for (const Case& c : cases) {
        set(CFG_UNIT_FUNCTION, c.unit_function);
        set(CFG_GLIDESLOPE, c.glideslope);
        in->heading.state().style = c.style;
        const VerticalDeviation::Marker m = draw(0.0f);
        EXPECT_EQ(in->vdi.vdev_shown_get(), c.shown) << c.unit_function << " " << c.style;
        if (c.shown) {
            EXPECT_EQ(m.x, c.x) << c.unit_function << " " << c.style;
        }
    }
}

TEST_F(Vdi, HeadingUnitFramesTheScale) {
    set(CFG_UNIT_FUNCTION, UF_DG);
    draw(0.0f);
    // The scale is 16 x 100 at (235, 70) and the frame lies one pixel outside it: from (234, 69)
    // to (250, 170) inclusive.
    EXPECT_EQ(at(234, 69), VerticalDeviation::kFrameColour);
    EXPECT_EQ(at(235 + 15, 70 + 100), VerticalDeviation::kFrameColour);
    EXPECT_EQ(alpha_of(at(235 + 16, 70 + 101)), 0u);  // the box is half-open
    set(CFG_UI_STYLE, UI_STYLE_VINTAGE);
    draw(0.0f);
    EXPECT_EQ(at(234, 69), VerticalDeviation::kFrameColourVintage);
}

TEST_F(Vdi, NothingWithoutTheSecondDisplayOrAGuidanceSource) {
    draw(0.0f);
    // Proves that the starting state does draw, so the later absence is due to the setting
    // changed.
    ASSERT_TRUE(in->vdi.vdev_shown_get());
    set(CFG_SERIAL_1, 1);
    draw(0.0f);
    EXPECT_FALSE(in->vdi.vdev_shown_get());
    for (int y = 80; y < 200; ++y)
        for (int x = 200; x < 260; ++x)
            ASSERT_EQ(at(x, y), 0u);
    // Outside demo mode the navigation data give no vertical guidance yet.
    set(CFG_SERIAL_1, 5);
    set(CFG_DEMO_MODE, 0);
    draw(0.0f);
    EXPECT_FALSE(in->vdi.vdev_shown_get());
}

}  // namespace
}  // namespace orbis::test
