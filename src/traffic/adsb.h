#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "traffic/cpr.h"
#include "traffic/reed_solomon.h"

namespace orbis {

// Validity bits of a decoded entry: X(bit, name).
#define ORBIS_ADSB_VALID(X)       \
    X(0, ADSB_POSITION)           \
    X(1, ADSB_ALTITUDE)           \
    X(2, ADSB_TRACK)              \
    X(3, ADSB_GROUND_SPEED)       \
    X(4, ADSB_CALLSIGN)           \
    X(5, ADSB_MODE_A)             \
    X(7, ADSB_VERTICAL_RATE)      \
    X(8, ADSB_SECONDARY_ALTITUDE) \
    X(9, ADSB_FLIGHT_PLAN_ID)

enum AdsbValid : std::uint16_t {
#define ORBIS_ADSB_VALID_ENUM(bit, name) name = 1u << (bit),
    ORBIS_ADSB_VALID(ORBIS_ADSB_VALID_ENUM)
#undef ORBIS_ADSB_VALID_ENUM
};

// Position types of an entry.
#define ORBIS_ADSB_POSITION_TYPES(X)    \
    X(0, POSITION_NONE, "none")         \
    X(1, POSITION_AIRBORNE, "airborne") \
    X(2, POSITION_SURFACE, "surface")

enum AdsbPositionType : std::uint8_t {
#define ORBIS_ADSB_POSITION_TYPE_ENUM(id, name, text) name = id,
    ORBIS_ADSB_POSITION_TYPES(ORBIS_ADSB_POSITION_TYPE_ENUM)
#undef ORBIS_ADSB_POSITION_TYPE_ENUM
};

// Mode S downlink formats that carry extended squitters.
#define ORBIS_MODE_S_FORMATS(X) \
    X(17, DF_ADSB)              \
    X(18, DF_NON_TRANSPONDER)   \
    X(19, DF_MILITARY)

enum ModeSFormat : std::uint8_t {
#define ORBIS_MODE_S_FORMAT_ENUM(id, name) name = id,
    ORBIS_MODE_S_FORMATS(ORBIS_MODE_S_FORMAT_ENUM)
#undef ORBIS_MODE_S_FORMAT_ENUM
};

inline constexpr std::uint8_t kFreshnessNew = 60;
inline constexpr std::uint8_t kFreshnessFresh = 55;  // above this an entry counts as fresh
inline constexpr int kUatBasicBytes = 30;
inline constexpr int kUatLongBytes = 48;
inline constexpr int kUatUplinkBytes = 92;

// One aircraft as decoded from raw 1090 MHz or UAT messages.
struct AdsbEntry {
    std::uint32_t address = 0;
    std::int32_t reference_distance = -1;  // metres, -1 when not computed
    std::uint32_t timestamp = 0;
    std::int32_t latitude = 0;  // degrees x 10^7
    std::int32_t longitude = 0;
    std::int32_t altitude = 0;      // feet
    std::int32_t ground_speed = 0;  // knots x 1000
    std::uint16_t mode_a = 0;       // octal digits written as a decimal number
    std::uint16_t track = 0;        // degrees x 100
    std::int16_t vertical_rate = 0;
    std::int32_t secondary_altitude = 0;
    std::uint32_t cpr_lat_odd = 0, cpr_lat_even = 0, cpr_lon_odd = 0, cpr_lon_even = 0;
    std::int16_t gnss_baro_diff = 0;
    std::uint8_t odd_age = 0, even_age = 0;  // non-zero once that frame was received
    std::uint8_t priority = 0;
    std::uint8_t uat_qualifier = 0;
    std::uint8_t emitter_category = 0;
    std::uint8_t emergency_code = 0;
    char callsign[8] = {};
    char flight_plan_id[8] = {};
    std::uint8_t position_type = POSITION_NONE;
    // The position came from one frame decoded against the receiver and no pair has yet
    // confirmed that the receiver was within half a zone.
    bool position_unconfirmed = false;
    bool uat = false;
    std::uint8_t freshness = 0;  // 0: the entry is free
    std::uint16_t valid = 0;
    // Status fields.
    std::uint8_t surveillance_status = 0;
    std::uint8_t nic_supplement = 0;
    std::uint8_t nic = 0;
    std::uint8_t time_sync = 0;  // 1090 time bit, UAT UTC-coupled bit
    std::uint8_t tisb_site = 0;
    bool altitude_geometric = false;
    std::uint8_t vertical_rate_source = 0;  // 1090: 0 GNSS, 1 baro; UAT: 0 geometric, 1 baro
    std::uint8_t airground_state = 0;       // UAT
    std::uint8_t track_type = 0;            // UAT on ground
    std::uint8_t length_width = 0;          // UAT on ground
    std::uint8_t version = 0, nacp = 0, sil = 0, nic_supplement_a = 0, transmit_mso = 0;
    std::uint16_t capability = 0, operational_mode = 0;

