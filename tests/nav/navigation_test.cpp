/*
 * Sets the instrument's navigation values through their setters or as flight-bag positions, then
 * checks the getters, validity flags and countdowns. Validity runs down as a test calls seconds(),
 * which ticks the navigation and VLOC records once per second, so an expiry is reached at an exact
 * count. The FlightBag tests add the flight-bag source and a variation of 10, and feed in aircraft
 * positions against a two-point plan. The receiver settings are taken up in nav_reset(), so tests
 * that change them call it before they look at the result.
 */
#include "nav/navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "link/link_reader.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/nav_support.h"
#include "nav/vloc_record.h"
#include "sensors/mag_variation.h"

namespace orbis::test {
namespace {

using Nav = NavTest;

// Each setter with the validity it starts and its invalidator with the value it leaves.
struct ValueCase {
    const char* name;
    void (Navigation::*set)(float);
    void (Navigation::*clear)();
    float (Navigation::*get)() const;
    bool (Navigation::*valid)() const;
    // What the getter returns after a clear: 9999 for the vertical deviation, -1 for the two
    // scales and 0 for the rest.
    float reset;
};
const ValueCase kValues[] = {
    {"bearing", &Navigation::nav_set_waypoint_bearing, &Navigation::nav_clear_waypoint_bearing,
     &Navigation::nav_waypoint_bearing, &Navigation::nav_waypoint_bearing_valid, 0.0f},
    {"xtk", &Navigation::nav_set_xtk, &Navigation::nav_clear_xtk, &Navigation::nav_xtk,
     &Navigation::nav_xtk_valid, 0.0f},
    {"distance", &Navigation::nav_set_distance, &Navigation::nav_clear_distance,
     &Navigation::nav_distance, &Navigation::nav_distance_valid, 0.0f},
    {"dtk", &Navigation::nav_set_dtk, &Navigation::nav_clear_dtk, &Navigation::nav_dtk,
     &Navigation::nav_dtk_valid, 0.0f},
    {"speed", &Navigation::nav_set_ground_speed, &Navigation::nav_clear_ground_speed,
     &Navigation::nav_ground_speed_raw, &Navigation::nav_ground_speed_valid, 0.0f},
    {"track", &Navigation::nav_set_track, &Navigation::nav_clear_track, &Navigation::nav_track,
     &Navigation::nav_track_valid, 0.0f},
    {"magvar", &Navigation::nav_set_magvar, &Navigation::nav_clear_magvar, &Navigation::nav_magvar,
     &Navigation::nav_magvar_valid, 0.0f},
    {"vdev", &Navigation::nav_set_vdev, &Navigation::nav_clear_vdev, &Navigation::nav_vdev,
     &Navigation::nav_vdev_valid, 9999.0f},
    {"lateral scale", &Navigation::nav_set_lateral_scale, &Navigation::nav_clear_lateral_scale,
     &Navigation::nav_lateral_scale, &Navigation::nav_lateral_scale_valid, -1.0f},
    {"vertical scale", &Navigation::nav_set_vertical_scale, &Navigation::nav_clear_vertical_scale,
     &Navigation::nav_vertical_scale, &Navigation::nav_vertical_scale_valid, -1.0f},
    {"roll steering", &Navigation::nav_set_roll_steering, &Navigation::nav_clear_roll_steering,
     &Navigation::nav_roll_steering, &Navigation::nav_roll_steering_valid, 0.0f},
};

// Expiry and clearing differ: when the five seconds run out only the validity goes and the last
// value stays, whereas a clear also replaces the value. The 42 suits the whole table, as it lies
// inside 0 to 360, where the wrapped angles keep it, and equals none of the reset values.
TEST_F(Nav, SettersStartFiveSecondsAndInvalidatorsStoreTheResetValue) {
    Navigation& nav = in->nav;
    for (const ValueCase& c : kValues) {
        (nav.*c.set)(42.0f);
        EXPECT_EQ((nav.*c.get)(), 42.0f) << c.name;
        seconds(4);
        EXPECT_TRUE((nav.*c.valid)()) << c.name;
        seconds(1);
        EXPECT_FALSE((nav.*c.valid)()) << c.name;
        EXPECT_EQ((nav.*c.get)(), 42.0f) << c.name << ": an expired value is kept";
        (nav.*c.set)(42.0f);
        (nav.*c.clear)();
        EXPECT_FALSE((nav.*c.valid)()) << c.name;
        EXPECT_EQ((nav.*c.get)(), c.reset) << c.name;
    }
}

// No tick passes between the setters and nav_reset(), so a validity that is gone afterwards was
// ended by the reset and not by its countdown.
TEST_F(Nav, ResetClearsEveryValueButLeavesTheVlocRecord) {
    Navigation& nav = in->nav;
    for (const ValueCase& c : kValues)
        (nav.*c.set)(42.0f);
    nav.nav_set_latitude(50.0f);
    nav.nav_set_longitude(8.0f);
    nav.nav_set_gps_valid();
    nav.nav_set_status({5, 0x3, true, 2});
    nav.nav_set_from(1);
    nav.nav_set_wpt_alert(true);
    in->vloc.vloc_set_vor_bearing(123.0f);
    nav.nav_reset();
    for (const ValueCase& c : kValues) {
        EXPECT_FALSE((nav.*c.valid)()) << c.name;
        EXPECT_EQ((nav.*c.get)(), c.reset) << c.name;
    }
    EXPECT_FALSE(nav.nav_position_valid());
    EXPECT_FALSE(nav.nav_gps_valid());
    EXPECT_FALSE(nav.nav_status_valid());
    EXPECT_EQ(nav.nav_status().mode, 0);
    EXPECT_FALSE(nav.nav_from_valid());
    EXPECT_FALSE(nav.nav_wpt_alert());
    EXPECT_FALSE(nav.nav_data_received());
    EXPECT_TRUE(in->vloc.vloc_vor_bearing_valid());
}

// A full scale of 0 is no scale: the deviation falls back to 2 nm full scale.
TEST_F(Nav, ZeroFullScaleIsInvalid) {
    in->nav.nav_set_lateral_scale(0.0f);
    in->nav.nav_set_vertical_scale(0.0f);
    EXPECT_FALSE(in->nav.nav_lateral_scale_valid());
    EXPECT_FALSE(in->nav.nav_vertical_scale_valid());
}

TEST_F(Nav, AnglesAreWrappedAndGroundSpeedRounded) {
    Navigation& nav = in->nav;
    // The stored angles differ from the input by whole turns: -10 + 360 = 350, 370 - 360 = 10 and
    // 725 - 720 = 5.
    nav.nav_set_dtk(-10.0f);
    nav.nav_set_waypoint_bearing(370.0f);
    nav.nav_set_track(725.0f);
    nav.nav_set_ground_speed(120.5f);
    EXPECT_EQ(nav.nav_dtk(), 350.0f);
    EXPECT_EQ(nav.nav_waypoint_bearing(), 10.0f);
    EXPECT_EQ(nav.nav_track(), 5.0f);
    EXPECT_EQ(nav.nav_ground_speed(), 121);
    EXPECT_EQ(nav.nav_ground_speed_raw(), 120.5f);
}

// nav_set_track() notes the heading and the tick count along with the track, and nav_track_now()
// adds the heading change since then: 90 + (100 - 80) = 110. For the second heading, -170 - 80 =
// -250 is the same turn as +110, which gives 200.
TEST_F(Nav, TrackTurnsWithTheAircraftBetweenUpdates) {
    sim.set_heading(80.0f);
    sim.hw_clock_advance(7);
    in->nav.nav_set_track(90.0f);
    EXPECT_EQ(in->nav.track_heading(), 80.0f);
    EXPECT_EQ(in->nav.track_ticks(), sim.hw_ticks());
    sim.set_heading(100.0f);
    EXPECT_FLOAT_EQ(in->nav.nav_track_now(), 110.0f);
    sim.set_heading(-170.0f);  // 190: the short way round from 80
    EXPECT_FLOAT_EQ(in->nav.nav_track_now(), 200.0f);
}

TEST_F(Nav, TrueTrackNeedsTheVariation) {
    Navigation& nav = in->nav;
    // Starts with a valid track, so that the first check shows an unusable true track removing it
    // rather than leaving the old 90 in force.
    nav.nav_set_track(90.0f);
    nav.nav_set_true_track(100.0f);
    EXPECT_FALSE(nav.nav_track_valid()) << "dropped without a variation";
    nav.nav_set_magvar(-5.0f);
    nav.nav_set_true_track(100.0f);
    EXPECT_TRUE(nav.nav_track_valid());
    // Magnetic is true minus variation: 100 - (-5) = 105. The true track getter adds the variation
    // back, 105 + (-5) = 100.
    EXPECT_FLOAT_EQ(nav.nav_track(), 105.0f);
    EXPECT_TRUE(nav.nav_true_track_valid());
    EXPECT_FLOAT_EQ(nav.nav_true_track(), 100.0f);
}

TEST_F(Nav, GpsDataPresentForFiveSeconds) {
    in->nav.nav_set_gps_valid();
    seconds(4);
    EXPECT_TRUE(in->nav.nav_gps_valid());
    seconds(1);
    EXPECT_FALSE(in->nav.nav_gps_valid());
}

TEST_F(Nav, GpsReceiverTypeFromTheInstallation) {
    struct Case {
        int gps_nav_src, serial1, serial2, type;
    };
    // The rows run in order on one instrument, and those marked as unchanged expect what the row
    // before them left, so they cannot be moved on their own. With source 1 the type is the number
    // of serial 1, as in 5 and 3; with source 2 a 1 on serial 2 gives 4 and a 3 gives 0.
    const Case cases[] = {
        {1, 5, 1, 5}, {1, 3, 0, 3}, {1, 0, 0, 0}, {2, 5, 1, 4},
        {2, 5, 3, 0}, {0, 5, 1, 0}, {3, 1, 1, 0},  // left as it was (0 from the case before)
        {1, 2, 1, 2}, {1, 6, 1, 2}, {1, 2, 5, 2}, {-1, 2, 1, 2},  // unchanged: out of range
    };
    for (const Case& c : cases) {
        set(CFG_GPS_NAV_SRC, c.gps_nav_src);
        set(CFG_SERIAL_1, c.serial1);
        set(CFG_SERIAL_2, c.serial2);
        in->nav.nav_reset();
        EXPECT_EQ(in->nav.nav_gps_type(), c.type)
            << c.gps_nav_src << " " << c.serial1 << " " << c.serial2;
    }
}

TEST_F(Nav, GpsAvailableWithAReceiverOrTheFlightBagLink) {
    set(CFG_GPS_NAV_SRC, 0);
    // The reset picks up the changed receiver source. The wireless setting further down needs
    // none: its effect is seen at once.
    in->nav.nav_reset();
    EXPECT_TRUE(in->nav.nav_gps_available()) << "TETHER with the wireless GPS";
    set(CFG_WIRELESS_GPS, 0);
    EXPECT_FALSE(in->nav.nav_gps_available());
    set(CFG_WIRELESS_GPS, 1);
    set(CFG_SERIAL_3, 2);
    EXPECT_FALSE(in->nav.nav_flight_bag_link_active()) << "EFIS only";
    set(CFG_GPS_NAV_SRC, 1);
    in->nav.nav_reset();
    EXPECT_TRUE(in->nav.nav_gps_available());
}

TEST_F(Nav, SteeringInputsNeedAllFiveValues) {
    steering_inputs(10.0f, 0.0f, 90.0f);
    EXPECT_TRUE(in->nav.nav_steering_inputs_valid());
    in->nav.nav_clear_magvar();
    EXPECT_FALSE(in->nav.nav_steering_inputs_valid());
}

TEST_F(Nav, NextLegNeedsBothWaypointsAndTheVariation) {
    // The second leg runs due north along longitude 1, so its true track is 0 and, with a
    // variation of 10, its magnetic track is 0 - 10, wrapped to 350.
    const LatLon a{0.0f, 0.0f}, b{0.0f, 1.0f}, c{1.0f, 1.0f};
    plan({a, b, c});
    in->nav.nav_set_dtk(85.0f);
    EXPECT_FALSE(in->nav.nav_next_leg_valid());
    EXPECT_EQ(in->nav.nav_next_dtk(), 85.0f) << "the active leg's without a variation";
    in->nav.nav_set_magvar(10.0f);
    EXPECT_TRUE(in->nav.nav_next_leg_valid());
    EXPECT_NEAR(in->nav.nav_next_dtk(), 350.0f, 0.01f);
    // Index 1 is now the last waypoint, so none is left for a next leg and the active leg's track
    // is returned again.
    in->fp.fp_set_length(1);  // the plan ends at the TO waypoint
    EXPECT_FALSE(in->nav.nav_next_leg_valid());
    EXPECT_EQ(in->nav.nav_next_dtk(), 85.0f);
}

struct FlightBag : NavTest {
    FlightBag() {
        in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
        in->nav.nav_set_magvar(10.0f);
    }
    // 10 nm before B, the leg's track 090 and B 10 degrees right of it from the aircraft.
    const LatLon a{0.0f, 0.0f}, b{0.0f, 1.0f};
    // Members are initialised in the order they are declared, so b must stay above this line.
    // Bearing 280 from B puts the aircraft north of the leg, and B then bears about 100 from it.
    const LatLon aircraft = destination(b, 280.0f, 10.0f);
};

TEST_F(FlightBag, GuidanceOfTheActiveLeg) {
    plan({a, b});
    in->nav.nav_flight_bag_position(aircraft.lat, aircraft.lon, true, 118.6f, LEG_SEQUENCING_FULL);
    const Navigation& nav = in->nav;
    EXPECT_EQ(in->fp.fp_from_index(), 0);
    // 10 nm * sin(10 degrees) = 1.74 nm, positive to the left of the course. The angles below are
    // true less the variation: 90 - 10 = 80 and about 100 - 10 = 90.
    EXPECT_NEAR(nav.nav_xtk(), 1.74f, 0.005f) << "aircraft left of course";
    EXPECT_NEAR(nav.nav_distance(), 10.0f, 0.005f);
    EXPECT_NEAR(nav.nav_dtk(), 80.0f, 0.01f) << "magnetic";
    EXPECT_NEAR(nav.nav_waypoint_bearing(), 90.0f, 0.05f);
    EXPECT_EQ(nav.nav_ground_speed(), 119);
    EXPECT_TRUE(nav.nav_position_valid());
    EXPECT_TRUE(nav.nav_steering_inputs_valid());
    EXPECT_FALSE(nav.nav_gps_valid()) << "the flight-bag path is no GPS navigator data";
}

TEST_F(FlightBag, MissingCoordinatesLeaveTheGuidanceToExpire) {
    plan({a, b});
    in->nav.nav_flight_bag_position(aircraft.lat, aircraft.lon, false, 0.0f, LEG_SEQUENCING_SKIP);
    const float xtk = in->nav.nav_xtk();
    seconds(2);
    in->fp.fp_set_waypoint(1, "WPT", Waypoint::kNoPosition, Waypoint::kNoPosition, 1,
                           WPT_KIND_GENERAL, WaypointArc{});
    in->nav.nav_flight_bag_position(aircraft.lat, 0.5f, false, 0.0f, LEG_SEQUENCING_SKIP);
    EXPECT_EQ(in->nav.nav_xtk(), xtk);
    // Three of the five seconds remain, so the position against the incomplete leg did not restart
    // the countdown. The value alone would hardly show this: on a leg along the equator the
    // cross-track hangs on the latitude, which was the same in both calls.
    EXPECT_EQ(in->nav.countdown(NAV_XTK), 3);
    EXPECT_FALSE(in->nav.nav_ground_speed_valid());
    in->nav.nav_flight_bag_position(Navigation::kNoPosition, 0.5f, false, 0.0f,
                                    LEG_SEQUENCING_SKIP);
    EXPECT_EQ(in->nav.countdown(NAV_XTK), 3);
}

TEST_F(FlightBag, OtherSourcesIgnoreFlightBagPositions) {
    in->nav_source.nav_source_set(NAV_SOURCE_GPS);
    plan({a, b});
    in->nav.nav_flight_bag_position(aircraft.lat, aircraft.lon, true, 100.0f, LEG_SEQUENCING_FULL);
    EXPECT_FALSE(in->nav.nav_position_valid());
    EXPECT_FALSE(in->nav.nav_xtk_valid());
}

TEST_F(Nav, TrafficOwnshipGapsComeFromTheRecord) {
    Navigation& nav = in->nav;
    nav.nav_set_latitude(47.5f);
    nav.nav_set_longitude(-122.25f);
    nav.nav_set_gps_valid();
    nav.nav_set_magvar(15.0f);
    nav.nav_set_track(350.0f);
    const OwnshipSources src = in->link_reader.ownship_sources();
    EXPECT_TRUE(src.gps_source_active);
    EXPECT_TRUE(src.nav_gps_valid);
    EXPECT_TRUE(src.nav_position_valid);
    EXPECT_TRUE(src.ground_track_valid);
    EXPECT_EQ(src.nav_latitude, 47.5);
    EXPECT_EQ(src.nav_longitude, -122.25);
    // The record holds the magnetic track and the ownship takes the true one: 350 + 15 = 365,
    // wrapped to 5.
    EXPECT_FLOAT_EQ(src.true_track, 5.0f);
    set(CFG_SERIAL_3, 0);
    set(CFG_GPS_NAV_SRC, 0);
    nav.nav_reset();
    EXPECT_FALSE(in->link_reader.ownship_sources().gps_source_active);
}

// Needs no instrument, since nav_model_variation() is static. Both sides use the year of the build
// date, so the expectation moves along with it.
TEST(NavModel, VariationForTheBuildDate) {
    const std::int32_t lat = 520'000'000, lon = 40'000'000;
    EXPECT_EQ(Navigation::nav_model_variation(lat, lon, 0.0f),
              magvar_at(lat, lon, 0.0f, build_date_year()));
}

}  // namespace
}  // namespace orbis::test
