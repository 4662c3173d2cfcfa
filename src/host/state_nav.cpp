// The navigation record, the VLOC record, the source and the course; the autopilot.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

Json valid_or_null(bool valid, float value) {
    return valid ? Json(value) : Json(nullptr);
}

// Every key is written on each call, with null for a value that is not valid, so the shape of the
// object does not change as data come and go.
Json record(const Navigation& nav) {
    Json j;
    j["waypoint_bearing"] =
        valid_or_null(nav.nav_waypoint_bearing_valid(), nav.nav_waypoint_bearing());
    j["xtk"] = valid_or_null(nav.nav_xtk_valid(), nav.nav_xtk());
    j["distance"] = valid_or_null(nav.nav_distance_valid(), nav.nav_distance());
    j["dtk"] = valid_or_null(nav.nav_dtk_valid(), nav.nav_dtk());
    j["ground_speed"] = valid_or_null(nav.nav_ground_speed_valid(), nav.nav_ground_speed_raw());
    // track and track_now share one validity flag, so they turn null together, as latitude and
    // longitude do with the position's flag.
    j["track"] = valid_or_null(nav.nav_track_valid(), nav.nav_track());
    j["track_now"] = valid_or_null(nav.nav_track_valid(), nav.nav_track_now());
    j["magvar"] = valid_or_null(nav.nav_magvar_valid(), nav.nav_magvar());
    j["latitude"] = valid_or_null(nav.nav_position_valid(), nav.nav_latitude());
    j["longitude"] = valid_or_null(nav.nav_position_valid(), nav.nav_longitude());
    j["vdev"] = valid_or_null(nav.nav_vdev_valid(), nav.nav_vdev());
    j["lateral_scale"] = valid_or_null(nav.nav_lateral_scale_valid(), nav.nav_lateral_scale());
    j["vertical_scale"] = valid_or_null(nav.nav_vertical_scale_valid(), nav.nav_vertical_scale());
    j["roll_steering"] = valid_or_null(nav.nav_roll_steering_valid(), nav.nav_roll_steering());
    // The status is one unit with a single flag: its four parts are printed together or replaced
    // by one null.
    if (nav.nav_status_valid()) {
        const NavStatus& s = nav.nav_status();
        j["status"] = {{"mode", s.mode}, {"flags", s.flags}, {"loi", s.loi}, {"phase", s.phase}};
    } else {
        j["status"] = nullptr;
    }
    // These do not go through valid_or_null because it takes a float: a true passed to it would
    // print as 1.0.
    j["from"] = nav.nav_from_valid() ? Json(nav.nav_from()) : Json(nullptr);
    j["wpt_alert"] = nav.nav_wpt_alert_valid() ? Json(nav.nav_wpt_alert()) : Json(nullptr);
    j["msg_alert"] = nav.nav_msg_alert_valid() ? Json(nav.nav_msg_alert()) : Json(nullptr);
    j["gps_valid"] = nav.nav_gps_valid();
    j["gps_type"] = nav.nav_gps_type();
    return j;
}

// Each item has its own validity flag, so the deviations can be null while the bearing is present,
// and the reverse. The loc, from and to values bypass the float helper and keep their own type.
Json vloc(const VlocRecord& v) {
    Json j;
    j["lateral_dev"] = valid_or_null(v.vloc_lateral_dev_valid(), v.vloc_lateral_dev());
    j["gs_dev"] = valid_or_null(v.vloc_gs_dev_valid(), v.vloc_gs_dev());
    j["loc"] = v.vloc_loc_valid() ? Json(v.vloc_loc()) : Json(nullptr);
    j["from"] = v.vloc_from_valid() ? Json(v.vloc_from()) : Json(nullptr);
    j["to"] = v.vloc_to_valid() ? Json(v.vloc_to()) : Json(nullptr);
    j["vor_bearing"] = valid_or_null(v.vloc_vor_bearing_valid(), v.vloc_vor_bearing());
    return j;
}

}  // namespace

// Joins four separate objects: the selected source, the course setting, the navigation record and
// the VLOC record. Both records are printed whichever source is selected.
nlohmann::ordered_json state_nav(const NavSources& in) {
    Json j;
    j["source"] = nav_source_text(in.nav_source.nav_source());
    j["obs"] = {{"course", in.obs.obs_course()},
                {"auto", in.obs.obs_auto()},
                {"display", in.obs.obs_display()}};
    j["record"] = record(in.nav);
    j["vloc"] = vloc(in.vloc);
    return j;
}

nlohmann::ordered_json state_autopilot(const Autopilot& ap) {
    // Read once, so that the test against kNoCourse and the printed number use the same value.
    // kNoCourse is a marker and not a course, and must come out as null.
    const float course = ap.ap_commanded_course_now();
    Json j;
    j["mode"] = ap_mode_text(ap.ap_mode());
    j["pending"] = ap_mode_text(ap.ap_pending());
    j["configured"] = ap.ap_configured();
    j["commanded_course"] = course != Autopilot::kNoCourse ? Json(course) : Json(nullptr);
    return j;
}

}  // namespace orbis
