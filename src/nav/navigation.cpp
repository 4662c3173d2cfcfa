/*
 * Stores navigation values with a countdown each and derives further courses and guidance from
 * them. Setters restart a countdown, nav_tick() runs them down and has to be called once a second
 * for the validity times to hold, and nav_reset() empties the record. Flight-bag positions take a
 * longer path: they are stored, may move the flight plan's active leg, and then produce guidance
 * that goes back through the same setters. Getters return the stored number even after it has
 * expired, so callers check validity separately.
 */
#include "nav/navigation.h"

#include <cmath>

#include "common/angles.h"
#include "common/geo.h"
#include "hw/hw_clock.h"
#include "hw/hw_unit.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "sensors/mag_variation.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// This table and the next are filled in row order but read by NavValue, so each row's index in
// ORBIS_NAV_VALUES must equal its position in the list.
constexpr float kResetValues[] = {
#define ORBIS_NAV_RESET(index, name, reset, needs_data) reset,
    ORBIS_NAV_VALUES(ORBIS_NAV_RESET)
#undef ORBIS_NAV_RESET
};
constexpr bool kNeedsData[] = {
#define ORBIS_NAV_NEEDS_DATA(index, name, reset, needs_data) needs_data,
    ORBIS_NAV_VALUES(ORBIS_NAV_NEEDS_DATA)
#undef ORBIS_NAV_NEEDS_DATA
};

constexpr float kMetresPerNm = 1852.0f;

// Serial port 1 device: the second display unit (KESTREL), which also carries the VLOC radio.
constexpr int kSerial1SecondDisplay = 5;
// Serial port 2 device of a GPS source type 4.
constexpr int kSerial2TypeFourSource = 1;
constexpr int kGpsNavSrcSerial1 = 1;
constexpr int kGpsNavSrcSerial2 = 2;
constexpr int kGpsTypeSerial2 = 4;
constexpr int kGpsNavSrcHighest = 2;
constexpr int kSerial2Highest = 4;
constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;
constexpr int kWirelessGpsFlightBag = 1;
constexpr int kSourceFlightBag = 2;

}  // namespace

void Navigation::set(NavValue v, float value) {
    value_[v] = value;
    // The fifth tick after this makes the value invalid. Ticks are not aligned with setters, so a
    // value stored just before a tick lives little more than 4 s.
    countdown_[v] = kValidSeconds;
    // Any stored value raises the flag, even one that does not need it; nav_reset() is what lowers
    // it.
    data_received_ = true;
}

// The data flag is left alone, so clearing one value does not invalidate the others.
void Navigation::clear(NavValue v) {
    value_[v] = kResetValues[v];
    countdown_[v] = 0;
}

bool Navigation::valid(NavValue v) const {
    return countdown_[v] > 0 && (!kNeedsData[v] || data_received_);
}

// Until the first reset the values are plain zeros, not the reset values of the table; their zero
// countdowns keep them invalid meanwhile.
void Navigation::nav_reset() {
    for (int v = 0; v < NAV_VALUE_COUNT; ++v)
        clear(static_cast<NavValue>(v));
    status_ = NavStatus{};
    data_received_ = false;
    track_heading_ = 0.0f;
    track_ticks_ = 0;
    unit_.hw_nav_reset();
    update_gps_type();
}

void Navigation::nav_tick() {
    for (int& c : countdown_) {
        if (c > 0) --c;
    }
}

// Settings outside the ranges the rule knows leave the type as it was.
void Navigation::update_gps_type() {
    const Settings& s = settings_;
    const int src = s.settings_get(CFG_GPS_NAV_SRC);
    const int serial1 = s.settings_get(CFG_SERIAL_1);
    const int serial2 = s.settings_get(CFG_SERIAL_2);
    if (src < 0 || src > kGpsNavSrcHighest || serial1 < 0 || serial1 > kSerial1SecondDisplay ||
        serial2 < 0 || serial2 > kSerial2Highest)
        return;
    // With source 1 the type is the port 1 setting itself, so 3 gives type 3. With source 2, a
    // port 2 setting of 1 gives type 4 and other accepted settings give 0.
    if (src == kGpsNavSrcSerial1 && serial1 != 0) {
        gps_type_ = serial1;
    } else if (src == kGpsNavSrcSerial2) {
        gps_type_ = serial2 == kSerial2TypeFourSource ? kGpsTypeSerial2 : 0;
    } else {
        gps_type_ = 0;
    }
}

void Navigation::nav_set_waypoint_bearing(float degrees) {
    set(NAV_WAYPOINT_BEARING, wrap360(degrees));
}

void Navigation::nav_set_dtk(float degrees) {
    set(NAV_DTK, wrap360(degrees));
}

void Navigation::nav_set_ground_speed(float knots) {
    set(NAV_GROUND_SPEED, knots);
    // Follows the store so that the new speed is already in the record when the wind is
    // recomputed.
    air_.wind_update();
}

void Navigation::nav_set_track(float degrees) {
    set(NAV_TRACK, wrap360(degrees));
    // Sampled together with the track, because nav_track_now() adds the turn made since this
    // heading; an older sample would shift its result.
    track_heading_ = flight_.heading().value;
    track_ticks_ = clock_.hw_ticks();
}

void Navigation::nav_set_true_track(float degrees) {
    // Magnetic is true minus variation: a true track of 100 with a variation of 10 is stored as
    // 90. Clearing in the other case stops an earlier track from living out its countdown.
    if (nav_magvar_valid())
        nav_set_track(degrees - nav_magvar());
    else
        nav_clear_track();
}

