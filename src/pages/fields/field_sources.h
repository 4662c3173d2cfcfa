#pragma once

#include "sensors/flight_data.h"

namespace orbis {

class AirData;
class Alerts;
class Autopilot;
class FlightPlan;
class Fonts;
class HwAirData;
class HwMagnetometer;
class Navigation;
class NavSource;
class Obs;
class Settings;
class Smoothing;
class Sprites;
class StateSync;
class VlocRecord;

// What the field renderers and the field editor read and draw with, built once by the
// instrument that owns them all.
struct FieldSources {
    Settings& settings;
    FlightData& flight;
    AirData& air;
    HwAirData& air_hw;
    HwMagnetometer& mag_hw;
    Navigation& nav;
    NavSource& nav_source;
    VlocRecord& vloc;
    FlightPlan& fp;
    Obs& obs;
    Autopilot& ap;
    Alerts& alerts;
    StateSync& sync;
    Smoothing& smooth;
    Fonts& fonts;
    Sprites& sprites;
};

// The carbon-monoxide sensor as the bridge link reports it.
struct CoReading {
    bool present = false;
    bool error = false;  // the sensor failed its self-test
    int ppm = 0;
};

// What the "NAV" field needs to know about the navigation source and its guidance.
struct NavModeInputs {
    bool demo = false;
    int source = 0;  // 0 GPS, 1 VLOC, 2 flight bag
    bool kestrel = false;
    bool efb_active = false;
    bool efb_fresh = false;
    bool gps_valid = false;
    bool mode_info = false;  // approach status and lateral scale both valid
    bool loi = false;
    int phase = 0;
    int approach = 0;
    bool vloc_glideslope = false;
    bool vloc_loc_only = false;
    bool vloc_localizer = false;
    bool vloc_vor = false;
};

// The values of other subsystems that the data fields show, in one place: the navigation record,
// the autopilot, the link's CO reading and the partner's temperature.
namespace field_sources {

// nav_gps_available: a GPS navigator or the flight bag can supply guidance.
bool gps_available(const FieldSources& s);
// A magnetic heading reference: the remote magnetometer, or a usable internal one.
bool magnetic_reference(const FieldSources& s);
// ap_configured: an autopilot is fitted.
bool autopilot_configured(const FieldSources& s);
// The autopilot's active mode 0..6, and whether it is not "OFF".
int autopilot_mode(const FieldSources& s);
bool autopilot_engaged(const FieldSources& s);

int nav_source(const FieldSources& s);
// The ground speed (knots, unrounded), nav_track, nav_dtk, nav_waypoint_bearing, nav_distance
// and nav_xtk with their validities.
FlightValue ground_speed(const FieldSources& s);
FlightValue track(const FieldSources& s);
FlightValue desired_track(const FieldSources& s);
FlightValue waypoint_bearing(const FieldSources& s);
FlightValue distance(const FieldSources& s);
FlightValue cross_track(const FieldSources& s);
// The active waypoint's name, or nullptr when none is known.
const char* waypoint_name(const FieldSources& s);
// obs_smoothed: the selected course, one smoothing step further.
FlightValue obs_course(const FieldSources& s);
NavModeInputs nav_mode(const FieldSources& s);

CoReading co_reading(const FieldSources& s);
// The partner unit's outside air temperature, degrees Celsius.
FlightValue partner_temperature(const FieldSources& s);

}  // namespace field_sources
}  // namespace orbis
