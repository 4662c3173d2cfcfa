/*
 * Builds the four demo targets by adding fixed offsets to the ownship position, so the group moves
 * along with the demo flight. Each template becomes a traffic record in the same form as a
 * received report, with flags that say which fields it carries. Nothing is kept between calls.
 */
#include "nav/demo_traffic.h"

#include <cstring>

namespace orbis {
namespace {

// One target's constant part. The offsets are in degrees, positive to the north and east. The
// address stays the same from batch to batch, which lets the store recognise the target and merge
// it.
struct TargetTemplate {
    float latitude_offset;
    float longitude_offset;
    std::int32_t own_pressure_altitude;
    std::int16_t magnetic_track;
    std::uint32_t ground_speed;
    std::uint32_t address;
    std::uint8_t address_type;
    std::uint8_t emitter_category;
    const char* callsign;
};

constexpr TargetTemplate kTemplates[kDemoTargets] = {
    {0.03f, 0.05f, 6000, 300, 94, 5349, 0, 1, "NX211"},
    {0.2f, -0.25f, 8000, 110, 153, 50172145, 0, 2, "N16020"},
    {0.08f, -0.06f, 9000, 10, 238, 51460225, 0, 2, "N51RH"},
    {0.13f, 0.15f, 9500, 200, 92, 50521110, 0, 2, "N269VA"},
};

// Everything a demo target carries; pressure altitude, geometric altitude and true track not.
constexpr std::uint32_t kDemoFlags =
    TF_MAGNETIC_TRACK | TF_TIME | TF_ADDRESS | TF_POSITION | TF_GROUND_SPEED | TF_CALLSIGN |
    TF_VERTICAL_RATE | TF_ADDRESS_TYPE | TF_EMITTER_CATEGORY | TF_ALERT_STATUS | TF_AIRBORNE |
    TF_EXTRAPOLATED | TF_FIX_QUALITY | TF_SATELLITES | TF_OWN_PRESSURE_ALTITUDE | TF_EMERGENCY_CODE;
constexpr std::uint8_t kFixQuality = 4;
constexpr std::uint8_t kSatellites = 6;
constexpr double kPositionScale = 1e7;

std::int32_t position_units(float degrees) {
    // Scaling in double keeps the digits a float product would lose: 41.5 degrees becomes
    // 415000000, beyond the 24 bits a float holds exactly. Longitudes up to 180 degrees give 1.8e9
    // and fit in 32 bits; the fraction is cut towards zero.
    return static_cast<std::int32_t>(static_cast<double>(degrees) * kPositionScale);
}

TrafficRecord make_target(const TargetTemplate& t, float own_lat, float own_lon) {
    TrafficRecord d;
    d.flags = kDemoFlags;
    d.latitude = position_units(own_lat + t.latitude_offset);
    d.longitude = position_units(own_lon + t.longitude_offset);
    d.own_pressure_altitude = t.own_pressure_altitude;
    d.magnetic_track = t.magnetic_track;
    d.ground_speed = t.ground_speed;
    d.address = t.address;
    d.address_type = t.address_type;
    d.emitter_category = t.emitter_category;
    d.airborne = 1;
    d.source = kSource1090;
    d.fix_quality = kFixQuality;
    d.satellites = kSatellites;
    // The last byte of the field is left unwritten by this copy; a shorter callsign is padded with
    // NULs up to it.
    std::strncpy(d.callsign, t.callsign, kCallsignSize - 1);
    return d;
}

}  // namespace

DemoTrafficBatch demo_traffic_batch(float ownship_latitude, float ownship_longitude) {
    DemoTrafficBatch batch;
    for (int i = 0; i < kDemoTargets; ++i)
        batch.targets[i] = make_target(kTemplates[i], ownship_latitude, ownship_longitude);
    return batch;
}

}  // namespace orbis
