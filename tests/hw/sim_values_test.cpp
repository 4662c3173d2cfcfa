/*
 * Checks setting simulator values by name, as a script or command line would need. A name is
 * looked up whole, its kind decides which values are accepted, and the result is read back through
 * the ordinary hardware calls. A refused request returns false and leaves the simulator as it was.
 */
#include "hw/sim_values.h"

#include <gtest/gtest.h>

#include <functional>

#include "hw/sim_hardware.h"
#include "settings/settings.h"

namespace orbis::test {
namespace {

TEST(SimSetValue, NamesAreTheOperationsWithoutPrefix) {
    struct Case {
        const char* name;
        double value;
        // Reads the value back through the hardware call, with flags and integers widened to
        // double so that one comparison serves the whole table.
        std::function<double(const SimHardware&)> read;
    };
    // The values differ from the start-up answers, for example roll -10 against 4 and battery
    // state 1 against 2, so a setter that did nothing would be noticed.
    const Case cases[] = {
        {"roll", -10, [](const SimHardware& s) { return s.hw_roll(); }},
        {"pitch", 7.5, [](const SimHardware& s) { return s.hw_pitch(); }},
        {"ias", 120, [](const SimHardware& s) { return s.hw_ias(); }},
        {"vertical_speed", -700, [](const SimHardware& s) { return s.hw_vertical_speed(); }},
        {"heading", 275, [](const SimHardware& s) { return s.hw_heading(); }},
        {"g_load", 2.5, [](const SimHardware& s) { return s.hw_g_load(); }},
        {"oat", -12, [](const SimHardware& s) { return s.hw_oat(); }},
        {"mag_x", 31, [](const SimHardware& s) { return s.hw_mag_x(); }},
        {"ahrs_valid", 0, [](const SimHardware& s) { return s.hw_ahrs_valid() ? 1 : 0; }},
        {"oat_fitted", 0, [](const SimHardware& s) { return s.hw_oat_fitted() ? 1 : 0; }},
        {"ext_mag_present", 1, [](const SimHardware& s) { return s.hw_ext_mag_present() ? 1 : 0; }},
        {"battery_state", 1, [](const SimHardware& s) { return s.hw_battery_state(); }},
        {"xpdr_status", 8, [](const SimHardware& s) { return s.hw_xpdr_status(); }},
        {"altitude", 5000, [](const SimHardware& s) { return s.hw_altitude(); }},
        {"pressure_altitude", 3000, [](const SimHardware& s) { return s.hw_pressure_altitude(); }},
        {"display_test", 3, [](const SimHardware& s) { return s.hw_display_test(); }},
    };
    for (const Case& c : cases) {
        // A new simulator for each case keeps one setting from affecting the next reading.
        SimHardware sim;
        ASSERT_TRUE(sim_set_value(sim, c.name, c.value)) << c.name;
        // The altitudes are bases: at 29.92 the correction takes one foot off.
        const double expect =
            std::string_view(c.name).ends_with("altitude") ? c.value - 1 : c.value;
        // Both sides are narrowed to float, because several of the hardware calls return float.
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(sim)), static_cast<float>(expect)) << c.name;
    }
}

TEST(SimSetValue, UnknownNamesAreRefused) {
    SimHardware sim;
    // The match is exact and depends on case: a prefix, a trailing blank, the full operation name
    // and an internal-looking name all fail.
    for (const char* name : {"", "hw_roll", "Roll", "rol", "roll ", "altitude_base"})
        EXPECT_FALSE(sim_set_value(sim, name, 1)) << name;
    EXPECT_EQ(sim.hw_roll(), 4.0f);
}

TEST(SimSetValue, FlagsTakeOnlyZeroOrOne) {
    SimHardware sim;
    EXPECT_EQ(sim_value_kind("ahrs_valid"), SimValueKind::kFlag);
    EXPECT_EQ(sim_value_kind("xpdr_pending"), SimValueKind::kFlag);
    EXPECT_EQ(sim_value_kind("battery_state"), SimValueKind::kNumber);
    EXPECT_EQ(sim_value_kind("wobble"), SimValueKind::kUnknown);
    // Values outside 0 and 1 are refused, not clamped or treated as true. The flag starts out
    // true, so it is the later accepted 0 that shows a real change.
    for (const double v : {2.0, -1.0, 0.5, 1e9})
        EXPECT_FALSE(sim_set_value(sim, "ahrs_valid", v)) << v;
    EXPECT_TRUE(sim.hw_ahrs_valid());
    EXPECT_TRUE(sim_set_value(sim, "ahrs_valid", 0));
    EXPECT_FALSE(sim.hw_ahrs_valid());
    EXPECT_TRUE(sim_set_value(sim, "battery_state", 3)) << "numbers are not limited to 0 and 1";
}

}  // namespace
}  // namespace orbis::test
