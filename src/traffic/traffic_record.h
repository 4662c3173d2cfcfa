/*
 * Defines the common record for one aircraft or the ownship, whatever the source of the report.
 * Optional fields are paired with bits in flags, and TrafficStore merges records by those bits, so
 * a value must be written together with its bit. Clearing a bit withdraws the field without
 * erasing the old value.
 */
#pragma once

#include <cstdint>

namespace orbis {

// Validity bits of a traffic record: X(bit, name, JSON/record field name).
#define ORBIS_TRAFFIC_FLAGS(X)                               \
    X(0, TF_MAGNETIC_TRACK, "magnetic_track")                \
    X(1, TF_TIME, "time")                                    \
    X(2, TF_ADDRESS, "address")                              \
    X(3, TF_POSITION, "position")                            \
    X(4, TF_PRESSURE_ALTITUDE, "pressure_altitude")          \
    X(5, TF_GEOMETRIC_ALTITUDE, "geometric_altitude")        \
    X(6, TF_TRACK, "track")                                  \
    X(7, TF_GROUND_SPEED, "ground_speed")                    \
    X(8, TF_CALLSIGN, "callsign")                            \
    X(10, TF_VERTICAL_RATE, "vertical_rate")                 \
    X(11, TF_ADDRESS_TYPE, "address_type")                   \
    X(12, TF_EMITTER_CATEGORY, "emitter_category")           \
    X(13, TF_ALERT_STATUS, "alert_status")                   \
    X(14, TF_AIRBORNE, "airborne")                           \
    X(15, TF_EXTRAPOLATED, "extrapolated")                   \
    X(17, TF_FIX_QUALITY, "fix_quality")                     \
    X(18, TF_SATELLITES, "satellites")                       \
    X(19, TF_OWN_PRESSURE_ALTITUDE, "own_pressure_altitude") \
    X(20, TF_EMERGENCY_CODE, "emergency_code")

// Bits 9 and 16 are unassigned. TF_POSITION stands for both latitude and longitude, which must
// therefore be set together.
enum TrafficFlag : std::uint32_t {
#define ORBIS_TRAFFIC_FLAG_ENUM(bit, name, text) name = 1u << (bit),
    ORBIS_TRAFFIC_FLAGS(ORBIS_TRAFFIC_FLAG_ENUM)
#undef ORBIS_TRAFFIC_FLAG_ENUM
};

// Traffic sources.
inline constexpr std::uint32_t kSourceUnknown = 0;
inline constexpr std::uint32_t kSourceUat = 1;
inline constexpr std::uint32_t kSource1090 = 2;

inline constexpr std::uint8_t kAddressTypeNone = 255;
inline constexpr int kCallsignSize = 12;

// One reported aircraft or the ownship; a field is present only while its flag is set.
struct TrafficRecord {
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::int32_t latitude = 0;  // degrees x 10^7
    std::int32_t longitude = 0;
    std::int32_t geometric_altitude = 0;  // feet
    std::int32_t pressure_altitude = 0;
    // Held apart from pressure_altitude: TrafficStore carries it across ownship_replace and keeps
    // its flag when the ownship goes out of date.
    std::int32_t own_pressure_altitude = 0;
    std::uint16_t track = 0;  // degrees true
    std::int16_t magnetic_track = 0;
    std::uint32_t ground_speed = 0;  // knots
    std::int16_t vertical_rate = 0;  // feet per minute
    std::uint32_t address = 0;
    std::uint8_t address_type = kAddressTypeNone;
    std::uint8_t emitter_category = 0;
    std::uint8_t emergency_code = 0;
    std::uint8_t alert_status = 0;
    std::uint8_t airborne = 0;
    std::uint8_t extrapolated = 0;
    // Has no flag of its own; kSourceUnknown marks a record whose source was not stated.
    std::uint32_t source = kSourceUnknown;
    std::uint8_t fix_quality = 0;
    std::uint8_t satellites = 0;
    char callsign[kCallsignSize] = {};

    // With a combined mask this is true when at least one of the bits is set; testing for all of
    // them needs (flags & mask) == mask.
    bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

}  // namespace orbis
