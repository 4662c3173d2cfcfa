#pragma once

#include <cstdint>

namespace orbis {

inline constexpr int kModeSLongBytes = 14;

// Syndrome of a 112-bit Mode S message: the CRC-24 (generator 0x1FFF409) of its first 88 bits
// XOR its last 24 bits; 0 when the parity is right.
std::uint32_t mode_s_syndrome(const std::uint8_t* msg);

// The parity field of the message (its last 24 bits).
std::uint32_t mode_s_parity_field(const std::uint8_t* msg);

// Bits first..last of a message (1-based, bit 1 the most significant of byte 0), at most 32.
std::uint32_t msg_bits(const std::uint8_t* msg, int first, int last);

}  // namespace orbis
