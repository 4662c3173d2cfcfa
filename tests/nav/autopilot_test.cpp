/*
 * Checks which autopilot modes an installation offers, how the knob changes the mode and what
 * course or heading the mode then commands. The control keeps a pending mode beside the active
 * one: opening it copies the active mode, knob events move the copy, and a confirm makes it active
 * and stores it. The steering tests feed navigation values through a steering law with a limited
 * intercept angle and then through a slow filter, which keeps its state between calls.
 */
#include "nav/autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/nav_source.h"
#include "nav/nav_support.h"
#include "nav/navigation.h"
#include "settings/settings.h"
#include "ui/bug_editor.h"
#include "ui/events.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

struct Ap : NavTest {
    Autopilot& ap() { return in->ap; }
    void serial(int type) { set(CFG_SERIAL_2, type); }
    // An autopilot reached through the second display: none on serial port 2, type 5 on port 1,
    // and the display reporting autopilot 1. serial() does not take the report back, so the tables
    // below list their bridge rows last.
    void bridge() {
        set(CFG_SERIAL_2, 0);
        set(CFG_SERIAL_1, 5);
        ap().ap_second_display_config(0, 1);
    }
    // The pending modes after each of n knob events from the open control.
    std::vector<int> walk(int event, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            ap().ap_event(event);
            out.push_back(ap().ap_pending());
        }
        return out;
    }
    // The texts are cleared first because a closed control writes none; what remains then is the
    // single space between an empty title and value.
    std::string prompt() {
        in->prompt.clear_texts();
        ap().ap_show();
        return std::string(in->prompt.title()) + " " + in->prompt.value();
    }
};

using V = std::vector<int>;

// Serial types 2, 3 and 4 count as an autopilot, but only 3 and 4 reach the full and the serial
// class. One behind the second display is full without being serial.
TEST_F(Ap, InstallationClasses) {
    struct Case {
        int serial2;
        bool bridge, configured, full, serial_only;
    };
    const Case cases[] = {
        {0, false, false, false, false}, {1, false, false, false, false},
        {2, false, true, false, false},  {3, false, true, true, true},
        {4, false, true, true, true},    {5, false, false, false, false},
        {0, true, true, true, false},
    };
    for (const Case& c : cases) {
        set(CFG_SERIAL_2, c.serial2);
        ap().ap_second_display_config(c.bridge ? 0 : Autopilot::kNoSecondDisplayConfig, 1);
        EXPECT_EQ(ap().ap_configured(), c.configured) << c.serial2;
        EXPECT_EQ(ap().ap_configured_full(), c.full) << c.serial2;
        EXPECT_EQ(ap().ap_configured_serial(), c.serial_only) << c.serial2;
    }
    ap().ap_second_display_config(0, 0);
    EXPECT_FALSE(ap().bridge_autopilot()) << "the second display reports no autopilot";
    ap().ap_second_display_config(0, 1);
    set(CFG_SERIAL_1, 0);
    EXPECT_FALSE(ap().bridge_autopilot()) << "no second display on serial port 1";
}

// The knob stops at both ends, as the repeated last values show. A serial installation steps
// through 0 to 5; the flight bag source removes mode 2 and adds 6 at the end, so a click up from 1
// gives 3. A bridge has 0, 1 and then 2 or 6, depending on the source.
TEST_F(Ap, KnobWalksTheModesOfTheInstallation) {
    struct Case {
        const char* what;
        bool bridge, flight_bag;
        int start, event;
        V modes;
    };
    const Case cases[] = {
        {"serial, GPS", false, false, 0, EV_KNOB_CW, {1, 2, 3, 4, 5, 5}},
        {"serial, GPS", false, false, 5, EV_KNOB_CCW, {4, 3, 2, 1, 0, 0}},
        {"serial, flight bag", false, true, 0, EV_KNOB_CW, {1, 3, 4, 5, 6, 6}},
        {"serial, flight bag", false, true, 6, EV_KNOB_CCW, {5, 4, 3, 1, 0}},
        {"bridge, GPS", true, false, 0, EV_KNOB_CW, {1, 2, 2}},
        {"bridge, GPS", true, false, 2, EV_KNOB_CCW, {1, 0, 0}},
        {"bridge, flight bag", true, true, 0, EV_KNOB_CW, {1, 6, 6}},
        {"bridge, flight bag", true, true, 6, EV_KNOB_CCW, {1, 0}},
    };
    for (const Case& c : cases) {
        if (c.bridge)
            bridge();
        else
            serial(3);
        // The source goes first, since a change of source can itself swap modes 2 and 6.
        in->nav_source.nav_source_set(c.flight_bag ? NAV_SOURCE_FLIGHT_BAG : NAV_SOURCE_GPS);
        ap().ap_set(c.start);
        ap().ap_open();
        EXPECT_EQ(walk(c.event, static_cast<int>(c.modes.size())), c.modes) << c.what;
        ap().ap_close();
    }
}

