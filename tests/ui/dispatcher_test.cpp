/*
 * Tests how the dispatcher routes control events to step tables, modes and pages. The Dispatch
 * fixture replaces the editors with recorders that share one log, so a test reads the order of
 * begins and ends from the log and the events delivered from each recorder. Tests of holds, the
 * transponder page and unit function changes mostly use a plain ControlHarness with the real
 * editors. Input goes through latches and frame passes, and time through one-second ticks. A
 * changed unit function needs some passes before the dispatcher acts on it.
 */
#include "ui/dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "control_harness.h"
#include "core/cadence.h"
#include "pages/fields/fields.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "test_editor.h"
#include "ui/events.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

using Log = std::vector<std::string>;

// Every editor of the step tables as a recording test editor, on the attitude page with the
// plain (internal magnetometer) tables.
struct Dispatch : ControlHarness {
    Dispatch() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_SERIAL_4, 0);
        // Attaching puts the recorders in place of what the instrument registered at construction.
        // HOOK_NONE marks a hook that an editor does not have, such as the end and changed hooks
        // of xpdr.
        Dispatcher& d = in->dispatch;
        baro.attach(d, HOOK_BARO_BEGIN, HOOK_BARO_END, HOOK_BARO_CHANGED, HOOK_BARO_OFFERED,
                    MODE_SET_BARO);
        // This editor and dg_dg name the same offered and mode-independent step,
        // HOOK_DG_ADJ_OFFERED, but have their own begin, end and mode, so the log tells which
        // page's variant was opened.
        dg_ai.attach(d, HOOK_DG_ADJ_AI_BEGIN, HOOK_DG_ADJ_AI_END, HOOK_DG_ADJ_CHANGED,
                     HOOK_DG_ADJ_OFFERED, MODE_DG_ADJ_AI);
        dg_dg.attach(d, HOOK_DG_ADJ_DG_BEGIN, HOOK_DG_ADJ_DG_END, HOOK_NONE, HOOK_DG_ADJ_OFFERED,
                     MODE_DG_ADJ_DG);
        bug.attach(d, HOOK_HDG_BUG_BEGIN, HOOK_HDG_BUG_END, HOOK_HDG_BUG_CHANGED,
                   HOOK_HDG_BUG_OFFERED, MODE_HDG_BUG);
        obs.attach(d, HOOK_OBS_BEGIN, HOOK_OBS_END, HOOK_OBS_CHANGED, HOOK_OBS_OFFERED, MODE_OBS);
        src.attach(d, HOOK_SRC_SEL_BEGIN, HOOK_SRC_SEL_END, HOOK_SRC_SEL_CHANGED,
                   HOOK_SRC_SEL_OFFERED, MODE_SRC_SEL);
        alt.attach(d, HOOK_SET_ALT_BEGIN, HOOK_SET_ALT_END, HOOK_SET_ALT_CHANGED,
                   HOOK_SET_ALT_OFFERED, MODE_SET_ALT);
        vs.attach(d, HOOK_SET_VS_BEGIN, HOOK_SET_VS_END, HOOK_SET_VS_CHANGED, HOOK_SET_VS_OFFERED,
                  MODE_SET_VS);
        ap.attach(d, HOOK_AUTOPILOT_BEGIN, HOOK_AUTOPILOT_END, HOOK_AUTOPILOT_CHANGED,
                  HOOK_AUTOPILOT_OFFERED, MODE_AUTOPILOT);
        xpdr.attach(d, HOOK_XPDR_BEGIN, HOOK_NONE, HOOK_NONE, HOOK_XPDR_OFFERED, MODE_XPDR_CONTROL);
        traffic.attach(d, HOOK_TRAFFIC_SELECT_BEGIN, HOOK_TRAFFIC_SELECT_END, HOOK_NONE,
                       HOOK_TRAFFIC_SELECT_OFFERED, MODE_TRAFFIC);
        // Records what reaches the page behind the modes, which shows whether a mode used an event
        // up or let it through.
        d.register_page_handler(PAGE_DATA_FIELDS, PageHandler::bind<&PageRecorder::handle>(fields));
    }

    // Unit function as the firmware takes it: the frame composition refreshes the cache.
    void unit_function(int u) {
        set(CFG_UNIT_FUNCTION, u);
        pass(10);
    }
    // Names of the editors opened by the clicks, in order.
    Log begins() const {
        Log out;
        for (const std::string& s : log) {
            // Drops the six characters of " begin" to leave the bare editor name.
            if (s.ends_with(" begin")) out.push_back(s.substr(0, s.size() - 6));
        }
        return out;
    }

    // Declared before the editors because members are built in order of declaration and destroyed
    // in reverse: the log exists for as long as the editors that write to it.
    Log log;
    TestEditor baro{"baro", log}, dg_ai{"dg_ai", log}, dg_dg{"dg_dg", log}, bug{"bug", log},
        obs{"obs", log}, src{"src", log}, alt{"alt", log}, vs{"vs", log}, ap{"ap", log},
        xpdr{"xpdr", log}, traffic{"traffic", log};
    PageRecorder fields;
};

