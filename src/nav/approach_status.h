#pragma once

namespace orbis {

// The navigator's flight phases and approach types (the approach status word), with the texts
// the course displays give them. Values without a row are unnamed.
enum FlightPhase : int {
    PHASE_ENROUTE = 0,
    PHASE_TERMINAL = 1,
    PHASE_APPROACH = 2,
    PHASE_OCEANIC = 4
};
enum ApproachType : int {
    APPROACH_NONE = 0,
    APPROACH_LNAV = 1,
    APPROACH_LNAV_VNAV = 2,
    APPROACH_LP = 4,
    APPROACH_LPV = 5
};

struct StatusName {
    int value;
    const char* text;
};

inline constexpr StatusName kFlightPhaseNames[] = {
    {PHASE_ENROUTE, "ENROUTE"},
    {PHASE_TERMINAL, "TERM"},
    {PHASE_APPROACH, "APPR"},
    {PHASE_OCEANIC, "OCEANIC"},
};

inline constexpr StatusName kApproachTypeNames[] = {
    {APPROACH_LNAV, "LNAV"},
    {APPROACH_LNAV_VNAV, "LNAV/VNAV"},
    {APPROACH_LP, "LP"},
    {APPROACH_LPV, "LPV"},
};

// The row's text, or `otherwise` for a value without one.
template <int N>
constexpr const char* status_name(const StatusName (&table)[N], int value, const char* otherwise) {
    for (const StatusName& row : table) {
        if (row.value == value) return row.text;
    }
    return otherwise;
}

constexpr const char* flight_phase_text(int phase) {
    return status_name(kFlightPhaseNames, phase, "");
}
constexpr const char* approach_type_text(int type) {
    return status_name(kApproachTypeNames, type, "");
}

}  // namespace orbis
