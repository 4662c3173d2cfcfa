#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "nav/nav_source.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/control_harness.h"
#include "ui/events.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

constexpr int kOff = AltitudeSelect::kOff;

struct Select : ::testing::Test, ControlHarness {
    // Without the heading tape on the page the heading editors stay out of the sequences.
    Select() {
        set(CFG_DEMO_MODE, 0);
        in->fields.set_field(0, kHeadingTapeSlot, FIELD_NONE);
        pass(10);
    }
    AltitudeSelect& sel() { return in->air_instruments.select(); }
    // The alerter and the prompt of one composed frame.
    std::string frame() {
        in->prompt.clear_texts();
        in->air_instruments.alt_vs_frame();
        return std::string(in->prompt.title()) + " " + in->prompt.value();
    }
    void fly(int feet) {
        set_altitude(sim, *in, feet);
        frame();
    }
};

TEST_F(Select, StoredAltitudeRepairedAtStartUp) {
    const int cases[][2] = {{30000, 5000}, {-100, 5000}, {kOff, kOff}, {25000, 25000}, {0, 0}};
    for (const auto& c : cases) {
        set(CFG_ALT_BUG, c[0]);
        sel().init();
        EXPECT_EQ(sel().selected_altitude(), c[1]) << c[0];
        EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), c[1]) << c[0];
    }
}

TEST_F(Select, AltitudeRunsCyclicallyThroughOff) {
    struct Case {
        int from;
        int event;
        int to;
    };
    const Case cases[] = {
        {25000, EV_KNOB_CW, kOff},  {kOff, EV_KNOB_CW, 0},    {0, EV_KNOB_CCW, kOff},
        {kOff, EV_KNOB_CCW, 25000}, {5000, EV_KNOB_CW, 5100}, {5000, EV_KNOB_CCW, 4900},
    };
    sel().alt_enter();
    for (const Case& c : cases) {
        sel().set_selected_altitude(c.from);
        sel().alt_handler().mode_event(c.event);
        EXPECT_EQ(sel().selected_altitude(), c.to) << c.from;
        EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), c.to) << c.from;
    }
    sel().set_selected_altitude(kOff);
    EXPECT_EQ(frame(), "SET ALT OFF");
}

// Whatever word the setter is handed, the rounding and the alerter's distances stay in range
// (near INT_MIN the remainder taken off overflowed an int).
TEST_F(Select, ExtremeWordsRoundWithoutOverflow) {
    for (const int feet : {INT32_MIN, INT32_MIN + 1, INT32_MAX, -150}) {
        sel().set_selected_altitude(feet);
        EXPECT_EQ(sel().selected_altitude() % 100, 0) << feet;
        EXPECT_LT(std::abs(std::int64_t{sel().selected_altitude()} - feet), 100) << feet;
        frame();
        fly(-1000);
        EXPECT_EQ(sel().state(), AltitudeSelect::AWAY) << feet;
    }
}

// With an altitude autopilot every altitude editor is offered; the clicks walk to them, past
// "OBS" and "SRC SEL" of the second display unit.
TEST_F(Select, ClicksOpenSetAltAndSetVs) {
    set(CFG_SERIAL_2, 3);
    click();
    EXPECT_TRUE(in->air_instruments.baro().mode());
    click();
    EXPECT_TRUE(in->obs.obs_editing());
    click();
    EXPECT_TRUE(in->nav_source.nav_source_editing());
    click();
    EXPECT_TRUE(sel().alt_mode());
    EXPECT_EQ(frame(), "SET ALT 5000");
    sim.values().vertical_speed = 740.0f;
    turn(1);
    EXPECT_EQ(frame(), "SET ALT 5100");
    EXPECT_TRUE(sel().alt_changed());
    click();  // the autopilot takes the change: the sequence goes on
    EXPECT_FALSE(sel().alt_mode());
    EXPECT_TRUE(sel().vs_mode());
    EXPECT_EQ(frame(), "SET VS 700");  // taken from the climb when the altitude was set
    click();
    EXPECT_FALSE(sel().vs_mode());
}

TEST_F(Select, SetAltOfferedBySelectedAltitudeField) {
    click();
    EXPECT_TRUE(in->air_instruments.baro().mode());
    click();  // nothing else is offered: the sequence ends
    EXPECT_FALSE(sel().alt_mode());
    pass_context(*in).selected_altitude_present = true;
    click();
    click();
    EXPECT_TRUE(sel().alt_mode());
}

