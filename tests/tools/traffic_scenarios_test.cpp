// Scenario files and the motion of their aircraft.
#include "traffic_scenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/geo.h"

namespace orbis::tool {
namespace {

// A failed parse is recorded with its error text but does not stop the test: EXPECT_TRUE is
// non-fatal, so the caller goes on with whatever the parser left in `s`.
Scenario parsed(const std::string& text) {
    Scenario s;
    std::string error;
    EXPECT_TRUE(parse_scenario(text, s, error)) << error;
    return s;
}

double distance_nm(const ReportFields& a, const ReportFields& b) {
    return gc_distance_nm(static_cast<float>(a.latitude), static_cast<float>(a.longitude),
                          static_cast<float>(b.latitude), static_cast<float>(b.longitude));
}

TEST(TrafficScenarios, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"plane address=1", "line 1: unknown line 'plane' (scenario, ownship or target)"},
        {"# fine\n\ntarget address=1 bearing=0 range=1 colour=red",
         "line 3: unknown key 'colour' for target"},
        {"target address=1 bearing=0 range=1 alt", "line 1: 'alt' needs =VALUE"},
        {"target address=XYZ bearing=0 range=1",
         "line 1: address needs a hexadecimal address 0 to FFFFFF"},
        {"target address=1000000 bearing=0 range=1",
         "line 1: address needs a hexadecimal address 0 to FFFFFF"},
        {"ownship lat=91", "line 1: lat needs a latitude -90 to 90"},
        {"ownship lat=45 lon=1e999", "line 1: lon needs a longitude -180 to 180"},
        {"ownship lat=45 lon=5", ""},
        {"ownship lat=45", "line 1: lat and lon go together"},
        {"ownship bearing=10", "line 1: unknown key 'bearing' for ownship"},
        {"target address=1 bearing=0", "line 1: bearing and range go together"},
        {"target address=1 bearing=0 range=1 lat=1 lon=1",
         "line 1: give lat/lon or bearing/range, not both"},
        {"target address=1 bearing=0 range=1 alt=100 relalt=5",
         "line 1: give alt or relalt, not both"},
        {"target address=1 bearing=0 range=1 meet=60 speed=10",
         "line 1: meet sets the track and speed; leave them out"},
        {"target bearing=0 range=1", "line 1: a target needs an address"},
        {"target address=1", "line 1: a target needs lat/lon or bearing/range"},
        {"target address=1 bearing=0 range=1 speed=10 speed=20", "line 1: 'speed' given twice"},
        {"target address=1 bearing=0 range=1 vrate=40000",
         "line 1: vrate needs a vertical rate -32576 to 32576 ft/min"},
        {"target address=1 bearing=0 range=1 stop=-1",
         "line 1: stop needs a reporting time 0 to 86400 s"},
        {"target address=1 bearing=0 range=1 callsign=TOOLONGXX",
         "line 1: callsign needs 1 to 8 printable characters"},
        {"target address=1 bearing=0 range=1 invalid=altitude,",
         "line 1: invalid needs a comma-separated list of altitude, speed, vrate, track, "
         "position, callsign"},
        {"target address=1 bearing=0 range=1 invalid=colour",
         "line 1: invalid needs a comma-separated list of altitude, speed, vrate, track, "
         "position, callsign"},
        {"target address=1 bearing=0 range=1 ground=maybe", "line 1: ground needs 0 or 1"},
        {"target address=A1 bearing=0 range=1\ntarget address=0xa1 bearing=9 range=1",
         "line 2: address already used on line 1"},
        {"ownship alt=0\n\nownship alt=1", "line 3: a second ownship line (the first is line 1)"},
        {"scenario repeat=10\nscenario repeat=20", "line 2: a second scenario line"},
        {"scenario loop=1", "line 1: unknown scenario key 'loop'"},
        {"scenario repeat=x", "line 1: repeat needs a time 0 to 86400 s"},
    };
    for (const Case& c : cases) {
        Scenario s;
        std::string error;
        // The expected result is derived from the error text: success exactly when that text is
        // empty. The next check then also requires a successful parse to leave `error` empty.
        EXPECT_EQ(parse_scenario(c.text, s, error), *c.error == '\0') << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(TrafficScenarios, EveryBuiltinParsesWithDistinctAddresses) {
    // Adding or removing a built-in scenario means changing this count too.
    ASSERT_EQ(builtin_scenarios().size(), 7u);
    for (const BuiltinScenario& b : builtin_scenarios()) {
        // Distinct addresses need no check of their own, because the parser refuses a repeated
        // address with "address already used", so a clash would show up as a parse failure here.
        const Scenario s = parsed(b.text);
        EXPECT_FALSE(s.targets.empty()) << b.name;
        // Comparing pointers rather than names also catches two built-ins with the same name: the
        // lookup can return only one of them, so the check would fail for the other.
        EXPECT_EQ(find_builtin_scenario(b.name), &b);
    }
    EXPECT_EQ(find_builtin_scenario("nope"), nullptr);
}

TEST(TrafficScenarios, RelativeStartsMeetingsAndMotion) {
    // Target 1 is placed relative to the ownship, 2 nm south and 500 ft below 3000 ft. Target 2
    // has no track or speed of its own: `meet=150` must yield the ones that bring it to the
    // ownship's place after 150 s, by which time the ownship has flown 120 * 150 / 3600 = 5 nm
    // east.
    const Scenario s = parsed(
        "ownship lat=10 lon=20 alt=3000 track=90 speed=120 vrate=0\n"
        "target address=1 bearing=180 range=2 relalt=-500 track=0 speed=60 vrate=600\n"
        "target address=2 bearing=45 range=5 relalt=700 meet=150\n");
    const ScenarioSnapshot start = scenario_at(s, 0);
    ASSERT_EQ(start.traffic.size(), 2u);
    EXPECT_NEAR(distance_nm(start.ownship, start.traffic[0]), 2.0, 0.001);
    EXPECT_NEAR(gc_initial_bearing(10.0f, 20.0f, static_cast<float>(start.traffic[0].latitude),
                                   static_cast<float>(start.traffic[0].longitude)),
                180.0, 0.05);
    EXPECT_DOUBLE_EQ(start.traffic[0].altitude, 2500.0);
    EXPECT_DOUBLE_EQ(start.traffic[1].altitude, 3700.0);

    const ScenarioSnapshot minute = scenario_at(s, 60);
    EXPECT_NEAR(distance_nm(start.ownship, minute.ownship), 2.0, 0.001);  // 120 kt for 60 s
    // 60 kt for 60 s is 1 nm. The distance has no direction, so the latitude comparison that
    // follows is what proves the target went north rather than south.
    EXPECT_NEAR(distance_nm(start.traffic[0], minute.traffic[0]), 1.0, 0.001);
    EXPECT_LT(start.traffic[0].latitude, minute.traffic[0].latitude);  // northwards
    // 2500 ft at the start plus one minute at 600 ft/min.
    EXPECT_DOUBLE_EQ(minute.traffic[0].altitude, 3100.0);

    const ScenarioSnapshot meeting = scenario_at(s, 150);
    EXPECT_LT(distance_nm(meeting.ownship, meeting.traffic[1]), 0.001);
    // Ten seconds before the meeting the two must still be apart, so a target that merely sat on
    // the ownship would fail. The 5 nm gap closes evenly over 150 s, which leaves about 5 * 10 /
    // 150 = 0.33 nm here.
    EXPECT_GT(distance_nm(scenario_at(s, 140).ownship, scenario_at(s, 140).traffic[1]), 0.01);
}

TEST(TrafficScenarios, StopsAndRepeats) {
    const Scenario s = parsed(
        "scenario repeat=30\n"
        "target address=1 bearing=0 range=1 stop=10\n"
        "target address=2 bearing=90 range=1\n");
    struct Case {
        unsigned second;
        std::size_t reporting;
    };
    // `stop` is exclusive: the target still reports at second 9 and is gone at second 10. Second
    // 30 equals second 0 of the next round, so the stopped target is back.
    for (const Case c : {Case{0, 2}, Case{9, 2}, Case{10, 1}, Case{29, 1}, Case{30, 2}}) {
        EXPECT_EQ(scenario_at(s, c.second).traffic.size(), c.reporting) << c.second;
    }
    // The ownship has to wrap with the targets: 35 s is 5 s into the second 30 s round.
    EXPECT_DOUBLE_EQ(scenario_at(s, 35).ownship.latitude, scenario_at(s, 5).ownship.latitude);
}

TEST(TrafficScenarios, InvalidFieldsAndGroundTargets) {
    // The two literals join into one line, so the list of invalid fields has no gap in it.
    // `callsign=ABC` comes after the list and still has to be suppressed.
    const Scenario s = parsed(
        "target address=1 bearing=0 range=1 ground=1 invalid=altitude,speed,vrate,track,"
        "position,callsign callsign=ABC\n");
    const ReportFields f = scenario_at(s, 3).traffic.at(0);
    EXPECT_FALSE(f.altitude_valid || f.speed_valid || f.vertical_rate_valid || f.track_valid);
    // An invalid position shows as NIC 0 and a zero latitude here, whereas the four fields above
    // have validity flags.
    EXPECT_EQ(f.nic, 0);
    EXPECT_EQ(f.latitude, 0.0);
    // The explicit length reads exactly eight characters, so the check does not depend on a
    // terminator.
    EXPECT_EQ(std::string(f.callsign, 8), "        ");
    EXPECT_FALSE(f.airborne);
}

}  // namespace
}  // namespace orbis::tool
