#pragma once

#include <array>
#include <cstdint>

namespace orbis {

// Validity bits of a traffic report, one row each: X(bit, name).
#define ORBIS_TRAFFIC_FLAGS(X)       \
    X(0, TRF_MAGNETIC_TRACK)         \
    X(1, TRF_TIME)                   \
    X(2, TRF_ADDRESS)                \
    X(3, TRF_POSITION)               \
    X(4, TRF_PRESSURE_ALTITUDE)      \
    X(5, TRF_GEOMETRIC_ALTITUDE)     \
    X(6, TRF_TRACK)                  \
    X(7, TRF_GROUND_SPEED)           \
    X(8, TRF_CALLSIGN)               \
    X(10, TRF_VERTICAL_RATE)         \
    X(11, TRF_ADDRESS_TYPE)          \
    X(12, TRF_EMITTER_CATEGORY)      \
    X(13, TRF_ALERT_STATUS)          \
    X(14, TRF_AIRBORNE)              \
    X(15, TRF_EXTRAPOLATED)          \
    X(17, TRF_FIX_QUALITY)           \
    X(18, TRF_SATELLITES)            \
    X(19, TRF_OWN_PRESSURE_ALTITUDE) \
    X(20, TRF_EMERGENCY)

enum TrafficFlag : std::uint32_t {
#define ORBIS_TRAFFIC_FLAG_ENUM(bit, name) name = 1u << (bit),
    ORBIS_TRAFFIC_FLAGS(ORBIS_TRAFFIC_FLAG_ENUM)
#undef ORBIS_TRAFFIC_FLAG_ENUM
};

// Where a report came from.
enum TrafficSource : std::int32_t { TRF_SOURCE_NONE = 0, TRF_SOURCE_UAT = 1, TRF_SOURCE_1090 = 2 };

// One synthetic target in the fields of a traffic report, ready for the traffic store's report
// path. Positions are degrees x 10^7.
struct DemoTarget {
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::int32_t own_pressure_altitude = 0;
    std::int16_t magnetic_track = 0;
    std::uint32_t ground_speed = 0;
    std::int16_t vertical_rate = 0;
    std::uint32_t address = 0;
    std::uint8_t address_type = 0;
    std::uint8_t emitter_category = 0;
    std::uint8_t emergency_code = 0;
    std::uint8_t alert_status = 0;
    std::uint8_t airborne = 0;
    std::uint8_t extrapolated = 0;
    std::int32_t source = TRF_SOURCE_NONE;
    std::uint8_t fix_quality = 0;
    std::uint8_t satellites = 0;
    std::array<char, 12> callsign{};
};

inline constexpr int kDemoTargets = 4;

// The four targets of one demo traffic write, in template order.
struct DemoTrafficBatch {
    std::array<DemoTarget, kDemoTargets> targets{};
};

// The targets placed about the demo ownship position (degrees).
DemoTrafficBatch demo_traffic_batch(float ownship_latitude, float ownship_longitude);

}  // namespace orbis
