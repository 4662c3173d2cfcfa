#include "common/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbis {
namespace {

// Los Angeles and New York airports, the classic navigation textbook pair.
constexpr LatLon kLax{33.0f + 57.0f / 60.0f, -(118.0f + 24.0f / 60.0f)};
constexpr LatLon kJfk{40.0f + 38.0f / 60.0f, -(73.0f + 47.0f / 60.0f)};

TEST(Geo, OneDegreeOfMeridianIsSixtyPointZeroFourMiles) {
    EXPECT_NEAR(gc_distance_rad(0, 0, 1, 0), std::numbers::pi / 180.0, 1e-7);
    EXPECT_NEAR(gc_distance_nm(0, 0, 1, 0), 60.0405f, 1e-3f);
    EXPECT_NEAR(gc_distance_nm(50, 8, 51, 8), 60.0405f, 1e-3f);
    EXPECT_EQ(gc_distance_nm(47.5f, 8.5f, 47.5f, 8.5f), 0.0f);
}

TEST(Geo, LosAngelesToNewYork) {
    EXPECT_NEAR(gc_distance_rad(kLax.lat, kLax.lon, kJfk.lat, kJfk.lon), 0.623585f, 2e-5f);
    EXPECT_NEAR(gc_distance_nm(kLax.lat, kLax.lon, kJfk.lat, kJfk.lon), 2145.17f, 0.1f);
    EXPECT_NEAR(gc_initial_bearing(kLax.lat, kLax.lon, kJfk.lat, kJfk.lon), 65.892f, 0.01f);
    EXPECT_NEAR(gc_initial_bearing(kJfk.lat, kJfk.lon, kLax.lat, kLax.lon), 273.858f, 0.01f);
}

TEST(Geo, CardinalBearingsStayInZeroTo360) {
    struct Case {
        float lat2, lon2, bearing;
    };
    const Case cases[] = {{0, 1, 90}, {1, 0, 0}, {-1, 0, 180}, {0, -1, 270}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(gc_initial_bearing(0, 0, c.lat2, c.lon2), c.bearing, 1e-4f) << c.bearing;
    // Across the date line the short way is still due east.
    EXPECT_NEAR(gc_initial_bearing(0, 179, 0, -179), 90.0f, 1e-4f);
    EXPECT_NEAR(gc_distance_nm(0, 179, 0, -179), 2.0f * 60.0405f, 2e-3f);
}

TEST(Geo, AntipodalPointsGiveHalfACircleNotNaN) {
    const float pi = std::numbers::pi_v<float>;
    EXPECT_NEAR(gc_distance_rad(10, 0, -10, 180), pi, 1e-3f);
    EXPECT_NEAR(gc_distance_rad(0, 0, 0, 180), pi, 1e-5f);
    // Here the haversine term rounds to just above 1 in single precision.
    EXPECT_NEAR(gc_distance_rad(-86, 10, 86, -170), pi, 1e-5f);
    EXPECT_NEAR(haversine_m(-86, 10, 86, -170), 20015112, 2);
}

TEST(Geo, HaversineMetresRoundedAndSymmetric) {
    EXPECT_EQ(haversine_m(0, 0, 0, 1), 111195);
    EXPECT_EQ(haversine_m(0, 1, 0, 0), 111195);
    EXPECT_EQ(haversine_m(0, 0, 0, 0), 0);
    // 0.0001 degree of meridian is 11.12 m.
    EXPECT_EQ(haversine_m(10, 20, 10.0001f, 20), 11);
    EXPECT_NEAR(haversine_m(kLax.lat, kLax.lon, kJfk.lat, kJfk.lon), 3972863, 40);
}

TEST(Geo, LegOffsetsAgainstAnEastboundEquatorialLeg) {
    const LatLon a{0, 0}, b{0, 10};
    struct Case {
        LatLon p;
        float cross, along;
    };
    const Case cases[] = {
        {{1, 2}, -60.0405f, 120.081f},   // north: left of course
        {{-1, 2}, 60.0405f, 120.081f},   // south: right of course
        {{0, 5}, 0.0f, 300.202f},        // on the leg
        {{0, -3}, 0.0f, -180.121f},      // behind the start
        {{0.5f, -1}, -30.02f, -60.04f},  // behind and left
    };
    for (const Case& c : cases) {
        const LegOffsets o = gc_leg_offsets(a, b, c.p);
        EXPECT_NEAR(o.cross_nm, c.cross, 0.02f) << c.p.lat << "," << c.p.lon;
        EXPECT_NEAR(o.along_nm, c.along, 0.02f) << c.p.lat << "," << c.p.lon;
        EXPECT_EQ(gc_cross_track_nm(a, b, c.p), o.cross_nm);
        EXPECT_EQ(gc_along_track_nm(a, b, c.p), o.along_nm);
    }
}

TEST(Geo, AlongTrackKeepsItsPrecisionNearTheLegStart) {
    // Single-precision cos(d13) is 1 within about 0.84 nm: an acos of it would read 0 there.
    const LatLon a{0, 0}, b{0, 1};
    struct Case {
        float along, cross;  // nm
    };
    const Case cases[] = {{0.05f, 0.1f}, {0.2f, -0.05f}, {0.5f, 0.18f},
                          {0.8f, 0.0f},  {-0.3f, 0.1f},  {-0.05f, -0.02f}};
    for (const Case& c : cases) {
        const LegOffsets o = gc_leg_offsets(a, b, {-c.cross / 60.0f, c.along / 60.0f});
        EXPECT_NEAR(o.along_nm, c.along * 1.00067f, 0.002f) << c.along << "," << c.cross;
        EXPECT_NEAR(o.cross_nm, c.cross * 1.00067f, 0.002f) << c.along << "," << c.cross;
    }
}

TEST(Geo, LegOffsetsOfTheTextbookPointSouthOfTheLaxJfkRoute) {
    const LegOffsets o = gc_leg_offsets(kLax, kJfk, {34.5f, -116.5f});
    EXPECT_NEAR(o.cross_nm, 7.457f, 0.01f);
    EXPECT_NEAR(o.along_nm, 99.656f, 0.05f);
}

TEST(Geo, DegenerateLegGivesZeroOffsets) {
    const LatLon a{47.0f, 8.0f};
    const LegOffsets o = gc_leg_offsets(a, a, {48.0f, 9.0f});
    EXPECT_EQ(o.cross_nm, 0.0f);
    EXPECT_EQ(o.along_nm, 0.0f);
}

TEST(Geo, CrossTrackToWaypointIsPositiveWhenLeftOfCourse) {
    struct Case {
        float distance, bearing, track, cross;
    };
    const Case cases[] = {
        {10, 180, 90, 10},     // waypoint to the right: aircraft left of course
        {10, 0, 90, -10},      // waypoint to the left
        {10, 90, 90, 0},       // dead ahead
        {10, 270, 90, 0},      // dead astern
        {10, 120, 90, 5},      // 30 degrees right
        {10, 10, 350, 3.420f}  // across north
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gc_cross_track_to_waypoint_nm(c.distance, c.bearing, c.track), c.cross, 1e-3f)
            << c.bearing << " " << c.track;
}

}  // namespace
}  // namespace orbis
