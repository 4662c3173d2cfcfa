/*
 * Chooses between the demo flight and the hardware for each flight value at the moment it is asked
 * for. Most queries go through pick, which tests for full demo; slip and vertical speed branch for
 * themselves, and the steering airspeed and alert checks use the wider demo_switch_on. The trim
 * methods build on the selected values, and the demo_ methods give demo substitutes whatever the
 * demo setting is, leaving that test to the caller.
 */
#include "sensors/flight_data.h"

#include <cmath>

#include "hw/hw_air_data.h"
#include "hw/hw_attitude.h"
#include "sensors/altimeter.h"
#include "sensors/demo_readings.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// AirData::wind_update adds its own constant of 15 for the same ground speed, so the two must
// change together.
constexpr float kDemoGroundSpeedExcess = 15.0f;
// A roll of 5 gives a deviation of 1.0, full scale.
constexpr float kDemoLateralPerRoll = 0.2f;
constexpr float kDemoVerticalPerPitch = 0.15f;
constexpr float kStandardInhg = 29.92f;
constexpr float kOatTrimDivisor = 3.0f;
constexpr float kDemoOat = 23.0f;

}  // namespace

bool FlightData::demo_active() const {
    const int d = settings_.settings_get(CFG_DEMO_MODE);
    return d == kDemoFull || d == kDemoQuiet;
}

bool FlightData::demo_full() const {
    return settings_.settings_get(CFG_DEMO_MODE) == kDemoFull;
}

bool FlightData::demo_switch_on() const {
    return settings_.settings_get(CFG_DEMO_MODE) != 0;
}

// Both values are computed before the call, whichever is returned. A demo read that steps a filter
// must therefore not be passed in here, or it would advance outside the demo too.
FlightValue FlightData::pick(float demo_value, float raw, bool raw_valid) const {
    if (demo_full()) return {demo_value, true};
    return {raw, raw_valid};
}

float FlightData::demo_airspeed() const {
    return demo_.airspeed();
}

// The demo correction takes the setting in inHg, from hPa when hPa is selected.
int FlightData::demo_altitude() const {
    // The base altitude is shifted by the rounded correction: with 29.92 inHg set, 6000 becomes
    // 5991.
    const bool hpa = settings_.settings_get_byte(CFG_BARO_UNITS) != 0;
    const float x = hpa ? static_cast<float>(hw_air_.baro_setting_hpa() / 33.8639)
                        : hw_air_.baro_setting_inhg100() / 100.0f;
    return demo_.state().altitude + round_half_away(demo_correction(x));
}

FlightValue FlightData::roll() const {
    return pick(demo_.state().roll, hw_attitude_.hw_roll(), hw_attitude_.hw_ahrs_valid());
}
FlightValue FlightData::pitch() const {
    return pick(demo_.state().pitch, hw_attitude_.hw_pitch(), hw_attitude_.hw_ahrs_valid());
}
// The heading is the hardware's in both cases; full demo only makes it count as valid. The
// acceleration, pressure altitude and bus voltage queries work the same way.
FlightValue FlightData::heading() const {
    return pick(hw_attitude_.hw_heading(), hw_attitude_.hw_heading(), hw_attitude_.hw_ahrs_valid());
}
// The demo filter steps only when its value is taken.
FlightValue FlightData::slip() {
    if (demo_full()) return {demo_.read_slip(), true};
    return {hw_attitude_.hw_slip(), hw_attitude_.hw_ahrs_valid()};
}
FlightValue FlightData::turn_rate() const {
    return pick(demo_.turn_rate(), hw_attitude_.hw_turn_rate(), hw_attitude_.hw_ahrs_valid());
}
// The three g queries report valid at all times and do not look at the AHRS validity.
FlightValue FlightData::g_load() const {
    return pick(demo_.state().g, hw_attitude_.hw_g_load(), true);
}
FlightValue FlightData::g_max() const {
    return pick(demo_.state().g_max, hw_attitude_.hw_g_max(), true);
}
FlightValue FlightData::g_min() const {
    return pick(demo_.state().g_min, hw_attitude_.hw_g_min(), true);
}
FlightValue FlightData::accel_x() const {
    return pick(hw_attitude_.hw_accel_x(), hw_attitude_.hw_accel_x(), hw_attitude_.hw_ahrs_valid());
}
FlightValue FlightData::accel_y() const {
    return pick(hw_attitude_.hw_accel_y(), hw_attitude_.hw_accel_y(), hw_attitude_.hw_ahrs_valid());
}
FlightValue FlightData::accel_z() const {
    return pick(hw_attitude_.hw_accel_z(), hw_attitude_.hw_accel_z(), hw_attitude_.hw_ahrs_valid());
}
FlightValue FlightData::ias() const {
    return pick(demo_airspeed(), hw_air_.hw_ias(), hw_air_.hw_ias_valid());
}
FlightValue FlightData::tas() const {
    return pick(demo_airspeed(), hw_air_.hw_tas(), hw_air_.hw_tas_valid());
}
// Under 0xAA this gives the demo airspeed while tas() still reads the hardware, which is why pick
// does not serve here.
FlightValue FlightData::tasst() const {
    if (demo_switch_on()) return {demo_airspeed(), true};
    return {hw_air_.hw_tasst(), hw_air_.hw_tasst_valid()};
}
FlightValue FlightData::altitude() const {
    return pick(static_cast<float>(demo_altitude()), static_cast<float>(hw_air_.hw_altitude()),
                hw_air_.hw_altitude_valid());
}
FlightValue FlightData::pressure_altitude() const {
    return pick(hw_air_.hw_pressure_altitude(), hw_air_.hw_pressure_altitude(),
                hw_air_.hw_altitude_valid());
}
// Full demo reuses the demo altitude, so altitude and density altitude then read the same.
FlightValue FlightData::density_altitude() const {
    return pick(static_cast<float>(demo_altitude()), hw_air_.hw_density_altitude(),
                hw_air_.hw_dalt_valid());
}
FlightValue FlightData::vertical_speed() {
    if (demo_full()) return {static_cast<float>(demo_.read_vertical_speed()), true};
    return {hw_air_.hw_vertical_speed(), hw_air_.hw_vs_valid()};
}
float FlightData::demo_oat() const {
    // The trim counts in thirds: 6 gives 25. The cast comes before the division so that a trim of
    // 1 still adds 0.33.
    return static_cast<float>(settings_.settings_get(CFG_OAT_TRIM)) / kOatTrimDivisor + kDemoOat;
}

