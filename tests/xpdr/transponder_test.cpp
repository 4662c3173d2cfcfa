/*
 * Drives the transponder editor with knob and button gestures and compares what it holds with what
 * the simulated hardware has received. The editor is closed, on the squawk or on the flight
 * identification. Turned digits and letters stay inside it until a commit: the click on the fourth
 * digit, DONE, a knob hold or the end of all modes. Mode steps, VFR and CLEAR reach the hardware
 * at once. A new rig per test or table case keeps codes and flags from carrying over.
 */
#include "xpdr/transponder.h"

#include <gtest/gtest.h>

#include "pages/fields/fields.h"
#include "ui/brightness.h"
#include "ui/dispatcher.h"
#include "xpdr_rig.h"

namespace orbis::test {
namespace {

TEST(Transponder, StartsClosedWithTheVfrCodeAndABlankFlightId) {
    XpdrRig t;
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.digits(), "1200");
    EXPECT_EQ(t.xpdr().code(), 1200);
    EXPECT_EQ(t.flight_id(), "        ");
    EXPECT_STREQ(t.sim.hw_xpdr_flight_id_text(), "");
    EXPECT_EQ(t.xpdr().mode(), XPDR_MODE_ALTITUDE);
    EXPECT_STREQ(t.xpdr().status_word(), "OK");
}

// The opening click also starts the editing; each further click moves to the next digit, and
// the click on the fourth commits.
TEST(Transponder, SevenSevenHundredDigitByDigit) {
    XpdrRig t;
    t.click();
    ASSERT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_SQUAWK);
    EXPECT_TRUE(t.xpdr().editing_started());
    t.dial(6);  // 1 -> 7
    t.click();
    t.dial(5);  // 2 -> 7
    t.click();
    t.click();
    EXPECT_EQ(t.xpdr().cursor(), 3);
    EXPECT_EQ(t.xpdr().code(), 7700) << "the code follows the digits";
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 1200) << "not sent before the commit";
    EXPECT_FALSE(t.sim.xpdr_changed_flag());
    t.click();
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 7700);
    EXPECT_TRUE(t.sim.xpdr_changed_flag());
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.xpdr().cursor(), 0);
    EXPECT_FALSE(t.xpdr().editing_started());
    // Closing must also release the dispatcher, leaving no step table and no active mode behind.
    EXPECT_EQ(t.in->dispatch.seq_table(), STEPS_NONE);
    EXPECT_TRUE(t.in->dispatch.ui_idle());
}

TEST(Transponder, DigitsWrapUnderTheKnob) {
    XpdrRig t;
    // Digits run from 0 to 7 and wrap without a carry: 7 up gives 0, 0 down gives 7, and the
    // neighbours stay as they are.
    t.sim.hw_xpdr_set_squawk(7000);
    t.click();
    t.dial(1);
    EXPECT_EQ(t.digits(), "0000");
    t.dial(-1);
    EXPECT_EQ(t.digits(), "7000");
    t.click();
    t.dial(-1);
    EXPECT_EQ(t.digits(), "7700");
}

// The digits are taken from the transponder when the editor opens; a code it cannot be
// holding leaves the previous digits.
TEST(Transponder, OnlyOctalCodesAreLoadedIntoTheEditor) {
    struct Case {
        int squawk;
        const char* digits;
    };
    // 1280 contains an 8, -1 is no code and 77777 has five digits, so the editor keeps its initial
    // 1200 for all three.
    for (const Case c :
         {Case{4521, "4521"}, Case{1280, "1200"}, Case{-1, "1200"}, Case{77777, "1200"}}) {
        XpdrRig t;
        t.sim.hw_xpdr_set_squawk(c.squawk);
        t.click();
        EXPECT_EQ(t.digits(), c.digits) << c.squawk;
        t.left_click();
        // The code is a decimal number whose digits are the octal ones, so plain stoi() gives the
        // value sent. DONE sends the editor's digits even when the hardware held something else.
        EXPECT_EQ(t.sim.hw_xpdr_squawk(), std::stoi(c.digits)) << "DONE sends " << c.squawk;
    }
}

TEST(Transponder, DoneCommitsAndTheNextLeftReleaseIdents) {
    XpdrRig t;
    t.click();
    t.dial(1);
    t.left_click();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 2200);
    EXPECT_TRUE(t.sim.xpdr_changed_flag());
    EXPECT_FALSE(t.sim.hw_xpdr_ident_active()) << "DONE is no ident";
    // With the editor closed the same button has its other meaning, ident.
    t.left_click();
    EXPECT_TRUE(t.sim.hw_xpdr_ident_active());
}

TEST(Transponder, EndingAllModesCommits) {
    XpdrRig t;
    t.click();
    t.dial(2);
    t.in->dispatch.exit_all_modes();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 3200);
}

TEST(Transponder, RightButtonSelectsVfrOrStepsTheMode) {
    XpdrRig t;
    // A code other than 1200, so that selecting VFR makes a visible change.
    t.sim.hw_xpdr_set_squawk(4521);
    t.click();
    EXPECT_TRUE(t.xpdr().vfr_focus()) << "the first press gives VFR the focus";
    t.right_click();
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 1200);
    EXPECT_EQ(t.xpdr().code(), 1200);
    EXPECT_TRUE(t.sim.xpdr_changed_flag());
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);

    // Selecting VFR closed the editor, so it is opened again to try the mode key.
    t.click();
    t.hold_right();
    EXPECT_FALSE(t.xpdr().vfr_focus());
    EXPECT_FALSE(t.in->brightness.mode()) << "the hold is the editor's";
    // Three presses go once round the modes, starting from ALT and ending there.
    int modes[3];
    for (int& m : modes) {
        t.right_click();
        m = t.sim.hw_xpdr_mode();
    }
    EXPECT_EQ(modes[0], XPDR_MODE_STANDBY) << "ALT steps to STBY";
    EXPECT_EQ(modes[1], XPDR_MODE_ON);
    EXPECT_EQ(modes[2], XPDR_MODE_ALTITUDE);
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_SQUAWK) << "the mode keys keep it open";
    t.hold_right();
    EXPECT_TRUE(t.xpdr().vfr_focus());
}

