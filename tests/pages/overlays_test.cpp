/*
 * Renders page overlays on a simulated instrument and checks what lands on the front layer.
 * Soft-key labels are compared pixel for pixel with a picture rebuilt from the same font calls,
 * while the battery display is judged by counting pixels of a colour inside fixed boxes. Each
 * helper clears the front layer before drawing, so one picture does not leak into the next. The
 * brightness test also reads the prompt box, which is refreshed by running a tick.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "attitude_fixture.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "pages/attitude/page_overlays.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/brightness.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kWhite = 0xFFFFFFFF;

struct Label {
    const char* text;
    int x, y;
    Pixel colour;
};

// Kept apart from ::testing::Test, which is abstract, so that a test can build further rigs in a
// loop.
struct OverlayRig : AttitudeFixture {
    // The labels as a label is drawn: centred, size 10, over a shadow one pixel right and down.
    std::vector<Pixel> expected(std::initializer_list<Label> labels) {
        std::vector<Pixel> s(kDisplayPixels, 0);
        const int font = in->fonts.font_for_size(10);
        for (const Label& l : labels) {
            // The shadow goes first, so the label covers it where the two overlap.
            in->fonts.font_draw_text_centred(s.data(), kW, kH, font, l.x + 1, l.y + 1, 0xFF303030,
                                             l.text);
            in->fonts.font_draw_text_centred(s.data(), kW, kH, font, l.x, l.y, l.colour, l.text);
        }
        return s;
    }
    std::vector<Pixel> soft_keys() {
        gfx_clear(in->layers.front());
        in->overlays.soft_key_labels(in->layers.front(), in->layers.back());
        return {in->layers.front(), in->layers.front() + kDisplayPixels};
    }
};

struct Overlays : OverlayRig, ::testing::Test {};

TEST_F(Overlays, SoftKeyLabelsAndPageIndicator) {
    struct Case {
        const char* name;
        void (*setup)(OverlayRig&);
        std::initializer_list<Label> labels;
    };
    // CFG_FIELD_SET counts from 0 and the indicator from 1: a stored 2 reads "3:3", and a stored 1
    // with two pages reads "2:2". The empty list in the last case demands a wholly blank layer.
    const Case cases[] = {
        {"first page", [](OverlayRig&) {}, {{"MENU", 60, 225, kWhite}, {"1:3", 238, 225, kWhite}}},
        {"third page",
         [](OverlayRig& o) { o.in->settings.settings_set(CFG_FIELD_SET, 2); },
         {{"MENU", 60, 225, kWhite}, {"3:3", 238, 225, kWhite}}},
        {"second of two",
         [](OverlayRig& o) {
             o.in->settings.settings_set(CFG_AI_PAGES, 2);
             o.in->settings.settings_set(CFG_FIELD_SET, 1);
         },
         {{"MENU", 60, 225, kWhite}, {"2:2", 238, 225, kWhite}}},
        {"transponder page",
         [](OverlayRig& o) { o.in->settings.settings_set(CFG_FIELD_SET, 3); },
         {{"AI", 238, 226, kWhite}}},
        {"editor",
         [](OverlayRig& o) { o.in->fields.edit().select_active = true; },
         {{"NEXT", 60, 225, 0xFF00FF00}}},
        {"editor turned",
         [](OverlayRig& o) {
             o.in->fields.edit().select_active = true;
             o.in->fields.edit().touched = true;
         },
         {{"DONE", 60, 225, kWhite}}},
        {"brightness", [](OverlayRig& o) { o.in->brightness.brightness_enter(); }, {}},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps settings and edit flags from carrying over.
        OverlayRig o;
        c.setup(o);
        EXPECT_TRUE(o.soft_keys() == o.expected(c.labels)) << c.name;
    }
}

TEST_F(Overlays, TheTransponderPageCancelsTheFieldChange) {
    in->settings.settings_set(CFG_FIELD_SET, 3);
    in->fields.edit().change_active = true;
    // Called for its effect on the edit state; the pixels are dropped.
    soft_keys();
    EXPECT_FALSE(in->fields.edit().change_active);
}

std::vector<Pixel> battery(Overlays& o) {
    gfx_clear(o.in->layers.front());
    o.in->overlays.battery_status(o.in->layers.front());
    return {o.in->layers.front(), o.in->layers.front() + kDisplayPixels};
}

// Both corners are inclusive, so 292..299 by 220..232 covers 8 x 13 = 104 pixels. Nothing is
// clipped, so the box must lie within the display.
int count(const std::vector<Pixel>& s, int x0, int y0, int x1, int y1, bool (*pred)(Pixel)) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += pred(s[y * kW + x]) ? 1 : 0;
    return n;
}

TEST_F(Overlays, BatteryStatus) {
    // Blue must be exactly 0, so white text does not count as yellow; red also needs green at 0,
    // so the two never match the same pixel.
    auto yellow = [](Pixel p) { return red_of(p) > 150 && green_of(p) > 150 && blue_of(p) == 0; };
    auto red = [](Pixel p) { return red_of(p) > 150 && green_of(p) == 0 && blue_of(p) == 0; };
    auto any = [](Pixel p) { return alpha_of(p) != 0; };
    sim.values().external_power = false;
    const std::vector<Pixel> full = battery(*this);
    EXPECT_EQ(count(full, 292, 220, 299, 232, any), 0) << "no external power symbol";
    sim.values().battery_percent = 57.9f;
    EXPECT_NE(battery(*this), full) << "57% is drawn further right than 100%";
    // The simulated values persist between draws: external power is still off and the charge still
    // 57.9 here.
    sim.values().battery_state = 1;
    EXPECT_GT(count(battery(*this), 250, 216, 288, 233, yellow), 10) << "TEST";
    sim.values().battery_state = 0;
    EXPECT_GT(count(battery(*this), 250, 216, 288, 233, red), 10) << "FAIL";
    sim.values().external_power = true;
    sim.values().battery_warning = true;
    const std::vector<Pixel> warn = battery(*this);
    EXPECT_GT(count(warn, 292, 220, 299, 232, any), 10);
    EXPECT_GT(count(warn, 126, 186, 194, 203, any), 100) << "ON BATTERY";
    // The warning and external power stay set, so only the open brightness mode can account for
    // the blank layer.
    in->brightness.brightness_enter();
    EXPECT_EQ(count(battery(*this), 0, 0, kW - 1, kH - 1, any), 0) << "not while a mode is open";
}

TEST_F(Overlays, BrightnessPromptAndLabels) {
    in->brightness.brightness_enter();
    run_ticks(1);
    EXPECT_STREQ(in->prompt.title(), "AUTO BRT");
    EXPECT_STREQ(in->prompt.value(), "");
    in->brightness.set_automatic(false);
    in->brightness.set_level(42);
    run_ticks(1);
    EXPECT_STREQ(in->prompt.title(), "MANUAL BRT");
    EXPECT_STREQ(in->prompt.value(), "42");
    // The ticks may have drawn on the front layer, and the comparison below covers every pixel.
    gfx_clear(in->layers.front());
    in->brightness.brightness_soft_keys(in->layers.front());
    const std::vector<Pixel> got(in->layers.front(), in->layers.front() + kDisplayPixels);
    EXPECT_TRUE(got == expected({{"DONE", 60, 225, 0xFF06F4CE}, {"MODE", 260, 225, 0xFF06F4CE}}));
}

}  // namespace
}  // namespace orbis::test
