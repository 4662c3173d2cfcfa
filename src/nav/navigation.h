#pragma once

#include <array>
#include <cstdint>

#include "nav/nav_seams.h"

namespace orbis {

class AirData;
class FlightData;
class FlightPlan;
class HwClock;
class HwUnit;
class NavSource;
class Settings;

// Values of the navigation record, one row each: X(index, name, reset value, needs data). A
// value marked "needs data" is valid only while the record's data-received flag is set as well.
#define ORBIS_NAV_VALUES(X)                 \
    X(0, NAV_WAYPOINT_BEARING, 0.0f, true)  \
    X(1, NAV_XTK, 0.0f, true)               \
    X(2, NAV_DISTANCE, 0.0f, true)          \
    X(3, NAV_DTK, 0.0f, true)               \
    X(4, NAV_GROUND_SPEED, 0.0f, true)      \
    X(5, NAV_TRACK, 0.0f, true)             \
    X(6, NAV_MAGVAR, 0.0f, false)           \
    X(7, NAV_LATITUDE, 0.0f, false)         \
    X(8, NAV_LONGITUDE, 0.0f, false)        \
    X(9, NAV_GPS_PRESENT, 0.0f, false)      \
    X(10, NAV_VDEV, 9999.0f, false)         \
    X(11, NAV_LATERAL_SCALE, -1.0f, false)  \
    X(12, NAV_VERTICAL_SCALE, -1.0f, false) \
    X(13, NAV_ROLL_STEERING, 0.0f, false)   \
    X(14, NAV_STATUS, 0.0f, false)          \
    X(15, NAV_FROM, 0.0f, false)            \
    X(16, NAV_WPT_ALERT, 0.0f, false)       \
    X(17, NAV_MSG_ALERT, 0.0f, false)

enum NavValue : int {
#define ORBIS_NAV_ENUM(index, name, reset, needs_data) name = index,
    ORBIS_NAV_VALUES(ORBIS_NAV_ENUM)
#undef ORBIS_NAV_ENUM
        NAV_VALUE_COUNT
};

// The navigator's approach status. Modes: 0 none, 1 LNAV, 2 LNAV/VNAV, 4 LP, 5 LPV; phases:
// 0 en route, 1 terminal, 2 approach, 4 oceanic. The four single-bit flags are kept as bits 0..3.
struct NavStatus {
    int mode = 0;   // 3 bits
    int flags = 0;  // four single-bit flags
    bool loi = false;
    int phase = 0;  // 3 bits
};

// How the flight-bag position handler lets the flight plan pick the active leg.
enum LegSequencing : int { LEG_SEQUENCING_SKIP, LEG_SEQUENCING_SEARCH, LEG_SEQUENCING_FULL };

// The navigation record: the latest value of every navigation quantity from the GPS navigator
// or the flight bag, each valid for 5 s after its setter ran. Also the derived values (track
// now, true track, next leg), the GPS receiver type and the guidance computed for the flight
// bag. Every course, track and bearing is magnetic.
class Navigation {
  public:
    static constexpr int kValidSeconds = 5;
    static constexpr float kNoPosition = 181.0f;

    Navigation(AirData& air, FlightData& flight, FlightPlan& fp, NavSource& nav_source,
               Settings& settings, HwClock& clock, HwUnit& unit)
        : air_(air),
          flight_(flight),
          fp_(fp),
          nav_source_(nav_source),
          settings_(settings),
          clock_(clock),
          unit_(unit) {}

    // Every value to its reset value, every countdown to 0, the data flag cleared; the VLOC
    // record is left alone. Tells the hardware layer and recomputes the GPS receiver type.
    void nav_reset();
    // Once a second: every non-zero countdown decreases by one.
    void nav_tick();