TEST(Dispatcher, ClicksWalkTheStepTableOfTheUnitFunction) {
    struct Case {
        int unit_function;
        int serial_4;
        Log order;
    };
    // The second number is the serial 4 setting. On the attitude and heading units a 1 moves the
    // dg step from the front part of the table to just before xpdr.
    const Case cases[] = {
        {UF_AI, 0, {"baro", "dg_ai", "bug", "obs", "src", "alt", "vs", "ap", "xpdr"}},
        {UF_AI, 1, {"baro", "bug", "obs", "src", "alt", "vs", "ap", "dg_ai", "xpdr"}},
        {UF_DG, 0, {"dg_dg", "bug", "baro", "obs", "src", "alt", "vs", "ap", "xpdr"}},
        {UF_DG, 1, {"bug", "baro", "obs", "src", "alt", "vs", "ap", "dg_dg", "xpdr"}},
        {UF_CDI, 0, {"obs", "src", "baro", "alt", "xpdr"}},
        {UF_MFD, 0, {"traffic", "bug", "src", "ap", "dg_dg"}},
    };
    for (const Case& c : cases) {
        Dispatch d;
        d.set(CFG_SERIAL_4, c.serial_4);
        d.unit_function(c.unit_function);
        // One click more than there are editors: each click opens the next step, and the last one
        // leaves the final editor and ends the sequence. Nine editors therefore take ten clicks.
        for (std::size_t i = 0; i <= c.order.size(); ++i)
            d.click();
        EXPECT_EQ(d.begins(), c.order) << c.unit_function << " " << c.serial_4;
        EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
    }
}

TEST(Dispatcher, StepsNotOfferedOrNotRegisteredAreSkipped) {
    Dispatch d;
    d.baro.is_offered = false;
    // An empty handler removes the registration. A step whose offered hook is missing is passed
    // over just like one that answers no.
    d.in->dispatch.register_hook(HOOK_OBS_OFFERED, {});
    d.click();
    d.click();
    d.click();
    EXPECT_EQ(d.begins(), (Log{"dg_ai", "bug", "src"}));
    // The first click passes over baro and the third passes over obs. An editor is ended before
    // the next one begins, and skipped steps leave no trace in the log.
    EXPECT_EQ(d.log, (Log{"dg_ai begin", "dg_ai end", "bug begin", "bug end", "src begin"}));
}

TEST(Dispatcher, ClickAfterAChangeClosesTheEditorAndEndsTheSequence) {
    Dispatch d;
    d.click();
    d.turn(1);
    d.click();
    EXPECT_EQ(d.log, (Log{"baro begin", "baro end"}));
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
    // The closing click ends the editor before the modes see its release.
    EXPECT_EQ(d.baro.events, (std::vector<int>{EV_KNOB_UP, EV_KNOB_CW, EV_KNOB_DOWN}));
    // Clears the recorded change so that the next click is an ordinary opening. It starts again at
    // the top of the table, with baro.
    d.baro.value_changed = false;
    d.click();
    EXPECT_EQ(d.begins(), (Log{"baro", "baro"}));
}

