#pragma once

#include <cstddef>
#include <cstdint>

namespace orbis {

// The GDL 90 frame check: CRC-16, polynomial 0x1021, initial value 0, computed a byte at a time
// as crc = table[crc >> 8] ^ (crc << 8) ^ byte.
std::uint16_t frame_check(const std::uint8_t* data, std::size_t n);

// Stores the check of bytes 0..n-3 at n-2 (low byte) and n-1 (high byte). n >= 2.
void frame_check_compute(std::uint8_t* msg, std::size_t n);

// True when the last two bytes (low byte first) hold the check of the others; false below 4.
bool frame_check_verify(const std::uint8_t* frame, std::size_t n);

}  // namespace orbis
