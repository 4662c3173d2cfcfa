#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"

namespace orbis::test {

using Bytes = std::vector<std::uint8_t>;

// A message (check bytes included) as it travels: escaped between flags.
inline Bytes framed(const Bytes& msg) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t n = encode_frame(msg.data(), msg.size(), frame);
    return Bytes(frame.begin(), frame.begin() + static_cast<long>(n));
}

// A message body with its check appended.
inline Bytes with_check(Bytes body) {
    body.resize(body.size() + 2);
    frame_check_compute(body.data(), body.size());
    return body;
}

// A traffic (20) or ownship (10) report, framed.
inline Bytes report_frame(std::uint8_t id, std::uint32_t address, const char* callsign = "TEST1") {
    ReportValues v;
    v.address = address;
    v.latitude = 417000000;
    v.longitude = -915000000;
    v.altitude = 4500;
    v.ground_speed = 110;
    v.track = 180.0f;
    v.callsign = callsign;
    Bytes msg(kReportLength);
    build_report(msg.data(), id, v);
    return framed(msg);
}

// The bytes as upper-case hexadecimal digits, as scripts and recordings take them.
inline std::string hex_digits(const Bytes& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

inline void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace orbis::test