TEST(Dispatcher, KnobTurnOnTheAttitudePageStartsTheBaroTurnTable) {
    // Takes the place of the attitude page: a turn opens baro if it is offered and not yet open,
    // and the event is returned for others to use.
    struct AttitudeKnob {
        int handle(int e) {
            if (is_knob_turn(e) && baro->is_offered && !baro->open) baro->begin();
            return e;
        }
        TestEditor* baro;
    };
    Dispatch d;
    AttitudeKnob page{&d.baro};
    d.in->dispatch.register_page_handler(PAGE_ATTITUDE_KNOB,
                                         PageHandler::bind<&AttitudeKnob::handle>(page));
    d.turn(-1);
    // The page opened the editor by itself, and the dispatcher then enters the turn table with the
    // first row already counted. The next click can thus end baro without beginning it a second
    // time.
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_ATTITUDE_TURN);
    EXPECT_EQ(d.in->dispatch.seq_pos(), 1);
    d.click();
    EXPECT_EQ(d.log, (Log{"baro begin", "baro end"}));
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);

    // With baro not offered the page opens nothing, so there is no sequence to start.
    d.baro.is_offered = false;
    d.turn(1);
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
}

TEST(Dispatcher, KnobTurnOpensTheBugEditorOnHeadingAndObsOnCourseDeviation) {
    struct Case {
        int unit_function;
        TestEditor Dispatch::*editor;
        StepTableId table;
    };
    // The pointer to member selects the recorder to examine in the fresh fixture of each case.
    for (const Case c : {Case{UF_DG, &Dispatch::bug, STEPS_HEADING_TURN},
                         Case{UF_CDI, &Dispatch::obs, STEPS_COURSE_DEVIATION_TURN}}) {
        Dispatch d;
        d.unit_function(c.unit_function);
        d.turn(1);
        const TestEditor& ed = d.*c.editor;
        EXPECT_TRUE(ed.open);
        // The turn that opened the editor is also delivered to it, exactly once, and already
        // counts as a change.
        EXPECT_EQ(ed.events, (std::vector<int>{EV_KNOB_CW}));
        EXPECT_EQ(d.in->dispatch.seq_table(), c.table);
        d.click();  // changed by the turn: the sequence ends
        EXPECT_FALSE(ed.open);
        EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
    }
}

TEST(Dispatcher, OnlyTheFirstOpenModeOfTheChainSeesTheEvent) {
    Dispatch d;
    d.ap.begin();
    // Both modes are open now, but ap comes first in the chain and uses the turn up, so neither
    // alt nor the page sees it.
    d.alt.begin();
    d.turn(1);
    EXPECT_EQ(d.ap.events, (std::vector<int>{EV_KNOB_CW}));
    EXPECT_TRUE(d.alt.events.empty());
    EXPECT_TRUE(d.fields.events.empty());
    // An event that the first open mode passes on goes to the page, not to the next mode. The
    // recorder alt is still open and would have used it up, as ap did before.
    d.ap.pass_on = true;
    d.turn(-1);
    EXPECT_EQ(d.fields.events, (std::vector<int>{EV_KNOB_CCW}));
}

TEST(Dispatcher, LeftReleaseCancelsEveryModeAndTheSequence) {
    Dispatch d;
    d.click();
    d.click();
    // Opened outside the sequence, to show that the left release closes all open modes and not
    // just the editor of the current step.
    d.alt.begin();
    d.left(1);
    d.left(0);
    EXPECT_FALSE(d.dg_ai.open);
    EXPECT_FALSE(d.alt.open);
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
    EXPECT_TRUE(d.in->dispatch.ui_idle());
}

TEST(Dispatcher, LeftReleaseLeavesModesOpenWhileTheGyroCalibrationRuns) {
    Dispatch d;
    d.sim.hw_gyro_cal_start();
    // Steps the simulated calibration until it reports state 2, the state in which the left
    // release must leave things alone. The assertion below stops the test if that state was not
    // reached.
    for (int i = 0; i < 51; ++i)
        d.sim.hw_gyro_cal_step();
    ASSERT_EQ(d.sim.hw_gyro_cal_state(), 2);
    d.click();
    d.left(1);
    d.left(0);
    EXPECT_TRUE(d.baro.open);
    // The sequence survives along with the editor, so a later click would carry on from the same
    // step.
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_ATTITUDE);
}