void Navigation::nav_set_status(const NavStatus& status) {
    // The status lives outside the value array; the 0 stored under NAV_STATUS just starts the
    // countdown that makes it valid.
    status_ = status;
    set(NAV_STATUS, 0.0f);
}

void Navigation::nav_clear_status() {
    status_ = NavStatus{};
    clear(NAV_STATUS);
}

int Navigation::nav_ground_speed() const {
    // Rounds to the nearest knot, where a bare cast would turn 99.6 into 99.
    return static_cast<int>(std::lround(nav_ground_speed_raw()));
}

// A full scale of 0 would divide the deviation by zero: it counts as no scale.
bool Navigation::nav_lateral_scale_valid() const {
    return valid(NAV_LATERAL_SCALE) && nav_lateral_scale() != 0.0f;
}

bool Navigation::nav_vertical_scale_valid() const {
    return valid(NAV_VERTICAL_SCALE) && nav_vertical_scale() != 0.0f;
}

float Navigation::nav_track_now() const {
    // Wrapping to the short way round handles north: a track of 350 stored at heading 355, with
    // the heading now 10, has turned 15 and gives 5.
    const float turned = wrap180(flight_.heading().value - track_heading_);
    return wrap360(nav_track() + turned);
}

float Navigation::nav_true_track() const {
    return wrap360(nav_magvar() + nav_track());
}

bool Navigation::nav_true_track_valid() const {
    return nav_track_valid() && nav_magvar_valid();
}

bool Navigation::nav_next_leg_valid() const {
    const FlightPlan& fp = fp_;
    const int to = fp.fp_to_index();
    // The leg needs a waypoint after TO: in a plan of 5, TO index 3 passes and index 4, the last,
    // does not.
    if (to == FlightPlan::kNone || to + 1 >= fp.fp_length()) return false;
    return fp.fp_has_position(to) && fp.fp_has_position(to + 1) && nav_magvar_valid();
}

float Navigation::nav_next_dtk() const {
    if (!nav_next_leg_valid()) return nav_dtk();
    const int to = fp_.fp_to_index();
    // The plan's leg track is true, so the variation comes off: 5 with a variation of 10 is -5,
    // wrapped to 355.
    return wrap360(fp_.fp_leg_track(to, to + 1) - nav_magvar());
}

bool Navigation::nav_steering_inputs_valid() const {
    return nav_distance_valid() && nav_waypoint_bearing_valid() && nav_dtk_valid() &&
           nav_xtk_valid() && nav_magvar_valid();
}

bool Navigation::nav_gps_available() const {
    return gps_type_ != 0 || nav_flight_bag_link_active();
}

bool Navigation::nav_flight_bag_link_active() const {
    const Settings& s = settings_;
    // Judged from settings alone, so the result says nothing about whether data is arriving.
    const int serial3 = s.settings_get(CFG_SERIAL_3);
    return (serial3 == kSerial3Tether || serial3 == kSerial3EfisTether) &&
           s.settings_get(CFG_WIRELESS_GPS) == kWirelessGpsFlightBag;
}

void Navigation::nav_flight_bag_position(float latitude, float longitude, bool ground_speed_valid,
                                         float ground_speed, LegSequencing sequencing) {
    if (nav_source_.nav_source() != kSourceFlightBag) return;
    nav_set_latitude(latitude);
    nav_set_longitude(longitude);
    // Without a valid speed the previous one is left to expire rather than being cleared.
    if (ground_speed_valid) nav_set_ground_speed(ground_speed);
    if (sequencing != LEG_SEQUENCING_SKIP)
        fp_.fp_sequence(latitude, longitude, sequencing == LEG_SEQUENCING_FULL ? 1 : 0);
    // Has to come last, as it reads back the position just stored and uses the leg that
    // fp_sequence() may have changed.
    nav_flight_bag_guidance();
}

void Navigation::nav_flight_bag_guidance() {
    const float lat = nav_latitude();
    const float lon = nav_longitude();
    // The marker, 181, lies outside the range of real coordinates, so an exact comparison cannot
    // reject a true position.
    if (lat == kNoPosition || lon == kNoPosition) return;
    const FlightPlan& fp = fp_;
    const int from = fp.fp_from_index();
    const int to = fp.fp_to_index();
    if (from == FlightPlan::kNone || to == FlightPlan::kNone) return;
    if (!fp.fp_has_position(from) || !fp.fp_has_position(to)) return;
    const float to_lat = fp.fp_latitude(to);
    const float to_lon = fp.fp_longitude(to);
    const float leg_track = fp.fp_leg_track(from, to);
    const float bearing = gc_initial_bearing(lat, lon, to_lat, to_lon);
    // Metres to nautical miles: 18520 m becomes 10.
    const float distance = static_cast<float>(haversine_m(lat, lon, to_lat, to_lon)) / kMetresPerNm;
    // Bearing and leg track are both still true here. The variation is taken off only in the
    // stored courses below; removing it from one of these two alone would skew the cross-track.
    nav_set_xtk(gc_cross_track_to_waypoint_nm(distance, bearing, leg_track));
    nav_set_dtk(leg_track - nav_magvar());
    nav_set_waypoint_bearing(bearing - nav_magvar());
    nav_set_distance(distance);
}

float Navigation::nav_model_variation(std::int32_t latitude_e7, std::int32_t longitude_e7,
                                      float altitude) {
    // The year is fixed by the build, so the result does not follow the calendar while the unit is
    // in use.
    return magvar_at(latitude_e7, longitude_e7, altitude, build_date_year());
}

}  // namespace orbis
