#pragma once

#include <array>
#include <cstdint>

#include "traffic/adsb.h"
#include "traffic/traffic_record.h"

namespace orbis {

// A traffic record in the store's pool, with its list links.
struct PooledRecord : TrafficRecord {
    float distance = 0.0f;  // nautical miles from ownship; NaN when not computable
    std::uint16_t age = 0;  // seconds since the record last changed
    std::uint8_t drawn = 0;
    std::uint8_t index = 0;
    std::uint8_t prev = 255;
    std::uint8_t next = 255;
    std::uint8_t where = 0;  // which list holds it (store bookkeeping)
};

// What the ownship's missing fields are filled from: the navigation record and the instrument's
// own sensors, as the caller finds them at the moment of the call.
struct OwnshipSources {
    bool gps_source_active = false;  // a navigation GPS source is active
    bool nav_gps_valid = false;
    bool nav_position_valid = false;
    bool ground_track_valid = false;
    double nav_latitude = 0.0, nav_longitude = 0.0;  // degrees
    bool gps_altitude_valid = false;                 // no navigation source sets it yet
    float gps_altitude = 0.0f;                       // feet
    float true_track = 0.0f;
    bool altitude_valid = false;
    float pressure_altitude = 0.0f;
    bool mag_heading_valid = false;
    float mag_heading = 0.0f;
    // The demo flight supplies position, altitude, track and speed, and counts as the ownship
    // report (the ownship stays valid while it runs).
    bool demo = false;
    double demo_latitude = 0.0, demo_longitude = 0.0;
    float demo_altitude = 0.0f, demo_track = 0.0f, demo_ground_speed = 0.0f;
};

// Traffic status shown by the traffic page: X(value, name).
#define ORBIS_TRAFFIC_STATUS(X)   \
    X(0, TRAFFIC_NO_LINK)         \
    X(1, TRAFFIC_NO_GPS_SOURCE)   \
    X(2, TRAFFIC_NO_OWN_ALTITUDE) \
    X(3, TRAFFIC_NORMAL)          \
    X(4, TRAFFIC_NO_GPS_FIX)      \
    X(5, TRAFFIC_NO_ADSB_IN)

enum TrafficStatus : std::uint8_t {
#define ORBIS_TRAFFIC_STATUS_ENUM(value, name) name = value,
    ORBIS_TRAFFIC_STATUS(ORBIS_TRAFFIC_STATUS_ENUM)
#undef ORBIS_TRAFFIC_STATUS_ENUM
};

// Kinds of relative altitude.
enum RelativeAltitudeKind : std::uint8_t {
    REL_ALT_PRESSURE = 0,
    REL_ALT_GEOMETRIC = 1,
    REL_ALT_OWN_PRESSURE = 2,
    REL_ALT_NONE = 3,
};

struct RelativeAltitude {
    std::int32_t feet;
    RelativeAltitudeKind kind;
};

struct TrafficStatistics {
    int with_position = 0;
    int from_uat = 0;
    int unstated = 0;
    int others = 0;
    MeanPosition mean;
};

inline constexpr int kTrafficAgeLimit = 13;
inline constexpr std::uint16_t kLinkLostSeconds = 5;

// The traffic store: a pool of 200 records in a free list and an active list (newest first),
// the ownship record, and the traffic status.
class TrafficStore {
  public:
    static constexpr int kPoolSize = 200;
    static constexpr std::uint8_t kNone = 255;

    TrafficStore() { traffic_init(); }

    void traffic_init();
    PooledRecord* traffic_take_record();
    void traffic_release_record(PooledRecord* rec);
    PooledRecord* traffic_find(std::uint32_t address);
    void traffic_insert(PooledRecord* rec);
    void traffic_update(PooledRecord* existing, PooledRecord* fresh);
    PooledRecord* traffic_first();
    PooledRecord* traffic_next(const PooledRecord* rec);
    const PooledRecord* traffic_first() const { return at(head_); }
    const PooledRecord* traffic_next(const PooledRecord* rec) const {
        return rec ? at(rec->next) : nullptr;
    }

    TrafficRecord& traffic_ownship() { return ownship_; }
    const TrafficRecord& traffic_ownship() const { return ownship_; }
    bool ownship_valid() const { return ownship_valid_; }
    std::uint16_t ownship_age() const { return ownship_age_; }
    void ownship_replace(const TrafficRecord& report, const OwnshipSources& src);
    void ownship_merge(const TrafficRecord& report, const OwnshipSources& src);

    void traffic_age(int limit);
    void traffic_status_update(int limit, std::uint16_t link_activity, const OwnshipSources& src);
    std::uint8_t traffic_status() const { return status_; }
    void set_traffic_status(std::uint8_t status) { status_ = status; }

    static RelativeAltitude relative_altitude(const TrafficRecord& a, const TrafficRecord& b);
    static float east_offset(const TrafficRecord& from, const TrafficRecord& to);
    static float north_offset(const TrafficRecord& from, const TrafficRecord& to);
    static float distance(const TrafficRecord& from, const TrafficRecord& to);

    int target_count() const;
    int active_count() const { return count_; }
    const TrafficStatistics& statistics() const { return stats_; }
    void compute_statistics();

    // Drawn-target walks for the traffic page.
    PooledRecord* first_drawn_from_head();
    PooledRecord* first_drawn_from_tail();
    PooledRecord* next_drawn(const PooledRecord* rec);
    PooledRecord* prev_drawn(const PooledRecord* rec);

    // True when every record is in exactly one list (or is the one out on loan, unless the
    // store is at rest between messages), knows its own index, and the links agree.
    bool invariants_hold(bool at_rest = false) const;

  private:
    enum Where : std::uint8_t { kFree, kActive, kTaken };

    void push_free(PooledRecord& rec);
    void unlink(PooledRecord& rec);
    float distance_from_ownship(const TrafficRecord& rec) const;
    void fill_ownship_gaps(const OwnshipSources& src);
    PooledRecord* at(std::uint8_t i) { return i == kNone ? nullptr : &pool_[i]; }
    const PooledRecord* at(std::uint8_t i) const { return i == kNone ? nullptr : &pool_[i]; }

    std::array<PooledRecord, kPoolSize> pool_{};
    std::uint8_t free_head_ = kNone;
    std::uint8_t head_ = kNone;
    std::uint8_t tail_ = kNone;
    std::uint16_t count_ = 0;
    TrafficRecord ownship_{};
    std::uint16_t ownship_age_ = kTrafficAgeLimit;
    bool ownship_valid_ = false;
    std::uint8_t status_ = TRAFFIC_NO_LINK;
    TrafficStatistics stats_{};
};

}  // namespace orbis
