#include "sensors/flight_data.h"

#include <cmath>

#include "core/instrument.h"
#include "sensors/altimeter.h"

namespace orbis {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kTurnRateFactor = 1092.95f;

}  // namespace

bool FlightData::demo_active() const {
    const int d = in_.settings.settings_get(CFG_DEMO_MODE);
    return d == kDemoFull || d == kDemoQuiet;
}

bool FlightData::demo_full() const {
    return in_.settings.settings_get(CFG_DEMO_MODE) == kDemoFull;
}

FlightValue FlightData::pick(float demo_value, float raw, bool raw_valid) const {
    if (demo_full()) return {demo_value, true};
    return {raw, raw_valid};
}

float FlightData::demo_airspeed() const {
    return 100.0f - 4.0f * demo_.pitch;
}

// The demo correction takes the setting in inHg, from hPa when hPa is selected.
int FlightData::demo_altitude() const {
    const Hardware& hw = in_.hw;
    const bool hpa = in_.settings.settings_get_byte(CFG_BARO_UNITS) != 0;
    const float x = hpa ? static_cast<float>(hw.baro_setting_hpa() / 33.8639)
                        : hw.baro_setting_inhg100() / 100.0f;
    return demo_.altitude + round_half_away(demo_correction(x));
}

FlightValue FlightData::roll() const {
    return pick(demo_.roll, in_.hw.hw_roll(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::pitch() const {
    return pick(demo_.pitch, in_.hw.hw_pitch(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::heading() const {
    return pick(in_.hw.hw_heading(), in_.hw.hw_heading(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::slip() const {
    return pick(demo_.slip, in_.hw.hw_slip(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::turn_rate() const {
    const float demo =
        -std::tan(demo_.roll * kRadiansPerDegree) * kTurnRateFactor / demo_airspeed();
    return pick(demo, in_.hw.hw_turn_rate(), in_.hw.hw_ahrs_valid());
}
FlightValue FlightData::g_load() const {
    return pick(demo_.g, in_.hw.hw_g_load(), true);
}
FlightValue FlightData::g_max() const {
    return pick(demo_.g_max, in_.hw.hw_g_max(), true);
}
FlightValue FlightData::g_min() const {
    return pick(demo_.g_min, in_.hw.hw_g_min(), true);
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
FlightValue FlightData::tasst() const {
    if (demo_active()) return {demo_airspeed(), true};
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
FlightValue FlightData::density_altitude() const {
    return pick(static_cast<float>(demo_altitude()), in_.hw.hw_density_altitude(),
                in_.hw.hw_dalt_valid());
}
FlightValue FlightData::vertical_speed() const {
    return pick(demo_.vertical_speed, in_.hw.hw_vertical_speed(), in_.hw.hw_vs_valid());
}
FlightValue FlightData::oat() const {
    const float demo = static_cast<float>(in_.settings.settings_get(CFG_OAT_TRIM)) / 3.0f + 23.0f;
    return pick(demo, in_.hw.hw_oat(), in_.hw.hw_oat_valid());
}
FlightValue FlightData::aoa() const {
    const Hardware& hw = in_.hw;
    return pick(demo_.pitch, hw.hw_aoa(),
                hw.hw_aoa_valid() && hw.hw_ahrs_valid() && hw.hw_aoa_calibrated());
}
FlightValue FlightData::bus_voltage() const {
    return pick(in_.hw.hw_bus_voltage(), in_.hw.hw_bus_voltage(), true);
}
bool FlightData::oat_fitted() const {
    return demo_active() || in_.hw.hw_oat_fitted();
}

bool FlightData::alert_bank_valid() const {
    const Hardware& hw = in_.hw;
    return (hw.hw_ahrs_valid() && hw.hw_ahrs_healthy()) || demo_active();
}

bool FlightData::alert_aoa_valid() const {
    const Hardware& hw = in_.hw;
    return (hw.hw_aoa_valid() && hw.hw_ahrs_valid() && hw.hw_aoa_calibrated()) || demo_active();
}

float FlightData::display_bank() const {
    return static_cast<float>(in_.settings.settings_get(CFG_ROLL_TRIM)) / 10.0f - roll().value;
}
float FlightData::report_bank() const {
    return roll().value - static_cast<float>(in_.settings.settings_get(CFG_ROLL_TRIM)) / 10.0f;
}
float FlightData::trimmed_pitch() const {
    return pitch().value + static_cast<float>(in_.settings.settings_get(CFG_PITCH_TRIM));
}
float FlightData::trimmed_slip() const {
    return slip().value + static_cast<float>(in_.settings.settings_get(CFG_SLIP_TRIM)) / 10.0f;
}

}  // namespace orbis
