/*
 * Tracks nearby aircraft in a fixed pool and keeps a separate record for the ownship. One-byte
 * indices thread the pool into a free list and a doubly linked active list. A caller takes a
 * record, fills it, then either inserts it at the head of the active list or merges it into the
 * record already there, which frees the new one. Reports and the sources passed with them feed the
 * ownship, whose validity decides whether distances are known. traffic_age advances the ages and
 * drops expired records, and traffic_status_update then turns the ownship age and link activity
 * into one status.
 */
#include "traffic/traffic_store.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "traffic/traffic_geo.h"

namespace orbis {
namespace {

constexpr float kMetresPerNm = 1852.0f;
// Stands for an unknown distance, since 0 would read as a target at the ownship's own position.
// Every ordered comparison with it is false.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint32_t kOwnshipGapFields = TF_POSITION | TF_GEOMETRIC_ALTITUDE | TF_TRACK;

// Copies one field's presence and value from src into dst.
template <typename T>
void take_field(TrafficRecord& dst, const TrafficRecord& src, std::uint32_t flag,
                T TrafficRecord::*f) {
    // A flag missing from src is also cleared in dst, so the field becomes absent while its old
    // value stays behind unread. With dst flags 0110, src flags 0001 and flag 0010, dst ends as
    // 0100.
    dst.flags = (dst.flags & ~flag) | (src.flags & flag);
    if (src.flags & flag) dst.*f = src.*f;
}

float nm(std::int32_t metres) {
    return static_cast<float>(metres) / kMetresPerNm;
}

}  // namespace

// Chains every slot to its successor and ends the chain with kNone, so kNone must lie outside the
// range of pool indices. Pointers handed out earlier no longer refer to live records afterwards.
void TrafficStore::traffic_init() {
    for (int i = 0; i < kPoolSize; ++i) {
        pool_[i] = PooledRecord{};
        pool_[i].index = static_cast<std::uint8_t>(i);
        pool_[i].next = i + 1 < kPoolSize ? static_cast<std::uint8_t>(i + 1) : kNone;
        pool_[i].where = kFree;
    }
    free_head_ = 0;
    head_ = tail_ = kNone;
    count_ = 0;
    ownship_ = TrafficRecord{};
    // No report has been received: the ownship starts out of date rather than fresh.
    ownship_age_ = kTrafficAgeLimit;
    ownship_valid_ = false;
    status_ = TRAFFIC_NO_LINK;
    stats_ = TrafficStatistics{};
}

// Overwrites both links, so a record in the active list must be detached from its neighbours
// first. The freed slot becomes the next one handed out.
void TrafficStore::push_free(PooledRecord& rec) {
    rec.prev = kNone;
    rec.next = free_head_;
    rec.where = kFree;
    free_head_ = rec.index;
}

// Works only on active records, which makes a second call for the same record harmless: the first
// one has already marked it kFree.
void TrafficStore::unlink(PooledRecord& rec) {
    if (rec.where != kActive) return;
    if (head_ == rec.index || rec.prev != kNone) --count_;
    if (rec.prev != kNone)
        pool_[rec.prev].next = rec.next;
    else
        head_ = rec.next;
    if (rec.next != kNone)
        pool_[rec.next].prev = rec.prev;
    else
        tail_ = rec.prev;
    // Has to come last, because it replaces the links that the steps above still read.
    push_free(rec);
}

// With no free slot left, an active record is evicted by distance. Equal distances keep the one
// met first: for 3, 9 and 9 NM from the head, the second record goes. Take the record before
// calling traffic_find, because an eviction can recycle a record found earlier.
PooledRecord* TrafficStore::traffic_take_record() {
    if (free_head_ == kNone) {
        PooledRecord* pick = at(head_);
        for (PooledRecord* r = pick; r; r = at(r->next))
            if (r->distance > pick->distance) pick = r;
        // Both lists are empty only when every slot is taken and not yet inserted or released.
        if (!pick) return nullptr;
        unlink(*pick);
    }
    // After an eviction this is the slot that unlink has just put at the front of the free list.
    PooledRecord& rec = pool_[free_head_];
    free_head_ = rec.next;
    // Assigns only the base part, so the slot keeps its index, on which all links depend.
    static_cast<TrafficRecord&>(rec) = TrafficRecord{};
    rec.distance = kNaN;
    rec.prev = rec.next = kNone;
    rec.age = 0;
    rec.drawn = 0;
    rec.where = kTaken;
    return &rec;
}

// Accepts null and ignores records that are active or already free, so an active record cannot end
// up in both lists.
void TrafficStore::traffic_release_record(PooledRecord* rec) {
    if (rec && rec->where == kTaken) push_free(*rec);
}

PooledRecord* TrafficStore::traffic_find(std::uint32_t address) {
    for (PooledRecord* r = at(head_); r; r = at(r->next))
        if (r->address == address) return r;
    return nullptr;
}

float TrafficStore::distance_from_ownship(const TrafficRecord& rec) const {
    return ownship_valid_ ? distance(ownship_, rec) : kNaN;
}

// Does not look for a duplicate address; the caller has to try traffic_find first and use
// traffic_update on a match. The distance is a snapshot against the ownship at this moment.
void TrafficStore::traffic_insert(PooledRecord* rec) {
    if (!rec || rec->where != kTaken) return;
    rec->distance = distance_from_ownship(*rec);
    rec->prev = kNone;
    rec->next = head_;
    if (head_ != kNone)
        pool_[head_].prev = rec->index;
    else
        tail_ = rec->index;
    head_ = rec->index;
    rec->where = kActive;
    ++count_;
}

// Makes existing mirror fresh for the merged fields, so a field that the new report lacks is
// withdrawn rather than kept. On the early return fresh is not released and still belongs to the
// caller.
void TrafficStore::traffic_update(PooledRecord* existing, PooledRecord* fresh) {
    if (!existing || !fresh || existing == fresh) return;
    TrafficRecord& e = *existing;
    const TrafficRecord& n = *fresh;
    take_field(e, n, TF_TIME, &TrafficRecord::time);
    take_field(e, n, TF_ADDRESS, &TrafficRecord::address);
    take_field(e, n, TF_POSITION, &TrafficRecord::latitude);
    // Latitude and longitude share one flag, so both must be copied together.
    if (n.has(TF_POSITION)) e.longitude = n.longitude;
    take_field(e, n, TF_PRESSURE_ALTITUDE, &TrafficRecord::pressure_altitude);
    take_field(e, n, TF_GEOMETRIC_ALTITUDE, &TrafficRecord::geometric_altitude);
    take_field(e, n, TF_TRACK, &TrafficRecord::track);
    take_field(e, n, TF_GROUND_SPEED, &TrafficRecord::ground_speed);
    // The callsign is a plain array, which take_field cannot assign, so its flag and bytes are
    // handled by hand.
    e.flags = (e.flags & ~TF_CALLSIGN) | (n.flags & TF_CALLSIGN);
    if (n.has(TF_CALLSIGN)) std::memcpy(e.callsign, n.callsign, sizeof e.callsign);
    take_field(e, n, TF_VERTICAL_RATE, &TrafficRecord::vertical_rate);
    take_field(e, n, TF_ADDRESS_TYPE, &TrafficRecord::address_type);
    take_field(e, n, TF_EMITTER_CATEGORY, &TrafficRecord::emitter_category);
    take_field(e, n, TF_ALERT_STATUS, &TrafficRecord::alert_status);
    take_field(e, n, TF_EMERGENCY_CODE, &TrafficRecord::emergency_code);
    take_field(e, n, TF_AIRBORNE, &TrafficRecord::airborne);
    take_field(e, n, TF_EXTRAPOLATED, &TrafficRecord::extrapolated);
    // A report with at least one of these fields counts as a sign of life. One with none of them
    // still clears their flags above, but leaves age and distance as they were. A field added to
    // the merge belongs in this mask too.
    constexpr std::uint32_t kMerged =
        TF_TIME | TF_ADDRESS | TF_POSITION | TF_PRESSURE_ALTITUDE | TF_GEOMETRIC_ALTITUDE |
        TF_TRACK | TF_GROUND_SPEED | TF_CALLSIGN | TF_VERTICAL_RATE | TF_ADDRESS_TYPE |
        TF_EMITTER_CATEGORY | TF_ALERT_STATUS | TF_EMERGENCY_CODE | TF_AIRBORNE | TF_EXTRAPOLATED;
    if (n.flags & kMerged) {
        existing->age = 0;
        existing->distance = distance_from_ownship(e);
    }
    traffic_release_record(fresh);
}

PooledRecord* TrafficStore::traffic_first() {
    return at(head_);
}

PooledRecord* TrafficStore::traffic_next(const PooledRecord* rec) {
    return rec ? at(rec->next) : nullptr;
}

// The own pressure altitude survives the replacement, flag and value alike, and overrides whatever
// the report holds in that field.
void TrafficStore::ownship_replace(const TrafficRecord& report, const OwnshipSources& src) {
    const bool had_own = ownship_.has(TF_OWN_PRESSURE_ALTITUDE);
    const std::int32_t own = ownship_.own_pressure_altitude;
    ownship_ = report;
    ownship_.flags &= ~TF_OWN_PRESSURE_ALTITUDE;
    if (had_own) ownship_.flags |= TF_OWN_PRESSURE_ALTITUDE;
    ownship_.own_pressure_altitude = own;
    ownship_valid_ = true;
    fill_ownship_gaps(src);
    ownship_age_ = 0;
}

// Leaves ownship_valid_ alone. Resetting the age is what lets the next traffic_status_update
// declare the ownship valid.
void TrafficStore::ownship_merge(const TrafficRecord& report, const OwnshipSources& src) {
    take_field(ownship_, report, TF_TIME, &TrafficRecord::time);
    take_field(ownship_, report, TF_POSITION, &TrafficRecord::latitude);
    if (report.has(TF_POSITION)) ownship_.longitude = report.longitude;
    take_field(ownship_, report, TF_PRESSURE_ALTITUDE, &TrafficRecord::pressure_altitude);
    take_field(ownship_, report, TF_GEOMETRIC_ALTITUDE, &TrafficRecord::geometric_altitude);
    take_field(ownship_, report, TF_TRACK, &TrafficRecord::track);
    take_field(ownship_, report, TF_MAGNETIC_TRACK, &TrafficRecord::magnetic_track);
    take_field(ownship_, report, TF_FIX_QUALITY, &TrafficRecord::fix_quality);
    take_field(ownship_, report, TF_SATELLITES, &TrafficRecord::satellites);
    fill_ownship_gaps(src);
    ownship_age_ = 0;
}

// Fills only what the last report left open, except in demo mode, which overwrites its fields on
// each call.
void TrafficStore::fill_ownship_gaps(const OwnshipSources& src) {
    if (!src.gps_source_active) return;
    TrafficRecord& o = ownship_;
    // Without a known GPS altitude the report's own altitude (or its absence) stands: a
    // made-up 0 ft would skew every target's relative altitude.
    const std::uint32_t fillable =
        src.gps_altitude_valid ? kOwnshipGapFields : kOwnshipGapFields & ~TF_GEOMETRIC_ALTITUDE;
    if (src.demo) {
        // The demo flight is the ownship's only report: without it no target would ever have a
        // distance and the traffic page would stay empty.
        ownship_valid_ = true;
        ownship_age_ = 0;
        o.latitude = static_cast<std::int32_t>(src.demo_latitude * 1e7);
        o.longitude = static_cast<std::int32_t>(src.demo_longitude * 1e7);
        o.geometric_altitude = static_cast<std::int32_t>(src.demo_altitude);
        o.track = static_cast<std::uint16_t>(src.demo_track);
        o.ground_speed = static_cast<std::uint32_t>(src.demo_ground_speed);
        o.flags |= kOwnshipGapFields | TF_GROUND_SPEED;
    } else if (src.nav_position_valid && src.ground_track_valid &&
               (o.flags & fillable) != fillable) {
        // One missing field replaces the whole group, so position and track come from the same
        // source. A report with a position but no track thus gets both from navigation. Scaling
        // 47.5 degrees gives 475000000, and even 180 degrees fits in 32 bits.
        o.latitude = static_cast<std::int32_t>(src.nav_latitude * 1e7);
        o.longitude = static_cast<std::int32_t>(src.nav_longitude * 1e7);
        o.track = static_cast<std::uint16_t>(src.true_track);
        if (src.gps_altitude_valid)
            o.geometric_altitude = static_cast<std::int32_t>(src.gps_altitude);
        o.flags |= fillable;
    }
    // Once filled, the flag keeps later calls from refreshing the value until a report or an
    // expired ownship clears it.
    if (!o.has(TF_PRESSURE_ALTITUDE) && src.altitude_valid) {
        o.pressure_altitude = static_cast<std::int32_t>(src.pressure_altitude);
        o.flags |= TF_PRESSURE_ALTITUDE;
    }
    if (!o.has(TF_MAGNETIC_TRACK) && src.mag_heading_valid) {
        o.magnetic_track = static_cast<std::int16_t>(src.mag_heading);
        o.flags |= TF_MAGNETIC_TRACK;
    }
}

void TrafficStore::compute_statistics() {
    TrafficStatistics s{};
    // The sums are doubles because three longitudes of 80 degrees already add up to 2400000000,
    // beyond a signed 32-bit integer.
    double lat = 0.0, lon = 0.0;
    for (PooledRecord* r = at(head_); r; r = at(r->next)) {
        if (!r->has(TF_POSITION)) continue;
        ++s.with_position;
        if (r->source == kSourceUat)
            ++s.from_uat;
        else if (r->source == kSourceUnknown)
            ++s.unstated;
        else
            ++s.others;
        lat += r->latitude;
        lon += r->longitude;
    }
    if (s.with_position > 0) {
        s.mean.valid = true;
        s.mean.latitude = static_cast<std::int32_t>(lat / s.with_position);
        s.mean.longitude = static_cast<std::int32_t>(lon / s.with_position);
    }
    // Replaces the previous result as a whole, so without any position the mean becomes invalid
    // instead of keeping an old value.
    stats_ = s;
}

void TrafficStore::traffic_age(int limit) {
    // Stops at limit, so traffic_status_update must not be given a larger limit, or the ownship
    // would never expire.
    if (ownship_age_ < limit) ++ownship_age_;
    for (PooledRecord* r = at(head_); r; r = at(r->next))
        if (r->age < 0xFFFF) ++r->age;
    // Runs before the removal below, so a record expiring in this pass is still counted once more.
    compute_statistics();
    for (PooledRecord* r = at(head_); r;) {
        // Must be read before unlink, which redirects the record's next link into the free list.
        PooledRecord* next = at(r->next);
        // With a limit of 30, a record at age 29 is raised to 30 above and removed here.
        if (r->age >= limit) unlink(*r);
        r = next;
    }
}

void TrafficStore::traffic_status_update(int limit, std::uint16_t link_activity,
                                         const OwnshipSources& src) {
    ownship_valid_ = ownship_age_ < limit;
    // Dropping the other flags lets the gap filling below supply current values on each call while
    // no report arrives.
    if (!ownship_valid_) ownship_.flags &= TF_OWN_PRESSURE_ALTITUDE;
    // Has to follow the age test, because demo mode sets ownship_valid_ again here.
    fill_ownship_gaps(src);
    const bool gps = src.gps_source_active && src.nav_gps_valid;
    constexpr std::uint32_t kAnyAltitude =
        TF_GEOMETRIC_ALTITUDE | TF_PRESSURE_ALTITUDE | TF_OWN_PRESSURE_ALTITUDE;
    // The first matching case wins, so a lost link hides every other condition, and the later
    // tests may rely on a valid ownship.
    if (link_activity >= kLinkLostSeconds)
        status_ = TRAFFIC_NO_LINK;
    else if (!gps && !ownship_valid_)
        status_ = TRAFFIC_NO_GPS_SOURCE;
    else if (!ownship_valid_)
        status_ = TRAFFIC_NO_ADSB_IN;
    else if (!ownship_.has(TF_POSITION))
        status_ = TRAFFIC_NO_GPS_FIX;
    else if (ownship_.flags & kAnyAltitude)
        status_ = TRAFFIC_NORMAL;
    else
        status_ = TRAFFIC_NO_OWN_ALTITUDE;
}

// Returns b minus a, positive when b is higher. The pairings are tried in order, pressure before
// geometric. If a has own pressure 5000 and geometric 5200, and b has pressure 5700 and geometric
// 6100, the result is 700 with REL_ALT_PRESSURE, not 900.
RelativeAltitude TrafficStore::relative_altitude(const TrafficRecord& a, const TrafficRecord& b) {
    struct Pairing {
        std::uint32_t a_flag;
        std::int32_t TrafficRecord::*a_field;
        std::uint32_t b_flag;
        std::int32_t TrafficRecord::*b_field;
        RelativeAltitudeKind kind;
    };
    static constexpr Pairing kPairings[] = {
        {TF_OWN_PRESSURE_ALTITUDE, &TrafficRecord::own_pressure_altitude, TF_OWN_PRESSURE_ALTITUDE,
         &TrafficRecord::own_pressure_altitude, REL_ALT_OWN_PRESSURE},
        {TF_OWN_PRESSURE_ALTITUDE, &TrafficRecord::own_pressure_altitude, TF_PRESSURE_ALTITUDE,
         &TrafficRecord::pressure_altitude, REL_ALT_PRESSURE},
        {TF_PRESSURE_ALTITUDE, &TrafficRecord::pressure_altitude, TF_PRESSURE_ALTITUDE,
         &TrafficRecord::pressure_altitude, REL_ALT_PRESSURE},
        {TF_PRESSURE_ALTITUDE, &TrafficRecord::pressure_altitude, TF_OWN_PRESSURE_ALTITUDE,
         &TrafficRecord::own_pressure_altitude, REL_ALT_PRESSURE},
        {TF_GEOMETRIC_ALTITUDE, &TrafficRecord::geometric_altitude, TF_GEOMETRIC_ALTITUDE,
         &TrafficRecord::geometric_altitude, REL_ALT_GEOMETRIC},
    };
    for (const Pairing& p : kPairings)
        if (a.has(p.a_flag) && b.has(p.b_flag)) return {b.*p.b_field - a.*p.a_field, p.kind};
    // The number is only a filler, so callers must check the kind before using it.
    return {0x7FFFFFFF, REL_ALT_NONE};
}

// Measures along the latitude of from and takes the sign from the longitudes, since the distance
// itself is never negative. Unlike distance, it does not check TF_POSITION; the caller must.
float TrafficStore::east_offset(const TrafficRecord& from, const TrafficRecord& to) {
    const float d =
        nm(traffic_distance_e7(from.latitude, from.longitude, from.latitude, to.longitude));
    return to.longitude < from.longitude ? -d : d;
}

float TrafficStore::north_offset(const TrafficRecord& from, const TrafficRecord& to) {
    const float d =
        nm(traffic_distance_e7(from.latitude, from.longitude, to.latitude, from.longitude));
    return to.latitude < from.latitude ? -d : d;
}

float TrafficStore::distance(const TrafficRecord& from, const TrafficRecord& to) {
    if (!from.has(TF_POSITION) || !to.has(TF_POSITION)) return kNaN;
    return nm(traffic_distance_e7(from.latitude, from.longitude, to.latitude, to.longitude));
}

// Differs from count_ by leaving out the ownship's own address, but only while the ownship is
// valid. Five active records, one of them the ownship, give 4.
int TrafficStore::target_count() const {
    int n = 0;
    for (std::uint8_t i = head_; i != kNone; i = pool_[i].next)
        if (!(ownship_valid_ && pool_[i].address == ownship_.address)) ++n;
    return n;
}

PooledRecord* TrafficStore::first_drawn_from_head() {
    for (PooledRecord* r = at(head_); r; r = at(r->next))
        if (r->drawn) return r;
    return nullptr;
}

// Starts at the record inserted longest ago, since insertion happens at the head.
PooledRecord* TrafficStore::first_drawn_from_tail() {
    for (PooledRecord* r = at(tail_); r; r = at(r->prev))
        if (r->drawn) return r;
    return nullptr;
}

// Returns nullptr at the end of the list and for a null rec; wrapping around is left to the
// caller.
PooledRecord* TrafficStore::next_drawn(const PooledRecord* rec) {
    for (PooledRecord* r = rec ? at(rec->next) : nullptr; r; r = at(r->next))
        if (r->drawn) return r;
    return nullptr;
}

PooledRecord* TrafficStore::prev_drawn(const PooledRecord* rec) {
    for (PooledRecord* r = rec ? at(rec->prev) : nullptr; r; r = at(r->prev))
        if (r->drawn) return r;
    return nullptr;
}

// Checks that each slot is in exactly one list or taken. With at_rest no record may be taken;
// otherwise one may be, as between traffic_take_record and its insertion or release.
bool TrafficStore::invariants_hold(bool at_rest) const {
    std::array<int, kPoolSize> seen{};
    int active = 0;
    std::uint8_t prev = kNone;
    for (std::uint8_t i = head_; i != kNone; i = pool_[i].next) {
        // The range test must come first, as it guards the array accesses. The seen counter also
        // ends the walk if the links form a loop.
        if (i >= kPoolSize || seen[i]++ || pool_[i].prev != prev || pool_[i].where != kActive)
            return false;
        prev = i;
        ++active;
    }
    if (tail_ != prev || active != count_) return false;
    for (std::uint8_t i = free_head_; i != kNone; i = pool_[i].next)
        if (i >= kPoolSize || seen[i]++ || pool_[i].where != kFree) return false;
    int taken = 0;
    for (int i = 0; i < kPoolSize; ++i) {
        if (pool_[i].index != i) return false;
        // A slot found in neither list must be marked as taken, otherwise it has been lost.
        if (!seen[i]) {
            if (pool_[i].where != kTaken) return false;
            ++taken;
        }
    }
    return taken <= (at_rest ? 0 : 1);
}

}  // namespace orbis