FlightValue FlightData::oat() const {
    return pick(demo_oat(), hw_air_.hw_oat(), hw_air_.hw_oat_valid());
}
// Demo pitch stands in for the angle. The hardware value needs a valid reading, a valid AHRS and a
// finished calibration together.
FlightValue FlightData::aoa() const {
    return pick(
        demo_.state().pitch, hw_air_.hw_aoa(),
        hw_air_.hw_aoa_valid() && hw_attitude_.hw_ahrs_valid() && hw_air_.hw_aoa_calibrated());
}
FlightValue FlightData::bus_voltage() const {
    return pick(hw_air_.hw_bus_voltage(), hw_air_.hw_bus_voltage(), true);
}
bool FlightData::oat_fitted() const {
    // Also true under 0xAA, where oat() still takes the hardware value and its validity.
    return demo_active() || hw_air_.hw_oat_fitted();
}

bool FlightData::alert_bank_valid() const {
    // Stricter than roll(), which asks only for AHRS validity and not for its health.
    return (hw_attitude_.hw_ahrs_valid() && hw_attitude_.hw_ahrs_healthy()) || demo_switch_on();
}

bool FlightData::alert_aoa_valid() const {
    return (hw_air_.hw_aoa_valid() && hw_attitude_.hw_ahrs_valid() &&
            hw_air_.hw_aoa_calibrated()) ||
           demo_switch_on();
}

float FlightData::display_bank() const {
    // The trim is in tenths: trim 20 and bank 10 give -8 here and +8 in report_bank. Both return a
    // bare number, so a caller that needs validity must ask roll() for it.
    return static_cast<float>(settings_.settings_get(CFG_ROLL_TRIM)) / 10.0f - roll().value;
}
float FlightData::report_bank() const {
    return roll().value - static_cast<float>(settings_.settings_get(CFG_ROLL_TRIM)) / 10.0f;
}
float FlightData::trimmed_pitch() const {
    // The pitch trim is added undivided, unlike the roll and slip trims.
    return pitch().value + static_cast<float>(settings_.settings_get(CFG_PITCH_TRIM));
}
float FlightData::trimmed_slip() {
    // Goes through slip(), so in full demo each call steps the filter once more; calling both for
    // one frame advances it twice.
    return slip().value + static_cast<float>(settings_.settings_get(CFG_SLIP_TRIM)) / 10.0f;
}

float FlightData::demo_ground_speed() const {
    return demo_airspeed() + kDemoGroundSpeedExcess;
}
float FlightData::demo_ground_track() const {
    return DemoReadings::kTrack;
}
float FlightData::demo_desired_track() const {
    return DemoReadings::kDesiredTrack;
}
float FlightData::demo_bearing() const {
    return DemoReadings::kBearing;
}
float FlightData::demo_distance() {
    // Read it once per update and keep the result, as every call moves the waypoint closer.
    return demo_.read_distance();
}
float FlightData::demo_cross_track() const {
    return DemoReadings::kCrossTrack;
}
const char* FlightData::demo_waypoint_ident() const {
    return DemoReadings::kWaypointIdent;
}
LatLon FlightData::demo_nav_position() const {
    return DemoReadings::kNavPosition;
}
LatLon FlightData::demo_ownship_position() const {
    return {demo_.state().ownship_latitude, demo_.state().ownship_longitude};
}
int FlightData::demo_ownship_altitude() const {
    // The generator's altitude without the setting correction that demo_altitude adds.
    return demo_.state().altitude;
}
float FlightData::demo_lateral_deviation() const {
    return demo_.state().roll * kDemoLateralPerRoll;
}
float FlightData::demo_vertical_deviation() const {
    return demo_.state().pitch * kDemoVerticalPerPitch;
}
int FlightData::demo_report_vertical_speed() {
    return demo_.read_report_vertical_speed();
}
// The demo altitude moved from the sensor side's setting onto the standard datum.
int FlightData::demo_report_pressure_altitude() const {
    const float r = hw_air_.hw_baro_report();
    // Takes out the correction for the reported setting and puts in the one for 29.92. At 2992 the
    // two cancel and 6000 stays 6000; at 3000 they are 73 and -1, giving 5926.
    return demo_.state().altitude + round_half_away(altimeter_correction(kStandardInhg)) -
           round_half_away(altimeter_correction(r / 100.0f));
}
float FlightData::demo_report_heading() const {
    return 0.0f;
}

}  // namespace orbis
