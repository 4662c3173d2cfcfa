/*
 * Drives the brightness mode through simulated knob and buttons and checks its level, its
 * automatic flag, its prompt and the pixels it covers. Most tests use BrightnessMode, which opens
 * the mode by a real right hold, so input decoding and dispatch are exercised too. Tests that need
 * the mode closed, or that set the state directly, start from a plain ControlHarness.
 */
#include "ui/brightness.h"

#include <gtest/gtest.h>

#include <string>

#include "control_harness.h"
#include "core/cadence.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// The harness constructor has already dismissed the splash when this one runs; otherwise the
// splash would swallow the hold.
struct BrightnessMode : ControlHarness {
    // Demo off: its alert would take the closing click as an acknowledgement.
    BrightnessMode() {
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        hold_right();
    }
    const Brightness& b() const { return in->brightness; }
};

TEST(Brightness, StartsClosedAutomaticAtTen) {
    ControlHarness h;
    EXPECT_FALSE(h.in->brightness.mode());
    EXPECT_TRUE(h.in->brightness.automatic());
    EXPECT_EQ(h.in->brightness.level(), 10);
}

TEST(Brightness, RightHoldOpensItAndTheKnobSetsTheLevel) {
    BrightnessMode m;
    ASSERT_TRUE(m.b().mode());
    EXPECT_TRUE(m.b().automatic());  // the hold's release is swallowed
    EXPECT_FALSE(m.in->dispatch.ui_idle());
    m.turn(1);
    EXPECT_EQ(m.b().level(), 11);
    // Three or more detents in one pass count double, so 5 adds 10 here and -3 below takes away 6.
    m.turn(5);  // accelerated: 10 steps
    EXPECT_EQ(m.b().level(), 21);
    m.turn(-3);
    EXPECT_EQ(m.b().level(), 15);
}

TEST(Brightness, LevelLimits) {
    struct Case {
        int level;
        int steps;
        int after;
    };
    // An upward turn that would pass 100 is dropped whole, not cut short: 98 + 6 and 95 + 6 change
    // nothing, while 94 + 6 lands exactly on 100. Downward, 3 - 10 ends at 0.
    for (const Case c : {Case{98, 3, 98}, Case{98, 1, 99}, Case{95, 3, 95}, Case{94, 3, 100},
                         Case{3, -5, 0}, Case{0, -1, 0}, Case{100, -1, 99}}) {
        BrightnessMode m;
        m.in->brightness.set_level(c.level);
        m.turn(c.steps);
        EXPECT_EQ(m.b().level(), c.after) << c.level << " " << c.steps;
    }
}

TEST(Brightness, RightReleaseTogglesAutomaticAndClickOrLeftReleaseCloses) {
    BrightnessMode m;
    m.right(1);
    m.right(0);
    EXPECT_FALSE(m.b().automatic());
    m.click();
    EXPECT_FALSE(m.b().mode());
    EXPECT_EQ(m.in->dispatch.seq_table(), STEPS_NONE);  // the closing click opens no editor

    // Needs a new harness, because the click above has already closed the first one.
    BrightnessMode l;
    l.left(1);
    l.left(0);
    EXPECT_FALSE(l.b().mode());
}

TEST(Brightness, EveryOtherEventIsUsedWithoutEffect) {
    BrightnessMode m;
    // With the mode closed, this hold would step the unit function to the next one.
    m.hold_knob();
    EXPECT_EQ(m.in->settings.settings_get(CFG_UNIT_FUNCTION), UF_AI);
    EXPECT_TRUE(m.b().mode());
    EXPECT_EQ(m.b().level(), 10);
}

TEST(Brightness, PromptFollowsTheModeAndTheLevel) {
    struct Case {
        bool automatic;
        int level;
        std::string title;
        std::string value;
        bool left;
        bool right;
    };
    // In manual the left arrow shows while the level can go down and the right arrow while it can
    // go up, so 0 and 100 lose one each. Automatic shows neither arrow nor value.
    const Case cases[] = {{true, 40, "AUTO BRT", "", false, false},
                          {false, 40, "MANUAL BRT", "40", true, true},
                          {false, 100, "MANUAL BRT", "100", true, false},
                          {false, 0, "MANUAL BRT", "0", false, true}};
    for (const Case& c : cases) {
        ControlHarness h;
        h.in->brightness.set_automatic(c.automatic);
        h.in->brightness.set_level(c.level);
        const BrightnessPrompt p = h.in->brightness.brightness_prompt();
        EXPECT_EQ(p.title, c.title);
        EXPECT_EQ(std::string(p.value), c.value);
        // White for automatic, magenta for manual.
        EXPECT_EQ(p.title_colour, c.automatic ? 0xFFFFFFFFu : 0xFFFF00FFu);
        EXPECT_EQ(p.left_arrow, c.left) << c.level;
        EXPECT_EQ(p.right_arrow, c.right) << c.level;
    }
}

TEST(Brightness, InactivityTimeOutClosesIt) {
    BrightnessMode m;
    // The limit is 30 quiet seconds, so the mode closes on the 31st tick.
    for (int i = 0; i < 31; ++i)
        m.in->cadence.tick_1s();
    EXPECT_FALSE(m.b().mode());
}

TEST(Brightness, DisplayTestLeavesTheBottomRowsToIt) {
    for (const bool open : {false, true}) {
        ControlHarness h;
        if (open) h.hold_right();
        h.sim.set_display_test(2);
        h.pass(10);
        // Reads the leftmost pixel of two neighbouring rows. The red of the display test reaches
        // row 214 in both cases, but row 215 only while the mode is closed, so this is the
        // boundary of the rows given up to it.
        EXPECT_EQ(h.sink.surface.data()[214 * kDisplayWidth], 0xFFFF0000u);
        EXPECT_EQ(h.sink.surface.data()[215 * kDisplayWidth] == 0xFFFF0000u, !open);
    }
}

}  // namespace
}  // namespace orbis::test
