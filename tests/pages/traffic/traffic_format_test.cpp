#include "pages/traffic/traffic_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orbis::test {
namespace {

TEST(TrafficFormat, RingLabelsAtEveryRange) {
    const struct {
        int range;
        const char* outer;
        const char* two_thirds;
        const char* one_third;
    } cases[] = {
        {1, "1", "0.66", "0.33"}, {2, "2", "1", "0.66"}, {5, "5", "3", "1"},
        {10, "10", "6", "3"},     {15, "15", "10", "5"}, {40, "40", "26", "13"},
    };
    for (const auto& c : cases) {
        const RingLabels l = ring_labels(c.range);
        EXPECT_STREQ(l.text[0], c.outer) << c.range;
        EXPECT_STREQ(l.text[1], c.two_thirds) << c.range;
        EXPECT_STREQ(l.text[2], c.one_third) << c.range;
    }
}

// Hundreds of feet rounded half away from zero; 0 prints with a plus; negatives go below.
TEST(TrafficFormat, AltitudeTagRoundsAndPicksItsSide) {
    const struct {
        int feet;
        const char* text;
        bool below;
    } cases[] = {
        {-49, "+00", false}, {-50, "-01", true},   {50, "+01", false},   {0, "+00", false},
        {500, "+05", false}, {1000, "+10", false}, {-2199, "-22", true}, {12345, "+123", false},
    };
    for (const auto& c : cases) {
        const AltitudeTag t = altitude_tag({c.feet, REL_ALT_PRESSURE});
        EXPECT_STREQ(t.text, c.text) << c.feet;
        EXPECT_EQ(t.below, c.below) << c.feet;
    }
    EXPECT_STREQ(altitude_tag({0x7FFFFFFF, REL_ALT_NONE}).text, "");
}

TEST(TrafficFormat, DetailTexts) {
    char s[32];
    distance_text(4.26f, s, sizeof s);
    EXPECT_STREQ(s, "4.3nm");
    distance_text(12.9f, s, sizeof s);
    EXPECT_STREQ(s, "12nm");
    distance_text(std::nanf(""), s, sizeof s);
    EXPECT_STREQ(s, "---nm");

    TrafficRecord r;
    altitude_text(r, s, sizeof s);
    EXPECT_STREQ(s, "---ft");
    r.flags = TF_PRESSURE_ALTITUDE | TF_GEOMETRIC_ALTITUDE;
    r.pressure_altitude = 4500;
    r.geometric_altitude = 4700;
    altitude_text(r, s, sizeof s);
    EXPECT_STREQ(s, "4700ft") << "geometric first";
    speed_text(r, s, sizeof s);
    EXPECT_STREQ(s, "---kt");
    callsign_text(r, s, sizeof s);
    EXPECT_STREQ(s, "--------");
    // A full, unterminated callsign field shows its first eight characters.
    r.flags |= TF_CALLSIGN | TF_GROUND_SPEED;
    r.ground_speed = 94;
    for (char& c : r.callsign)
        c = 'Q';
    callsign_text(r, s, sizeof s);
    EXPECT_STREQ(s, "QQQQQQQQ");
    speed_text(r, s, sizeof s);
    EXPECT_STREQ(s, "94kt");

    EXPECT_STREQ(emergency_label(3), "FUEL");
    EXPECT_EQ(emergency_label(0), nullptr);
    EXPECT_EQ(emergency_label(8), nullptr);
    EXPECT_STREQ(emitter_label(6), "Hi-Maneuvr");
    EXPECT_EQ(emitter_label(8), nullptr);
    EXPECT_EQ(emitter_label(22), nullptr);
    EXPECT_EQ(emitter_label(-1), nullptr);
}

// Track up: a target ahead is straight up whatever the track; east of a north-bound ownship
// is to the right, and on an east-bound one it is ahead.
TEST(TrafficFormat, PositionRotatesWithTheTrack) {
    const struct {
        float east, south, up;
        float x, y;
    } cases[] = {
        {0.0f, -5.0f, 0.0f, 160.0f, 10.0f},   // 5 NM north, north up, range 5
        {5.0f, 0.0f, 0.0f, 310.0f, 160.0f},   // 5 NM east
        {5.0f, 0.0f, 90.0f, 160.0f, 10.0f},   // east, tracking east: ahead
        {0.0f, -5.0f, 90.0f, 10.0f, 160.0f},  // north, tracking east: to the left
    };
    for (const auto& c : cases) {
        const ScreenPoint p = traffic_position(c.east, c.south, c.up, 5);
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.east << "," << c.south << " up " << c.up;
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.east << "," << c.south << " up " << c.up;
    }
}

}  // namespace
}  // namespace orbis::test
