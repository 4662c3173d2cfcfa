/*
 * Packs flight values into the fixed-length bytes of GDL 90 report and heartbeat messages. The
 * coding functions scale, round and limit one value at a time, and `encode_report` shifts their
 * results into place. The check is computed last, over a finished message, so any byte changed
 * afterwards would invalidate it. Nothing is kept between calls, and the caller supplies a buffer
 * of the full message length.
 */
#include "report_encoder.h"

#include <algorithm>
#include <cmath>

#include "link/byte_order.h"
#include "link/frame_check.h"
#include "link/gdl90_ids.h"

namespace orbis::tool {
namespace {

constexpr double kUnitsPerDegree = 8388608.0 / 180.0;  // 2^23 / 180
constexpr double kAltitudeStepFt = 25.0;
constexpr double kAltitudeOffsetFt = 1000.0;
constexpr std::uint32_t kAltitudeNone = 0xFFF;
constexpr std::uint32_t kSpeedNone = 0xFFF;
constexpr std::uint32_t kVerticalRateNone = 0x800;
constexpr double kVerticalRateStep = 64.0;
constexpr double kVerticalRateLimit = 32576.0;  // the largest rate the decoder reads back
constexpr std::uint8_t kMiscAirborne = 0x8;
constexpr std::uint8_t kMiscTrueTrack = 0x1;
constexpr std::uint8_t kPressureAltitudeBit = 0x02;

long rounded(double v) {
    return std::lround(v);
}

}  // namespace

std::uint32_t coordinate_units(double degrees) {
    // Longitudes past the antimeridian wrap; the 24-bit two's complement covers a full turn.
    const double wrapped = std::remainder(degrees, 360.0);
    // Masking the negative integer leaves its 24-bit two's complement: -90 degrees gives -4194304,
    // sent as 0xC00000.
    return static_cast<std::uint32_t>(rounded(wrapped * kUnitsPerDegree)) & 0xFFFFFF;
}

std::uint32_t altitude_code(const ReportFields& f) {
    if (!f.altitude_valid) return kAltitudeNone;
    // 5500 ft gives 6500 / 25 = 260. The clamp stops at 0xFFE (101350 ft), so a very high aircraft
    // can't turn into the "none" marker.
    const long n = rounded((f.altitude + kAltitudeOffsetFt) / kAltitudeStepFt);
    return static_cast<std::uint32_t>(std::clamp(n, 0L, static_cast<long>(kAltitudeNone) - 1));
}

std::uint32_t speed_code(const ReportFields& f) {
    if (!f.speed_valid) return kSpeedNone;
    return static_cast<std::uint32_t>(
        std::clamp(rounded(f.speed), 0L, static_cast<long>(kSpeedNone) - 1));
}

std::uint32_t vertical_rate_code(const ReportFields& f) {
    if (!f.vertical_rate_valid) return kVerticalRateNone;
    // Limiting before the division keeps the result within -509 to 509, clear of the 0x800 marker.
    // -500 ft/min becomes -7.8, rounds to -8 and is sent as 0xFF8.
    const double fpm = std::clamp(f.vertical_rate, -kVerticalRateLimit, kVerticalRateLimit);
    return static_cast<std::uint32_t>(rounded(fpm / kVerticalRateStep)) & 0xFFF;
}

std::uint8_t track_code(double degrees) {
    double t = std::fmod(degrees, 360.0);
    // `fmod` keeps the sign of its input, so -90 becomes 270 here.
    if (t < 0.0) t += 360.0;
    // The report's resolution is 360/256 degrees; a track just short of north wraps to 0.
    return static_cast<std::uint8_t>(rounded(t * 256.0 / 360.0) & 0xFF);
}

std::size_t encode_report(std::uint8_t* buf, std::uint8_t id, const ReportFields& f) {
    std::fill(buf, buf + kReportLength, std::uint8_t{0});
    buf[0] = id;
    buf[1] = static_cast<std::uint8_t>((f.alert_status << 4) | (f.address_type & 0x0F));
    put_be24(buf + 2, f.address & 0xFFFFFF);
    put_be24(buf + 5, coordinate_units(f.latitude));
    put_be24(buf + 8, coordinate_units(f.longitude));
    const std::uint8_t misc = static_cast<std::uint8_t>((f.airborne ? kMiscAirborne : 0) |
                                                        (f.track_valid ? kMiscTrueTrack : 0));
    // Altitude takes the upper 12 bits and the flags the low four: code 0x104, airborne with a
    // valid track, gives 0x1049.
    put_be16(buf + 11, (altitude_code(f) << 4) | misc);
    buf[13] = static_cast<std::uint8_t>((f.nic << 4) | (f.nacp & 0x0F));
    put_be24(buf + 14, (speed_code(f) << 12) | vertical_rate_code(f));
    buf[17] = f.track_valid ? track_code(f.track) : 0;
    buf[18] = f.emitter;
    std::copy(f.callsign, f.callsign + 8, buf + 19);
    buf[27] = static_cast<std::uint8_t>((f.emergency << 4) |
                                        (f.pressure_altitude ? kPressureAltitudeBit : 0));
    frame_check_compute(buf, kReportLength);
    return kReportLength;
}

std::size_t encode_heartbeat(std::uint8_t* buf, std::uint32_t utc_seconds, unsigned reports) {
    constexpr std::uint8_t kGpsValidInitialized = 0x81;
    constexpr std::uint8_t kUtcOk = 0x01;
    const std::uint32_t t = utc_seconds % 86400;
    buf[0] = MSG_HEARTBEAT;
    buf[1] = kGpsValidInitialized;
    // A day's seconds need 17 bits. Bit 16 goes to the top of this byte and the rest follows low
    // byte first, so 43200 (0xA8C0) is sent as C0 A8.
    buf[2] = static_cast<std::uint8_t>(((t >> 16) & 1) << 7 | kUtcOk);
    buf[3] = static_cast<std::uint8_t>(t);
    buf[4] = static_cast<std::uint8_t>(t >> 8);
    put_be16(buf + 5, std::min(reports, 1023u));
    frame_check_compute(buf, kHeartbeatLength);
    return kHeartbeatLength;
}

}  // namespace orbis::tool