// With the GPS source, modes 3 to 6 are not on the bridge's list. A click down from any of them
// lands on 2, so 6 does not give 5.
TEST_F(Ap, BridgeFallsBackToGpssFromTheOtherModes) {
    bridge();
    for (int from = 3; from <= 6; ++from) {
        ap().ap_set(from);
        ap().ap_open();
        ap().ap_event(EV_KNOB_CCW);
        EXPECT_EQ(ap().ap_pending(), AP_GPSS) << from;
        ap().ap_close();
    }
}

TEST_F(Ap, WithoutAnAutopilotTheKnobDoesNothing) {
    serial(1);
    ap().ap_open();
    EXPECT_EQ(walk(EV_KNOB_CW, 2), (V{0, 0}));
}

// An arrow means that the knob has a further mode on that side. Mode 5 ends the GPS list, but with
// the flight bag 6 follows it.
TEST_F(Ap, PromptArrowsAndEnd) {
    struct Case {
        bool bridge, flight_bag;
        int pending;
        const char* text;
        bool left, right;
    };
    const Case cases[] = {
        {false, false, 0, "AUTOPILOT OFF", false, true},
        {false, false, 4, "AUTOPILOT WPT DTRK", true, true},
        {false, false, 5, "AUTOPILOT WPT BRG", true, false},
        {false, true, 5, "AUTOPILOT WPT BRG", true, true},
        {false, true, 6, "AUTOPILOT FOREFLIGHT", true, false},
        {true, false, 1, "AUTOPILOT HDG BUG", true, true},
        {true, false, 2, "AUTOPILOT GPSS", true, false},
    };
    EXPECT_EQ(prompt(), " ") << "closed: nothing";
    for (const Case& c : cases) {
        if (c.bridge)
            bridge();
        else
            serial(4);
        in->nav_source.nav_source_set(c.flight_bag ? NAV_SOURCE_FLIGHT_BAG : NAV_SOURCE_GPS);
        ap().ap_set(c.pending);
        ap().ap_open();
        EXPECT_EQ(prompt(), c.text);
        EXPECT_EQ(in->prompt.left_arrow(), c.left) << c.text;
        EXPECT_EQ(in->prompt.right_arrow(), c.right) << c.text;
        ap().ap_close();
    }
}

// Takes a pending mode through its three ways out: confirmed, cancelled by EV_LEFT_UP, and dropped
// by closing the control. Only the first reaches the active mode and the setting.
TEST_F(Ap, ConfirmAppliesAndCancelKeepsTheActiveMode) {
    serial(3);
    ap().ap_open();
    ap().ap_event(EV_KNOB_CW);
    ap().ap_event(EV_KNOB_CW);
    EXPECT_EQ(ap().ap_mode(), AP_OFF) << "pending only";
    ap().ap_event(EV_KNOB_DOWN);
    EXPECT_TRUE(ap().ap_changed());
    ap().ap_confirm();
    EXPECT_EQ(ap().ap_mode(), AP_GPSS);
    EXPECT_TRUE(ap().ap_enabled());
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_GPSS);
    EXPECT_FALSE(ap().ap_control_open());

    ap().ap_open();
    ap().ap_event(EV_KNOB_CW);
    ap().ap_event(EV_KNOB_CCW);
    ap().ap_event(EV_KNOB_DOWN);
    EXPECT_FALSE(ap().ap_changed()) << "back at the active mode";
    ap().ap_event(EV_KNOB_CW);
    EXPECT_EQ(ap().ap_event(EV_LEFT_UP), EV_NONE);
    EXPECT_EQ(ap().ap_mode(), AP_GPSS);
    EXPECT_EQ(ap().ap_pending(), AP_GPSS);
    EXPECT_FALSE(ap().ap_control_open());

    ap().ap_open();
    ap().ap_event(EV_KNOB_CW);
    ap().ap_close();
    ap().ap_open();
    EXPECT_EQ(ap().ap_pending(), AP_GPSS) << "a closed control starts again from the active mode";
    ap().ap_close();
    EXPECT_EQ(ap().ap_event(EV_KNOB_CW), EV_KNOB_CW) << "closed: passed on";
}