TEST_F(Select, VerticalSpeedLimits) {
    sel().vs_enter();
    sel().set_selected_vs(2900);
    sel().vs_handler().mode_event(EV_KNOB_CW);
    EXPECT_EQ(sel().selected_vs(), 3000);
    sel().vs_handler().mode_event(EV_KNOB_CW);
    EXPECT_EQ(sel().selected_vs(), 3000);
    EXPECT_EQ(frame(), "SET VS 3000");
    sel().set_selected_vs(-2900);
    sel().vs_handler().mode_event(EV_KNOB_CCW);
    sel().vs_handler().mode_event(EV_KNOB_CCW);
    EXPECT_EQ(sel().selected_vs(), -3000);
    EXPECT_TRUE(sel().vs_changed());
    const int link_cases[][2] = {
        {1249, 1200}, {1250, 1300}, {-1250, -1300}, {3050, 3000}, {-9000, -3000}};
    for (const auto& c : link_cases) {
        sel().set_selected_vs(c[0]);
        EXPECT_EQ(sel().selected_vs(), c[1]) << c[0];
    }
}

// A new altitude selection takes the vertical speed it is to be flown with.
TEST_F(Select, AltitudeTurnRederivesVerticalSpeed) {
    sel().alt_enter();
    sim.values().vertical_speed = 1260.0f;
    sel().alt_handler().mode_event(EV_KNOB_CW);
    EXPECT_EQ(sel().selected_vs(), 1300);
    sim.values().vs_valid = false;
    sel().alt_handler().mode_event(EV_KNOB_CW);
    EXPECT_EQ(sel().selected_vs(), 0);
    sel().vs_enter();
    sel().vs_handler().mode_event(EV_KNOB_CCW);  // VS changed, not captured: kept
    sel().alt_handler().mode_event(EV_KNOB_CW);
    EXPECT_EQ(sel().selected_vs(), -100);
}

TEST_F(Select, LinkAltitudeRoundsDownAndSetsDirection) {
    set_altitude(sim, *in, 4000);
    sel().set_selected_altitude(12345);
    EXPECT_EQ(sel().selected_altitude(), 12300);
    EXPECT_TRUE(sel().below_target());
    EXPECT_FALSE(sel().captured());
    EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), 12300);
    sel().set_selected_altitude(3000);
    EXPECT_FALSE(sel().below_target());
    sel().set_selected_altitude(kOff);  // not rounded to 65500
    EXPECT_EQ(sel().selected_altitude(), kOff);
    EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), kOff);
}

TEST_F(Select, AlerterClimbingThroughTheSelectedAltitude) {
    set_altitude(sim, *in, 4000);
    sel().set_selected_altitude(5000);
    const struct {
        int feet;
        int state;
        bool alert;
    } path[] = {
        {4000, 0, false}, {4799, 0, false}, {4800, 1, true}, {4900, 2, false}, {5100, 2, false},
        {5101, 3, false}, {5199, 3, false}, {5200, 1, true}, {5399, 1, false}, {5400, 0, false},
    };
    for (const auto& p : path) {
        fly(p.feet);
        EXPECT_EQ(sel().state(), p.state) << p.feet;
        EXPECT_EQ(sel().take_alert(), p.alert) << p.feet;
    }
}

TEST_F(Select, NoAlertWhileSettingTheAltitude) {
    set_altitude(sim, *in, 4000);
    sel().set_selected_altitude(5000);
    sel().alt_enter();
    fly(4800);
    EXPECT_EQ(sel().state(), 1);
    EXPECT_FALSE(sel().take_alert());
}

// The flash runs on the host's 500 ms tick: ten ticks, the phase toggling on each.
TEST_F(Select, AlertFlashesForTenHalfSeconds) {
    set_altitude(sim, *in, 4000);
    sel().set_selected_altitude(5000);
    fly(4800);
    EXPECT_EQ(sel().flash_count(), 10);
    const bool phase = sel().flash_phase();
    run_ticks(25);
    EXPECT_EQ(sel().flash_count(), 9);
    EXPECT_NE(sel().flash_phase(), phase);
    const AlerterDisplay shown = sel().display_state();
    run_ticks(25);
    EXPECT_NE(sel().display_state(), shown);  // flashing between 1 and 2
    run_ticks(25 * 8);
    EXPECT_EQ(sel().flash_count(), 0);
    EXPECT_EQ(sel().display_state(), ALERTER_SHOW_NEAR);
    run_ticks(25);
    EXPECT_FALSE(sel().take_alert());  // cleared once the flash had ended
    fly(4900);
    EXPECT_EQ(sel().display_state(), ALERTER_SHOW_AT);
}

// Once captured, a selected vertical speed is dropped within 50 feet of the target.
TEST_F(Select, CaptureDropsTheSelectedVerticalSpeed) {
    set_altitude(sim, *in, 4000);
    sel().set_selected_altitude(5000);
    sel().set_selected_vs(500);
    fly(4900);
    EXPECT_TRUE(sel().captured());
    EXPECT_EQ(sel().selected_vs(), 500);
    fly(4950);
    EXPECT_EQ(sel().selected_vs(), 0);
}

}  // namespace
}  // namespace orbis::test
