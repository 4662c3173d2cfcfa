#pragma once

#include "common/geo.h"

namespace orbis {

class DemoReadings;
class HwAirData;
class HwAttitude;
class Settings;

// A value of the flight data record with the validity that goes with it.
struct FlightValue {
    float value;
    bool valid;
};

// The flight data record: every live flight value from its one source. In full demo flight
// (CFG_DEMO_MODE 0x55) the demo substitute, taken as valid; otherwise the hardware query with
// its validity query. Nothing is cached: each query reads its source at the moment of use.
// Slip and vertical speed step a demo filter on every demo read, so those queries are not const.
class FlightData {
  public:
    static constexpr int kDemoFull = 0x55;
    static constexpr int kDemoQuiet = 0xAA;

    FlightData(DemoReadings& demo, Settings& settings, HwAirData& hw_air, HwAttitude& hw_attitude)
        : demo_(demo), settings_(settings), hw_air_(hw_air), hw_attitude_(hw_attitude) {}

    // Setting 6 is 0x55 or 0xAA.
    bool demo_active() const;
    // Setting 6 is 0x55: the demo flight replaces the sensors.
    bool demo_full() const;
    // Setting 6 is anything but 0: the alert checks' and the TASST field's exception.
    bool demo_switch_on() const;

    FlightValue roll() const;
    FlightValue pitch() const;
    FlightValue heading() const;
    FlightValue slip();
    FlightValue turn_rate() const;
    FlightValue g_load() const;
    FlightValue g_max() const;
    FlightValue g_min() const;
    FlightValue accel_x() const;
    FlightValue accel_y() const;
    FlightValue accel_z() const;
    FlightValue ias() const;
    FlightValue tas() const;
    // The steering TAS shows the demo airspeed for any non-zero demo setting.
    FlightValue tasst() const;
    FlightValue altitude() const;
    FlightValue pressure_altitude() const;
    FlightValue density_altitude() const;
    FlightValue vertical_speed();
    FlightValue oat() const;
    FlightValue aoa() const;
    FlightValue bus_voltage() const;
    bool oat_fitted() const;

    // Validity as the bank and angle-of-attack alert checks take it: any non-zero demo setting
    // counts.
    bool alert_bank_valid() const;
    bool alert_aoa_valid() const;

    // Trims, applied to the selected value.
    float display_bank() const;   // roll trim/10 - bank
    float report_bank() const;    // bank - roll trim/10
    float trimmed_pitch() const;  // pitch + pitch trim
    float trimmed_slip();         // slip + slip trim/10

    // Demo substitutes derived from the generator's state.
    float demo_airspeed() const;
    int demo_altitude() const;
    // The outside air temperature, degrees Celsius: the OAT trim over a fixed 23.
    float demo_oat() const;

    // Demo substitutes of the navigation and report values. Each consumer decides whether demo
    // mode 1 alone or any demo mode counts.
    float demo_ground_speed() const;
    float demo_ground_track() const;
    float demo_desired_track() const;
    float demo_bearing() const;
    // Each read brings the waypoint 0.002 nm closer, starting again at 20 below 0.
    float demo_distance();
    float demo_cross_track() const;
    const char* demo_waypoint_ident() const;
    LatLon demo_nav_position() const;
    LatLon demo_ownship_position() const;
    int demo_ownship_altitude() const;
    // Full-scale units.
    float demo_lateral_deviation() const;
    float demo_vertical_deviation() const;
    // The status report's vertical speed (stepping the filter), pressure altitude and heading.
    int demo_report_vertical_speed();
    int demo_report_pressure_altitude() const;
    float demo_report_heading() const;

  private:
    FlightValue pick(float demo_value, float raw, bool raw_valid) const;

    DemoReadings& demo_;
    Settings& settings_;
    HwAirData& hw_air_;
    HwAttitude& hw_attitude_;
};

}  // namespace orbis
