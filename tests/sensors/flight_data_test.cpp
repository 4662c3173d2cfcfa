/*
 * Checks the layer that hands flight values to the displays and alerts, each as a value paired
 * with a validity flag. The demo switch decides the source: 0x55 substitutes demo values and marks
 * them valid, 0xAA leaves the raw values in place but lets the alert checks pass, and 0 passes the
 * sensors through. Tests change the simulated sensors or the demo state and query at once, with no
 * step between, so the answers must come from the current state.
 */
#include "sensors/flight_data.h"

#include <gtest/gtest.h>

#include "nav/demo_flight.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

struct Record : InstrumentFixture {
    void demo(int value) { in->settings.settings_set(CFG_DEMO_MODE, value); }
    FlightData& fd() { return in->flight; }
};

TEST(FlightData, FullDemoSubstitutesValuesAndTakesThemAsValid) {
    Record r;
    r.demo(0x55);
    r.sim.set_ahrs_valid(false);
    r.sim.values().ias_valid = false;
    // A reference to the live demo state: the assignments below are what the queries then read.
    DemoState& d = r.in->demo.state();
    d.roll = -3.0f;
    d.pitch = 5.0f;
    d.g = 1.2f;
    d.vs_filter = 2000.0f;  // 180 x 2000 / 200 ft/min
    EXPECT_EQ(r.fd().roll().value, -3.0f);
    EXPECT_TRUE(r.fd().roll().valid);
    EXPECT_EQ(r.fd().pitch().value, 5.0f);
    EXPECT_EQ(r.fd().ias().value, 80.0f);
    EXPECT_TRUE(r.fd().ias().valid);
    EXPECT_EQ(r.fd().tas().value, 80.0f);
    EXPECT_EQ(r.fd().aoa().value, 5.0f);
    EXPECT_EQ(r.fd().g_load().value, 1.2f);
    EXPECT_EQ(r.fd().vertical_speed().value, 1800.0f);
    EXPECT_EQ(r.fd().oat().value, 23.0f);
    // A left bank of -3 degrees gives a positive rate: tan 3 = 0.0524, times 1092.95 / 80, is
    // about 0.716. The 80 is the demo airspeed.
    EXPECT_NEAR(r.fd().turn_rate().value, std::tan(3.0f * 0.017453292f) * 1092.95f / 80.0f, 1e-4f);
    // The demo correction at 29.92: a = 192, about -9.26 ft.
    EXPECT_EQ(r.fd().altitude().value, 5991.0f);
    EXPECT_EQ(r.fd().heading().value, 10.0f);  // no substitute

    // Switching the demo off exposes the sensor states spoiled at the top of the test. Roll keeps
    // its raw 4.0 and only loses its flag, while the airspeed reads 0.
    r.demo(0);
    EXPECT_EQ(r.fd().roll().value, 4.0f);
    EXPECT_FALSE(r.fd().roll().valid);
    EXPECT_EQ(r.fd().ias().value, 0.0f);
    EXPECT_FALSE(r.fd().ias().valid);
    EXPECT_EQ(r.fd().altitude().value, 8199.0f);
}

TEST(FlightData, QuietDemoKeepsTheRawValuesButTheAlertChecksPass) {
    Record r;
    r.demo(0xAA);
    r.sim.set_ahrs_valid(false);
    EXPECT_TRUE(r.fd().demo_active());
    EXPECT_FALSE(r.fd().demo_full());
    EXPECT_EQ(r.fd().roll().value, 4.0f);
    EXPECT_FALSE(r.fd().roll().valid);
    EXPECT_TRUE(r.fd().alert_bank_valid());
    EXPECT_TRUE(r.fd().alert_aoa_valid());
    // This value comes from the demo flight even though the attitude stays raw; with the switch at
    // 0 it falls back to 0.
    EXPECT_EQ(r.fd().tasst().value, r.in->demo.airspeed());
    r.demo(0);
    EXPECT_FALSE(r.fd().alert_bank_valid());
    EXPECT_EQ(r.fd().tasst().value, 0.0f);
}