TEST(Dispatcher, LongKnobHoldsStepTheUnitFunction) {
    ControlHarness h;  // default settings, no editors
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        h.hold_knob();
        seen.push_back(h.in->settings.settings_get(CFG_UNIT_FUNCTION));
    }
    EXPECT_EQ(seen, (std::vector<int>{UF_DG, UF_MFD, UF_CDI, UF_AI}));
    // The lock keeps the attitude unit where it is, so the next hold has no effect on the setting.
    h.set(CFG_FUNCTION_LOCK, 1);
    h.hold_knob();
    EXPECT_EQ(h.in->settings.settings_get(CFG_UNIT_FUNCTION), UF_AI);
}

TEST(Dispatcher, UnitFunctionChangeTable) {
    struct Case {
        int from;
        int lock;
        bool mfd;  // bridge on serial 3 and MFD pages
        bool cdi;  // second display on serial 1 and CDI pages
        int to;
    };
    // Unlocked, a hold goes round AI, DG, MFD, CDI and back, leaving out what is not available: DG
    // without an MFD goes on to CDI, and without either returns to AI. Locked, DG and MFD
    // alternate, CDI goes to DG and AI stays. The blank functions do not move in either case.
    const Case cases[] = {
        {UF_AI, 0, false, false, UF_DG},         {UF_AI, 1, true, true, UF_AI},
        {UF_DG, 0, true, true, UF_MFD},          {UF_DG, 0, false, true, UF_CDI},
        {UF_DG, 0, false, false, UF_AI},         {UF_DG, 1, true, true, UF_MFD},
        {UF_DG, 1, false, true, UF_DG},          {UF_MFD, 0, true, true, UF_CDI},
        {UF_MFD, 0, true, false, UF_AI},         {UF_MFD, 1, true, true, UF_DG},
        {UF_CDI, 0, true, true, UF_AI},          {UF_CDI, 1, true, true, UF_DG},
        {UF_BLANK_2, 0, true, true, UF_BLANK_2}, {UF_BLANK_3, 1, true, true, UF_BLANK_3},
    };
    for (const Case& c : cases) {
        ControlHarness h;
        h.set(CFG_FUNCTION_LOCK, c.lock);
        // The page settings keep their defaults in this loop, so availability varies through the
        // serial settings alone.
        h.set(CFG_SERIAL_3, c.mfd ? 3 : 2);
        h.set(CFG_SERIAL_1, c.cdi ? 5 : 1);
        h.set(CFG_UNIT_FUNCTION, c.from);
        h.pass(10);
        h.hold_knob();
        EXPECT_EQ(h.in->settings.settings_get(CFG_UNIT_FUNCTION), c.to) << c.from << " " << c.lock;
        // The dispatcher's cached copy must have followed the setting by the end of the hold's
        // passes.
        EXPECT_EQ(h.in->dispatch.unit_function_cache(), c.to);
    }
    ControlHarness h;  // MFD pages 0: no MFD even with the bridge
    h.set(CFG_MFD_PAGES, 0);
    h.set(CFG_SERIAL_1, 1);
    h.set(CFG_UNIT_FUNCTION, UF_DG);
    h.pass(10);
    h.hold_knob();
    EXPECT_EQ(h.in->settings.settings_get(CFG_UNIT_FUNCTION), UF_AI);
}

TEST(Dispatcher, LongHoldGoesToAnOpenModeInsteadOfChangingTheUnitFunction) {
    Dispatch d;
    d.click();
    d.hold_knob();
    EXPECT_EQ(d.in->settings.settings_get(CFG_UNIT_FUNCTION), UF_AI);
    // Looks for the hold among the recorded events because the presses and releases around it are
    // recorded as well.
    EXPECT_NE(std::find(d.baro.events.begin(), d.baro.events.end(), EV_KNOB_HOLD),
              d.baro.events.end());
}

