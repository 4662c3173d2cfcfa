/*
 * Gathers what the data fields show from the navigation, autopilot, alert and state-sync objects,
 * so that renderers and the editor need only a FieldSources. The functions keep no state of their
 * own and read their source afresh on each call. Most readings come back as a value paired with
 * its validity, and the caller has to test the flag before using the number.
 */
#include "pages/fields/field_sources.h"

#include "alerts/alerts.h"
#include "hw/hw_magnetometer.h"
#include "nav/autopilot.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"

namespace orbis::field_sources {
namespace {

constexpr int kRemoteMagnetometer = 1;  // "SERIAL 4"
constexpr int kAidModeNoMagnetometer = 3;
constexpr int kSerial1Kestrel = 5;

constexpr FlightValue kNoValue{0.0f, false};

}  // namespace

bool magnetic_reference(const FieldSources& s) {
    // The remote unit settles the question without a look at the internal sensor. Otherwise the
    // internal one counts if it is present and the aid mode does not exclude it, or if it has its
    // own tilt, whatever the aid mode.
    if (s.settings.settings_get(CFG_SERIAL_4) == kRemoteMagnetometer) return true;
    const HwMagnetometer& hw = s.mag_hw;
    const bool usable =
        hw.hw_mag_present() && s.settings.settings_get(CFG_AID_MODE) != kAidModeNoMagnetometer;
    return usable || hw.hw_mag_own_tilt();
}

bool autopilot_configured(const FieldSources& s) {
    return s.ap.ap_configured();
}

int autopilot_mode(const FieldSources& s) {
    return s.ap.ap_mode();
}

bool autopilot_engaged(const FieldSources& s) {
    return s.ap.ap_enabled();
}

bool gps_available(const FieldSources& s) {
    return s.nav.nav_gps_available();
}

int nav_source(const FieldSources& s) {
    return s.nav_source.nav_source();
}

FlightValue ground_speed(const FieldSources& s) {
    // The number is passed on even when the flag is false, and the same holds for the navigation
    // readings below.
    return {s.nav.nav_ground_speed_raw(), s.nav.nav_ground_speed_valid()};
}
FlightValue track(const FieldSources& s) {
    return {s.nav.nav_track(), s.nav.nav_track_valid()};
}
FlightValue desired_track(const FieldSources& s) {
    return {s.nav.nav_dtk(), s.nav.nav_dtk_valid()};
}
FlightValue waypoint_bearing(const FieldSources& s) {
    return {s.nav.nav_waypoint_bearing(), s.nav.nav_waypoint_bearing_valid()};
}
FlightValue distance(const FieldSources& s) {
    return {s.nav.nav_distance(), s.nav.nav_distance_valid()};
}
FlightValue cross_track(const FieldSources& s) {
    return {s.nav.nav_xtk(), s.nav.nav_xtk_valid()};
}

// The active leg's TO waypoint, while the flight plan has one with a name.
const char* waypoint_name(const FieldSources& s) {
    const int to = s.fp.fp_to_index();
    // Tested before the lookup, as kNone is not a waypoint index. A missing or empty name also
    // becomes nullptr, which leaves callers one case to check.
    if (to == FlightPlan::kNone) return nullptr;
    const char* ident = s.fp.fp_ident(to);
    return ident != nullptr && ident[0] != 0 ? ident : nullptr;
}

// The smoothing steps with every read, as the course deviation page's does.
FlightValue obs_course(const FieldSources& s) {
    // Two reads in one frame would move the course two steps, so keep the result if it is needed
    // again.
    return {s.obs.obs_smoothed(), true};
}

// The flight bag's data count as fresh while its position is valid.
NavModeInputs nav_mode(const FieldSources& s) {
    const Navigation& nav = s.nav;
    const VlocRecord& vloc = s.vloc;
    NavModeInputs m;
    m.demo = s.settings.settings_get(CFG_DEMO_MODE) != 0;
    m.source = nav_source(s);
    m.kestrel = s.settings.settings_get(CFG_SERIAL_1) == kSerial1Kestrel;
    m.efb_active = m.source == NAV_SOURCE_FLIGHT_BAG;
    m.efb_fresh = nav.nav_position_valid();
    m.gps_valid = nav.nav_gps_valid();
    // Both validities are required, and loi, phase and approach are copied regardless; they mean
    // something only while mode_info is true.
    m.mode_info = nav.nav_status_valid() && nav.nav_lateral_scale_valid();
    m.loi = nav.nav_status().loi;
    m.phase = nav.nav_status().phase;
    m.approach = nav.nav_status().mode;
    m.vloc_glideslope = vloc.vloc_gs_dev_valid();
    // A valid flag alone is not enough here: the localizer value must also be non-zero.
    m.vloc_loc_only = vloc.vloc_loc_valid() && vloc.vloc_loc() != 0;
    m.vloc_localizer = vloc.vloc_lateral_dev_valid();
    m.vloc_vor = vloc.vloc_vor_bearing_valid();
    return m;
}

// The link's carbon-monoxide reading, as the link keeps it for the alerts.
CoReading co_reading(const FieldSources& s) {
    const AlertSources& a = s.alerts.sources();
    // The error flag is always false from here. The fitted flag becomes present, which also
    // decides whether the editor offers the CO field.
    return {a.co_fitted, false, a.co_ppm};
}

// The state-sync partner's temperature while it is current.
FlightValue partner_temperature(const FieldSources& s) {
    const StateSync& sync = s.sync;
    // A stale temperature is replaced by 0 and marked invalid, so the old number does not reach
    // the caller.
    if (!sync.sync_partner_oat_valid()) return kNoValue;
    return {sync.sync_partner_oat(), true};
}

}  // namespace orbis::field_sources
