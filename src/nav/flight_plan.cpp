#include "nav/flight_plan.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "sensors/flight_data.h"

namespace orbis {
namespace {

// Legs this short have no usable direction and are not sequenced.
constexpr float kShortestLegNm = 0.001f;
// Being off the ends of a leg costs twice what being beside it does.
constexpr float kOffLegWeight = 2.0f;
// Only five of the six stored bytes count in a match, so idents that differ in the sixth are taken
// as equal.
constexpr int kIdentCompared = 5;

struct DemoWaypoint {
    const char* ident;
    float latitude;
    float longitude;
};

// The built-in route the demo flight follows; records 0..3 of the plan.
constexpr DemoWaypoint kDemoRoute[] = {
    {"KBRG ", 34.645863f, -106.836342f},
    {"KAEG ", 35.144909f, -106.795174f},
    {"KSAF ", 35.617111f, -106.089417f},
    {"KLVS ", 35.654221f, -105.142387f},
};
// One more than the four waypoints in the table, the same length that fp_set_length(4) gives.
constexpr int kDemoRouteLength = 5;

// The ident as stored: at most six bytes, cut at the first NUL, zero-filled.
std::array<char, Waypoint::kIdentSize + 1> stored_ident(const char* ident) {
    std::array<char, Waypoint::kIdentSize + 1> out{};
    // A null ident gives an empty one. The zero fill matters beyond termination: fp_set_waypoint
    // compares the whole array, so bytes after the NUL must be equal too.
    for (int i = 0; i < Waypoint::kIdentSize && ident != nullptr && ident[i] != '\0'; ++i)
        out[i] = ident[i];
    return out;
}

void count_down(int& countdown) {
    if (countdown != 0) --countdown;
}

}  // namespace

// The coordinate 181 lies outside any real latitude or longitude and marks the record as having no
// position. A record still zero from power-on does count as having one, at 0, 0, but its zero
// sequence flag keeps it out of sequencing.
Waypoint Waypoint::reset_value() {
    Waypoint w;
    w.kind = WPT_KIND_HOLD_USER;
    w.latitude = kNoPosition;
    w.longitude = kNoPosition;
    return w;
}

void FlightPlan::fp_clear() {
    wpt_.fill(Waypoint::reset_value());
    length_ = 0;
    from_ = kNone;
    to_ = kNone;
    from_fresh_ = 0;
    to_fresh_ = 0;
    plan_fresh_ = 0;
}

// A count below zero is taken as an empty plan rather than indexing before the first record.
void FlightPlan::fp_set_length(int n) {
    // n is the highest index, not the count: 3 gives a length of 4. From 127 upwards the length
    // stays at the capacity of 128.
    if (n + 1 >= kCapacity) {
        length_ = kCapacity;
        return;
    }
    const int length = n + 1 < 0 ? 0 : n + 1;
    // Records cut off by a shorter plan are reset, so they do not reappear when the plan grows
    // again.
    for (int i = length; i < length_; ++i)
        wpt_[i] = Waypoint::reset_value();
    length_ = length;
}

int FlightPlan::fp_set_waypoint(int index, const char* ident, float latitude, float longitude,
                                int sequence_flag, int kind, const WaypointArc& arc) {
    // The index is checked against the capacity, not the length, so records can be filled before
    // the length is set. This call changes neither the length nor the freshness.
    if (!in_range(index)) return 0;
    Waypoint w;
    w.kind = kind;
    w.arc = arc.arc;
    w.turn_right = arc.turn_right;
    w.ident = stored_ident(ident);
    w.latitude = latitude;
    w.longitude = longitude;
    w.arc_start_course = arc.start_course;
    w.arc_radius = arc.radius;
    w.arc_sweep = arc.sweep;
    w.sequence_flag = static_cast<std::uint8_t>(sequence_flag);
    Waypoint& old = wpt_[index];
    // Exact comparison is enough to tell a repeated transmission from an edit: the same values
    // sent again return 0.
    const bool changed =
        old.kind != w.kind || old.arc != w.arc || old.turn_right != w.turn_right ||
        old.ident != w.ident || old.latitude != w.latitude || old.longitude != w.longitude ||
        old.arc_start_course != w.arc_start_course || old.arc_radius != w.arc_radius ||
        old.arc_sweep != w.arc_sweep || old.sequence_flag != w.sequence_flag;
    old = w;
    return changed ? 1 : 0;
}

bool FlightPlan::fp_has_position(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr && w->latitude != Waypoint::kNoPosition &&
           w->longitude != Waypoint::kNoPosition;
}

// This and the getters below accept any index, including kNone, and answer an index out of range
// with what a reset record holds.
int FlightPlan::fp_sequence_flag(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->sequence_flag : 0;
}
int FlightPlan::fp_arc(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->arc : 0;
}
float FlightPlan::fp_arc_start_course(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->arc_start_course : 0.0f;
}
float FlightPlan::fp_arc_radius(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->arc_radius : 0.0f;
}
float FlightPlan::fp_arc_sweep(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->arc_sweep : 0.0f;
}
int FlightPlan::fp_turn_right(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->turn_right : 0;
}
int FlightPlan::fp_kind(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->kind : WPT_KIND_HOLD_USER;
}
// The pointer leads into the stored record, so its text changes when that waypoint is next
// written.
const char* FlightPlan::fp_ident(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->ident.data() : "";
}
float FlightPlan::fp_latitude(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->latitude : Waypoint::kNoPosition;
}
float FlightPlan::fp_longitude(int index) const {
    const Waypoint* w = at(index);
    return w != nullptr ? w->longitude : Waypoint::kNoPosition;
}

// A valid index restarts its own ten-second countdown; any other index, kNone included, clears the
// end of the leg. The plan's countdown is not touched, so the leg stays unreported until
// fp_refresh or fp_sequence has renewed that as well.
void FlightPlan::fp_set_from(int index) {
    const bool ok = in_range(index);
    from_ = ok ? index : kNone;
    from_fresh_ = ok ? kFreshSeconds : 0;
}

void FlightPlan::fp_set_to(int index) {
    const bool ok = in_range(index);
    to_ = ok ? index : kNone;
    to_fresh_ = ok ? kFreshSeconds : 0;
}

int FlightPlan::find_waypoint(int start, const char* ident, float lat, float lon) const {
    for (int i = start; i < length_; ++i) {
        const Waypoint& w = wpt_[i];
        // Coordinates must be bit-for-bit the values stored, give or take the sign of zero; there
        // is no tolerance. The first match wins.
        if (std::strncmp(w.ident.data(), ident, kIdentCompared) == 0 && w.latitude == lat &&
            w.longitude == lon)
            return i;
    }
    return kNone;
}

void FlightPlan::fp_set_active_leg(const char* from_ident, float from_lat, float from_lon,
                                   const char* to_ident, float to_lat, float to_lon) {
    const int from = find_waypoint(0, from_ident, from_lat, from_lon);
    fp_set_from(from);
    // The search for the second waypoint starts at the first, so in a route A, B, A the leg from B
    // to A finds index 2 and not 0. If the first is not found, both ends are cleared.
    fp_set_to(from == kNone ? kNone : find_waypoint(from, to_ident, to_lat, to_lon));
}

int FlightPlan::fp_from_index() const {
    // An expired countdown hides the index but does not erase it: refreshing the plan shows it
    // again if its own countdown is still running.
    return from_fresh_ != 0 && plan_fresh_ != 0 ? from_ : kNone;
}

int FlightPlan::fp_to_index() const {
    return to_fresh_ != 0 && plan_fresh_ != 0 ? to_ : kNone;
}

float FlightPlan::fp_leg_track(int a, int b) const {
    // Only the indexes are checked here; whether both records hold a position is for the caller to
    // ask through fp_has_position.
    if (!in_range(a) || !in_range(b)) return 0.0f;
    return gc_initial_bearing(wpt_[a].latitude, wpt_[a].longitude, wpt_[b].latitude,
                              wpt_[b].longitude);
}

float FlightPlan::fp_east_offset(int index, LatLon aircraft) const {
    const Waypoint* w = at(index);
    if (w == nullptr) return 0.0f;
    // Both points are put on the waypoint's latitude so that only the longitude difference counts.
    // The distance has no sign, so the comparison of longitudes supplies it.
    const float d = gc_distance_nm(w->latitude, w->longitude, w->latitude, aircraft.lon);
    return aircraft.lon < w->longitude ? -d : d;
}

float FlightPlan::fp_north_offset(int index, LatLon aircraft) const {
    const Waypoint* w = at(index);
    if (w == nullptr) return 0.0f;
    const float d = gc_distance_nm(w->latitude, w->longitude, aircraft.lat, w->longitude);
    return aircraft.lat < w->latitude ? -d : d;
}

void FlightPlan::clear_leg() {
    fp_set_from(kNone);
    fp_set_to(kNone);
}

// The cost of leg (i, i + 1) for position p, or infinity when the leg takes no part.
float FlightPlan::leg_cost(int i, LatLon p) const {
    const Waypoint& a = wpt_[i];
    const Waypoint& b = wpt_[i + 1];
    constexpr float kSkip = std::numeric_limits<float>::infinity();
    if (!fp_has_position(i) || !fp_has_position(i + 1)) return kSkip;
    if (a.sequence_flag == 0 || b.sequence_flag == 0) return kSkip;
    const float length = gc_distance_nm(a.latitude, a.longitude, b.latitude, b.longitude);
    if (length <= kShortestLegNm) return kSkip;
    const LegOffsets o = gc_leg_offsets({a.latitude, a.longitude}, {b.latitude, b.longitude}, p);
    float cost = std::fabs(o.cross_nm);
    // On a 10 nm leg, an aircraft 1 nm to the side and 12 nm along costs 1 + 2 x 2 = 5. Between
    // the ends only the cross-track distance counts.
    if (o.along_nm < 0.0f)
        cost += kOffLegWeight * std::fabs(o.along_nm);
    else if (o.along_nm > length)
        cost += kOffLegWeight * (o.along_nm - length);
    return cost;
}

void FlightPlan::fp_sequence(float latitude, float longitude, int force) {
    int start = 0;
    // While the current leg is fresh the search starts there, so sequencing does not fall back to
    // an earlier leg. A forced call or a stale leg searches the whole plan.
    if (force == 0 && from_fresh_ != 0 && plan_fresh_ != 0) start = from_ == kNone ? 0 : from_;
    int best = kNone;
    float best_cost = std::numeric_limits<float>::infinity();
    for (int i = start; length_ >= 2 && i + 1 < length_; ++i) {
        const float cost = leg_cost(i, {latitude, longitude});
        // The strict comparison keeps the earlier of two equal legs and rejects the infinite cost
        // of a skipped one.
        if (cost < best_cost) {
            best_cost = cost;
            best = i;
        }
    }
    // With fewer than two records or no usable leg, the active leg is dropped rather than left at
    // its old value.
    if (best == kNone) {
        clear_leg();
        return;
    }
    fp_set_from(best);
    fp_set_to(best + 1);
    plan_fresh_ = kFreshSeconds;
}

void FlightPlan::fp_tick() {
    count_down(from_fresh_);
    count_down(to_fresh_);
    count_down(plan_fresh_);
    if (flight_.demo_active()) load_demo_route();
}

// Record 4 keeps whatever it held; it has no sequence flag unless someone gave it one.
void FlightPlan::load_demo_route() {
    for (int i = kDemoRouteLength; i < length_; ++i)
        wpt_[i] = Waypoint::reset_value();
    length_ = kDemoRouteLength;
    for (int i = 0; i < static_cast<int>(std::size(kDemoRoute)); ++i) {
        const DemoWaypoint& d = kDemoRoute[i];
        // The sequence flag of 1 on both ends is what lets leg_cost consider these legs.
        fp_set_waypoint(i, d.ident, d.latitude, d.longitude, 1, WPT_KIND_GENERAL, WaypointArc{});
    }
    // The first leg becomes active again at each demo tick, whatever fp_sequence chose in between.
    fp_set_from(0);
    fp_set_to(1);
    plan_fresh_ = kFreshSeconds;
}

}  // namespace orbis
