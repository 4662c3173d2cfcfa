#pragma once

namespace orbis {

class Instrument;

// Autopilot modes as the pages tell them apart.
enum AutopilotMode : int {
    AP_OFF = 0,
    AP_HDG_BUG = 1,
    AP_GPSS = 2,
    AP_TRK_BUG = 3,
    AP_WPT_DTRK = 4,
    AP_WPT_BRG = 5,
    AP_FOREFLIGHT = 6,
};

inline constexpr float kNoTarget = 9999.0f;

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

// Navigation sources.
enum NavSource : int { NAV_SOURCE_GPS = 0, NAV_SOURCE_VLOC = 1, NAV_SOURCE_EFB = 2 };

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
    // Vertical guidance.
    bool vdev_valid = false;
    float vdev = 0.0f;
    bool vertical_scale_valid = false;
    float vertical_scale = 1.0f;
    bool gs_dev_valid = false;
    float gs_dev = 0.0f;
};

// The autopilot as fitted now. Until the autopilot control exists the mode is the one the
// settings keep (CFG_AP_STATE) and no commanded course is known.
AutopilotView autopilot_view(const Instrument& in);
// The navigation data; nothing is valid until the navigation record exists.
NavView nav_view(const Instrument& in);

}  // namespace orbis