// A knob hold switches between the squawk and the flight identification; the switch sends what
// was being edited.
TEST(Transponder, KnobHoldSwitchesToTheFlightIdentificationAndBack) {
    XpdrRig t;
    t.click();
    t.dial(1);
    // No click comes before the hold, so the 2200 found in the hardware was sent by the switch
    // itself.
    t.hold_knob();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_FLIGHT_ID);
    EXPECT_EQ(t.xpdr().cursor(), 0);
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 2200);
    t.dial(14);  // blank -> N
    t.click();
    t.dial(-9);  // blank -> 1, going down through the digits
    t.click();
    // Below the blank the digits come in falling order, so one step fewer than for 1 gives 2.
    t.dial(-8);  // 2
    t.click();
    t.dial(1);  // A
    EXPECT_EQ(t.flight_id(), "N12A    ");
    t.hold_knob();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_SQUAWK);
    EXPECT_EQ(t.xpdr().cursor(), 0);
    // The hardware gets the text without the trailing blanks that pad the editor's copy to eight.
    EXPECT_STREQ(t.sim.hw_xpdr_flight_id_text(), "N12A");
}

TEST(Transponder, FlightIdCursorStopsOnABlankAndWrapsAfterTheEighth) {
    XpdrRig t;
    t.click();
    t.hold_knob();
    t.click();
    EXPECT_EQ(t.xpdr().cursor(), 0) << "no move past a blank";
    // Each turn makes the blank an A, which lets the click move on; the eighth click wraps to
    // position 0.
    for (int i = 0; i < kFlightIdLength; ++i) {
        t.dial(1);  // A
        t.click();
    }
    EXPECT_EQ(t.xpdr().cursor(), 0);
    EXPECT_EQ(t.flight_id(), "AAAAAAAA");
    t.click();
    t.dial(-1);  // A -> blank
    EXPECT_EQ(t.flight_id(), "A AAAAAA");
    // The cursor stands on the blank just made at position 1, so this click must not move it.
    t.click();
    EXPECT_EQ(t.xpdr().cursor(), 1);
    t.left_click();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.flight_id(), "AAAAAAA ") << "committed with the blanks closed up";
    EXPECT_STREQ(t.sim.hw_xpdr_flight_id_text(), "AAAAAAA");
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 1200) << "the squawk is not committed with it";
    EXPECT_FALSE(t.sim.xpdr_changed_flag());
}

TEST(Transponder, ClearBlanksTheFlightIdentification) {
    XpdrRig t;
    t.click();
    t.hold_knob();
    t.dial(3);
    t.click();
    t.dial(3);
    // Two letters are in and the cursor is at 1, so clearing has both text and position to reset.
    t.right_click();
    EXPECT_EQ(t.flight_id(), "        ");
    EXPECT_EQ(t.xpdr().cursor(), 0);
    EXPECT_STREQ(t.sim.hw_xpdr_flight_id_text(), "");
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_FLIGHT_ID);
}

// Off the transponder page the editor is reached through the "SQWK" field; there the knob
// hold selects the VFR code and the right button idents.
TEST(Transponder, OffTheTransponderPage) {
    XpdrRig t;
    t.set(CFG_FIELD_SET, 0);
    ASSERT_TRUE(t.in->fields.set_field(0, 1, FIELD_SQUAWK));
    // The presence flag is raised when the field is rendered, so time has to pass before it is
    // checked.
    t.pass(10);
    EXPECT_TRUE(t.in->fields.squawk_present());
    t.sim.hw_xpdr_set_squawk(4521);
    ASSERT_TRUE(t.click_to_editor());
    EXPECT_EQ(t.digits(), "4521");
    t.right_click();
    EXPECT_TRUE(t.sim.hw_xpdr_ident_active());
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_SQUAWK);
    EXPECT_EQ(t.in->fields.shown_profile(), 0) << "no page step";
    t.hold_knob();
    EXPECT_EQ(t.xpdr().editor_state(), XPDR_EDITOR_CLOSED);
    EXPECT_EQ(t.sim.hw_xpdr_squawk(), 1200);
    EXPECT_TRUE(t.sim.xpdr_changed_flag());
}

TEST(Transponder, OfferedWhenFittedAndTheSquawkIsShown) {
    struct Case {
        int serial_2;
        int field_set;
        bool squawk_field;
        bool offered;
    };
    // The editor is offered when CFG_SERIAL_2 is 1 and the squawk is on view, through field set 3
    // or a squawk field. The last case shows the field without a fitted transponder and must
    // refuse.
    for (const Case c :
         {Case{1, 3, false, true}, Case{0, 3, false, false}, Case{1, 0, false, false},
          Case{1, 0, true, true}, Case{0, 0, true, false}}) {
        XpdrRig t;
        t.set(CFG_SERIAL_2, c.serial_2);
        t.set(CFG_FIELD_SET, c.field_set);
        if (c.squawk_field) t.in->fields.set_field(0, 1, FIELD_SQUAWK);
        t.pass(10);
        EXPECT_EQ(t.xpdr().offered(), c.offered) << c.serial_2 << " " << c.field_set;
        // The gesture has to agree with offered(): a refused editor must not open.
        EXPECT_EQ(t.click_to_editor(), c.offered) << c.serial_2 << " " << c.field_set;
    }
}

}  // namespace
}  // namespace orbis::test