// A mode set this way is active and stored at once, without a confirm. 7 lies above the highest
// mode, 6, and leaves the autopilot off.
TEST_F(Ap, SetFromThePartner) {
    ap().ap_set(7);
    EXPECT_EQ(ap().ap_mode(), AP_OFF);
    ap().ap_set(5);
    EXPECT_EQ(ap().ap_mode(), AP_WPT_BRG);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_WPT_BRG);
}

// Modes 2 and 6 are counterparts for different sources: active mode, pending mode and setting move
// together when the flight bag is selected or left. VLOC keeps mode 2.
TEST_F(Ap, GpssFollowsTheFlightBagSource) {
    ap().ap_set(AP_GPSS);
    in->nav_source.nav_source_open();
    in->nav_source.nav_source_knob(EV_KNOB_CW);
    EXPECT_EQ(ap().ap_mode(), AP_GPSS) << "VLOC";
    in->nav_source.nav_source_knob(EV_KNOB_CW);
    EXPECT_EQ(in->nav_source.nav_source(), NAV_SOURCE_FLIGHT_BAG);
    EXPECT_EQ(ap().ap_mode(), AP_FOREFLIGHT);
    EXPECT_EQ(ap().ap_pending(), AP_FOREFLIGHT);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_FOREFLIGHT);
    in->nav_source.nav_source_knob(EV_KNOB_CCW);
    EXPECT_EQ(ap().ap_mode(), AP_GPSS);
    EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), AP_GPSS);
    ap().ap_set(AP_HDG_BUG);
    in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
    EXPECT_EQ(ap().ap_mode(), AP_HDG_BUG);
}