    // Setters start the value's countdown; invalidators store the reset value.
    void nav_set_waypoint_bearing(float degrees);
    void nav_clear_waypoint_bearing() { clear(NAV_WAYPOINT_BEARING); }
    void nav_set_xtk(float nm) { set(NAV_XTK, nm); }
    void nav_clear_xtk() { clear(NAV_XTK); }
    void nav_set_distance(float nm) { set(NAV_DISTANCE, nm); }
    void nav_clear_distance() { clear(NAV_DISTANCE); }
    void nav_set_dtk(float degrees);
    void nav_clear_dtk() { clear(NAV_DTK); }
    // Also recomputes the wind.
    void nav_set_ground_speed(float knots);
    void nav_clear_ground_speed() { clear(NAV_GROUND_SPEED); }
    // Also records the heading and the clock the track goes with.
    void nav_set_track(float degrees);
    void nav_clear_track() { clear(NAV_TRACK); }
    // A true track is usable only with a valid variation; without one the track is invalidated.
    void nav_set_true_track(float degrees);
    void nav_set_magvar(float degrees) { set(NAV_MAGVAR, degrees); }
    void nav_clear_magvar() { clear(NAV_MAGVAR); }
    void nav_set_latitude(float degrees) { set(NAV_LATITUDE, degrees); }
    void nav_clear_latitude() { clear(NAV_LATITUDE); }
    void nav_set_longitude(float degrees) { set(NAV_LONGITUDE, degrees); }
    void nav_clear_longitude() { clear(NAV_LONGITUDE); }
    // GPS data arrived from the navigator (a position, speed or track word was stored).
    void nav_set_gps_valid() { set(NAV_GPS_PRESENT, 1.0f); }
    void nav_clear_gps_valid() { clear(NAV_GPS_PRESENT); }
    void nav_set_vdev(float feet) { set(NAV_VDEV, feet); }
    void nav_clear_vdev() { clear(NAV_VDEV); }
    void nav_set_lateral_scale(float nm) { set(NAV_LATERAL_SCALE, nm); }
    void nav_clear_lateral_scale() { clear(NAV_LATERAL_SCALE); }
    void nav_set_vertical_scale(float feet) { set(NAV_VERTICAL_SCALE, feet); }
    void nav_clear_vertical_scale() { clear(NAV_VERTICAL_SCALE); }
    void nav_set_roll_steering(float degrees) { set(NAV_ROLL_STEERING, degrees); }
    void nav_clear_roll_steering() { clear(NAV_ROLL_STEERING); }
    void nav_set_status(const NavStatus& status);
    void nav_clear_status();
    void nav_set_from(int from) { set(NAV_FROM, from != 0 ? 1.0f : 0.0f); }
    void nav_clear_from() { clear(NAV_FROM); }
    void nav_set_wpt_alert(bool on) { set(NAV_WPT_ALERT, on ? 1.0f : 0.0f); }
    void nav_clear_wpt_alert() { clear(NAV_WPT_ALERT); }
    void nav_set_msg_alert(bool on) { set(NAV_MSG_ALERT, on ? 1.0f : 0.0f); }
    void nav_clear_msg_alert() { clear(NAV_MSG_ALERT); }

    float nav_waypoint_bearing() const { return value_[NAV_WAYPOINT_BEARING]; }
    bool nav_waypoint_bearing_valid() const { return valid(NAV_WAYPOINT_BEARING); }
    float nav_xtk() const { return value_[NAV_XTK]; }
    bool nav_xtk_valid() const { return valid(NAV_XTK); }
    float nav_distance() const { return value_[NAV_DISTANCE]; }
    bool nav_distance_valid() const { return valid(NAV_DISTANCE); }
    float nav_dtk() const { return value_[NAV_DTK]; }
    bool nav_dtk_valid() const { return valid(NAV_DTK); }
    int nav_ground_speed() const;
    float nav_ground_speed_raw() const { return value_[NAV_GROUND_SPEED]; }
    bool nav_ground_speed_valid() const { return valid(NAV_GROUND_SPEED); }
    float nav_track() const { return value_[NAV_TRACK]; }
    bool nav_track_valid() const { return valid(NAV_TRACK); }
    float nav_magvar() const { return value_[NAV_MAGVAR]; }
    bool nav_magvar_valid() const { return valid(NAV_MAGVAR); }
    float nav_latitude() const { return value_[NAV_LATITUDE]; }
    float nav_longitude() const { return value_[NAV_LONGITUDE]; }
    bool nav_position_valid() const { return valid(NAV_LATITUDE) && valid(NAV_LONGITUDE); }
    bool nav_gps_valid() const { return valid(NAV_GPS_PRESENT); }
    float nav_vdev() const { return value_[NAV_VDEV]; }
    bool nav_vdev_valid() const { return valid(NAV_VDEV); }
    float nav_lateral_scale() const { return value_[NAV_LATERAL_SCALE]; }
    bool nav_lateral_scale_valid() const;
    float nav_vertical_scale() const { return value_[NAV_VERTICAL_SCALE]; }
    bool nav_vertical_scale_valid() const;
    float nav_roll_steering() const { return value_[NAV_ROLL_STEERING]; }
    bool nav_roll_steering_valid() const { return valid(NAV_ROLL_STEERING); }
    const NavStatus& nav_status() const { return status_; }
    bool nav_status_valid() const { return valid(NAV_STATUS); }
    int nav_from() const { return static_cast<int>(value_[NAV_FROM]); }
    bool nav_from_valid() const { return valid(NAV_FROM); }
    bool nav_wpt_alert() const { return value_[NAV_WPT_ALERT] != 0.0f; }
    bool nav_wpt_alert_valid() const { return valid(NAV_WPT_ALERT); }
    bool nav_msg_alert() const { return value_[NAV_MSG_ALERT] != 0.0f; }
    bool nav_msg_alert_valid() const { return valid(NAV_MSG_ALERT); }
    bool nav_data_received() const { return data_received_; }
    int countdown(NavValue v) const { return countdown_[v]; }

