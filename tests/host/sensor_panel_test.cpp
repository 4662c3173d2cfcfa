// The sensor panel's keys: each nudges one value of the simulated hardware, within its range.
#include "host/sensor_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "hw/sim_hardware.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

// The values the keys can move, compared as a whole, so a key that also disturbs a value it should
// leave alone fails. Exact float comparison works because the nudges are whole numbers.
struct Seen {
    float roll, pitch, heading, ias, tas;
    int altitude, pressure_altitude;
    bool operator==(const Seen&) const = default;
};

// Heading is read through hw_heading, which gives it wrapped into range; the other values come
// straight from the stored fields.
Seen seen(SimHardware& sim) {
    const SimValues& v = sim.values();
    return {v.roll, v.pitch,         sim.hw_heading(),        v.ias,
            v.tas,  v.altitude_base, v.pressure_altitude_base};
}

TEST(SensorPanel, EachKeyNudgesItsValue) {
    // Each expectation takes the starting state by value, changes its copy and returns it: in
    // "s.roll -= 5, s" the comma yields the changed copy. The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        KeyAction action;
        Seen (*expect)(Seen);
    };
    const Case cases[] = {
        {KeyAction::kBankLeft, [](Seen s) { return s.roll -= 5, s; }},
        {KeyAction::kBankRight, [](Seen s) { return s.roll += 5, s; }},
        {KeyAction::kPitchUp, [](Seen s) { return s.pitch += 1, s; }},
        {KeyAction::kPitchDown, [](Seen s) { return s.pitch -= 1, s; }},
        {KeyAction::kHeadingLeft, [](Seen s) { return s.heading = 5, s; }},
        {KeyAction::kHeadingRight, [](Seen s) { return s.heading = 15, s; }},
        {KeyAction::kAirspeedUp, [](Seen s) { return s.ias += 5, s.tas += 5, s; }},
        {KeyAction::kAirspeedDown, [](Seen s) { return s.ias = 0, s.tas = 0, s; }},
        {KeyAction::kAltitudeUp,
         [](Seen s) { return s.altitude += 100, s.pressure_altitude += 100, s; }},
        {KeyAction::kAltitudeDown,
         [](Seen s) { return s.altitude -= 100, s.pressure_altitude -= 100, s; }},
    };
    for (const Case& c : cases) {
        // Fresh hardware for each case, since the fixed results rely on the starting values:
        // heading 10 gives 5 or 15. On the slower key ias stays at 0 while tas goes from 5 to 0.
        SimHardware sim;  // heading 10, ias 0, tas 5: the slower key stops at 0
        const Seen before = seen(sim);
        EXPECT_TRUE(sensor_panel_key(sim, c.action, KeyPhase::kDown));
        EXPECT_EQ(seen(sim), c.expect(before)) << static_cast<int>(c.action);
        // A key-up is accepted as the panel's own, hence true, but must not nudge a second time.
        EXPECT_TRUE(sensor_panel_key(sim, c.action, KeyPhase::kUp));
        EXPECT_EQ(seen(sim), c.expect(before)) << "key-up " << static_cast<int>(c.action);
    }
    SimHardware sim;
    // False tells the caller that the key does not belong to this panel.
    EXPECT_FALSE(sensor_panel_key(sim, KeyAction::kKnobCw, KeyPhase::kDown));
    EXPECT_FALSE(sensor_panel_key(sim, KeyAction::kPause, KeyPhase::kDown));
}

TEST(SensorPanel, RepeatsKeepNudgingUpToTheLimits) {
    SimHardware sim;
    for (int i = 0; i < 100; ++i) {
        sensor_panel_key(sim, KeyAction::kBankRight, KeyPhase::kRepeat);
        sensor_panel_key(sim, KeyAction::kPitchDown, KeyPhase::kRepeat);
        sensor_panel_key(sim, KeyAction::kHeadingLeft, KeyPhase::kRepeat);
    }
    // A hundred nudges of 5 would add 500 to the roll and a hundred of 1 would take 100 from the
    // pitch, so both stop at their limits. Heading has no stop: 10 - 500 is -490, and two full
    // turns bring it to 230.
    EXPECT_EQ(sim.values().roll, 180.0f);
    EXPECT_EQ(sim.values().pitch, -90.0f);
    EXPECT_EQ(sim.hw_heading(), 10.0f - 500.0f + 720.0f);  // wrapped into 0..360
    for (int i = 0; i < 200; ++i)
        sensor_panel_key(sim, KeyAction::kAltitudeDown, KeyPhase::kRepeat);
    EXPECT_EQ(sim.values().altitude_base, -1500);
    EXPECT_EQ(sim.values().pressure_altitude_base, -1500);
}

// Typed in a script, the keys reach the pages as the hw action's values would.
TEST(SensorPanel, KeysInAScriptDriveThePages) {
    TempDir dir;
    // The second script states the values the first should reach. T down and its repeat add 5
    // twice, taking ias from 0 to 10 and tas from 5 to 15; the key-up adds nothing. E twice and Q
    // once leave one net nudge. The last lines act at tick 14, well before the 60 ticks end.
    write_text(dir.file("k.txt"),
               "0 setting 6 0\n10 key E\n10 key E repeat\n11 key Q\n12 key R\n12 key R\n"
               "13 key T down\n13 key T repeat\n13 key T up\n14 key Y\n");
    write_text(dir.file("h.txt"),
               "0 setting 6 0\n10 hw roll 9\n12 hw pitch 4\n13 hw ias 10\n13 hw tas 15\n"
               "14 hw altitude 8300\n14 hw pressure_altitude 8300\n");
    for (const char* name : {"k", "h"}) {
        const SimRun r = run_sim({"--headless", "--ticks", "60", "--script",
                                  dir.file(std::string(name) + ".txt"), "--state",
                                  dir.file(std::string(name) + ".json")});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::ifstream k(dir.file("k.json")), h(dir.file("h.json"));
    const nlohmann::json keys = nlohmann::json::parse(k), hand = nlohmann::json::parse(h);
    EXPECT_EQ(keys.at("flight"), hand.at("flight"));
    // A fixed number as well, because two runs that both ignored their input would also compare
    // equal.
    EXPECT_EQ(keys.at("flight").at("bank"), 9.0);
}

}  // namespace
}  // namespace orbis::test
