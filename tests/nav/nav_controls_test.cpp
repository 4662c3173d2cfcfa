/*
 * Covers the navigation source selector, the OBS course control and the course deviations that
 * depend on them. Both controls work alike: once opened they take the knob and button events, and
 * while closed they hand events back to the caller. A change is flagged and reported through a
 * synchronisation marker, which the tests record in a log. The deviation tests then set the source
 * and feed the GPS, VLOC or demo values, because the source decides which record is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/layers.h"
#include "nav/autopilot.h"
#include "nav/course_deviation.h"
#include "nav/demo_flight.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/nav_support.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "pages/fields/field_context.h"
#include "pages/heading/heading_page.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// Records the synchronisation marks the controls make.
struct MarkLog {
    // A plain function with an untyped owner pointer, as the marker's callback takes no object of
    // its own; the cast is valid because marker() passes this log.
    static void record(void* self, int item) { static_cast<MarkLog*>(self)->items.push_back(item); }
    SyncMarker marker() { return {this, &MarkLog::record}; }
    std::vector<int> items;
};

// One fixture for both controls; the aliases below only give the tests separate suite names.
struct Controls : NavTest {
    Controls() { in->nav.attach_sync_marker(marks.marker()); }
    // Both controls write into the same prompt box, so its texts are cleared first and a closed
    // control adds nothing. With both closed the result is a single space.
    std::string prompt() {
        in->prompt.clear_texts();
        in->nav_source.prompt();
        in->obs.prompt();
        return std::string(in->prompt.title()) + " " + in->prompt.value();
    }
    MarkLog marks;
};

using SrcSel = Controls;

TEST_F(SrcSel, KnobSteps) {
    struct Case {
        int wireless, serial1, from, event, to;
        bool discards;  // the navigation record and the flight plan
    };
    // A source that is not installed is stepped over: without serial 1 the knob goes from 0
    // straight to 2. The ends do not wrap. The record and the plan are discarded when source 2 is
    // entered or left, but kept between 0 and 1.
    const Case cases[] = {
        {1, 5, 0, EV_KNOB_CW, 1, false},  {1, 5, 1, EV_KNOB_CW, 2, true},
        {1, 5, 2, EV_KNOB_CW, 2, false},  {1, 0, 0, EV_KNOB_CW, 2, true},
        {0, 5, 1, EV_KNOB_CW, 1, false},  {0, 0, 0, EV_KNOB_CW, 0, false},
        {1, 5, 2, EV_KNOB_CCW, 1, true},  {1, 0, 2, EV_KNOB_CCW, 0, true},
        {1, 5, 1, EV_KNOB_CCW, 0, false}, {1, 5, 0, EV_KNOB_CCW, 0, false},
    };
    for (const Case& c : cases) {
        NavSource& src = in->nav_source;
        set(CFG_WIRELESS_GPS, c.wireless);
        set(CFG_SERIAL_1, c.serial1);
        // Must come before the record and the plan are filled, since setting source 2 discards the
        // record itself.
        src.nav_source_set(c.from);
        in->nav.nav_set_xtk(1.0f);
        plan({{0.0f, 0.0f}, {0.0f, 1.0f}});
        src.nav_source_open();
        // The open control takes the event even when there is no source to step to.
        EXPECT_EQ(src.nav_source_knob(c.event), EV_NONE);
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to);
        EXPECT_EQ(src.nav_source(), c.to) << what;
        EXPECT_EQ(src.nav_source_changed(), c.from != c.to) << what;
        EXPECT_EQ(in->nav.nav_xtk_valid(), !c.discards) << what;
        EXPECT_EQ(in->fp.fp_length(), c.discards ? 0 : 2) << what;
        src.nav_source_close();
    }
}

TEST_F(SrcSel, OpenControlTakesEveryEventAndCloseMarksAChange) {
    NavSource& src = in->nav_source;
    EXPECT_EQ(src.nav_source_knob(EV_KNOB_CW), EV_KNOB_CW) << "closed: passed on";
    src.nav_source_open();
    EXPECT_EQ(src.nav_source_knob(EV_RIGHT_UP), EV_NONE);
    // Holding the knob closes the control. The right button before it did not, or this event would
    // have been passed on.
    EXPECT_EQ(src.nav_source_knob(EV_KNOB_HOLD), EV_NONE);
    EXPECT_FALSE(src.nav_source_editing());
    EXPECT_TRUE(marks.items.empty()) << "nothing changed";
    src.nav_source_open();
    src.nav_source_knob(EV_KNOB_CW);
    src.nav_source_close();
    // A single mark for the step and the close together.
    EXPECT_EQ(marks.items, std::vector<int>{kSyncItemSource});
}

TEST_F(SrcSel, InitialSourceFromTheInstallation) {
    struct Case {
        int gps_nav_src, serial1, serial3, source;
    };
    // Only a GPS setting of 0 looks further: source 1 if serial 1 is in use, else 2 if serial 3
    // is, else 0. Settings 1 and 2 start on source 0 whatever is connected.
    const Case cases[] = {{0, 5, 1, 1}, {1, 5, 1, 0}, {2, 0, 1, 0}, {0, 0, 1, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        set(CFG_GPS_NAV_SRC, c.gps_nav_src);
        set(CFG_SERIAL_1, c.serial1);
        set(CFG_SERIAL_3, c.serial3);
        in->nav_source.nav_source_init();
        EXPECT_EQ(in->nav_source.nav_source(), c.source) << c.gps_nav_src << " " << c.serial1;
        EXPECT_FALSE(in->nav_source.nav_source_editing());
    }
}

TEST_F(SrcSel, SetFromThePartner) {
    NavSource& src = in->nav_source;
    in->nav.nav_set_xtk(1.0f);
    // 3 is outside the sources 0 to 2.
    src.nav_source_set(3);
    EXPECT_EQ(src.nav_source(), 0);
    src.nav_source_set(1);
    EXPECT_TRUE(in->nav.nav_xtk_valid());
    // The record is discarded as with the knob, but the change flag stays clear, so a value
    // received from the partner does not look like one to send back.
    src.nav_source_set(2);
    EXPECT_EQ(src.nav_source(), 2);
    EXPECT_FALSE(in->nav.nav_xtk_valid());
    EXPECT_FALSE(src.nav_source_changed()) << "not the pilot's change";
}

TEST_F(SrcSel, Prompt) {
    struct Case {
        int source, serial3;
        const char* text;
        Pixel colour;
        bool left, right;
    };
    // An arrow shows that the knob can still step that way. Source 0 has nothing to its left and
    // source 2 nothing to its right; without serial 3, source 1 loses its right arrow.
    const Case cases[] = {
        {0, 1, "SRC SEL GPS", 0xFFFF00FF, false, true},
        {1, 1, "SRC SEL VLOC", 0xFF00FF00, true, true},
        {1, 0, "SRC SEL VLOC", 0xFF00FF00, true, false},
        {2, 1, "SRC SEL FOREFLIGHT", 0xFFFF00FF, true, false},
    };
    EXPECT_EQ(prompt(), " ") << "closed: nothing";
    for (const Case& c : cases) {
        set(CFG_SERIAL_3, c.serial3);
        in->nav_source.nav_source_set(c.source);
        in->nav_source.nav_source_open();
        EXPECT_EQ(prompt(), c.text);
        EXPECT_EQ(in->prompt.value_colour(), c.colour) << c.text;
        EXPECT_EQ(in->prompt.left_arrow(), c.left) << c.text;
        EXPECT_EQ(in->prompt.right_arrow(), c.right) << c.text;
    }
}

TEST_F(SrcSel, OfferedWithTheSecondDisplayOrTheFlightBag) {
    EXPECT_TRUE(in->nav_source.offered());
    set(CFG_SERIAL_1, 0);
    EXPECT_TRUE(in->nav_source.offered()) << "TETHER and the wireless GPS";
    set(CFG_GPS_NAV_SRC, 0);
    // With serial 1 out of use and the GPS setting at 0, no second source remains to choose.
    EXPECT_FALSE(in->nav_source.offered());
}

using ObsControl = Controls;

TEST_F(ObsControl, SlowDetentsWrapThroughThreeSixty) {
    set(CFG_INITIAL_BUG, 359);
    Obs& obs = in->obs;
    obs.obs_init();
    EXPECT_EQ(obs.obs_display(), 359.0f);
    obs.obs_open();
    obs.obs_knob(EV_KNOB_CW);
    // North reads 360 and never 0, so the courses run 1 to 360 and the next step gives 1.
    EXPECT_EQ(obs.obs_course(), 360.0f);
    EXPECT_EQ(prompt(), "OBS 360");
    // The smoothed course moves half the remaining way: 359 + 1 / 2. Taking the plain difference
    // across north would swing it round the whole dial.
    EXPECT_EQ(obs.obs_smoothed(), 359.5f) << "the short way, not through 180";
    obs.obs_knob(EV_KNOB_CW);
    EXPECT_EQ(obs.obs_course(), 1.0f);
    EXPECT_EQ(prompt(), "OBS 001");
    obs.obs_knob(EV_KNOB_CCW);
    obs.obs_knob(EV_KNOB_CCW);
    EXPECT_EQ(obs.obs_course(), 359.0f);
    EXPECT_FALSE(obs.obs_auto());
    EXPECT_TRUE(obs.obs_changed());
    // Two steps up and two down; opening the control makes no mark.
    EXPECT_EQ(marks.items.size(), 4u) << "every step is marked";
}

TEST_F(ObsControl, AutoComesBackWithTheRightButton) {
    Obs& obs = in->obs;
    obs.obs_open();
    EXPECT_EQ(prompt(), "OBS AUTO");
    obs.obs_navigator_course(123);
    EXPECT_EQ(obs.obs_course(), 123.0f) << "the navigator sets the course in AUTO";
    // Turning the knob starts from the navigator's 123 and leaves AUTO, so the 200 that follows is
    // not taken.
    obs.obs_knob(EV_KNOB_CW);
    obs.obs_navigator_course(200);
    EXPECT_EQ(obs.obs_course(), 124.0f);
    obs.obs_open();
    obs.obs_knob(EV_RIGHT_UP);
    EXPECT_TRUE(obs.obs_auto());
    EXPECT_TRUE(obs.obs_changed());
    // Going back to AUTO does not close the control; it still takes events.
    EXPECT_EQ(obs.obs_knob(EV_LEFT_DOWN), EV_NONE);
    obs.obs_close();
    EXPECT_EQ(obs.obs_knob(EV_KNOB_CW), EV_KNOB_CW);
    // AUTO can also be switched off without the knob, and the navigator is shut out just the same.
    obs.obs_set_auto(false);
    obs.obs_navigator_course(10);
    EXPECT_EQ(obs.obs_course(), 124.0f);
}

TEST_F(ObsControl, AutoSoftKeyWhileAutoIsOff) {
    // Draws the label on a cleared buffer and counts the bright pixels in the key's area, x 240 to
    // 284 and y 215 to 234. Looking only at the red channel and comparing with a rough count keeps
    // the check independent of the exact glyphs.
    auto bright_pixels = [&] {
        Pixel* f = in->layers.front();
        gfx_clear(f);
        in->obs.key_label(f);
        int n = 0;
        for (int y = 215; y < 235; ++y)
            for (int x = 240; x < 285; ++x)
                n += red_of(f[y * kDisplayWidth + x]) > 0xC0;
        return n;
    };
    in->obs.obs_open();
    EXPECT_EQ(bright_pixels(), 0);
    in->obs.obs_knob(EV_KNOB_CW);
    EXPECT_GT(bright_pixels(), 10);
    in->obs.obs_close();
    // AUTO is still off here, so it is the closed control that hides the label.
    EXPECT_EQ(bright_pixels(), 0);
}

// A track bug here is the autopilot's: a serial autopilot in TRK BUG.
TEST_F(ObsControl, KnobHoldTakesTheReference) {
    struct Case {
        const char* what;
        int source, unit_function;
        bool bearing, vor, demo, track_bug, track;
        float course;  // 55: unchanged
    };
    // The rows follow the order of preference. On source 0 a waypoint bearing beats everything
    // else; on source 1 the VOR bearing is reversed, 10 + 180 = 190, and the waypoint bearing is
    // ignored. After that comes the track or the heading, depending on the display and its bug. A
    // track bug without a track does not fall back to the heading.
    const Case cases[] = {
        {"waypoint bearing", 0, UF_AI, true, true, true, true, true, 123.5f},
        {"VOR reciprocal", 1, UF_AI, true, true, false, false, false, 190.0f},
        {"heading without VOR", 1, UF_AI, true, false, false, false, false, 250.0f},
        {"DG demo track", 0, UF_DG, false, false, true, false, false, 347.0f},
        {"DG VLOC: no demo track", 1, UF_DG, false, false, true, false, false, 250.0f},
        {"AI demo with a heading bug", 0, UF_AI, false, false, true, false, false, 250.0f},
        {"AI demo track bug", 0, UF_AI, false, false, true, true, false, 347.0f},
        {"AI track bug", 0, UF_AI, false, false, false, true, true, 200.0f},
        {"AI track bug, no track", 0, UF_AI, false, false, false, true, false, 55.0f},
        {"CDI", 0, UF_CDI, false, false, true, true, true, 55.0f},
    };
    set(CFG_SERIAL_2, 3);
    // Headings may be negative; as a course this is 360 - 110 = 250.
    sim.set_heading(-110.0f);
    for (const Case& c : cases) {
        in->nav_source.nav_source_set(c.source);
        in->dispatch.set_unit_function_cache(c.unit_function);
        set(CFG_DEMO_MODE, c.demo ? 0x55 : 0);
        in->ap.ap_set(c.track_bug ? AP_TRK_BUG : AP_OFF);
        // Both records are emptied so that a row sees only the values it sets itself.
        in->nav.nav_reset();
        in->vloc.clear_all();
        if (c.bearing) in->nav.nav_set_waypoint_bearing(123.5f);
        if (c.vor) in->vloc.vloc_set_vor_bearing(10.0f);
        if (c.track) in->nav.nav_set_track(200.0f);
        Obs& obs = in->obs;
        // 55 matches none of the references, so finding it afterwards proves that the hold changed
        // nothing.
        obs.obs_set(55);
        obs.obs_open();
        obs.obs_knob(EV_KNOB_HOLD);
        EXPECT_EQ(obs.obs_course(), c.course) << c.what;
        EXPECT_EQ(obs.obs_changed(), c.course != 55.0f) << c.what;
        EXPECT_TRUE(obs.obs_auto()) << c.what;
        obs.obs_close();
    }
}

// Without an autopilot the shown display decides: a display turned to the GPS track carries a
// track bug, one turned to the heading a heading bug; the other display does not count.
TEST_F(ObsControl, KnobHoldTakesWhatTheShownDisplayIsTurnedTo) {
    struct Case {
        int unit_function, page_reference;
        bool tape_shows_track;
        float course;
    };
    // In each row the other display is turned the opposite way, so reading the wrong one would
    // give the wrong course.
    const Case cases[] = {
        {UF_DG, HEADING_REF_GPS, false, 200.0f},
        {UF_DG, HEADING_REF_HDG, true, 250.0f},
        {UF_AI, HEADING_REF_GPS, false, 250.0f},
        {UF_AI, HEADING_REF_HDG, true, 200.0f},
    };
    sim.set_heading(-110.0f);
    in->nav.nav_set_track(200.0f);
    FieldContext tape;
    tape.front = in->layers.front();
    tape.back = in->layers.back();
    for (const Case& c : cases) {
        in->dispatch.set_unit_function_cache(c.unit_function);
        in->heading.state().reference = c.page_reference;
        // The tape learns what it shows when it is drawn, so it has to be drawn once before the
        // knob is held.
        in->heading.tape().draw(tape, c.tape_shows_track);
        Obs& obs = in->obs;
        obs.obs_set(55);
        obs.obs_open();
        obs.obs_knob(EV_KNOB_HOLD);
        EXPECT_EQ(obs.obs_course(), c.course)
            << c.unit_function << " " << c.page_reference << " " << c.tape_shows_track;
        obs.obs_close();
    }
}

TEST(CourseDeviationRules, VorToFrom) {
    struct Case {
        float course, bearing, deviation;
        ToFrom to_from;
    };
    // One unit is ten degrees of course minus bearing. Beyond 91 degrees the angle is folded back
    // and the flag becomes TO: 90 - 182 = -92 folds to -88, read as -8.8. At 90 and 91 degrees
    // there is no flag and no folding, so 181 still gives -9.1.
    const Case cases[] = {
        {90.0f, 270.0f, 0.0f, TO_FROM_TO},     {90.0f, 80.0f, 1.0f, TO_FROM_FROM},
        {90.0f, 100.0f, -1.0f, TO_FROM_FROM},  {90.0f, 180.0f, -9.0f, TO_FROM_NONE},
        {90.0f, 181.0f, -9.1f, TO_FROM_NONE},  {90.0f, 182.0f, -8.8f, TO_FROM_TO},
        {90.0f, 358.0f, 8.8f, TO_FROM_TO},     {0.0f, 150.0f, -3.0f, TO_FROM_TO},
        {350.0f, 355.0f, -0.5f, TO_FROM_FROM},
    };
    for (const Case& c : cases) {
        const CourseDeviation d = vor_deviation(c.course, c.bearing);
        EXPECT_TRUE(d.present);
        EXPECT_NEAR(d.value, c.deviation, 1e-4f) << c.course << " " << c.bearing;
        EXPECT_EQ(d.to_from, c.to_from) << c.course << " " << c.bearing;
    }
}

struct Deviation : Controls {
    // Each call also steps the smoothing of the CDI bar, so the returned value can lag behind its
    // input.
    CourseDeviation lateral() {
        return nav_lateral_deviation(in->flight, in->nav_views, in->smooth);
    }
    CourseDeviation vertical() { return nav_vertical_deviation(in->flight, in->nav_views); }
};

TEST_F(Deviation, LateralBySource) {
    Navigation& nav = in->nav;
    EXPECT_FALSE(lateral().present);
    nav.nav_set_xtk(1.0f);
    nav.nav_set_lateral_scale(0.0f);
    // A scale of 0 falls back to a default full scale, 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(lateral().value, 0.5f) << "2 nm full scale";
    nav.nav_set_lateral_scale(0.3f);
    lateral();
    // The bar is already moving from 0.5, so the test looks at the unsmoothed input. It is not
    // limited to full scale at this point.
    EXPECT_FLOAT_EQ(in->smooth.channel(SMOOTH_CDI_BAR).input, 1.0f / 0.3f);

    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    EXPECT_FALSE(lateral().present) << "no VLOC data";
    set(CFG_INITIAL_BUG, 90);
    in->obs.obs_init();  // the display starts at the course
    in->vloc.vloc_set_vor_bearing(270.0f);
    const CourseDeviation vor = lateral();
    EXPECT_EQ(vor.to_from, TO_FROM_TO);
    // The VOR bearing is still present, and the lateral deviation takes precedence over it.
    in->vloc.vloc_set_lateral_dev(-0.4f);
    lateral();
    EXPECT_FLOAT_EQ(in->smooth.channel(SMOOTH_CDI_BAR).input, -0.4f);

    set(CFG_DEMO_MODE, 0x55);
    in->demo.state().roll = 3.0f;
    // The demo value is roll / 5, whatever the source. It appears at once, without the lag of the
    // smoothed bar.
    EXPECT_FLOAT_EQ(lateral().value, 0.6f);
}

TEST_F(Deviation, VerticalBySource) {
    Navigation& nav = in->nav;
    nav.nav_set_vdev(100.0f);
    // Unlike the lateral deviation, the vertical one has no default scale.
    EXPECT_FALSE(vertical().present) << "no full scale";
    nav.nav_set_vertical_scale(200.0f);
    EXPECT_FLOAT_EQ(vertical().value, 0.5f);
    in->nav_source.nav_source_set(NAV_SOURCE_VLOC);
    EXPECT_FALSE(vertical().present);
    in->vloc.vloc_set_gs_dev(0.25f);
    // Used as it arrives, already a fraction of full scale, while the GPS deviation had to be
    // divided: 100 / 200.
    EXPECT_FLOAT_EQ(vertical().value, 0.25f);
    in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
    EXPECT_FALSE(vertical().present);
}

}  // namespace
}  // namespace orbis::test