TEST_F(Ap, PowerOnKeepsOnlyTheBugModes) {
    // Each row is the stored value, the mode after the restore and the value stored then. 2 and 6
    // start as off but keep their setting; 7 and -1 are out of range and are overwritten with 0.
    const int cases[][3] = {{1, 1, 1}, {3, 3, 3}, {2, 0, 2}, {6, 0, 6}, {7, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        set(CFG_AP_STATE, c[0]);
        ap().ap_restore();
        EXPECT_EQ(ap().ap_mode(), c[1]) << c[0];
        EXPECT_EQ(ap().ap_pending(), c[1]) << c[0];
        EXPECT_EQ(in->settings.settings_get(CFG_AP_STATE), c[2]) << c[0];
    }
}

TEST_F(Ap, RollSteeringCommandsTheCourse) {
    ap().ap_set(AP_GPSS);
    EXPECT_EQ(ap().ap_commanded_course(), Autopilot::kNoCourse);
    in->nav.nav_set_track(90.0f);
    in->nav.nav_set_roll_steering(10.0f);
    EXPECT_EQ(ap().ap_commanded_course(), 100.0f);
    set(CFG_GPSS_GAIN, 25);
    // At gain 25 an input of -10.2 shifts the command by 25 whole degrees, about 2.5 times as
    // much: 90 - 25 = 65.
    in->nav.nav_set_roll_steering(-10.2f);
    EXPECT_EQ(ap().ap_commanded_course(), 65.0f);
    ap().ap_set(AP_FOREFLIGHT);
    EXPECT_EQ(ap().ap_commanded_course(), 65.0f);
}

// The track arrives as 90 at heading 80. When the aircraft has turned 20 degrees to 100, the
// command has followed to 110 without a new track. The heading of 80 must therefore be set first.
TEST_F(Ap, StabilisedTrackTurnsWithTheAircraft) {
    ap().ap_set(AP_GPSS);
    sim.set_heading(80.0f);
    in->nav.nav_set_track(90.0f);
    in->nav.nav_set_roll_steering(0.0f);
    sim.set_heading(100.0f);
    EXPECT_EQ(ap().ap_commanded_course(), 110.0f);
    set(CFG_TRAK_STAB, 0);
    EXPECT_EQ(ap().ap_commanded_course(), 90.0f);
}

// Valid data goes before the demo constants, and with neither the result is 9999. Courses are
// rounded to whole degrees: 11.5 gives 12, and 359.6 gives 360, not 0.
TEST_F(Ap, WaypointModesAndDemoConstants) {
    struct Case {
        int mode;
        bool valid, demo;
        float course;
    };
    const Case cases[] = {
        {AP_WPT_DTRK, true, false, 360.0f},   {AP_WPT_DTRK, false, true, 24.0f},
        {AP_WPT_DTRK, false, false, 9999.0f}, {AP_WPT_BRG, true, true, 12.0f},
        {AP_WPT_BRG, false, true, 16.0f},     {AP_WPT_BRG, false, false, 9999.0f},
        {AP_OFF, true, true, 9999.0f},
    };
    for (const Case& c : cases) {
        // Otherwise a row without valid data would still find the values of the row before.
        in->nav.nav_reset();
        if (c.valid) {
            in->nav.nav_set_dtk(359.6f);
            in->nav.nav_set_waypoint_bearing(11.5f);
        }
        set(CFG_DEMO_MODE, c.demo ? 0xAA : 0);
        ap().ap_set(c.mode);
        EXPECT_EQ(ap().ap_commanded_course(), c.course) << c.mode << " " << c.valid;
    }
}

// ap_commanded_course() moves the smoothed bug a step, while ap_commanded_course_now() just reads
// it. From 0 to 340 the short way is 20 degrees, and the first step covers half: 350.
TEST_F(Ap, BugModesFlyTheSmoothedBug) {
    in->bug.bug_set(340.0f);
    ap().ap_set(AP_TRK_BUG);
    EXPECT_EQ(ap().ap_commanded_course_now(), 0.0f) << "the drawn bug before any step";
    EXPECT_EQ(ap().ap_commanded_course(), 350.0f) << "half way, through north";
    EXPECT_EQ(ap().ap_commanded_course_now(), 350.0f);
    for (int i = 0; i < 30; ++i)
        ap().ap_commanded_course();
    EXPECT_EQ(ap().ap_commanded_course(), 340.0f);
}

// The frame step moves the steering filter only in the GPS steering modes, and the pages read
// the course it left.
TEST_F(Ap, FrameStepAdvancesTheSteeringFilter) {
    steering_inputs(10.0f, 1.0f, 50.0f);
    in->nav.nav_set_ground_speed(120.0f);
    ap().ap_set(AP_WPT_DTRK);
    ap().ap_frame_step();
    EXPECT_EQ(ap().steering_filter(), 0.0f);
    ap().ap_set(AP_GPSS);
    ap().ap_frame_step();
    // One step covers a tenth of the way from 0 to the law's 80.
    EXPECT_FLOAT_EQ(ap().steering_filter(), 8.0f);
    EXPECT_EQ(ap().ap_commanded_course_now(), 8.0f);
    in->nav.nav_set_roll_steering(5.0f);
    ap().ap_frame_step();
    EXPECT_FLOAT_EQ(ap().steering_filter(), 8.0f) << "roll steering commands instead";
}

// The law adds atan(xtk / k) to the desired track of 50. With 1 nm and k = 1 that would be 45
// degrees; the limit cuts it to 30, hence 80.
TEST_F(Ap, InterceptAngleIsLimitedToThirtyDegrees) {
    steering_inputs(10.0f, 1.0f, 50.0f);
    in->nav.nav_set_ground_speed(120.0f);
    EXPECT_FLOAT_EQ(ap().gps_steering_law(), 80.0f);
    in->nav.nav_set_xtk(-0.5f);  // k = 1: atan(-0.5)
    EXPECT_NEAR(ap().gps_steering_law(), 50.0f - 26.565f, 1e-3f);
    // The divisor is the same 0.2 at 12 knots and without a speed: atan(0.05 / 0.2) is 14.036
    // degrees.
    in->nav.nav_set_ground_speed(12.0f);  // k = 0.2
    in->nav.nav_set_xtk(0.05f);
    EXPECT_NEAR(ap().gps_steering_law(), 50.0f + 14.036f, 1e-3f);
    in->nav.nav_clear_ground_speed();  // speed 0: k = 0.2 as well
    EXPECT_NEAR(ap().gps_steering_law(), 50.0f + 14.036f, 1e-3f);
}

TEST_F(Ap, SteeringFilterApproachesTheTarget) {
    steering_inputs(10.0f, 1.0f, 50.0f);
    in->nav.nav_set_ground_speed(120.0f);
    EXPECT_FLOAT_EQ(ap().gps_steering_target(), 8.0f);
    // Each call with valid inputs moves the filter: 8 + (80 - 8) / 10 = 15.2. To look without a
    // step, use steering_filter().
    EXPECT_FLOAT_EQ(ap().gps_steering_target(), 15.2f);
    for (int i = 0; i < 200; ++i)
        ap().gps_steering_target();
    EXPECT_NEAR(ap().steering_filter(), 80.0f, 1e-3f);
    ap().ap_set(AP_GPSS);
    EXPECT_EQ(ap().ap_commanded_course(), 80.0f);
    in->nav.nav_clear_xtk();
    // This 0 is not a course to the north: the filter keeps its 80, and the command becomes
    // kNoCourse.
    EXPECT_EQ(ap().gps_steering_target(), 0.0f);
    EXPECT_NEAR(ap().steering_filter(), 80.0f, 1e-3f) << "untouched without the inputs";
    EXPECT_EQ(ap().ap_commanded_course(), Autopilot::kNoCourse);
}

// A 90-degree turn at the TO waypoint at 120 knots with the steering airspeed at its floor of
// 40 knots: 7.31 degrees per second, so the next leg takes over 0.41 nm before the waypoint.
TEST_F(Ap, TurnAnticipationSwitchesToTheNextLeg) {
    const LatLon from{0.0f, -1.0f}, to{0.0f, 0.0f}, next{1.0f, 0.0f};
    plan({from, to, next});
    // Puts the aircraft west of the waypoint on the eastbound leg. Position and distance input
    // must agree, as the switch to the next leg uses both.
    auto law_at = [&](float distance) {
        const LatLon p = destination(to, 270.0f, distance);
        in->nav.nav_set_latitude(p.lat);
        in->nav.nav_set_longitude(p.lon);
        steering_inputs(distance, 0.0f, 90.0f);
        in->nav.nav_set_ground_speed(120.0f);
        return ap().gps_steering_law();
    };
    EXPECT_NEAR(in->nav.nav_next_dtk(), 0.0f, 1e-3f);
    // The turn takes 90 / 7.31 = 12.3 seconds, in which 120 knots cover 0.41 nm. At 0.42 the
    // current leg still holds; at 0.40 the law gives the next leg's 0 + atan(0.40) = 21.8.
    EXPECT_FLOAT_EQ(law_at(0.42f), 90.0f);
    // West of the northbound next leg by 0.40 nm: the intercept turns right, towards it.
    EXPECT_NEAR(law_at(0.40f), 21.8f, 0.1f);
    in->nav.nav_clear_latitude();
    EXPECT_FLOAT_EQ(ap().gps_steering_law(), 90.0f) << "the next leg needs the position";
}

TEST_F(Ap, SmallCourseChangeHasNoAnticipation) {
    const LatLon from{0.0f, -1.0f}, to{0.0f, 0.0f}, next{0.035f, 1.0f};  // 2 degrees left
    plan({from, to, next});
    // Even 0.01 nm before the waypoint the law stays on the current leg's 90.
    steering_inputs(0.01f, 0.0f, 90.0f);
    in->nav.nav_set_ground_speed(120.0f);
    EXPECT_NEAR(in->nav.nav_next_dtk(), 88.0f, 0.05f);
    EXPECT_FLOAT_EQ(ap().gps_steering_law(), 90.0f);
}

// The filtered course is corrected by the angle between heading and track: 5 + (40 - 45) = 0.
// Without a valid attitude source there is no command, although the GPS inputs remain.
TEST_F(Ap, HeadingCommandCorrectsTheTrack) {
    EXPECT_EQ(ap().ap_gpss_heading_command(), Autopilot::kNoHeadingCommand);
    steering_inputs(10.0f, 0.0f, 50.0f);
    sim.set_heading(40.0f);
    in->nav.nav_set_track(45.0f);
    // The filter starts at 0: its first step is 5; the track is 45, so the heading goes to 0.
    EXPECT_FLOAT_EQ(ap().ap_gpss_heading_command(), 0.0f);
    sim.values().ahrs_valid = false;
    EXPECT_EQ(ap().ap_gpss_heading_command(), Autopilot::kNoHeadingCommand);
}

}  // namespace
}  // namespace orbis::test
