#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/gdl90.h"

namespace orbis::tool {

// Everything a GDL 90 ownship or traffic report can say, each field with its own "not
// available" state, so that a generator can send the markers a receiver sends.
struct ReportFields {
    std::uint8_t alert_status = 0;  // 0 no alert, 1 traffic alert
    std::uint8_t address_type = 0;  // 0 ADS-B with an ICAO address
    std::uint32_t address = 0;      // 24 bits
    double latitude = 0.0;          // degrees
    double longitude = 0.0;
    bool altitude_valid = true;
    double altitude = 0.0;  // feet
    bool pressure_altitude = false;
    bool airborne = true;
    bool track_valid = true;
    double track = 0.0;  // degrees true
    std::uint8_t nic = 8;
    std::uint8_t nacp = 9;
    bool speed_valid = true;
    double speed = 0.0;  // knots
    bool vertical_rate_valid = true;
    double vertical_rate = 0.0;  // ft/min
    std::uint8_t emitter = 1;
    char callsign[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::uint8_t emergency = 0;
};

// Field codings of the report, exposed for the tests.
std::uint32_t coordinate_units(double degrees);           // 24 bits, 180/2^23 deg per unit
std::uint32_t altitude_code(const ReportFields& f);       // 12 bits, 0xFFF none
std::uint32_t speed_code(const ReportFields& f);          // 12 bits, 0xFFF none
std::uint32_t vertical_rate_code(const ReportFields& f);  // 12 bits, 0x800 none
std::uint8_t track_code(double degrees);                  // 360/256 steps, as receivers send

// A report (id 10 or 20) with its check: kReportLength bytes written, the length returned.
std::size_t encode_report(std::uint8_t* buf, std::uint8_t id, const ReportFields& f);

// A heartbeat with its check: GPS position valid, UTC valid, the time of day in seconds and
// the count of reports received in the last second; kHeartbeatLength bytes.
std::size_t encode_heartbeat(std::uint8_t* buf, std::uint32_t utc_seconds, unsigned reports);

}  // namespace orbis::tool
