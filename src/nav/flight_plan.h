#pragma once

#include <array>
#include <cstdint>

#include "common/geo.h"
#include "nav/waypoint_kinds.h"

namespace orbis {

class FlightData;

// One waypoint of the plan. Power-on leaves every record zero; a reset gives the values below.
struct Waypoint {
    static constexpr int kIdentSize = 6;  // five characters and a terminator
    static constexpr float kNoPosition = 181.0f;

    int kind = 0;
    std::uint8_t arc = 0;
    int turn_right = 0;
    // One byte more than stored so that a full six-character ident still ends in a NUL.
    std::array<char, kIdentSize + 1> ident{};
    float latitude = 0.0f;
    float longitude = 0.0f;
    float arc_start_course = 0.0f;
    float arc_radius = 0.0f;
    float arc_sweep = 0.0f;
    std::uint8_t sequence_flag = 0;

    static Waypoint reset_value();
};

// The geometry of an arc that starts at a waypoint.
struct WaypointArc {
    std::uint8_t arc = 0;
    int turn_right = 0;
    float start_course = 0.0f;
    float radius = 0.0f;
    float sweep = 0.0f;
};

// The route from the navigator or the flight bag, its active leg and their freshness.
class FlightPlan {
  public:
    static constexpr int kCapacity = 128;
    static constexpr int kNone = 256;
    static constexpr int kFreshSeconds = 10;

    explicit FlightPlan(const FlightData& flight) : flight_(flight) {}

    void fp_clear();
    void fp_set_length(int n);
    int fp_length() const { return length_; }
    // ident: at most six bytes are taken, fewer when a NUL comes first. Returns 1 on a change.
    int fp_set_waypoint(int index, const char* ident, float latitude, float longitude,
                        int sequence_flag, int kind, const WaypointArc& arc);

    bool fp_has_position(int index) const;
    int fp_sequence_flag(int index) const;
    int fp_arc(int index) const;
    float fp_arc_start_course(int index) const;
    float fp_arc_radius(int index) const;
    float fp_arc_sweep(int index) const;
    int fp_turn_right(int index) const;
    int fp_kind(int index) const;
    const char* fp_ident(int index) const;
    float fp_latitude(int index) const;
    float fp_longitude(int index) const;

    void fp_set_from(int index);
    void fp_set_to(int index);
    void fp_set_active_leg(const char* from_ident, float from_lat, float from_lon,
                           const char* to_ident, float to_lat, float to_lon);
    void fp_refresh() { plan_fresh_ = kFreshSeconds; }
    int fp_from_index() const;
    int fp_to_index() const;

    float fp_leg_track(int a, int b) const;
    // Nautical miles from the waypoint to the aircraft along its parallel and its meridian,
    // positive when the aircraft is east or north of it.
    float fp_east_offset(int index, LatLon aircraft) const;
    float fp_north_offset(int index, LatLon aircraft) const;

    void fp_sequence(float latitude, float longitude, int force);
    // Once a second: the countdowns, then the demo route while the demo flight runs.
    void fp_tick();

    int from_fresh() const { return from_fresh_; }
    int to_fresh() const { return to_fresh_; }
    int plan_fresh() const { return plan_fresh_; }

  private:
    static bool in_range(int index) { return index >= 0 && index < kCapacity; }
    const Waypoint* at(int index) const { return in_range(index) ? &wpt_[index] : nullptr; }
    int find_waypoint(int start, const char* ident, float lat, float lon) const;
    float leg_cost(int i, LatLon p) const;
    void clear_leg();
    void load_demo_route();

    const FlightData& flight_;
    std::array<Waypoint, kCapacity> wpt_{};
    int length_ = 0;
    int from_ = kNone;
    int to_ = kNone;
    int from_fresh_ = 0;
    int to_fresh_ = 0;
    int plan_fresh_ = 0;
};

}  // namespace orbis
