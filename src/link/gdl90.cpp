/*
 * Converts between values and GDL 90 style message bytes, covering the standard messages and
 * several extensions. Each builder fills a caller's buffer with unescaped bytes and ends in
 * finish(), which adds the frame check and gives the length to send. In the other direction
 * decode_report() clears a TrafficRecord, picks a reader by the first byte and reports success by
 * whether a flag was set; raw reports pass through the AdsbDecoder and record_from_entry(). The
 * readers test ids and lengths but not the check bytes, so the frame check belongs before them.
 * Ownship movement is remembered in the reader between calls.
 */
#include "link/gdl90.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "common/angles.h"
#include "link/byte_order.h"
#include "link/frame_check.h"

namespace orbis {
namespace {

// n is the whole message length, including the two check bytes at its end, so a builder must have
// written everything before n - 2 by now.
std::size_t finish(std::uint8_t* buf, std::size_t n) {
    frame_check_compute(buf, n);
    return n;
}

std::int32_t clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// 24-bit GDL 90 coordinate units and degrees x 10^7.
constexpr std::int64_t kE7PerTurn = 3600000000LL;
constexpr std::int64_t kUnitsPerTurn = 1LL << 24;

// Sign-extends the 24-bit value by hand before scaling: 0x400000 gives 900000000 (90 degrees), and
// 0x800000 becomes -8388608 and gives -1800000000. The product needs 64 bits; the result fits in
// 32.
std::int32_t units_to_e7(std::uint32_t raw24) {
    std::int64_t u = raw24 & 0xFFFFFF;
    if (u & 0x800000) u -= kUnitsPerTurn;
    return static_cast<std::int32_t>(u * kE7PerTurn / kUnitsPerTurn);
}

std::uint32_t e7_to_units(std::int32_t e7) {
    // Truncated toward zero, as the reader's scaling is.
    const std::int64_t u = static_cast<std::int64_t>(e7) * kUnitsPerTurn / kE7PerTurn;
    // The mask leaves a 24-bit two's-complement value: -900000000 scales to -4194304 and is sent
    // as 0xC00000. Exactly +180 degrees gives 0x800000, which units_to_e7() reads back as -180.
    return static_cast<std::uint32_t>(u) & 0xFFFFFF;
}

// A callsign of eight characters: NUL-terminated, trailing blanks dropped when the eighth is a
// blank; false when nothing is left.
bool clean_callsign(const char* raw, char* out) {
    std::memcpy(out, raw, 8);
    out[8] = 0;
    if (out[7] == ' ')
        for (int i = 7; i >= 0 && out[i] == ' '; --i)
            out[i] = 0;
    return out[0] != 0;
}

// The callsign field is written even when nothing is left of it; the flag alone tells whether it
// holds a usable name.
void set_callsign(TrafficRecord& out, const char* raw) {
    if (clean_callsign(raw, out.callsign)) out.flags |= TF_CALLSIGN;
}

// Four-byte header with the subtype at byte 2; the body starts at byte 4.
void header_short(std::uint8_t* buf, std::uint8_t subtype) {
    buf[0] = MSG_KORVANTA;
    buf[1] = 0x41;
    buf[2] = subtype;
    buf[3] = 1;
}

// Eight-byte header with the subtype at byte 5, so the body starts at byte 8. read_state_sync()
// tests bytes 0, 4 and 5 of this layout.
void header_long(std::uint8_t* buf, std::uint8_t subtype) {
    buf[0] = MSG_KORVANTA;
    buf[1] = buf[2] = buf[3] = 0;
    buf[4] = 0x41;
    buf[5] = subtype;
    buf[6] = 1;
    buf[7] = 0;
}

// Vertical rate field of a report (12 bits, units of 64 ft/min); false when not available.
bool report_vertical_rate(std::uint32_t field, std::int16_t& fpm) {
    // Equals 509 * 64. Codes 510 and 3586 stand for rates beyond the scale and are pinned to this
    // limit. Field 4095 gives -64 and 3587 gives -32576, while 511 to 3585 count as not available
    // and leave fpm unchanged.
    constexpr std::int32_t kExtreme = 32576;
    if (field <= 509)
        fpm = static_cast<std::int16_t>(field * 64);
    else if (field == 510)
        fpm = kExtreme;
    else if (field == 3586)
        fpm = -kExtreme;
    else if (field >= 3587)
        fpm = static_cast<std::int16_t>((static_cast<std::int32_t>(field) - 4096) * 64);
    else
        return false;
    return true;
}

// Spreads 0 to 255 over 0 to 360 degrees, rounding to the nearest: 128 gives 181, and 255 gives
// 360 rather than 0.
std::uint16_t track_from_byte(std::uint32_t b) {
    return static_cast<std::uint16_t>((b * 360 + 127) / 255);
}

// Ownship movement hysteresis thresholds, metres per second.
constexpr double kKnotsPerMps = 1.943846;
// Between the two thresholds the earlier state holds. In whole knots, 4 or less means stopped, 5
// and 6 change nothing, and 7 or more means moving.
constexpr double kStoppedBelow = 2.57;
constexpr double kMovingAbove = 3.6;

// v truncated into the integer field T, or `none` when it does not fit (NaN included): a float
// beyond an integer's range has no defined conversion, and a wrapped value would be a lie.
template <class T>
T field_or(float v, T none) {
    // The comparison is made in double because float cannot hold the limits of a 32-bit integer
    // exactly. The bounds are one wider than the type since the conversion truncates: 32767.5
    // still fits an int16_t as 32767, but 32768 does not. NaN fails both tests.
    const double d = v;
    const bool fits = d > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                      d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    return fits ? static_cast<T>(v) : none;
}

// Tenths of v in a 16-bit two's-complement field; `none` when they do not fit in it.
std::uint16_t tenths_or(float v, std::uint16_t none) {
    // The lowest int16_t serves as the internal mark for "does not fit", so a value that lands
    // exactly on -32768 tenths is also sent as `none`. Tenths are truncated: 12.39 becomes 123.
    constexpr std::int16_t kOut = std::numeric_limits<std::int16_t>::min();
    const std::int16_t t = field_or<std::int16_t>(v * 10.0f, kOut);
    return t == kOut ? none : static_cast<std::uint16_t>(t);
}

}  // namespace

// --- Builders ---

std::size_t build_heartbeat(std::uint8_t* buf, std::uint32_t utc_seconds, unsigned uplink_count,
                            unsigned basic_long_count) {
    // Seconds of the day need 17 bits. Bit 16 goes to the top of byte 2 and the rest to bytes 3
    // and 4, low byte first: 70000 (0x11170) gives 0x81 in byte 2, then 0x70 and 0x11.
    const std::uint32_t ts = utc_seconds % 86400;
    buf[0] = MSG_HEARTBEAT;
    buf[1] = 0;
    buf[2] = static_cast<std::uint8_t>(((ts >> 16) & 1) << 7 | 0x01);
    put_le16(buf + 3, ts & 0xFFFF);
    // Both counts saturate so that neither spills into its neighbour: five bits for uplinks at the
    // top, ten bits for the others at the bottom. 40 uplinks and 5 others give 0xF805.
    const unsigned up = uplink_count > 31 ? 31 : uplink_count;
    const unsigned bl = basic_long_count > 1023 ? 1023 : basic_long_count;
    put_be16(buf + 5, (up << 11) | bl);
    return finish(buf, kHeartbeatLength);
}

std::size_t build_initialization(std::uint8_t* buf, bool a, bool b, bool c, bool d, bool e) {
    buf[0] = MSG_INITIALIZATION;
    buf[1] = static_cast<std::uint8_t>(a * 2 + b * 64 + c * 128);
    buf[2] = static_cast<std::uint8_t>(d * 64 + e * 128);
    return finish(buf, kInitializationLength);
}

std::size_t build_height_above_terrain(std::uint8_t* buf, std::int16_t feet) {
    buf[0] = MSG_HGHT_ABV_TERRAIN;
    put_be16(buf + 1, static_cast<std::uint16_t>(feet));
    return finish(buf, kHeightAboveTerrainLength);
}

std::size_t build_report(std::uint8_t* buf, std::uint8_t id, const ReportValues& v) {
    // Bytes not written below stay zero, among them 1, 13, 18 and 27, which read_report() takes as
    // alert status and address type, integrity, emitter category, and emergency code with source
    // bits.
    std::memset(buf, 0, kReportLength);
    buf[0] = id;
    put_be24(buf + 2, v.address & 0xFFFFFF);
    put_be24(buf + 5, e7_to_units(v.latitude));
    put_be24(buf + 8, e7_to_units(v.longitude));
    // 0xFFF is reserved for "no altitude". The upper clamp keeps real altitudes clear of it:
    // 101338 ft rounds to 4094 (0xFFE). 5500 ft gives 260, and -1000 ft gives 0.
    std::uint32_t alt = 0xFFF;
    if (v.altitude != kReportAltitudeNone) {
        const std::int32_t feet = clamp(v.altitude, -1000, 101338);
        alt = static_cast<std::uint32_t>(std::lround((feet + 1000) / 25.0));
    }
    // The altitude takes the upper 12 bits. In the low nibble, bit 3 is the one read_report()
    // decodes as airborne, and bit 2, extrapolated, is left clear.
    put_be16(buf + 11, (alt << 4) | 0x9);
    // 0xFFF would mean "no speed" to a reader, so faster values stop at 0xFFE. Speed and rate
    // share three bytes, 12 bits each: 120 kt and -500 ft/min, which truncates to -7 units, pack
    // as 0x078FF9.
    const std::uint32_t speed = v.ground_speed > 0xFFE ? 0xFFE : v.ground_speed;
    const std::int32_t rate = clamp(v.vertical_rate, -32576, 32576) / 64;
    put_be24(buf + 14, (speed << 12) | (static_cast<std::uint32_t>(rate) & 0xFFF));
    // 360 degrees rounds to 256 steps, which the mask turns into 0.
    buf[17] = static_cast<std::uint8_t>(std::lround(v.track / 1.4078431f) & 0xFF);
    // The name field is padded with blanks, not NULs. A null callsign leaves it blank, and a name
    // longer than eight characters is cut.
    std::memset(buf + 19, ' ', 8);
    for (int i = 0; i < 8 && v.callsign && v.callsign[i]; ++i)
        buf[19 + i] = static_cast<std::uint8_t>(v.callsign[i]);
    return finish(buf, kReportLength);
}

std::size_t build_own_geo_altitude(std::uint8_t* buf, std::int32_t feet, bool vertical_warning,
                                   std::uint16_t figure_of_merit) {
    buf[0] = MSG_OWN_GEO_ALT;
    // Sent in units of 5 ft. The clamp keeps the quotient inside 16 signed bits: -1000 ft becomes
    // -200, or 0xFF38.
    put_be16(buf + 1, static_cast<std::uint16_t>(clamp(feet, -1000, 101338) / 5));
    std::uint16_t fom = figure_of_merit;
    // 0x7FFF is a reserved code and passes unchanged. Larger figures are lowered to 32766 so that
    // they neither turn into that code nor reach bit 15, which carries the warning.
    if (fom != 0x7FFF && fom > 32766) fom = 32766;
    put_be16(buf + 3, (vertical_warning ? 0x8000u : 0u) | (fom & 0x7FFF));
    return finish(buf, kOwnGeoAltLength);
}

std::size_t build_identification(std::uint8_t* buf, std::uint64_t serial) {
    // Only the first of the two 12-byte device entries is filled, from byte 2. The second, from
    // byte 14, stays zero.
    std::memset(buf, 0, kIdentificationLength);
    buf[0] = MSG_IDENTIFICATION;
    buf[1] = 1;
    buf[2] = 3;
    buf[3] = 2;
    buf[4] = 1;
    buf[5] = kHardwareOrbis;
    put_le64(buf + 6, serial);
    return finish(buf, kIdentificationLength);
}

// The offsets mirror read_ext_gps(), so the two must change together. Altitude comes in feet and
// is sent in whole millimetres: 1000 ft becomes 304800.
std::size_t build_ext_gps(std::uint8_t* buf, const ExtGpsValues& v) {
    std::memset(buf, 0, kExtGpsLength);
    buf[0] = MSG_EXT_GPS;
    buf[1] = v.fix;
    buf[2] = v.satellites;
    put_le32(buf + 3, v.gps_time);
    put_le32(buf + 7, static_cast<std::uint32_t>(v.latitude));
    put_le32(buf + 11, static_cast<std::uint32_t>(v.longitude));
    put_le32(buf + 15, static_cast<std::uint32_t>(v.velocity_north));
    put_le32(buf + 19, static_cast<std::uint32_t>(v.velocity_east));
    put_le32(buf + 23, static_cast<std::uint32_t>(v.velocity_up));
    put_le32(buf + 27, static_cast<std::uint32_t>(static_cast<std::int32_t>(v.altitude * 304.8f)));
    for (int i = 0; i < 3; ++i)
        put_le32(buf + 31 + 4 * i, v.accuracy[i]);
    return finish(buf, kExtGpsLength);
}

std::size_t build_sensor_baro(std::uint8_t* buf, const BaroValues& v) {
    buf[0] = MSG_SENSOR;
    buf[1] = SENSOR_BARO;
    // Sent in hundredths of a hectopascal: 29.92 inHg converts to about 1013.2 hPa and goes out as
    // 101320.
    const float hpa = v.setting_in_inhg ? v.altimeter_setting * 33.8639f : v.altimeter_setting;
    put_le32(buf + 2, static_cast<std::uint32_t>(hpa * 100.0f));
    // The lowest 32-bit value says "no altitude", both when the input is marked invalid and when
    // its millimetres do not fit the field.
    constexpr std::int32_t kNoAltitude = std::numeric_limits<std::int32_t>::min();
    const std::int32_t mm =
        v.altitude_valid ? field_or<std::int32_t>(v.altitude * 304.8f, kNoAltitude) : kNoAltitude;
    put_le32(buf + 6, static_cast<std::uint32_t>(mm));
    put_le16(buf + 10, static_cast<std::uint16_t>(field_or<std::int16_t>(v.oat * 100.0f, 0x7FFF)));
    return finish(buf, kSensorBaroLength);
}

std::size_t build_sensor_co(std::uint8_t* buf, std::uint16_t level_ppm, std::uint8_t state) {
    buf[0] = MSG_SENSOR;
    buf[1] = SENSOR_CO;
    put_le16(buf + 2, level_ppm);
    buf[4] = state;
    return finish(buf, kSensorCoLength);
}

std::size_t build_replay_request(std::uint8_t* buf, std::uint8_t a, std::uint8_t b) {
    buf[0] = MSG_REPLAY_REQ;
    buf[1] = a;
    buf[2] = b;
    buf[3] = 0;
    return finish(buf, kReplayRequestLength);
}

std::size_t build_foreflight_identification(std::uint8_t* buf, std::uint64_t serial) {
    // Clearing first pads both names with NULs: 8 bytes from byte 11 and 16 bytes from byte 19.
    std::memset(buf, 0, kForeflightIdentLength);
    buf[0] = MSG_FOREFLIGHT;
    buf[1] = FF_IDENTIFICATION;
    buf[2] = 1;
    // The serial goes most significant byte first here, the reverse of build_identification();
    // read_foreflight_identification() reads it with be64().
    for (int i = 0; i < 8; ++i)
        buf[3 + i] = static_cast<std::uint8_t>(serial >> (56 - 8 * i));
    std::memcpy(buf + 11, "ORBIS", 5);
    std::memcpy(buf + 19, "ORBIS", 5);
    put_be32(buf + 35, 0);
    return finish(buf, kForeflightIdentLength);
}

std::size_t build_foreflight_ahrs(std::uint8_t* buf, const AhrsValues& v) {
    const float roll = v.roll - v.roll_trim;
    const float pitch = v.pitch + v.pitch_trim;
    // Returns 0 with the buffer untouched when an angle is out of range, so a caller must take 0
    // as "nothing to send". NaN passes this test, but tenths_or() then replaces it with 0x7FFF.
    if (std::fabs(roll) > 180.0f || std::fabs(pitch) > 180.0f) return 0;
    buf[0] = MSG_FOREFLIGHT;
    buf[1] = FF_AHRS;
    put_be16(buf + 2, tenths_or(roll, 0x7FFF));
    put_be16(buf + 4, tenths_or(pitch, 0x7FFF));
    const long heading = std::lround(wrap360(v.heading) * 10.0f);
    put_be16(buf + 6, static_cast<std::uint32_t>(heading) & 0x7FFF);
    buf[8] = 0;
    // Airspeeds are whole numbers, truncated; one that does not fit goes out as 0xFFFF.
    put_be16(buf + 9, field_or<std::uint16_t>(v.ias, 0xFFFF));
    put_be16(buf + 11, field_or<std::uint16_t>(v.tas, 0xFFFF));
    return finish(buf, kForeflightAhrsLength);
}

std::size_t build_korvanta_altitude(std::uint8_t* buf, std::uint8_t b4, std::uint8_t b5,
                                    std::uint8_t b6, float altitude_ft) {
    header_short(buf, KV_ALTITUDE);
    buf[4] = b4;
    buf[5] = b5;
    buf[6] = b6;
    buf[7] = 0xFF;
    put_le32(buf + 8, static_cast<std::uint32_t>(static_cast<std::int32_t>(altitude_ft * 304.8f)));
    put_le16(buf + 12, 0xFFFF);
    return finish(buf, kKorvantaAltitudeLength);
}

std::size_t build_korvanta_identity(std::uint8_t* buf, std::uint64_t serial) {
    header_short(buf, KV_IDENTITY);
    buf[4] = 3;
    buf[5] = 2;
    buf[6] = 1;
    buf[7] = kHardwareOrbis;
    put_le64(buf + 8, serial);
    // The rest of the body, bytes 16 to 118, is filled with 0xFF.
    std::memset(buf + 16, 0xFF, 103);
    return finish(buf, kKorvantaIdentityLength);
}

std::size_t build_bridge_reset(std::uint8_t* buf) {
    header_short(buf, KV_BRIDGE_RESET);
    put_le16(buf + 4, 26);
    put_le32(buf + 6, 1);
    return finish(buf, kKorvantaResetLength);
}

// Field for field the counterpart of read_state_sync(): a moved offset has to move in both. Byte
// 15 is padding that the reader skips.
std::size_t build_state_sync(std::uint8_t* buf, const StateSyncValues& v) {
    header_long(buf, KV_STATE_SYNC);
    put_le16(buf + 8, v.change_mask);
    put_le16(buf + 10, v.heading_bug);
    put_le16(buf + 12, v.obs);
    buf[14] = v.status;
    buf[15] = 0;
    put_le32(buf + 16, static_cast<std::uint32_t>(v.selected_altitude));
    put_le16(buf + 20, static_cast<std::uint16_t>(v.selected_vs));
    buf[22] = v.autopilot_mode;
    buf[23] = v.cdi_source;
    put_le16(buf + 24, v.baro);
    put_le16(buf + 26, static_cast<std::uint16_t>(v.oat));
    put_le16(buf + 28, v.dg_heading);
    return finish(buf, kStateSyncLength);
}

bool read_state_sync(const std::uint8_t* msg, std::size_t n, StateSyncValues& out) {
    // The length is tested first so that the header bytes exist before they are read. On false,
    // out keeps its old contents.
    if (n < kStateSyncLength || msg[0] != MSG_KORVANTA || msg[4] != 0x41 || msg[5] != KV_STATE_SYNC)
        return false;
    out.change_mask = static_cast<std::uint16_t>(le16(msg + 8));
    out.heading_bug = static_cast<std::uint16_t>(le16(msg + 10));
    out.obs = static_cast<std::uint16_t>(le16(msg + 12));
    out.status = msg[14];
    out.selected_altitude = static_cast<std::int32_t>(le32(msg + 16));
    out.selected_vs = static_cast<std::int16_t>(le16(msg + 20));
    out.autopilot_mode = msg[22];
    out.cdi_source = msg[23];
    out.baro = static_cast<std::uint16_t>(le16(msg + 24));
    out.oat = static_cast<std::int16_t>(le16(msg + 26));
    out.dg_heading = static_cast<std::uint16_t>(le16(msg + 28));
    return true;
}

std::size_t build_status(std::uint8_t* buf, const StatusValues& v) {
    header_short(buf, KV_STATUS);
    // -180 and 180 are the same attitude, so only the positive form is sent, as 1800 tenths.
    float roll = v.roll - v.roll_trim;
    if (roll == -180.0f) roll = 180.0f;
    // A value goes out only when its valid flag is set and it lies in range; otherwise the field
    // carries its "no value" code. NaN fails the range comparison and is treated the same way.
    const bool roll_ok = v.roll_valid && std::fabs(roll) <= 180.0f;
    put_be16(buf + 4, roll_ok ? tenths_or(roll, 0x7FFF) : 0x7FFF);
    const float pitch = v.pitch + v.pitch_trim;
    const bool pitch_ok = v.pitch_valid && std::fabs(pitch) <= 90.0f;
    put_be16(buf + 6, pitch_ok ? tenths_or(pitch, 0x7FFF) : 0x7FFF);
    // North is sent as 360, giving 3600 tenths, instead of 0.
    const float heading = v.heading == 0.0f ? 360.0f : v.heading;
    const bool heading_ok = v.heading_valid && heading >= 0.0f && heading <= 360.0f;
    put_be16(buf + 8, heading_ok ? tenths_or(heading, 0xFFFF) : 0xFFFF);
    put_be16(buf + 10, v.ias_valid ? tenths_or(v.ias, 0xFFFF) : 0xFFFF);
    put_be32(buf + 12, v.pressure_altitude_valid ? static_cast<std::uint32_t>(v.pressure_altitude)
                                                 : 0x80000000u);
    put_be16(buf + 16, v.turn_rate_valid ? tenths_or(v.turn_rate, 0x7FFF) : 0x7FFF);
    // Accelerations travel in thousandths: 1.0 becomes 1000. One that does not fit the signed 16
    // bits gets the same 0x7FFF as an invalid one.
    for (int i = 0; i < 3; ++i)
        put_be16(buf + 18 + 2 * i, v.accel_valid
                                       ? static_cast<std::uint16_t>(
                                             field_or<std::int16_t>(v.accel[i] * 1000.0f, 0x7FFF))
                                       : 0x7FFF);
    buf[24] = v.aoa;
    put_be16(buf + 25, v.vs_valid ? static_cast<std::uint16_t>(v.vs) : 32767);
    // A single byte in whole degrees, where 127 is taken for "no value".
    buf[27] = v.oat_valid ? static_cast<std::uint8_t>(v.oat) : 127;
    put_be16(buf + 28, v.tas_valid ? tenths_or(v.tas, 0xFFFF) : 0xFFFF);
    put_be32(buf + 30, v.density_altitude_valid ? static_cast<std::uint32_t>(v.density_altitude)
                                                : 0x80000000u);
    put_be16(buf + 34, static_cast<std::uint16_t>(std::lround(v.baro_report)));
    return finish(buf, kStatusLength);
}

std::size_t build_steering(std::uint8_t* buf, float command) {
    header_short(buf, KV_STEERING);
    // 65535 is the caller's own "no command" value. It and anything beyond 360 either way are sent
    // as 0xFFFF. Other commands go in rounded hundredths: -12.34 becomes -1234, or 0xFB2E.
    const bool none = command == 65535.0f || std::fabs(command) > 360.0f;
    put_be16(buf + 4, none ? 0xFFFF : static_cast<std::uint32_t>(std::lround(command * 100.0f)));
    put_be16(buf + 6, 0x7FFF);
    return finish(buf, kSteeringLength);
}

// --- Readers ---

bool read_own_geo_altitude(const std::uint8_t* msg, std::size_t n, std::int32_t& feet) {
    if (n < kOwnGeoAltLength || msg[0] != MSG_OWN_GEO_ALT) return false;
    // The cast to a signed 16-bit value has to come before the multiplication: 0xFF38 is -200 and
    // gives -1000 ft, whereas unsigned it would give 326200.
    feet = static_cast<std::int16_t>(be16(msg + 1)) * 5;
    return true;
}

// Returns byte 1 of the message, or -1 when the id, length or entry does not match. The message
// must have at least one byte, as the id is read before the length is looked at.
int read_identification(const std::uint8_t* msg, std::size_t n, int entry, DeviceIdentity& out) {
    if (msg[0] != MSG_IDENTIFICATION || entry < 0 || entry > 1) return -1;
    const std::uint8_t* e = nullptr;
    // The length alone tells the forms apart: the short one has a single entry from byte 1, the
    // other two hold entries of 12 bytes from byte 2. Any other length is refused.
    if (n == kIdentificationShort && entry == 0)
        e = msg + 1;
    else if (n == kIdentificationLength || n == kIdentificationLong)
        e = msg + 2 + 12 * entry;
    if (!e) return -1;
    // Resetting here leaves extra and text at their defaults for the two forms that do not carry
    // them.
    out = DeviceIdentity{};
    std::memcpy(out.version, e, 3);
    out.hardware = e[3];
    out.serial = le64(e + 4);
    if (n == kIdentificationLong) {
        out.extra = le32(msg + (entry == 0 ? 27 : 32));
        std::memcpy(out.text, msg + (entry == 0 ? 36 : 51), 15);
    }
    return msg[1];
}

bool read_sensor_co(const std::uint8_t* msg, std::size_t n, std::uint16_t& level,
                    std::uint8_t& state) {
    if (n < kSensorCoLength || msg[0] != MSG_SENSOR || msg[1] != SENSOR_CO) return false;
    level = static_cast<std::uint16_t>(le16(msg + 2));
    state = msg[4];
    return true;
}

bool read_foreflight_identification(const std::uint8_t* msg, std::size_t n,
                                    ForeflightIdentity& out) {
    // The bridge's long form, with the wireless GPS source's name, from version 2 on.
    constexpr std::size_t kLongForm = 201;  // with the check
    constexpr std::uint8_t kLongFormVersion = 2;
    if (n < kForeflightIdentLength || msg[0] != MSG_FOREFLIGHT || msg[1] != FF_IDENTIFICATION)
        return false;
    // The reset leaves gps_name at its default when the message is too short or its version too
    // old to carry the name.
    out = ForeflightIdentity{};
    out.version = msg[2];
    out.serial = be64(msg + 3);
    std::memcpy(out.short_name, msg + 11, 8);
    std::memcpy(out.long_name, msg + 19, 16);
    out.capabilities = (be16(msg + 35) << 16) | be16(msg + 37);
    if (n >= kLongForm && out.version >= kLongFormVersion) std::memcpy(out.gps_name, msg + 39, 16);
    return true;
}

namespace {

// Hemisphere codes of a waypoint record: X(code, south, west).
#define ORBIS_WAYPOINT_HEMISPHERES(X) \
    X(0xC, false, true)               \
    X(0xD, false, false)              \
    X(0xE, true, true)                \
    X(0xF, true, false)

// Packed decimal digits from nibble `first` (0 = high nibble of byte 0): degrees, minutes,
// seconds and four decimals of seconds.
double packed_angle(const std::uint8_t* p, int first, int degree_digits) {
    // Even positions are high nibbles and odd ones low nibbles. Digits are not checked to be 0 to
    // 9.
    auto digit = [p](int k) { return (k & 1) ? (p[k >> 1] & 0x0F) : (p[k >> 1] >> 4); };
    auto number = [&](int from, int count) {
        int v = 0;
        for (int i = 0; i < count; ++i)
            v = v * 10 + digit(from + i);
        return v;
    };
    // With two degree digits the field spans ten nibbles, with three it spans eleven. The digits
    // 47 30 15 5000 mean 47 degrees, 30 minutes and 15.5 seconds, about 47.50431.
    const int deg = number(first, degree_digits);
    const int min = number(first + degree_digits, 2);
    const double sec =
        number(first + degree_digits + 2, 2) + number(first + degree_digits + 4, 4) / 10000.0;
    return deg + min / 60.0 + sec / 3600.0;
}

}  // namespace

bool read_waypoint_record(const std::uint8_t* rec, WaypointRecord& out) {
    bool south = false, west = false, known = false;
    // The high nibble of byte 5 gives both hemispheres at once. Any code outside the table rejects
    // the record before out is touched, which also covers an all-zero record.
    switch (rec[5] >> 4) {
#define ORBIS_WAYPOINT_HEMISPHERE_CASE(code, s, w) \
    case code:                                     \
        south = s;                                 \
        west = w;                                  \
        known = true;                              \
        break;
        ORBIS_WAYPOINT_HEMISPHERES(ORBIS_WAYPOINT_HEMISPHERE_CASE)
#undef ORBIS_WAYPOINT_HEMISPHERE_CASE
        default:
            break;
    }
    if (!known) return false;
    std::memcpy(out.ident, rec, 5);
    out.ident[5] = 0;
    // The nibbles run on without a gap: latitude takes 11 to 20 and longitude 21 to 31, the last
    // nibble of byte 15.
    const double lat = packed_angle(rec, 11, 2);  // byte 5 low nibble
    const double lon = packed_angle(rec, 21, 3);  // byte 10 low nibble
    out.latitude = south ? -lat : lat;
    out.longitude = west ? -lon : lon;
    return true;
}

bool waypoint_record_empty(const std::uint8_t* rec) {
    for (std::size_t i = 0; i < kWaypointRecordSize; ++i)
        if (rec[i]) return false;
    return true;
}

bool Gdl90Reader::read_report(const std::uint8_t* msg, std::size_t n, TrafficRecord& out) {
    if (n < kReportLength) return false;
    const std::uint8_t id = msg[0];
    out.address = be24(msg + 2);
    out.address_type = msg[1] & 0x0F;
    out.alert_status = msg[1] >> 4;
    out.emergency_code = msg[27] >> 4;
    out.emitter_category = msg[18];
    const std::uint32_t alt_misc = be16(msg + 11);
    out.airborne = (alt_misc >> 3) & 1;
    out.extrapolated = (alt_misc >> 2) & 1;
    // These fields have no "not available" code here, so their flags are set for every report that
    // is long enough.
    out.flags |= TF_ADDRESS | TF_ADDRESS_TYPE | TF_ALERT_STATUS | TF_EMERGENCY_CODE |
                 TF_EMITTER_CATEGORY | TF_AIRBORNE | TF_EXTRAPOLATED;
    // An ownship position counts only when the high nibble of byte 13 is nonzero; a traffic
    // position is always taken.
    if (id == MSG_TRAFFIC_REP || (msg[13] >> 4) >= 1) {
        out.latitude = units_to_e7(be24(msg + 5));
        out.longitude = units_to_e7(be24(msg + 8));
        out.flags |= TF_POSITION;
    }
    const std::uint32_t alt = alt_misc >> 4;
    if (alt != 0xFFF) {
        const std::int32_t feet = static_cast<std::int32_t>(alt) * 25 - 1000;
        // Bit 1 of byte 27 decides whether the one altitude field is a pressure or a geometric
        // altitude.
        if (msg[27] & 0x02) {
            out.pressure_altitude = feet;
            out.flags |= TF_PRESSURE_ALTITUDE;
        } else {
            out.geometric_altitude = feet;
            out.flags |= TF_GEOMETRIC_ALTITUDE;
        }
    }
    const std::uint32_t speed_rate = be24(msg + 14);
    const std::uint32_t speed = speed_rate >> 12;
    if (speed != 0xFFF) {
        out.ground_speed = speed;
        out.flags |= TF_GROUND_SPEED;
    }
    if (report_vertical_rate(speed_rate & 0xFFF, out.vertical_rate)) out.flags |= TF_VERTICAL_RATE;
    bool track = id == MSG_TRAFFIC_REP;
    // The ownship track is kept only while moving, since a direction at near standstill means
    // little. The state lives in the reader, so a report at 5 or 6 kt follows the earlier ones,
    // and a report without a speed neither changes it nor yields a track.
    if (id == MSG_OWNSHIP_REP && speed != 0xFFF) {
        const double mps = speed / kKnotsPerMps;
        if (mps < kStoppedBelow) ownship_moving_ = false;
        if (mps > kMovingAbove) ownship_moving_ = true;
        track = ownship_moving_;
    }
    if (track) {
        out.track = track_from_byte(msg[17]);
        out.flags |= TF_TRACK;
    }
    set_callsign(out, reinterpret_cast<const char*>(msg + 19));
    // Bit 2 is tested first and wins when both source bits are set.
    out.source = (msg[27] & 0x04) ? kSource1090 : ((msg[27] & 0x08) ? kSourceUat : kSourceUnknown);
    return true;
}

bool Gdl90Reader::read_ext_gps(const std::uint8_t* msg, std::size_t n, TrafficRecord& out,
                               AdsbReference& ref) {
    if (n < kExtGpsLength) return false;
    const std::uint8_t fix = msg[1];
    out.fix_quality = fix;
    out.satellites = msg[2];
    out.time = le32(msg + 3) + kGpsEpochOffset;
    out.flags |= TF_FIX_QUALITY | TF_SATELLITES | TF_TIME;
    const auto lat = static_cast<std::int32_t>(le32(msg + 7));
    const auto lon = static_cast<std::int32_t>(le32(msg + 11));
    const auto vn = static_cast<std::int32_t>(le32(msg + 15));
    const auto ve = static_cast<std::int32_t>(le32(msg + 19));
    const auto alt_mm = static_cast<std::int32_t>(le32(msg + 27));
    // Below fix 2 the record gets no position, altitude or speed, yet the reference further down
    // still receives all the raw values together with the fix quality.
    if (fix >= 2) {
        out.latitude = lat;
        out.longitude = lon;
        out.geometric_altitude = static_cast<std::int32_t>(alt_mm / 304.8);
        // The squares are summed in double, as they would overflow 32 bits. Velocities are in
        // mm/s, and 514.444 mm/s is one knot: 3000 north and 4000 east give 5000, so 9 kt after
        // truncation.
        const double n2 = static_cast<double>(vn) * vn + static_cast<double>(ve) * ve;
        out.ground_speed = static_cast<std::uint32_t>(std::sqrt(n2) / 514.444);
        out.flags |= TF_POSITION | TF_GEOMETRIC_ALTITUDE | TF_GROUND_SPEED;
    }
    ref.fix_quality = fix;
    ref.satellites = msg[2];
    ref.time = out.time;
    ref.latitude = lat;
    ref.longitude = lon;
    ref.velocity_north = vn;
    ref.velocity_east = ve;
    ref.velocity_up = static_cast<std::int32_t>(le32(msg + 23));
    ref.altitude_mm = alt_mm;
    for (int i = 0; i < 3; ++i)
        ref.accuracy[i] = le32(msg + 31 + 4 * i);
    // One thirtieth of the first accuracy value, but never below 1000: 45000 gives 1500, and 12000
    // gives 1000.
    ref.derived_accuracy = ref.accuracy[0] < 30030 ? 1000 : ref.accuracy[0] / 30;
    return true;
}

void record_from_entry(const AdsbEntry& e, bool uat, bool address_known, TrafficRecord& out) {
    if (address_known) {
        out.address = e.address;
        out.flags |= TF_ADDRESS;
    }
    if (e.has(ADSB_POSITION)) {
        out.latitude = e.latitude;
        out.longitude = e.longitude;
        out.flags |= TF_POSITION;
    }
    if (e.has(ADSB_ALTITUDE)) {
        std::int32_t feet = e.altitude;
        if (e.altitude_geometric && e.has(ADSB_SECONDARY_ALTITUDE))
            feet = uat ? e.secondary_altitude : e.altitude - e.gnss_baro_diff;
        if (e.altitude_geometric) {
            out.geometric_altitude = feet;
            out.flags |= TF_GEOMETRIC_ALTITUDE;
        } else {
            out.pressure_altitude = feet;
            out.flags |= TF_PRESSURE_ALTITUDE;
        }
    }
    if (e.has(ADSB_TRACK)) {
        // Hundredths of a degree rounded to whole degrees: 8950 gives 90, and 35960 gives 360, not
        // 0.
        out.track = static_cast<std::uint16_t>((e.track + 50) / 100);
        out.flags |= TF_TRACK;
    }
    if (e.has(ADSB_GROUND_SPEED)) {
        // Thousandths of a knot rounded to whole knots: 120499 gives 120 and 120500 gives 121.
        out.ground_speed = static_cast<std::uint32_t>((e.ground_speed + 500) / 1000);
        out.flags |= TF_GROUND_SPEED;
    }
    if (e.has(ADSB_VERTICAL_RATE)) {
        out.vertical_rate = e.vertical_rate;
        out.flags |= TF_VERTICAL_RATE;
    }
    if (e.has(ADSB_CALLSIGN)) {
        std::memcpy(out.callsign, e.callsign, 8);
        out.callsign[8] = 0;
        // Drops trailing blanks and NULs alike, unlike clean_callsign(), which trims only when the
        // eighth character is a blank.
        for (int i = 7; i >= 0 && (out.callsign[i] == ' ' || out.callsign[i] == 0); --i)
            out.callsign[i] = 0;
        if (out.callsign[0]) out.flags |= TF_CALLSIGN;
    }
    out.emitter_category = e.emitter_category;
    out.emergency_code = e.emergency_code;
    out.alert_status = 0;
    out.airborne = e.position_type != POSITION_SURFACE;
    out.flags |= TF_EMITTER_CATEGORY | TF_EMERGENCY_CODE | TF_ALERT_STATUS | TF_AIRBORNE;
    if (uat) {
        const std::uint8_t q = e.uat_qualifier;
        // Qualifiers 0 and 2 to 5 are kept as the address type; 1 and anything above 5 become 1.
        out.address_type = (q == 0 || (q >= 2 && q <= 5)) ? q : 1;
        out.flags |= TF_ADDRESS_TYPE;
    } else if (!(e.priority & 0x04)) {
        out.address_type = (e.priority == 0 || e.priority == 2) ? e.priority : 1;
        out.flags |= TF_ADDRESS_TYPE;
    }
    out.source = uat ? kSourceUat : kSource1090;
}

bool Gdl90Reader::read_raw(const std::uint8_t* msg, std::size_t n, TrafficRecord& out,
                           AdsbDecoder& adsb, const MeanPosition& mean) {
    constexpr std::size_t kOverhead = 1 + 3 + 2;  // id, time stamp, check
    // Without this test the unsigned subtraction below would wrap to a huge payload length.
    if (n < kOverhead) return false;
    const std::uint32_t timestamp = le24(msg + 1);
    const std::uint8_t* payload = msg + 4;
    const std::size_t length = n - kOverhead;
    const bool uat = msg[0] == MSG_RAW_BASIC_REP || msg[0] == MSG_RAW_LONG_REP;
    const AdsbEntry* e = uat ? adsb.decode_uat(payload, length, timestamp, mean)
                             : adsb.decode_1090(payload, length, timestamp, mean);
    if (!e) return false;
    // Stays false for UAT, so record_from_entry() leaves the address out of those records.
    bool address_known = false;
    if (!uat) {
        // The first payload byte holds the downlink format in its top five bits and a three-bit
        // subfield below: 0x8D splits into 17 and 5.
        const std::uint8_t df = payload[0] >> 3;
        const std::uint8_t cf = payload[0] & 7;
        // Only these formats count as carrying a known address, and the values 0 and 0xFFFFFF are
        // refused even then.
        address_known =
            (df == DF_ADSB || df == DF_MILITARY || (df == DF_NON_TRANSPONDER && cf != 4)) &&
            e->address >= 1 && e->address <= 0xFFFFFE;
    }
    record_from_entry(*e, uat, address_known, out);
    return true;
}

bool Gdl90Reader::decode_report(const std::uint8_t* msg, std::size_t n, TrafficRecord& out,
                                AdsbDecoder& adsb, const MeanPosition& mean) {
    // The reset matters because the readers only add flags; without it, flags from an earlier
    // message would survive and make the final test succeed.
    out = TrafficRecord{};
    if (n == 0) return false;
    switch (msg[0]) {
        case MSG_OWNSHIP_REP:
        case MSG_TRAFFIC_REP:
            read_report(msg, n, out);
            break;
        case MSG_EXT_GPS:
            // Besides the record, this updates the reference held by the ADS-B decoder, so own GPS
            // messages must be passed through the same decoder as the raw reports.
            read_ext_gps(msg, n, out, adsb.reference());
            break;
        case MSG_1090_BASIC:
        case MSG_1090_LONG:
        case MSG_RAW_BASIC_REP:
        case MSG_RAW_LONG_REP:
            read_raw(msg, n, out, adsb, mean);
            break;
        default:
            return false;
    }
    // The readers' return values are ignored: one that refuses a short message has set no flag, so
    // the outcome is false all the same.
    return out.flags != 0;
}

}  // namespace orbis