// The exception tests the demo switch for non-zero, not for the two demo values: any other
// value passes the checks too, while the pages keep the raw values.
TEST(FlightData, AnyNonZeroDemoSwitchPassesTheAlertChecks) {
    Record r;
    r.demo(1);
    r.sim.set_ahrs_valid(false);
    EXPECT_FALSE(r.fd().demo_active());
    EXPECT_TRUE(r.fd().alert_bank_valid());
    EXPECT_TRUE(r.fd().alert_aoa_valid());
    EXPECT_EQ(r.fd().tasst().value, r.in->demo.airspeed());
    EXPECT_FALSE(r.fd().roll().valid);
}

TEST(FlightData, ValidityQueries) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so a case must reach the
        // simulator and the flight data through its arguments alone.
        void (*spoil)(SimValues&);
        bool (*valid)(FlightData&);
    };
    const Case cases[] = {
        {"aoa sensor", [](SimValues& v) { v.aoa_valid = false; },
         [](FlightData& f) { return f.aoa().valid; }},
        {"aoa ahrs", [](SimValues& v) { v.ahrs_valid = false; },
         [](FlightData& f) { return f.aoa().valid; }},
        {"aoa calibration", [](SimValues& v) { v.aoa_calibrated = false; },
         [](FlightData& f) { return f.aoa().valid; }},
        {"bank health", [](SimValues& v) { v.ahrs_healthy = false; },
         [](FlightData& f) { return f.alert_bank_valid(); }},
        {"altitude", [](SimValues& v) { v.altitude_valid = false; },
         [](FlightData& f) { return f.pressure_altitude().valid; }},
        {"density", [](SimValues& v) { v.dalt_valid = false; },
         [](FlightData& f) { return f.density_altitude().valid; }},
        {"vs", [](SimValues& v) { v.vs_valid = false; },
         [](FlightData& f) { return f.vertical_speed().valid; }},
        {"oat", [](SimValues& v) { v.oat_valid = false; },
         [](FlightData& f) { return f.oat().valid; }},
        {"tas", [](SimValues& v) { v.tas_valid = false; },
         [](FlightData& f) { return f.tas().valid; }},
    };
    for (const Case& c : cases) {
        Record r;
        r.demo(0);
        // Proves the query is true before the fault; without it a query that is never valid would
        // pass the next check unnoticed.
        EXPECT_TRUE(c.valid(r.fd())) << c.what;
        c.spoil(r.sim.values());
        EXPECT_FALSE(c.valid(r.fd())) << c.what;
        // The fault is still present here, so a true answer can only come from the demo
        // substitution.
        r.demo(0x55);
        EXPECT_TRUE(c.valid(r.fd())) << c.what;
    }
}

TEST(FlightData, TrimsAreAppliedByTheConsumer) {
    Record r;
    r.demo(0);
    r.in->settings.settings_set(CFG_ROLL_TRIM, 25);
    r.in->settings.settings_set(CFG_PITCH_TRIM, 3);
    r.in->settings.settings_set(CFG_SLIP_TRIM, -6);
    // The roll trim counts in tenths of a degree: raw 4.0 less 2.5 is 1.5, which the report uses
    // as it is and the display uses with its sign reversed.
    EXPECT_FLOAT_EQ(r.fd().display_bank(), -1.5f);
    EXPECT_FLOAT_EQ(r.fd().report_bank(), 1.5f);
    EXPECT_FLOAT_EQ(r.fd().trimmed_pitch(), 5.0f);
    EXPECT_FLOAT_EQ(r.fd().trimmed_slip(), -1.0f);
    EXPECT_EQ(r.fd().roll().value, 4.0f);  // the raw value is untouched
}

}  // namespace
}  // namespace orbis::test
