#pragma once

#include <cstddef>

#include "traffic/traffic_store.h"

namespace orbis {

// The page's pure arithmetic and texts, apart from the drawing so that they can be checked.

struct ScreenPoint {
    float x;
    float y;
};

// Where a target lies on a page at range range_nm with the ownship track up_deg up, given how
// far east and how far south of the ownship it is (nautical miles).
ScreenPoint traffic_position(float east_nm, float south_nm, float up_deg, int range_nm);

// The three ring labels, outer ring first: the range, two thirds and one third of it.
struct RingLabels {
    char text[3][16];
};
RingLabels ring_labels(int range_nm);

// The relative altitude in hundreds of feet with its sign, and whether it goes below the
// symbol; empty without a known kind.
struct AltitudeTag {
    char text[24];
    bool below;
};
AltitudeTag altitude_tag(const RelativeAltitude& rel);

// The detail band's values: "4.3nm", "12nm", "---nm"; "6500ft", "---ft"; "94kt", "---kt".
void distance_text(float nm, char* out, std::size_t size);
void altitude_text(const TrafficRecord& r, char* out, std::size_t size);
void speed_text(const TrafficRecord& r, char* out, std::size_t size);
// The callsign as shown (at most 8 characters), or "--------" without one.
void callsign_text(const TrafficRecord& r, char* out, std::size_t size);

// Table lookups that print nothing (null) outside their tables.
const char* emergency_label(int code);
const char* emitter_label(int category);

}  // namespace orbis