TEST(Dispatcher, TransponderPageTest) {
    struct Case {
        int unit_function;
        int field_set;
        bool shown;
    };
    // The field set that holds the transponder page depends on the unit function: 3 for AI and DG,
    // 1 for MFD and 2 for CDI. The blank functions have none, whatever the number.
    const Case cases[] = {{UF_AI, 3, true},   {UF_DG, 3, true},       {UF_MFD, 1, true},
                          {UF_CDI, 2, true},  {UF_AI, 2, false},      {UF_CDI, 3, false},
                          {UF_MFD, 3, false}, {UF_BLANK_2, 3, false}, {UF_BLANK_3, 1, false}};
    for (const Case& c : cases) {
        ControlHarness h;
        h.set(CFG_UNIT_FUNCTION, c.unit_function);
        h.set(CFG_FIELD_SET, c.field_set);
        h.pass(10);
        EXPECT_EQ(h.in->dispatch.on_transponder_page(), c.shown)
            << c.unit_function << " " << c.field_set;
    }
}

TEST(Dispatcher, ClickOnTheTransponderPageOpensTheTransponderOrClearsItsPendingFlag) {
    Dispatch d;
    d.set(CFG_FIELD_SET, 3);
    d.sim.set_xpdr_pending(true);
    // A pending flag costs one click: the first clears it and opens nothing, and the second opens
    // the editor.
    d.click();
    EXPECT_FALSE(d.sim.hw_xpdr_pending());
    EXPECT_TRUE(d.log.empty());
    d.click();
    EXPECT_EQ(d.log, (Log{"xpdr begin"}));
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_TRANSPONDER_PAGE);

    Dispatch unfitted;
    unfitted.set(CFG_FIELD_SET, 3);
    // Serial 2 at 0 means no transponder is fitted, so the click on its page opens nothing.
    unfitted.set(CFG_SERIAL_2, 0);
    unfitted.click();
    EXPECT_TRUE(unfitted.log.empty());
}

TEST(Dispatcher, LeftReleaseOnTheTransponderPageStartsIdent) {
    struct Case {
        int mode;
        int status;
        bool ident;
    };
    // Ident needs a mode other than 0 and neither status bit 0x01 nor 0x08 set. Bits 0x02 and 0x04
    // do not prevent it, as the second case shows.
    for (const Case c : {Case{2, 0, true}, Case{1, 0x06, true}, Case{0, 0, false},
                         Case{2, 0x01, false}, Case{2, 0x08, false}}) {
        ControlHarness h;
        h.set(CFG_FIELD_SET, 3);
        h.sim.hw_xpdr_set_mode(static_cast<std::uint8_t>(c.mode));
        h.sim.values().xpdr_status = c.status;
        h.left(1);
        h.left(0);
        EXPECT_EQ(h.sim.hw_xpdr_ident_active(), c.ident) << c.mode << " " << c.status;
    }
    // Away from the transponder page the same release must not start ident.
    ControlHarness off_page;
    off_page.left(1);
    off_page.left(0);
    EXPECT_FALSE(off_page.sim.hw_xpdr_ident_active());
}

TEST(Dispatcher, BothButtonLatchesInDemoModeConsumeEachEvent) {
    for (const int demo : {0, 0x55, 0xAA}) {
        Dispatch d;
        d.set(CFG_DEMO_MODE, demo);
        // Neither button is released, so both latches are still set during the pass that carries
        // the turn.
        d.left(1);
        d.right(1);
        d.turn(1);
        // With demo mode off the page receives all three events. With either demo value it gets
        // the first press, made before both buttons were down, and nothing after it.
        const std::vector<int> expect =
            demo == 0 ? std::vector<int>{EV_LEFT_DOWN, EV_BOTH_DOWN, EV_KNOB_CW}
                      : std::vector<int>{EV_LEFT_DOWN};
        EXPECT_EQ(d.fields.events, expect) << demo;
        EXPECT_EQ(d.in->settings.settings_get(CFG_DEMO_MODE), demo);
    }
}

// Quiet seconds: nothing happens between the 1 s ticks but event-free passes.
void seconds(ControlHarness& h, int n) {
    for (int i = 0; i < n; ++i)
        h.in->cadence.tick_1s();
}

