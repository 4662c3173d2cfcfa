#pragma once

#include <cstddef>
#include <cstdint>

#include "link/gdl90_ids.h"
#include "traffic/adsb.h"
#include "traffic/traffic_record.h"

namespace orbis {

// Message lengths, check bytes included.
inline constexpr std::size_t kHeartbeatLength = 9;
inline constexpr std::size_t kInitializationLength = 5;
inline constexpr std::size_t kHeightAboveTerrainLength = 5;
inline constexpr std::size_t kReportLength = 30;
inline constexpr std::size_t kOwnGeoAltLength = 7;
inline constexpr std::size_t kIdentificationShort = 15;
inline constexpr std::size_t kIdentificationLength = 28;
inline constexpr std::size_t kIdentificationLong = 68;
inline constexpr std::size_t kExtGpsLength = 45;
inline constexpr std::size_t kSensorBaroLength = 14;
inline constexpr std::size_t kSensorCoLength = 7;
inline constexpr std::size_t kReplayRequestLength = 6;
inline constexpr std::size_t kForeflightIdentLength = 41;
inline constexpr std::size_t kForeflightAhrsLength = 15;
inline constexpr std::size_t kKorvantaAltitudeLength = 16;
inline constexpr std::size_t kKorvantaIdentityLength = 121;
inline constexpr std::size_t kKorvantaResetLength = 12;
inline constexpr std::size_t kStateSyncLength = 32;
inline constexpr std::size_t kStatusLength = 38;
inline constexpr std::size_t kSteeringLength = 10;

inline constexpr std::int32_t kReportAltitudeNone = 101375;  // builder input: no altitude
inline constexpr std::uint32_t kGpsEpochOffset = 315964800;  // 1980-01-06 in Unix seconds
inline constexpr std::uint8_t kHardwareTether = 52;
inline constexpr std::uint8_t kHardwareKestrel = 69;
inline constexpr std::uint8_t kHardwareOrbis = 0x37;
inline constexpr std::uint64_t kDefaultSerial = 123456;

// --- Builders: each writes one message with its check into buf and returns its length. ---

std::size_t build_heartbeat(std::uint8_t* buf, std::uint32_t utc_seconds, unsigned uplink_count,
                            unsigned basic_long_count);
std::size_t build_initialization(std::uint8_t* buf, bool a, bool b, bool c, bool d, bool e);
std::size_t build_height_above_terrain(std::uint8_t* buf, std::int16_t feet);

struct ReportValues {
    std::uint32_t address = 0;
    std::int32_t latitude = 0;  // degrees x 10^7
    std::int32_t longitude = 0;
    std::int32_t altitude = kReportAltitudeNone;  // feet
    std::uint32_t ground_speed = 0;               // knots
    std::int32_t vertical_rate = 0;               // ft/min
    float track = 0.0f;                           // degrees
    const char* callsign = "";
};
std::size_t build_report(std::uint8_t* buf, std::uint8_t id, const ReportValues& v);

std::size_t build_own_geo_altitude(std::uint8_t* buf, std::int32_t feet, bool vertical_warning,
                                   std::uint16_t figure_of_merit);
std::size_t build_identification(std::uint8_t* buf, std::uint64_t serial);

struct ExtGpsValues {
    std::uint8_t fix = 0;
    std::uint8_t satellites = 0;
    std::uint32_t gps_time = 0;                // seconds since the GPS epoch
    std::int32_t latitude = 0, longitude = 0;  // degrees x 10^7
    std::int32_t velocity_north = 0, velocity_east = 0, velocity_up = 0;  // mm/s
    float altitude = 0.0f;                                                // feet
    std::uint32_t accuracy[3] = {};
};
std::size_t build_ext_gps(std::uint8_t* buf, const ExtGpsValues& v);

struct BaroValues {
    float altimeter_setting = 0.0f;  // hPa, or inHg when setting_in_inhg
    bool setting_in_inhg = false;
    bool altitude_valid = false;
    float altitude = 0.0f;  // indicated feet
    float oat = 0.0f;       // degrees Celsius
};
std::size_t build_sensor_baro(std::uint8_t* buf, const BaroValues& v);
std::size_t build_sensor_co(std::uint8_t* buf, std::uint16_t level_ppm, std::uint8_t state);
std::size_t build_replay_request(std::uint8_t* buf, std::uint8_t a, std::uint8_t b);
std::size_t build_foreflight_identification(std::uint8_t* buf, std::uint64_t serial);

struct AhrsValues {
    float roll = 0.0f, pitch = 0.0f;  // sensor angles, degrees
    float roll_trim = 0.0f, pitch_trim = 0.0f;
    float heading = 0.0f;
    float ias = 0.0f, tas = 0.0f;  // knots
};
// 0 (nothing built) when either trimmed angle exceeds 180 degrees in magnitude.
std::size_t build_foreflight_ahrs(std::uint8_t* buf, const AhrsValues& v);

std::size_t build_korvanta_altitude(std::uint8_t* buf, std::uint8_t b4, std::uint8_t b5,
                                    std::uint8_t b6, float altitude_ft);
std::size_t build_korvanta_identity(std::uint8_t* buf, std::uint64_t serial);
std::size_t build_bridge_reset(std::uint8_t* buf);

struct StateSyncValues {
    std::uint16_t change_mask = 0;
    std::uint16_t heading_bug = 0;
    std::uint16_t obs = 0;    // bit 15: OBS automatic
    std::uint8_t status = 0;  // bit 0: the sender's attitude alert (byte 14)
    std::int32_t selected_altitude = 0;
    std::int16_t selected_vs = 0;
    std::uint8_t autopilot_mode = 0;
    std::uint8_t cdi_source = 0;
    std::uint16_t baro = 0;
    std::int16_t oat = 9999;
    std::uint16_t dg_heading = 0;

