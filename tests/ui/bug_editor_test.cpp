/*
 * Checks the bug editor twice over: the Bug tests call its methods directly on an open editor, and
 * the BugDispatch tests reach it through knob and buttons, where the dispatcher decides when it
 * opens and closes. Both run on a heading unit with demo mode off. The values are whole degrees in
 * which 0 and 360 both occur and both mean north, so many of the expected results turn on which of
 * the two is kept.
 */
#include "ui/bug_editor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "control_harness.h"
#include "nav/autopilot.h"
#include "nav/nav_view.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// A heading unit past the splash, demo off, the bug editor open.
struct Bug : ::testing::Test, ControlHarness {
    Bug() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_UNIT_FUNCTION, UF_DG);
        // Gives the frame composition time to take over the new unit function before the editor
        // opens.
        pass(10);
        bug().bug_open();
    }
    BugEditor& bug() { return in->bug; }
    // Clears the prompt first, so that text left by an earlier call cannot pass for output. A
    // closed editor writes nothing and the result is then the lone separating blank.
    std::string popup() {
        in->prompt.clear_texts();
        bug().bug_popup();
        return std::string(in->prompt.title()) + " " + in->prompt.value();
    }
};

TEST_F(Bug, StartsFromTheInitialBugSetting) {
    set(CFG_INITIAL_BUG, 250);
    // The instrument was built before the setting changed, so the initial value has to be taken
    // again. This also closes the editor that the fixture opened.
    bug().bug_init();
    EXPECT_EQ(bug().bug_get(), 250.0f);
    EXPECT_FALSE(bug().editing());
}

TEST_F(Bug, OneDetentStepsThroughNorthKeeping360) {
    struct Case {
        float from;
        int event;
        float to;
    };
    // North is reached as 360 going up from 359 but as 0 going down from 1; a step onward from
    // either form continues at 1 or 359.
    const Case cases[] = {{359, EV_KNOB_CW, 360}, {360, EV_KNOB_CW, 1},   {1, EV_KNOB_CCW, 0},
                          {0, EV_KNOB_CCW, 359},  {180, EV_KNOB_CW, 181}, {10, EV_KNOB_CCW, 9}};
    for (const Case& c : cases) {
        bug().bug_set(c.from);
        EXPECT_EQ(bug().bug_handle(c.event), EV_NONE);
        EXPECT_EQ(bug().bug_get(), c.to) << c.from;
    }
    EXPECT_TRUE(bug().bug_was_changed());
}

TEST_F(Bug, FastKnobMovesTwiceTheStepLessOne) {
    InputDecoder& dec = in->input;
    // Twenty detents in one pass: the decoder's top speed.
    sim.latches().knob_steps = 20;
    // The decoder keeps the speed of the turn apart from its event. Taking the event off leaves
    // knob_step() in place, and bug_handle() then uses that speed.
    dec.input_decode();
    dec.take_event();
    ASSERT_EQ(dec.knob_step(), InputDecoder::kMaxKnobStep);
    bug().bug_set(100);
    bug().bug_handle(EV_KNOB_CW);
    // The top speed moves the bug 79 degrees: 100 + 79 = 179 clockwise, and 10 - 79 = -69, which
    // wraps to 291, the other way.
    EXPECT_EQ(bug().bug_get(), 179.0f);
    bug().bug_set(10);
    bug().bug_handle(EV_KNOB_CCW);
    EXPECT_EQ(bug().bug_get(), 291.0f);
}

TEST_F(Bug, ButtonsAreUsedUpWithoutEffectWhileOpen) {
    bug().bug_set(42);
    for (int e : {EV_LEFT_DOWN, EV_RIGHT_UP, EV_KNOB_DOWN, EV_BOTH_UP})
        EXPECT_EQ(bug().bug_handle(e), EV_NONE) << e;
    EXPECT_EQ(bug().bug_get(), 42.0f);
    EXPECT_FALSE(bug().bug_was_changed());
    bug().bug_close();
    // An open editor answers EV_NONE for what it has used; a closed one hands the event back
    // unchanged and leaves the bug alone.
    EXPECT_EQ(bug().bug_handle(EV_KNOB_CW), EV_KNOB_CW);  // closed: passed on
    EXPECT_EQ(bug().bug_get(), 42.0f);
}

TEST_F(Bug, SetAndMoveTruncateAndNormalise) {
    // Fractions are cut towards zero before wrapping, so -0.7 becomes 0 and not 359, and 725.9
    // becomes 725 and then 5.
    bug().bug_set(-0.7f);
    EXPECT_EQ(bug().bug_get(), 0.0f);
    bug().bug_set(725.9f);
    EXPECT_EQ(bug().bug_get(), 5.0f);
    bug().bug_sub(10);
    EXPECT_EQ(bug().bug_get(), 355.0f);
    bug().bug_add(5);
    // 355 + 5 stays 360 and is not folded to 0.
    EXPECT_EQ(bug().bug_get(), 360.0f);
    bug().bug_set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bug().bug_get(), 0.0f);
    // Beyond the range of a 32-bit integer the exact result is left open; it just has to stay
    // within 0 to 360.
    bug().bug_set(3.0e9f);
    EXPECT_GE(bug().bug_get(), 0.0f);
    EXPECT_LE(bug().bug_get(), 360.0f);
}