    bool has(std::uint16_t bit) const { return (valid & bit) != 0; }
};

// The receiver position for local decoding, from EXT_GPS.
struct AdsbReference {
    std::int32_t latitude = 0;  // degrees x 10^7
    std::int32_t longitude = 0;
    std::uint8_t fix_quality = 0;  // 0 none, 1 no fix, 2 2D, 3 3D, 4 DGPS, 5 RTK
    std::uint8_t satellites = 0;
    std::uint32_t time = 0;
    std::int32_t velocity_north = 0, velocity_east = 0, velocity_up = 0;  // mm/s
    std::int32_t altitude_mm = 0;
    std::uint32_t accuracy[3] = {};
    std::uint32_t derived_accuracy = 0;
};

// Mean position of the current traffic, the fallback reference.
struct MeanPosition {
    bool valid = false;
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
};

struct AdsbCounters {
    std::uint32_t received = 0, parity_failures = 0, wrong_length = 0;
    std::uint32_t df17 = 0, df18 = 0, df19 = 0;
    std::array<std::uint32_t, 8> per_cf{};
    std::uint32_t invalid_address = 0, table_full = 0, lower_priority = 0;
    std::uint32_t position_undecodable = 0;
    std::uint32_t uat_fec_failures = 0, uat_basic = 0, uat_long = 0, uat_corrected = 0;
};

// The raw ADS-B decoder: 256 entries keyed by address, the receiver reference and counters.
class AdsbDecoder {
  public:
    static constexpr int kEntries = 256;

    AdsbDecoder();

    void clear();
    // Decodes a 112-bit extended squitter; the entry it updated, or nullptr.
    const AdsbEntry* decode_1090(const std::uint8_t* msg, std::size_t length,
                                 std::uint32_t timestamp, const MeanPosition& mean);
    // Corrects and decodes a UAT downlink payload (30 or 48 bytes with parity).
    const AdsbEntry* decode_uat(const std::uint8_t* payload, std::size_t length,
                                std::uint32_t timestamp, const MeanPosition& mean);
    // Once a second: every entry ages by one; at 0 it is free.
    void decay_freshness();

    AdsbReference& reference() { return reference_; }
    const AdsbReference& reference() const { return reference_; }
    const AdsbCounters& counters() const { return counters_; }
    const AdsbEntry* find(std::uint32_t address) const;
    // The whole table, for diagnostics and consistency checks.
    const std::array<AdsbEntry, kEntries>& entries() const { return entries_; }
    const ReedSolomon& uplink_code() const { return rs_uplink_; }
    const ReedSolomon& basic_code() const { return rs_basic_; }
    const ReedSolomon& long_code() const { return rs_long_; }

    // Distance from the reference (or the mean traffic position) to the entry; -1 when none.
    std::int32_t reference_distance(const AdsbEntry& e, const MeanPosition* mean) const;

  private:
    AdsbEntry* find_or_allocate(std::uint32_t address);
    bool accept_1090(AdsbEntry& e, std::uint8_t priority, std::uint32_t timestamp);
    bool accept_uat(AdsbEntry& e, std::uint8_t qualifier, std::uint32_t timestamp);
    void decode_me(AdsbEntry& e, const std::uint8_t* msg, const MeanPosition& mean);
    void decode_identification(AdsbEntry& e, const std::uint8_t* msg);
    void decode_airborne_position(AdsbEntry& e, const std::uint8_t* msg);
    void decode_surface_position(AdsbEntry& e, const std::uint8_t* msg, const MeanPosition& mean);
    void decode_velocity(AdsbEntry& e, const std::uint8_t* msg);
    void decode_emergency(AdsbEntry& e, const std::uint8_t* msg);
    void decode_operational_status(AdsbEntry& e, const std::uint8_t* msg);
    bool decode_cpr(AdsbEntry& e, bool odd, bool surface, const MeanPosition* mean);
    bool decode_global(const AdsbEntry& e, bool odd, bool surface, const MeanPosition* mean,
                       CprPosition& pos) const;
    void decode_uat_state_vector(AdsbEntry& e, const std::uint8_t* p);
    void decode_uat_mode_status(AdsbEntry& e, const std::uint8_t* p);
    void decode_uat_aux(AdsbEntry& e, const std::uint8_t* p);

    std::array<AdsbEntry, kEntries> entries_{};
    AdsbReference reference_{};
    AdsbCounters counters_{};
    ReedSolomon rs_basic_;
    ReedSolomon rs_long_;
    ReedSolomon rs_uplink_;
};

}  // namespace orbis
