/*
 * Computes, stores and compares the 16-bit check through a table built at compile time. Storing
 * and verifying both run frame_check over all but the last two bytes, so the two ends cover the
 * same data.
 */
#include "link/frame_check.h"

#include <array>

namespace orbis {
namespace {

constexpr std::array<std::uint16_t, 256> make_table() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        // Index 1 starts as 0x0100, reaches 0x8000 after seven shifts and ends as 0x1021 once the
        // cast drops bit 16.
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        t[i] = static_cast<std::uint16_t>(crc);
    }
    return t;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = make_table();

}  // namespace

std::uint16_t frame_check(const std::uint8_t* data, std::size_t n) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>(kCrcTable[crc >> 8] ^ (crc << 8) ^ data[i]);
    return crc;
}

void frame_check_compute(std::uint8_t* msg, std::size_t n) {
    // Without this test n - 2 would wrap around.
    if (n < 2) return;
    const std::uint16_t crc = frame_check(msg, n - 2);
    msg[n - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    msg[n - 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool frame_check_verify(const std::uint8_t* frame, std::size_t n) {
    if (n < 4) return false;
    const std::uint16_t stored = static_cast<std::uint16_t>(frame[n - 2] | (frame[n - 1] << 8));
    return frame_check(frame, n - 2) == stored;
}

}  // namespace orbis
