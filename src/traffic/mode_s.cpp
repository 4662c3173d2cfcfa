/*
 * Checks and reads 112-bit Mode S messages; the syndrome is the XOR of a precomputed remainder for
 * each set bit, which works because the CRC is linear.
 */
#include "traffic/mode_s.h"

#include <array>

namespace orbis {
namespace {

constexpr std::uint32_t kGenerator = 0x1FFF409;
constexpr int kBits = 112;

// Contribution of each message bit to the syndrome: x^(111 - i) mod g(x).
constexpr std::array<std::uint32_t, kBits> make_syndrome_table() {
    std::array<std::uint32_t, kBits> t{};
    std::uint32_t r = 1;
    // Runs from the last bit, whose weight is 1, so the 24 parity bits get single-bit weights and
    // enter the syndrome unchanged.
    for (int i = kBits - 1; i >= 0; --i) {
        t[i] = r;
        r <<= 1;
        if (r & 0x1000000) r ^= kGenerator;
    }
    return t;
}

constexpr std::array<std::uint32_t, kBits> kSyndromes = make_syndrome_table();

}  // namespace

std::uint32_t mode_s_syndrome(const std::uint8_t* msg) {
    std::uint32_t s = 0;
    for (int i = 0; i < kBits; ++i)
        if (msg[i >> 3] & (0x80 >> (i & 7))) s ^= kSyndromes[i];
    return s;
}

std::uint32_t mode_s_parity_field(const std::uint8_t* msg) {
    return (static_cast<std::uint32_t>(msg[11]) << 16) | (msg[12] << 8) | msg[13];
}

std::uint32_t msg_bits(const std::uint8_t* msg, int first, int last) {
    std::uint32_t v = 0;
    for (int i = first - 1; i < last; ++i)
        v = (v << 1) | ((msg[i >> 3] >> (7 - (i & 7))) & 1u);
    return v;
}

}  // namespace orbis
