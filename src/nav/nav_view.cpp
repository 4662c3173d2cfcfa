/*
 * Gathers autopilot, navigation, VLOC, source and course state into plain structures for the
 * heading displays. Nothing is kept between calls, so a view is a snapshot that ages until it is
 * built again. Most values are copied whether or not they are valid, and the reader has to test
 * the flag that goes with them.
 */
#include "nav/nav_view.h"

#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"

namespace orbis {
namespace {

// Without a full scale the cross-track is read against 2 nm.
constexpr float kDefaultFullScale = 2.0f;
constexpr int kTo = 1;
constexpr int kFrom = 2;

}  // namespace

AutopilotView autopilot_view(const Autopilot& autopilot) {
    AutopilotView ap;
    // The mode is copied even when no autopilot is fitted; the view's own mode tests combine it
    // with this flag.
    ap.fitted = autopilot.ap_configured();
    ap.mode = autopilot.ap_mode();
    ap.target = autopilot.ap_commanded_course_now();
    return ap;
}

// The flight bag's position counts as fresh while it is valid: both last 5 s.
NavView nav_view(const NavViewSources& in) {
    const Navigation& nav = in.nav;
    const VlocRecord& vloc = in.vloc;
    NavView v;
    v.source = in.nav_source.nav_source();
    v.track_valid = nav.nav_track_valid();
    v.track = nav.nav_track();
    v.track_now = nav.nav_track_now();
    v.dtk_valid = nav.nav_dtk_valid();
    v.dtk = nav.nav_dtk();
    v.xtk_valid = nav.nav_xtk_valid();
    v.xtk = nav.nav_xtk();
    v.waypoint_bearing_valid = nav.nav_waypoint_bearing_valid();
    v.waypoint_bearing = nav.nav_waypoint_bearing();
    v.distance = nav.nav_distance();
    v.gps_type = nav.nav_gps_type();
    v.gps_valid = nav.nav_gps_valid();
    v.position_valid = nav.nav_position_valid();
    v.ground_speed_valid = nav.nav_ground_speed_valid();
    v.ground_speed = nav.nav_ground_speed_raw();
    v.gps_steering_possible = nav.nav_steering_inputs_valid();
    v.loc_valid = vloc.vloc_lateral_dev_valid();
    v.vor_radial_valid = vloc.vloc_vor_bearing_valid();
    v.vor_radial = vloc.vloc_vor_bearing();
    v.gps_nav_valid = nav.nav_xtk_valid() && nav.nav_lateral_scale_valid();
    // An invalid scale may still hold the reset value -1, which must not reach the display as a
    // full scale. With the fallback, a cross-track of 1 nm is half of full scale.
    v.cdi_full_scale = nav.nav_lateral_scale_valid() ? nav.nav_lateral_scale() : kDefaultFullScale;
    // A cleared FROM value is 0, the same as a real TO, so validity has to be tested first to tell
    // "none" from TO.
    v.to_from = nav.nav_from_valid() ? (nav.nav_from() != 0 ? kFrom : kTo) : 0;
    v.efb_source = v.source == NAV_SOURCE_FLIGHT_BAG;
    // The stored position does not tell which source it came from, hence the additional source
    // test.
    v.efb_fresh = v.efb_source && nav.nav_position_valid();
    v.obs = in.obs.obs_display();
    v.loc_dev = vloc.vloc_lateral_dev();
    v.glideslope = vloc.vloc_gs_dev_valid();
    // An expired flag becomes false here, as do the TO and FROM flags below, so the view does not
    // distinguish "off" from "not received".
    v.loc_only = vloc.vloc_loc_valid() && vloc.vloc_loc() != 0;
    v.vor_to = vloc.vloc_to_valid() && vloc.vloc_to() != 0;
    v.vor_from = vloc.vloc_from_valid() && vloc.vloc_from() != 0;
    // Expiry does not erase the status, so the phase, mode and loi copied below can be old
    // whenever this is false.
    v.status_valid = nav.nav_status_valid();
    v.flight_phase = nav.nav_status().phase;
    v.approach_type = nav.nav_status().mode;
    v.loi = nav.nav_status().loi;
    v.wpt_alert = nav.nav_wpt_alert_valid() && nav.nav_wpt_alert();
    v.msg_alert = nav.nav_msg_alert_valid() && nav.nav_msg_alert();
    v.magvar_valid = nav.nav_magvar_valid();
    v.magvar = nav.nav_magvar();
    v.vdev_valid = nav.nav_vdev_valid();
    v.vdev = nav.nav_vdev();
    v.vertical_scale_valid = nav.nav_vertical_scale_valid();
    v.vertical_scale = nav.nav_vertical_scale();
    v.gs_dev_valid = vloc.vloc_gs_dev_valid();
    v.gs_dev = vloc.vloc_gs_dev();
    return v;
}

}  // namespace orbis