TEST_F(Bug, SmoothedCopyTakesTheShortWayThroughNorth) {
    bug().bug_set(350);
    // Each call halves the remaining distance, so forty calls settle the copy on 350 before the
    // jump.
    for (int k = 0; k < 40; ++k)
        bug().bug_smoothed();
    ASSERT_NEAR(bug().bug_display(), 350.0f, 1e-3f);
    bug().bug_set(10);
    // From 350 to 10 the short way is 20 degrees through north: half of it gives 360, half of the
    // remaining 10 gives 5, and then 7.5.
    EXPECT_FLOAT_EQ(bug().bug_smoothed(), 360.0f);
    EXPECT_FLOAT_EQ(bug().bug_smoothed(), 5.0f);
    EXPECT_FLOAT_EQ(bug().bug_smoothed(), 7.5f);
}

TEST_F(Bug, HoldTakesTheDirectionThePageShows) {
    sim.set_heading(123.4f);
    in->heading.state().reference = HEADING_REF_HDG;
    bug().bug_handle(EV_KNOB_HOLD);
    EXPECT_EQ(bug().bug_get(), 123.0f);
    EXPECT_TRUE(bug().bug_was_changed());

    // The GPS reference without a track leaves the bug; in demo mode it takes the demo track.
    in->heading.state().reference = HEADING_REF_GPS;
    bug().bug_handle(EV_KNOB_HOLD);
    EXPECT_EQ(bug().bug_get(), 123.0f);
    set(CFG_DEMO_MODE, 0x55);
    bug().bug_handle(EV_KNOB_HOLD);
    EXPECT_EQ(bug().bug_get(), 347.0f);

    // An autopilot flying the heading bug takes the heading whatever the page shows.
    set(CFG_SERIAL_2, 2);
    // The page still refers to GPS and demo mode is still on, which gave 347 a moment ago, so 123
    // can come only from the autopilot rule.
    in->ap.ap_set(AP_HDG_BUG);
    bug().bug_handle(EV_KNOB_HOLD);
    EXPECT_EQ(bug().bug_get(), 123.0f);
}

TEST_F(Bug, PopupShowsTheTitleAndThreeDigits) {
    bug().bug_set(5);
    EXPECT_EQ(popup(), "HDG BUG 005");
    bug().bug_set(360);
    EXPECT_EQ(popup(), "HDG BUG 360");
    bug().bug_set(0);
    // North is shown as 360 even when the stored value is 0.
    EXPECT_EQ(popup(), "HDG BUG 360");
    in->heading.state().reference = HEADING_REF_GPS;
    EXPECT_EQ(popup(), "TRK BUG 360");
    set(CFG_SERIAL_2, 2);
    in->ap.ap_set(AP_HDG_BUG);
    EXPECT_EQ(popup(), "HDG BUG 360");
    bug().bug_close();
    EXPECT_EQ(popup(), " ");
}

// A heading unit through the dispatcher: the knob turn opens the editor directly.
struct BugDispatch : ::testing::Test, ControlHarness {
    BugDispatch() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_UNIT_FUNCTION, UF_DG);
        pass(10);
    }
};

TEST_F(BugDispatch, TurnOpensTheEditorAndAClickEndsTheSequence) {
    in->bug.bug_set(100);
    // The turn that opens the editor is also applied to the bug, so 100 becomes 101 at once.
    turn(1);
    EXPECT_TRUE(in->bug.editing());
    EXPECT_EQ(in->bug.bug_get(), 101.0f);
    turn(-1);
    EXPECT_EQ(in->bug.bug_get(), 100.0f);
    click();
    EXPECT_FALSE(in->bug.editing());
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
}

TEST_F(BugDispatch, LeftReleaseClosesTheEditorLeavingTheBug) {
    in->bug.bug_set(100);
    turn(1);
    ASSERT_TRUE(in->bug.editing());
    left(1);
    left(0);
    EXPECT_FALSE(in->bug.editing());
    // Leaving with the left button closes the editor but does not undo the turn: the bug stays at
    // 101.
    EXPECT_EQ(in->bug.bug_get(), 101.0f);
}

TEST_F(BugDispatch, ArcStyleTurnsStepTheRangeInstead) {
    in->fields.set_profile(UF_DG, 2);  // the default third heading profile is "GPS ARC"
    pass(10);
    ASSERT_EQ(in->heading.style(), HEADING_STYLE_ARC);
    // Compared with the starting index, so the test does not depend on the default range. A
    // counter-clockwise turn raises the index.
    const int index = in->heading.state().range_index;
    turn(-1);
    EXPECT_FALSE(in->bug.editing());
    EXPECT_EQ(in->heading.state().range_index, index + 1);
    turn(1);
    EXPECT_EQ(in->heading.state().range_index, index);
}

}  // namespace
}  // namespace orbis::test
