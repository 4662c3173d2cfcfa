/*
 * Exercises the altimeter-setting editor in two ways: knob and key input sent through passes of
 * the simulated instrument, and events handed straight to the mode handler. A test first opens the
 * mode, by a turn or by enter(), and then steps it. Results are read back from the prompt box, the
 * key label and the mode's flags. Text formatting and label pixels are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/fonts.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "settings/settings.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

struct Baro : ::testing::Test, ControlHarness {
    Baro() {
        set(CFG_DEMO_MODE, 0);
        // Without this flag, baro_present or an altitude autopilot, a turn does not open the mode.
        pass_context(*in).altitude_readout_present = true;
    }
    BaroMode& baro() { return in->air_instruments.baro(); }
    // What the next composed frame puts into the prompt box.
    std::string shown() {
        // Clearing first keeps a value left by an earlier pass from being taken for this frame's
        // output.
        in->prompt.clear_texts();
        in->air_instruments.baro_frame();
        return in->prompt.value();
    }
};

// The knob sequence of the attitude page, through real frame passes.
TEST_F(Baro, TurnOpensStepsHoldsStandardAndRecalls) {
    turn(1);
    ASSERT_TRUE(baro().mode());
    EXPECT_EQ(shown(), "29.92");  // the opening turn changes nothing
    EXPECT_STREQ(in->prompt.title(), "SET BARO");
    for (int i = 0; i < 4; ++i)
        turn(1);
    EXPECT_EQ(shown(), "29.96");
    // The hold puts the standard 29.92 in place of 29.96 but keeps the old value, so the key now
    // offers its recall; pressing and releasing the right key brings 29.96 back.
    hold_knob();
    ASSERT_TRUE(baro().mode());  // no unit function change while the mode is open
    EXPECT_EQ(in->settings.settings_get(CFG_UNIT_FUNCTION), 0);
    EXPECT_EQ(shown(), "29.92");
    EXPECT_STREQ(baro().key_text(), "RECALL");
    right(1);
    right(0);
    EXPECT_EQ(shown(), "29.96");
    EXPECT_STREQ(baro().key_text(), "STD");
    EXPECT_TRUE(baro().touched());
    click();  // the click after a change closes the mode and ends the sequence
    EXPECT_FALSE(baro().mode());
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
    in->prompt.clear_texts();
    in->air_instruments.baro_frame();
    EXPECT_STREQ(in->prompt.title(), "");
}

TEST_F(Baro, FastTurnStepsByTheKnobSpeed) {
    turn(1);
    // At speed 10 one turn moves ten hundredths, 29.92 to 30.02; the single reverse step below
    // then gives 30.01.
    turn(5);  // knob speed 10
    EXPECT_EQ(shown(), "30.02");
    sim.latches().knob_steps = -1;
    pass();
    EXPECT_EQ(shown(), "30.01");
}

TEST_F(Baro, NotOfferedWithoutAltitudeOnThePage) {
    pass_context(*in).altitude_readout_present = false;
    turn(1);
    EXPECT_FALSE(baro().mode());
    pass_context(*in).baro_present = true;
    turn(1);
    EXPECT_TRUE(baro().mode());
}

TEST_F(Baro, AltitudeAutopilotOffersItButTakesTheChange) {
    pass_context(*in).altitude_readout_present = false;
    set(CFG_SERIAL_2, 3);
    turn(1);
    ASSERT_TRUE(baro().mode());
    turn(1);
    // The change is recorded but does not count for the click sequence, so the next click can go
    // on to another editor instead of ending there.
    EXPECT_TRUE(baro().changed());
    EXPECT_FALSE(baro().changed_for_sequence());
}

TEST_F(Baro, HoldInHectopascalsAndTheLowLimit) {
    set(CFG_BARO_UNITS, 2);
    baro().enter();
    baro().mode_event(EV_KNOB_HOLD);
    EXPECT_EQ(shown(), "1013");
    EXPECT_TRUE(baro().standard());
    baro().mode_event(EV_RIGHT_UP);
    EXPECT_FALSE(baro().standard());
    set(CFG_BARO_UNITS, 0);
    // From 29.92 the low limit is 182 steps of 0.01 away, so the last 18 of the 200 events must be
    // absorbed at 28.10.
    for (int i = 0; i < 200; ++i)
        baro().mode_event(EV_KNOB_CCW);
    EXPECT_EQ(shown(), "28.10");
    baro().mode_event(EV_KNOB_CCW);
    EXPECT_EQ(shown(), "28.10");
}

TEST(BaroText, ValuesAndArrows) {
    struct Case {
        float setting;
        bool hpa;
        const char* text;
        bool left;
        bool right;
    };
    // An arrow disappears when its direction is exhausted: left at 28.10 or 946, right at 31.00 or
    // 1050. One step inside, at 28.11, both are back. Hectopascals are padded to four digits, so
    // 985 becomes 0985.
    const Case cases[] = {
        {29.92f, false, "29.92", true, true},  {28.10f, false, "28.10", false, true},
        {31.00f, false, "31.00", true, false}, {28.11f, false, "28.11", true, true},
        {1013.0f, true, "1013", true, true},   {985.0f, true, "0985", true, true},
        {946.0f, true, "0946", false, true},   {1050.0f, true, "1050", true, false},
    };
    for (const Case& c : cases) {
        const BaroText t = baro_text(c.setting, c.hpa);
        EXPECT_STREQ(t.text, c.text) << c.setting;
        EXPECT_EQ(t.left_arrow, c.left) << c.setting;
        EXPECT_EQ(t.right_arrow, c.right) << c.setting;
    }
}

// The soft-key label sits centred on (260, 225) over its shadow.
TEST_F(Baro, KeyLabelPixels) {
    DisplaySurface got{};
    DisplaySurface want{};
    in->air_instruments.baro().key_label(got.data());
    EXPECT_TRUE(empty_in(got.data(), 0, 0, kDisplayWidth, kDisplayHeight));  // closed: nothing
    baro().enter();
    baro().key_label(got.data());
    const int f = in->fonts.font_for_size(10);
    // The shadow goes down first, one pixel right and below, so that the label covers it where
    // they overlap.
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight, f, 261, 226,
                                     0xFF303030, "STD");
    in->fonts.font_draw_text_centred(want.data(), kDisplayWidth, kDisplayHeight, f, 260, 225,
                                     0xFF06F4CE, "STD");
    EXPECT_FALSE(differ_in(got.data(), want.data(), 0, 0, kDisplayWidth, kDisplayHeight));
}

}  // namespace
}  // namespace orbis::test
