#pragma once

#include "sensors/flight_data.h"

namespace orbis {

class Instrument;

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
bool gps_available(const Instrument& in);
// A magnetic heading reference: the remote magnetometer, or a usable internal one.
bool magnetic_reference(const Instrument& in);
// ap_configured: an autopilot is fitted.
bool autopilot_configured(const Instrument& in);
// The autopilot's active mode 0..6, and whether it is not "OFF".
int autopilot_mode(const Instrument& in);
bool autopilot_engaged(const Instrument& in);

int nav_source(const Instrument& in);
// The ground speed (knots, unrounded), nav_track, nav_dtk, nav_waypoint_bearing, nav_distance
// and nav_xtk with their validities.
FlightValue ground_speed(const Instrument& in);
FlightValue track(const Instrument& in);
FlightValue desired_track(const Instrument& in);
FlightValue waypoint_bearing(const Instrument& in);
FlightValue distance(const Instrument& in);
FlightValue cross_track(const Instrument& in);
// The active waypoint's name, or nullptr when none is known.
const char* waypoint_name(const Instrument& in);
// obs_smoothed: the selected course, one smoothing step further.
FlightValue obs_course(Instrument& in);
NavModeInputs nav_mode(const Instrument& in);

CoReading co_reading(const Instrument& in);
// The partner unit's outside air temperature, degrees Celsius.
FlightValue partner_temperature(const Instrument& in);

}  // namespace field_sources
}  // namespace orbis
