/*
 * Chooses for each flight value between the demo flight and the hardware, and pairs it with a
 * validity flag. Most queries hand both candidates to pick, which decides on the full demo
 * setting; the trim methods then build on the chosen value and drop its flag. The demo_ methods
 * for navigation and reports return demo numbers without looking at the mode, so the caller has to
 * test it first.
 */
#include "sensors/flight_data.h"

#include <cmath>

#include "core/instrument.h"
#include "sensors/altimeter.h"

namespace orbis {
namespace {

constexpr float kDemoGroundSpeedExcess = 15.0f;
constexpr float kDemoLateralPerRoll = 0.2f;
constexpr float kDemoVerticalPerPitch = 0.15f;
constexpr float kStandardInhg = 29.92f;
constexpr float kOatTrimDivisor = 3.0f;
constexpr float kDemoOat = 23.0f;

}  // namespace

// The three mode tests differ in width: 0x55 passes all of them, 0xAA passes this one and
// demo_switch_on, and any other non-zero setting passes demo_switch_on alone.
bool FlightData::demo_active() const {
    const int d = in_.settings.settings_get(CFG_DEMO_MODE);
    return d == kDemoFull || d == kDemoQuiet;
}

bool FlightData::demo_full() const {
    return in_.settings.settings_get(CFG_DEMO_MODE) == kDemoFull;
}

bool FlightData::demo_switch_on() const {
    return in_.settings.settings_get(CFG_DEMO_MODE) != 0;
}

// Both candidates are evaluated before the choice is made, whatever the mode. Only reads without
// side effects may be passed in, which is why slip and vertical_speed branch on demo_full
// themselves.
FlightValue FlightData::pick(float demo_value, float raw, bool raw_valid) const {
    if (demo_full()) return {demo_value, true};
    return {raw, raw_valid};
}

float FlightData::demo_airspeed() const {
    return in_.demo.airspeed();
}

// The demo correction takes the setting in inHg, from hPa when hPa is selected.
int FlightData::demo_altitude() const {
    const Hardware& hw = in_.hw;
    const bool hpa = in_.settings.settings_get_byte(CFG_BARO_UNITS) != 0;
    const float x = hpa ? static_cast<float>(hw.baro_setting_hpa() / 33.8639)
                        : hw.baro_setting_inhg100() / 100.0f;
    // The correction is rounded before it joins the whole-foot altitude. At 29.92 inHg it is about
    // -9.3, so the result is 9 ft below the generator's altitude.
    return in_.demo.state().altitude + round_half_away(demo_correction(x));
}

FlightValue FlightData::roll() const {
    return pick(in_.demo.state().roll, in_.hw.hw_roll(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::pitch() const {
    return pick(in_.demo.state().pitch, in_.hw.hw_pitch(), in_.hw.hw_ahrs_valid());
}
// Both candidates are the hardware heading, so full demo changes only the validity. The
// accelerations, pressure altitude and bus voltage are passed the same way.
FlightValue FlightData::heading() const {
    return pick(in_.hw.hw_heading(), in_.hw.hw_heading(), in_.hw.hw_ahrs_valid());
}
// The demo filter steps only when its value is taken.
FlightValue FlightData::slip() {
    if (demo_full()) return {in_.demo.read_slip(), true};
    return {in_.hw.hw_slip(), in_.hw.hw_ahrs_valid()};
}
FlightValue FlightData::turn_rate() const {
    return pick(in_.demo.turn_rate(), in_.hw.hw_turn_rate(), in_.hw.hw_ahrs_valid());
}
// The three g values have no validity query here and count as valid in either mode.
FlightValue FlightData::g_load() const {
    return pick(in_.demo.state().g, in_.hw.hw_g_load(), true);
}
FlightValue FlightData::g_max() const {
    return pick(in_.demo.state().g_max, in_.hw.hw_g_max(), true);
}
FlightValue FlightData::g_min() const {
    return pick(in_.demo.state().g_min, in_.hw.hw_g_min(), true);
}
FlightValue FlightData::accel_x() const {
    return pick(in_.hw.hw_accel_x(), in_.hw.hw_accel_x(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::accel_y() const {
    return pick(in_.hw.hw_accel_y(), in_.hw.hw_accel_y(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::accel_z() const {
    return pick(in_.hw.hw_accel_z(), in_.hw.hw_accel_z(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::ias() const {
    return pick(demo_airspeed(), in_.hw.hw_ias(), in_.hw.hw_ias_valid());
}
FlightValue FlightData::tas() const {
    return pick(demo_airspeed(), in_.hw.hw_tas(), in_.hw.hw_tas_valid());
}
// The wider mode test rules out pick: at 0xAA this returns the demo airspeed while tas() still
// returns the hardware value.
FlightValue FlightData::tasst() const {
    if (demo_switch_on()) return {demo_airspeed(), true};
    return {in_.hw.hw_tasst(), in_.hw.hw_tasst_valid()};
}
FlightValue FlightData::altitude() const {
    return pick(static_cast<float>(demo_altitude()), static_cast<float>(in_.hw.hw_altitude()),
                in_.hw.hw_altitude_valid());
}
FlightValue FlightData::pressure_altitude() const {
    return pick(in_.hw.hw_pressure_altitude(), in_.hw.hw_pressure_altitude(),
                in_.hw.hw_altitude_valid());
}
// The demo has no density altitude of its own and reuses demo_altitude, so the figure moves with
// the altimeter setting.
FlightValue FlightData::density_altitude() const {
    return pick(static_cast<float>(demo_altitude()), in_.hw.hw_density_altitude(),
                in_.hw.hw_dalt_valid());
}
FlightValue FlightData::vertical_speed() {
    if (demo_full()) return {static_cast<float>(in_.demo.read_vertical_speed()), true};
    return {in_.hw.hw_vertical_speed(), in_.hw.hw_vs_valid()};
}
float FlightData::demo_oat() const {
    // The trim is converted to float before the division, so thirds of a degree survive: a trim of
    // 1 gives about 23.33, a trim of 6 gives 25.
    return static_cast<float>(in_.settings.settings_get(CFG_OAT_TRIM)) / kOatTrimDivisor + kDemoOat;
}

FlightValue FlightData::oat() const {
    return pick(demo_oat(), in_.hw.hw_oat(), in_.hw.hw_oat_valid());
}
// In demo the pitch stands for the angle of attack. The hardware angle needs a valid sensor, a
// valid attitude and a completed calibration together.
FlightValue FlightData::aoa() const {
    const Hardware& hw = in_.hw;
    return pick(in_.demo.state().pitch, hw.hw_aoa(),
                hw.hw_aoa_valid() && hw.hw_ahrs_valid() && hw.hw_aoa_calibrated());
}
FlightValue FlightData::bus_voltage() const {
    return pick(in_.hw.hw_bus_voltage(), in_.hw.hw_bus_voltage(), true);
}
// This takes either demo mode, whereas oat() substitutes its value only in full demo; at 0xAA the
// sensor counts as fitted but the reading is still the hardware's.
bool FlightData::oat_fitted() const {
    return demo_active() || in_.hw.hw_oat_fitted();
}

// Stricter than the flag roll() returns, because the attitude source must also be healthy. At 0xAA
// the check passes although roll() still delivers the hardware bank.
bool FlightData::alert_bank_valid() const {
    const Hardware& hw = in_.hw;
    return (hw.hw_ahrs_valid() && hw.hw_ahrs_healthy()) || demo_switch_on();
}

bool FlightData::alert_aoa_valid() const {
    const Hardware& hw = in_.hw;
    return (hw.hw_aoa_valid() && hw.hw_ahrs_valid() && hw.hw_aoa_calibrated()) || demo_switch_on();
}

float FlightData::display_bank() const {
    return static_cast<float>(in_.settings.settings_get(CFG_ROLL_TRIM)) / 10.0f - roll().value;
}
float FlightData::report_bank() const {
    return roll().value - static_cast<float>(in_.settings.settings_get(CFG_ROLL_TRIM)) / 10.0f;
}
float FlightData::trimmed_pitch() const {
    // The pitch trim is in whole units, unlike the roll and slip trims, which are in tenths.
    return pitch().value + static_cast<float>(in_.settings.settings_get(CFG_PITCH_TRIM));
}
// Goes through slip(), so in full demo each call advances the demo filter; take the value once per
// use.
float FlightData::trimmed_slip() {
    return slip().value + static_cast<float>(in_.settings.settings_get(CFG_SLIP_TRIM)) / 10.0f;
}

// AirData::wind_update adds its own constant of 15 to the demo airspeed instead of calling this,
// so the two constants must change together.
float FlightData::demo_ground_speed() const {
    return demo_airspeed() + kDemoGroundSpeedExcess;
}
float FlightData::demo_ground_track() const {
    return DemoFlight::kTrack;
}
float FlightData::demo_desired_track() const {
    return DemoFlight::kDesiredTrack;
}
float FlightData::demo_bearing() const {
    return DemoFlight::kBearing;
}
float FlightData::demo_distance() {
    return in_.demo.read_distance();
}
float FlightData::demo_cross_track() const {
    return DemoFlight::kCrossTrack;
}
const char* FlightData::demo_waypoint_ident() const {
    return DemoFlight::kWaypointIdent;
}
LatLon FlightData::demo_nav_position() const {
    return DemoFlight::kNavPosition;
}
LatLon FlightData::demo_ownship_position() const {
    return {in_.demo.state().ownship_latitude, in_.demo.state().ownship_longitude};
}
// The generator's altitude as it is, without the altimeter correction that demo_altitude adds.
int FlightData::demo_ownship_altitude() const {
    return in_.demo.state().altitude;
}
// A roll of 5 gives a deviation of 1.0; for the vertical, a pitch of 2 gives 0.3.
float FlightData::demo_lateral_deviation() const {
    return in_.demo.state().roll * kDemoLateralPerRoll;
}
float FlightData::demo_vertical_deviation() const {
    return in_.demo.state().pitch * kDemoVerticalPerPitch;
}
int FlightData::demo_report_vertical_speed() {
    return in_.demo.read_report_vertical_speed();
}
// The demo altitude moved from the sensor side's setting onto the standard datum.
int FlightData::demo_report_pressure_altitude() const {
    // The report setting is in hundredths of inHg. At 2992 both corrections round to -1 and
    // cancel, leaving the altitude unchanged; at 3000 the second is 73, so the result is 74 ft
    // lower.
    const float r = in_.hw.hw_baro_report();
    return in_.demo.state().altitude + round_half_away(altimeter_correction(kStandardInhg)) -
           round_half_away(altimeter_correction(r / 100.0f));
}
// Fixed at 0, while heading() keeps the hardware heading even in full demo.
float FlightData::demo_report_heading() const {
    return 0.0f;
}

}  // namespace orbis
