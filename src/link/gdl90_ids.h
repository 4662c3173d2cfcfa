/*
 * Keeps the link's message and sub-type numbers in X-macro lists, so that one row yields the
 * enumerator and, for messages, also the text that message_name() returns. Sub-type numbers repeat
 * between families (1 is both SENSOR_BARO and FF_AHRS), so a sub-type has a meaning only together
 * with its message identifier.
 */
#pragma once

#include <cstdint>

namespace orbis {

// Message identifiers of the bridge link: X(id, name, text).
#define ORBIS_GDL90_MESSAGES(X)                    \
    X(0, MSG_HEARTBEAT, "HEARTBEAT")               \
    X(2, MSG_INITIALIZATION, "INITIALIZATION")     \
    X(7, MSG_UPLINK_DATA, "UPLINK_DATA")           \
    X(9, MSG_HGHT_ABV_TERRAIN, "HGHT_ABV_TERRAIN") \
    X(10, MSG_OWNSHIP_REP, "OWNSHIP_REP")          \
    X(11, MSG_OWN_GEO_ALT, "OWN_GEO_ALT")          \
    X(20, MSG_TRAFFIC_REP, "TRAFFIC_REP")          \
    X(30, MSG_BASIC_REPORT, "BASIC_REPORT")        \
    X(31, MSG_LONG_REPORT, "LONG_REPORT")          \
    X(32, MSG_1090_BASIC, "1090_BASIC")            \
    X(33, MSG_1090_LONG, "1090_LONG")              \
    X(34, MSG_RAW_UPLINK_DATA, "RAW_UPLINK_DATA")  \
    X(35, MSG_RAW_BASIC_REP, "RAW_BASIC_REP")      \
    X(36, MSG_RAW_LONG_REP, "RAW_LONG_REP")        \
    X(37, MSG_IDENTIFICATION, "IDENTIFICATION")    \
    X(38, MSG_ENCRYPTED, "ENCRYPTED")              \
    X(39, MSG_EXT_GPS, "EXT_GPS")                  \
    X(40, MSG_SENSOR, "SENSOR")                    \
    X(41, MSG_REPLAY_REQ, "REPLAY_REQ")            \
    X(42, MSG_NMEA_PASSTHRU, "NMEA_PASSTHRU")      \
    X(48, MSG_UBX_PASSTHRU, "UBX_PASSTHRU")        \
    X(76, MSG_STRATUX_AHRS, "STRATUX_AHRS")        \
    X(101, MSG_FOREFLIGHT, "FOREFLIGHT")           \
    X(117, MSG_KORVANTA, "KORVANTA")

// The fixed base type makes a row numbered above 255 fail to compile. A number used twice passes
// here but breaks the switch in message_name() as a duplicate case.
enum Gdl90Message : std::uint8_t {
#define ORBIS_GDL90_MESSAGE_ENUM(id, name, text) name = id,
    ORBIS_GDL90_MESSAGES(ORBIS_GDL90_MESSAGE_ENUM)
#undef ORBIS_GDL90_MESSAGE_ENUM
};

// SENSOR sub-types: X(id, name).
#define ORBIS_SENSOR_SUBTYPES(X) \
    X(0, SENSOR_AHRS)            \
    X(1, SENSOR_BARO)            \
    X(2, SENSOR_CO)              \
    X(3, SENSOR_DEVICE)

// ORBIS_SUBTYPE_ENUM stays defined past this enum because the two sub-type enums below expand it
// too.
enum SensorSubtype : std::uint8_t {
#define ORBIS_SUBTYPE_ENUM(id, name) name = id,
    ORBIS_SENSOR_SUBTYPES(ORBIS_SUBTYPE_ENUM)
};

// FOREFLIGHT sub-types.
#define ORBIS_FOREFLIGHT_SUBTYPES(X) \
    X(0x00, FF_IDENTIFICATION)       \
    X(0x01, FF_AHRS)                 \
    X(0x12, FF_FLIGHT_PLAN)          \
    X(0x21, FF_ACTIVE_LEG)

// Unscoped enumerators share the namespace, so the prefix is what keeps FF_AHRS apart from
// SENSOR_AHRS.
enum ForeflightSubtype : std::uint8_t { ORBIS_FOREFLIGHT_SUBTYPES(ORBIS_SUBTYPE_ENUM) };

// KORVANTA sub-types.
#define ORBIS_KORVANTA_SUBTYPES(X) \
    X(0x0A, KV_ALTITUDE)           \
    X(0x0B, KV_IDENTITY)           \
    X(0x0F, KV_BRIDGE_RESET)       \
    X(0x28, KV_STATE_SYNC)         \
    X(0x29, KV_ARINC_WORD)         \
    X(0x2C, KV_KESTREL_CONFIG)     \
    X(0x38, KV_STATUS)             \
    X(0x3A, KV_STEERING)

// Kestrel::kestrel_packet() compares these with byte 5 of a packet, once byte 6 has matched its
// version.
enum KorvantaSubtype : std::uint8_t { ORBIS_KORVANTA_SUBTYPES(ORBIS_SUBTYPE_ENUM) };
#undef ORBIS_SUBTYPE_ENUM

// The table's name of a message identifier, or the identifier in decimal.
const char* message_name(std::uint8_t id);

}  // namespace orbis
