#pragma once

#include <cstdint>

#include "settings/settings.h"

namespace orbis {

// Range steps in nautical miles; the outer ring is always 150 pixels out.
inline constexpr int kTrafficRanges[] = {1, 2, 5, 10, 15, 20, 30, 40};
inline constexpr int kTrafficRangeCount = 8;
inline constexpr int kTrafficStartRange = 4;

// Altitude filter (CFG_TRAFFIC_B): how far above and below the ownship a target may be and
// whether a target carrying the ownship's own address is left out. A band of 0 is unlimited.
struct TrafficFilter {
    const char* name;
    int above_ft;
    int below_ft;
    bool hides_own;
};
inline constexpr TrafficFilter kTrafficFilters[] = {
    {"NORMAL", 2700, 2700, true}, {"ABOVE", 8700, 2700, true}, {"BELOW", 2700, 8700, true},
    {"ONLY OWN", 0, 0, true},     {"NONE", 0, 0, false},
};
inline constexpr int kTrafficFilterCount = 5;

// Emergency codes 1..7; other codes print nothing.
inline constexpr const char* kTrafficEmergencyLabels[] = {nullptr, "GEN",  "MED",  "FUEL",
                                                          "COMM",  "INTF", "DOWN", "LINK"};

// Emitter categories 0..21; a gap prints nothing.
inline constexpr const char* kTrafficEmitterLabels[] = {
    "----",       "Light",      "Small",      "Large",     "Hi-Vortex", "Heavy",
    "Hi-Maneuvr", "Rotorcraft", nullptr,      "Glider",    "Balloon",   "Parachute",
    "Ultralight", nullptr,      "UAV",        "Space",     nullptr,     "Sfc-Emerg",
    "Sfc-Svc",    "Obst-Point", "Obst-Clust", "Obst-Line",
};

// The traffic menu's rows, in cursor order.
enum TrafficMenuRow : int {
    TMENU_FILTER,
    TMENU_FLIGHT_PLAN,
    TMENU_GPS_SOURCE,
    TMENU_OWNSHIP_ICAO,
    TMENU_VSI,
    TMENU_WIRELESS_GPS,
    TMENU_COUNT
};

// A menu row that edits one setting through a list of value names; the ownship address row
// is an entry of its own and has no setting here.
struct TrafficMenuOption {
    const char* label;
    int setting;  // -1: not a plain option
    int max;
    const char* names[kTrafficFilterCount];
};
inline constexpr TrafficMenuOption kTrafficMenu[TMENU_COUNT] = {
    {"FILTER", CFG_TRAFFIC_B, 4, {"NORMAL", "ABOVE", "BELOW", "ONLY OWN", "NONE"}},
    {"FLIGHT PLAN", CFG_TRAFFIC_D, 1, {"DISABLED", "ENABLED"}},
    {"GPS SOURCE", CFG_TRAFFIC_A, 1, {"TETHER", "GPS INPUT"}},
    {"OWNSHIP ICAO", -1, 0, {}},
    {"VSI", CFG_TRAFFIC_C, 1, {"DISABLED", "ENABLED"}},
    {"WIRELESS GPS", CFG_WIRELESS_GPS, 1, {"DISABLED", "FOREFLIGHT"}},
};

}  // namespace orbis
