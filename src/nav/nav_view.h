#pragma once

#include "nav/autopilot.h"
#include "nav/nav_source.h"

namespace orbis {

class Navigation;
class Obs;
class VlocRecord;

// The commanded course of no course.
inline constexpr float kNoTarget = Autopilot::kNoCourse;

// What the heading displays read of the autopilot, gathered in one place.
struct AutopilotView {
    bool fitted = false;
    int mode = AP_OFF;
    float target = kNoTarget;  // commanded course, kNoTarget for none

    bool heading_mode() const { return fitted && mode == AP_HDG_BUG; }
    bool track_mode() const { return fitted && mode == AP_TRK_BUG; }
    // Any mode that flies a track (2 to 6).
    bool track_modes() const { return fitted && mode >= AP_GPSS && mode <= AP_FOREFLIGHT; }
    // The modes whose commanded course the rose and the tape mark.
    bool steering_mode() const {
        return fitted && (mode == AP_GPSS || mode == AP_WPT_DTRK || mode == AP_WPT_BRG ||
                          mode == AP_FOREFLIGHT);
    }
};

// What the heading displays read of the navigation data, each value with its validity.
struct NavView {
    int source = NAV_SOURCE_GPS;
    bool track_valid = false;
    float track = 0.0f;
    float track_now = 0.0f;
    bool dtk_valid = false;
    float dtk = 0.0f;
    float xtk = 0.0f;
    bool xtk_valid = false;
    float waypoint_bearing = 0.0f;
    bool waypoint_bearing_valid = false;
    float distance = 0.0f;
    int gps_type = 0;
    bool gps_valid = false;  // GPS data received in the last 5 seconds
    bool position_valid = false;
    bool ground_speed_valid = false;
    float ground_speed = 0.0f;
    bool gps_steering_possible = false;
    bool loc_valid = false;
    bool vor_radial_valid = false;
    float vor_radial = 0.0f;
    // Course deviation.
    bool gps_nav_valid = false;
    float cdi_full_scale = 1.0f;  // nautical miles
    int to_from = 0;              // 0 none, 1 TO, 2 FROM
    bool efb_source = false;      // the flight bag's flight plan steers
    bool efb_fresh = false;
    float obs = 0.0f;  // selected course, smoothed
    float loc_dev = 0.0f;
    bool glideslope = false;
    bool loc_only = false;
    bool vor_to = false;
    bool vor_from = false;
    // GPS mode information: the navigator's approach status and its alerts.
    bool status_valid = false;
    int flight_phase = 0;
    int approach_type = 0;
    bool loi = false;
    bool wpt_alert = false;
    bool msg_alert = false;
    bool magvar_valid = false;
    float magvar = 0.0f;
    // Vertical guidance.
    bool vdev_valid = false;
    float vdev = 0.0f;
    bool vertical_scale_valid = false;
    float vertical_scale = 1.0f;
    bool gs_dev_valid = false;
    float gs_dev = 0.0f;
};

// What the navigation view is made from.
struct NavViewSources {
    const Navigation& nav;
    const VlocRecord& vloc;
    const NavSource& nav_source;
    const Obs& obs;
};

// The autopilot as fitted now, with the course it was last commanded.
AutopilotView autopilot_view(const Autopilot& ap);
// The navigation data from the navigation and VLOC records, the source and the course.
NavView nav_view(const NavViewSources& in);

}  // namespace orbis
