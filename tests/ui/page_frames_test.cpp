#include "ui/page_frames.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "nav/cdi_bar.h"
#include "nav/navigation.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

struct PageFrames : ::testing::Test, InstrumentFixture {
    PageFrames() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
    }
    void show(int unit_function, int style = UI_STYLE_LEGACY) {
        in->settings.settings_set(CFG_UNIT_FUNCTION, unit_function);
        in->settings.settings_set(CFG_UI_STYLE, style);
        run_ticks(1);
    }
    Pixel at(int x, int y) const { return sink.surface.px[y * kDisplayWidth + x]; }
    int lit_in_rows(int top, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < kDisplayWidth; ++x)
                n += (at(x, y) & 0x00FFFFFF) != 0;
        }
        return n;
    }
};

// Every unit function and style fills the whole surface, whatever it held before.
TEST_F(PageFrames, EveryUnitFunctionAndStyleFillsTheSurface) {
    for (int uf = 0; uf <= UF_CDI; ++uf) {
        for (int style : {UI_STYLE_LEGACY, UI_STYLE_EFIS, UI_STYLE_VINTAGE}) {
            show(uf, style);
            EXPECT_FALSE(sink.poisoned()) << "unit function " << uf << " style " << style;
        }
    }
}

// The heading, traffic and course-deviation frames show the bottom bar with the battery status
// over black; the heading frame closes with two black rows.
TEST_F(PageFrames, OtherUnitFunctionsShowTheBottomBarAndBattery) {
    const Sprite& bar = in->sprites.sprite(IMG_BOTTOM_BAR);
    ASSERT_NE(bar.pixels, nullptr);
    for (int uf : {UF_DG, UF_MFD, UF_CDI}) {
        show(uf);
        EXPECT_GT(lit_in_rows(238 - bar.height, 238), kDisplayWidth) << "unit function " << uf;
        if (uf == UF_DG) {
            EXPECT_EQ(lit_in_rows(238, 240), 0);
        }
    }
    show(UF_BLANK_2);
    EXPECT_EQ(lit_in_rows(0, kDisplayHeight), 0);
}

// "SET BARO" opened over the heading page shows its prompt box.
TEST_F(PageFrames, SetBaroShowsItsPromptBoxOnTheHeadingUnit) {
    show(UF_DG);
    const DisplaySurface closed = sink.surface;
    in->air_instruments.baro().enter();
    run_ticks(1);
    EXPECT_TRUE(in->air_instruments.baro().mode());
    int changed = 0;
    for (std::size_t i = 0; i < closed.px.size(); ++i)
        changed += closed.px[i] != sink.surface.px[i];
    EXPECT_GT(changed, 500);
}

// The course deviation unit draws its page over the fields: the card's labels and the reticle.
TEST_F(PageFrames, CourseDeviationFrameDrawsThePage) {
    show(UF_CDI);
    int labels = 0;
    for (int i = 0; i < in->text_log.size(); ++i)
        labels += in->text_log[i].font == 6 && in->text_log[i].surface != in->layers.front();
    EXPECT_EQ(labels, 12);
    EXPECT_GT(lit_in_rows(45, 195), 2000);
}

// The deviation bar: on the attitude page, and on the heading page in its ARC style only.
TEST_F(PageFrames, DeviationBarOnTheAttitudePageAndTheArcStyle) {
    in->nav.nav_set_xtk(0.3f);
    show(UF_AI);
    EXPECT_TRUE(in->cdi_bar.shown().drawn);
    EXPECT_EQ(in->cdi_bar.shown().top, 190);
    in->fields.set_profile(UF_DG, 0);  // "HDG ROSE"
    show(UF_DG);
    EXPECT_NE(at(109, 211), 0xFF808080u) << "no frame of the scale";
    in->settings.settings_set(CFG_FIELD_SET, 2);  // "GPS ARC"
    run_ticks(1);
    EXPECT_EQ(in->heading.style(), HEADING_STYLE_ARC);
    EXPECT_TRUE(in->cdi_bar.shown().drawn);
    EXPECT_EQ(in->cdi_bar.shown().top, 212);
    EXPECT_EQ(at(109, 211), 0xFF808080u);
}

// Without the second display the "ARC" style labels the knob "< SCALE >" at (160, 222), on the
// bottom bar's row: the label shows over the bar in the composed display.
TEST_F(PageFrames, ArcStyleKnobLabelShowsOverTheBottomBar) {
    in->settings.settings_set(CFG_COURSE_DEV, 0);
    in->settings.settings_set(CFG_FIELD_SET, 2);  // "GPS ARC"
    show(UF_DG);
    run_ticks(1);  // the style field of the first frame sets the style of the next
    ASSERT_EQ(in->heading.style(), HEADING_STYLE_ARC);
    const int font = in->fonts.font_for_size(10);
    const int w = in->fonts.font_text_width(font, "< SCALE >");
    const int h = in->fonts.font(font).height;
    int white = 0;  // the label's nearly white ink; the bar itself is dark
    for (int y = 222 - h / 2; y <= 222 + h / 2; ++y)
        for (int x = 160 - w / 2; x < 160 + w / 2; ++x)
            white += (at(x, y) & 0x00E0E0E0) == 0x00E0E0E0;
    EXPECT_GT(white, 20);
    // Not moved: the label is centred on (160, 222).
    bool logged = false;
    for (int i = 0; i < in->text_log.size(); ++i) {
        const TextLogEntry& t = in->text_log[i];
        if (std::string(t.text) != "< SCALE >") continue;
        logged = true;
        EXPECT_EQ(t.x, 160);
        EXPECT_EQ(t.y, 222);
        EXPECT_EQ(t.align, TextAlign::kCentre);
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace orbis::test