TEST(Dispatcher, InactivityClosesEveryModeThirtySecondsAfterTheLastEvent) {
    Dispatch d;
    d.click();
    // Thirty ticks are still within the limit; the next one closes the mode.
    seconds(d, 30);
    EXPECT_TRUE(d.baro.open);
    seconds(d, 1);
    EXPECT_FALSE(d.baro.open);
    EXPECT_EQ(d.in->dispatch.seq_table(), STEPS_NONE);
    d.click();
    // The turn restarts the count: the editor is still open 50 ticks after the click, because just
    // 30 have passed since the turn.
    seconds(d, 20);
    d.turn(1);
    seconds(d, 30);
    EXPECT_TRUE(d.baro.open);
    seconds(d, 1);
    EXPECT_FALSE(d.baro.open);
}

// The time-out also empties the prompt box, message lines included.
TEST(Dispatcher, InactivityClearsThePromptBoxAndItsMessages) {
    Dispatch d;
    d.click();
    // Message lines are separate from the title and value, so they are filled here to show that
    // the time-out clears them too.
    d.in->prompt.set_message("one", "two", "three", 0xFFFFFFFF);
    seconds(d, 31);
    EXPECT_STREQ(d.in->prompt.title(), "");
    for (int line = 0; line < PromptBox::kMessageLines; ++line)
        EXPECT_STREQ(d.in->prompt.message(line), "") << line;
}

// The new unit function's own page becomes the one shown.
TEST(Dispatcher, UnitFunctionChangeMakesItsDataFieldSetCurrent) {
    ControlHarness h;
    // The attitude profile is set last so that its field set, 1, is the current one, while the
    // heading unit keeps its own choice of 2 for when it is selected.
    h.in->fields.set_profile(UF_DG, 2);
    h.in->fields.set_profile(UF_AI, 1);
    ASSERT_EQ(h.in->settings.settings_get(CFG_FIELD_SET), 1);
    h.hold_knob();
    ASSERT_EQ(h.in->settings.settings_get(CFG_UNIT_FUNCTION), UF_DG);
    EXPECT_EQ(h.in->settings.settings_get(CFG_FIELD_SET), 2);
}

}  // namespace
}  // namespace orbis::test

namespace orbis::test {
namespace {

// The splash takes every event while it shows; only a release ends it.
TEST(Dispatcher, SystemScreenEndsOnAnyReleaseAndSwallowsEverything) {
    struct Case {
        const char* control;
        int ControlLatches::*latch;
    };
    // The pointer to member lets one loop press and release each control in turn through the same
    // steps.
    const Case cases[] = {{"knob", &ControlLatches::knob_pressed},
                          {"left", &ControlLatches::left_pressed},
                          {"right", &ControlLatches::right_pressed}};
    for (const Case& c : cases) {
        // Uses the bare fixture, because ControlHarness dismisses the splash in its constructor.
        InstrumentFixture f;
        ASSERT_TRUE(f.in->screens.screen_active());
        f.sim.latches().knob_steps = 3;  // a turn is swallowed too
        f.in->cadence.frame_pass(f.sink);
        EXPECT_TRUE(f.in->screens.screen_active()) << c.control;
        f.sim.latches().*c.latch = 1;
        // Fifty passes are half of what the harness uses for a long hold, so the control is simply
        // held down and the screen has to stay.
        for (int i = 0; i < 50; ++i)
            f.in->cadence.frame_pass(f.sink);  // held, but short of a long hold
        EXPECT_TRUE(f.in->screens.screen_active()) << c.control;
        EXPECT_TRUE(f.in->dispatch.ui_idle()) << c.control;
        f.sim.latches().*c.latch = 0;
        f.in->cadence.frame_pass(f.sink);
        // A second pass gives a release that was not swallowed the chance to act. The unit
        // function must still be 0 after it.
        f.in->cadence.frame_pass(f.sink);
        EXPECT_FALSE(f.in->screens.screen_active()) << c.control;
        EXPECT_EQ(f.in->settings.settings_get(CFG_UNIT_FUNCTION), 0) << c.control;
    }
}

}  // namespace
}  // namespace orbis::test
