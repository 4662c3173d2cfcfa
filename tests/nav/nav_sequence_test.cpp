#include <gtest/gtest.h>

#include <string>

#include "alerts/alerts.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "settings/settings.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// The factory installation of the simulator: the second display on serial port 1
// ("SERIAL 1" = 5), a transponder on serial port 2, the remote magnetometer, demo flight.
// The attitude page has been drawn once, so that its fields tell what it shows, and the alerts
// that the simulated values raise are acknowledged (a knob release does that first).
struct NavSequence : ::testing::Test, ControlHarness {
    NavSequence() {
        pass(Cadence::kPassesPerTick);
        if (in->alerts.alerts_any_active()) click();
    }
    // The prompt of the next composed frame.
    std::string shown() {
        pass(Cadence::kPassesPerTick);
        return std::string(in->prompt.title()) + " " + in->prompt.value();
    }
};

// The external-magnetometer table: "SET BARO", "HDG BUG", "OBS", "SRC SEL", ...
TEST_F(NavSequence, ClicksOnTheAttitudePageWalkBaroBugObsAndSource) {
    ASSERT_EQ(in->settings.settings_get(CFG_SERIAL_1), 5);
    click();
    EXPECT_EQ(shown(), "SET BARO 29.92");
    click();
    EXPECT_EQ(shown(), "HDG BUG 360");
    click();
    EXPECT_EQ(shown(), "OBS AUTO");
    EXPECT_FALSE(in->dispatch.ui_idle());
    click();
    EXPECT_FALSE(in->obs.obs_editing());
    EXPECT_EQ(shown(), "SRC SEL GPS");
    click();
    EXPECT_FALSE(in->nav_source.nav_source_editing());
    EXPECT_FALSE(in->ap.ap_control_open()) << "no autopilot fitted";
}

TEST_F(NavSequence, ATurnedCourseEndsTheSequence) {
    click();
    click();
    click();
    turn(1);
    EXPECT_EQ(shown(), "OBS 001");
    click();
    EXPECT_FALSE(in->obs.obs_editing());
    EXPECT_FALSE(in->nav_source.nav_source_editing());
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
    EXPECT_EQ(in->obs.obs_course(), 1.0f);
}

TEST_F(NavSequence, SourceStepsToTheFlightBagAndTheAutopilotFollows) {
    set(CFG_SERIAL_2, 3);
    in->ap.ap_set(AP_GPSS);
    for (int i = 0; i < 4; ++i)
        click();
    turn(1);
    EXPECT_EQ(shown(), "SRC SEL VLOC");
    turn(1);
    EXPECT_EQ(shown(), "SRC SEL FOREFLIGHT");
    EXPECT_EQ(in->ap.ap_mode(), AP_FOREFLIGHT);
    click();
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
    EXPECT_EQ(in->nav_source.nav_source(), NAV_SOURCE_FLIGHT_BAG);
}

TEST_F(NavSequence, AutopilotStepOpensAfterTheAltitudeEditors) {
    set(CFG_SERIAL_2, 3);
    for (int i = 0; i < 8 && !in->ap.ap_control_open(); ++i)
        click();
    ASSERT_TRUE(in->ap.ap_control_open());
    EXPECT_EQ(shown(), "AUTOPILOT OFF");
    turn(1);
    turn(1);
    EXPECT_EQ(shown(), "AUTOPILOT GPSS");
    click();  // knob down notes the change, the release confirms it and ends the sequence
    EXPECT_EQ(in->ap.ap_mode(), AP_GPSS);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_GPSS);
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
}

TEST_F(NavSequence, KnobTurnOnTheCourseDeviationUnitSetsTheCourse) {
    set(CFG_UNIT_FUNCTION, UF_CDI);
    pass(Cadence::kPassesPerTick);
    turn(1);
    EXPECT_TRUE(in->obs.obs_editing());
    EXPECT_EQ(in->obs.obs_course(), 1.0f);
    in->dispatch.exit_all_modes();
    EXPECT_FALSE(in->obs.obs_editing());
}

}  // namespace
}  // namespace orbis::test