    bool operator==(const StateSyncValues&) const = default;
};
std::size_t build_state_sync(std::uint8_t* buf, const StateSyncValues& v);
bool read_state_sync(const std::uint8_t* msg, std::size_t n, StateSyncValues& out);

struct StatusValues {
    bool roll_valid = false;
    float roll = 0.0f, roll_trim = 0.0f;
    bool pitch_valid = false;
    float pitch = 0.0f, pitch_trim = 0.0f;
    bool heading_valid = false;
    float heading = 0.0f;
    bool ias_valid = false;
    float ias = 0.0f;
    bool pressure_altitude_valid = false;
    std::int32_t pressure_altitude = 0;
    bool turn_rate_valid = false;
    float turn_rate = 0.0f;
    bool accel_valid = false;
    float accel[3] = {};
    std::uint8_t aoa = 255;  // percent of the calibrated range x 100; 255 not available
    bool vs_valid = false;
    std::int16_t vs = 0;
    bool oat_valid = false;
    std::int8_t oat = 0;
    bool tas_valid = false;
    float tas = 0.0f;
    bool density_altitude_valid = false;
    std::int32_t density_altitude = 0;
    float baro_report = 0.0f;
};
std::size_t build_status(std::uint8_t* buf, const StatusValues& v);
// command: the GPSS heading command, 65535 when none.
std::size_t build_steering(std::uint8_t* buf, float command);

// --- Readers ---

bool read_own_geo_altitude(const std::uint8_t* msg, std::size_t n, std::int32_t& feet);

struct DeviceIdentity {
    std::uint8_t version[3] = {};
    std::uint16_t hardware = 0;
    std::uint64_t serial = 0;
    std::uint32_t extra = 0;
    char text[16] = {};
};
// Entry 0 or 1 of an IDENTIFICATION message; returns byte 1, or -1 when absent.
int read_identification(const std::uint8_t* msg, std::size_t n, int entry, DeviceIdentity& out);

bool read_sensor_co(const std::uint8_t* msg, std::size_t n, std::uint16_t& level,
                    std::uint8_t& state);

struct ForeflightIdentity {
    std::uint8_t version = 0;
    std::uint64_t serial = 0;
    char short_name[9] = {};
    char long_name[17] = {};
    char gps_name[17] = {};  // long form only
    std::uint32_t capabilities = 0;
};
bool read_foreflight_identification(const std::uint8_t* msg, std::size_t n,
                                    ForeflightIdentity& out);

// A 16-byte waypoint record of the FOREFLIGHT flight-plan and active-leg messages.
inline constexpr std::size_t kWaypointRecordSize = 16;
struct WaypointRecord {
    char ident[6] = {};     // five characters and a NUL
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0;
};
// False for an unknown hemisphere code.
bool read_waypoint_record(const std::uint8_t* rec, WaypointRecord& out);
// True when all 16 bytes are zero (the end of a flight plan).
bool waypoint_record_empty(const std::uint8_t* rec);

// Fills a traffic record from a raw decoded entry (identifiers 32, 33, 35, 36).
void record_from_entry(const AdsbEntry& e, bool uat, bool address_known, TrafficRecord& out);

// Reads the traffic-record fields of messages 10, 20, 32, 33, 35, 36 and 39. Holds the one
// piece of reader state, the ownship movement hysteresis.
class Gdl90Reader {
  public:
    void reset() { ownship_moving_ = false; }
    // Decodes into a cleared record; true when at least one field was found.
    bool decode_report(const std::uint8_t* msg, std::size_t n, TrafficRecord& out,
                       AdsbDecoder& adsb, const MeanPosition& mean);

  private:
    bool read_report(const std::uint8_t* msg, std::size_t n, TrafficRecord& out);
    bool read_ext_gps(const std::uint8_t* msg, std::size_t n, TrafficRecord& out,
                      AdsbReference& ref);
    bool read_raw(const std::uint8_t* msg, std::size_t n, TrafficRecord& out, AdsbDecoder& adsb,
                  const MeanPosition& mean);

    bool ownship_moving_ = false;
};

}  // namespace orbis