    // The heading and the clock (10 ms units) stored with the track.
    float track_heading() const { return track_heading_; }
    std::uint32_t track_ticks() const { return track_ticks_; }
    // The track turned with the aircraft since it was stored, [0, 360].
    float nav_track_now() const;
    // wrap360(variation + track), valid with the track and the variation.
    float nav_true_track() const;
    bool nav_true_track_valid() const;
    // The leg after the active one: the TO waypoint and the one after it have positions and the
    // variation is valid.
    bool nav_next_leg_valid() const;
    // Its desired track, magnetic; the active leg's desired track when there is none.
    float nav_next_dtk() const;
    // Distance, waypoint bearing, desired track, cross-track and variation are all valid.
    bool nav_steering_inputs_valid() const;

    // The GPS receiver type (0..5), recomputed at every reset from settings 7, 28 and 77.
    int nav_gps_type() const { return gps_type_; }
    // The same recomputation alone (the installation menu's port settings changed).
    void update_gps_type();
    // A GPS receiver is configured or the flight-bag link is active.
    bool nav_gps_available() const;
    // The bridge link carries the flight bag's position: TETHER on serial port 3 and the
    // wireless GPS enabled.
    bool nav_flight_bag_link_active() const;

    // The link's ownship position handler while the flight bag is the navigation source: stores
    // the position and the ground speed, lets the flight plan pick the active leg and computes
    // the guidance. Ignored with any other source.
    void nav_flight_bag_position(float latitude, float longitude, bool ground_speed_valid,
                                 float ground_speed, LegSequencing sequencing);
    // Cross-track, desired track, waypoint bearing and distance of the active leg from the stored
    // position. A position marked missing or an active leg without coordinates leaves the
    // previous values to expire.
    void nav_flight_bag_guidance();

    // The magnetic variation model's declination at a position (1e-7 degree) for the firmware's
    // build date: what the link stores for flight-bag positions. NaN near the magnetic poles.
    static float nav_model_variation(std::int32_t latitude_e7, std::int32_t longitude_e7,
                                     float altitude);

    // The cross-unit synchronisation's change marks, for the OBS, SRC SEL and AUTOPILOT controls.
    void attach_sync_marker(SyncMarker marker) { sync_ = marker; }
    void sync_mark(int item) const { sync_(item); }

  private:
    void set(NavValue v, float value);
    void clear(NavValue v);
    bool valid(NavValue v) const;

    AirData& air_;
    FlightData& flight_;
    FlightPlan& fp_;
    NavSource& nav_source_;
    Settings& settings_;
    HwClock& clock_;
    HwUnit& unit_;
    std::array<float, NAV_VALUE_COUNT> value_{};
    std::array<int, NAV_VALUE_COUNT> countdown_{};
    NavStatus status_{};
    bool data_received_ = false;
    float track_heading_ = 0.0f;
    std::uint32_t track_ticks_ = 0;
    int gps_type_ = 0;
    SyncMarker sync_{};
};

}  // namespace orbis
