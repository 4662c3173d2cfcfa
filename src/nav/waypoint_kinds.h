#pragma once

namespace orbis {

// Waypoint kinds that the code tells apart, one row each: X(number, name). The navigator sends
// kinds 0..7; the flight bag sends only these two.
#define ORBIS_WAYPOINT_KINDS(X) \
    X(0, WPT_KIND_GENERAL)      \
    X(5, WPT_KIND_HOLD_USER)

enum WaypointKind : int {
#define ORBIS_WAYPOINT_KIND_ENUM(number, name) name = number,
    ORBIS_WAYPOINT_KINDS(ORBIS_WAYPOINT_KIND_ENUM)
#undef ORBIS_WAYPOINT_KIND_ENUM
};

}  // namespace orbis
