/*
 * Checks the finite field arithmetic and the Reed-Solomon codes that an AdsbDecoder holds. Blocks
 * are filled from a small generator with a fixed seed, encoded, damaged and decoded again, so a
 * failure repeats exactly. The decoder's return value is part of what is tested: the number of
 * corrected bytes, or a negative number when it gives up.
 */
#include "traffic/reed_solomon.h"

#include <gtest/gtest.h>

#include <vector>

#include "traffic/adsb.h"

namespace orbis {
namespace {

// Deterministic pseudo-random bytes.
struct Lcg {
    std::uint32_t s;
    std::uint8_t next() {
        // Unsigned overflow is the intended modulus of 2^32. The top byte is returned because the
        // low bits of such a generator repeat after short periods.
        s = s * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(s >> 24);
    }
};

TEST(GaloisField, Polynomial0x187) {
    EXPECT_EQ(gf_pow_alpha(0), 1);
    EXPECT_EQ(gf_pow_alpha(8), 0x87);  // x^8 = x^7 + x^2 + x + 1
    EXPECT_EQ(gf_pow_alpha(255), 1);
    for (int a = 1; a < 256; ++a) {
        // Every non-zero element has an inverse.
        int found = 0;
        for (int b = 1; b < 256; ++b)
            found += gf_mul(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)) == 1;
        // Asks for exactly one inverse, so a faulty table with two products equal to 1 fails as
        // well as one with none.
        ASSERT_EQ(found, 1) << a;
    }
}

TEST(ReedSolomon, CorrectsUpToHalfTheParitySymbols) {
    const AdsbDecoder dec;
    for (const ReedSolomon* code : {&dec.basic_code(), &dec.long_code(), &dec.uplink_code()}) {
        SCOPED_TRACE(code->n());
        const int t = code->nroots() / 2;
        Lcg rng{static_cast<std::uint32_t>(code->n())};
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<std::uint8_t> block(static_cast<std::size_t>(code->n()));
            for (auto& b : block)
                b = rng.next();
            code->encode(block.data());
            const auto clean = block;
            EXPECT_EQ(code->decode(block.data()), 0);
            // Runs through 0, 1 and so on up to t damaged bytes and then starts again, so no trial
            // exceeds what the code can correct.
            const int errors = trial % (t + 1);
            for (int k = 0; k < errors; ++k) {
                // Distinct positions spread over data and parity.
                const std::size_t at = static_cast<std::size_t>((k * 7 + trial) % code->n());
                // The XOR value lies between 1 and 255, never 0, so the byte really changes.
                block[at] ^= static_cast<std::uint8_t>(1 + rng.next() % 255);
            }
            int distinct = 0;
            // Counts the bytes that actually differ, because that is the number `decode` has to
            // return.
            for (std::size_t i = 0; i < block.size(); ++i)
                distinct += block[i] != clean[i];
            EXPECT_EQ(code->decode(block.data()), distinct);
            EXPECT_EQ(block, clean);
        }
    }
}

TEST(ReedSolomon, TooManyErrorsAreRefusedAndLeaveTheBlock) {
    const AdsbDecoder dec;
    const ReedSolomon& code = dec.basic_code();
    Lcg rng{7};
    int refused = 0;
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<std::uint8_t> block(kUatBasicBytes);
        for (auto& b : block)
            b = rng.next();
        code.encode(block.data());
        // Damages nine separate bytes, at offsets 0, 3, 6 and so on up to 24.
        for (int k = 0; k < 9; ++k)
            block[static_cast<std::size_t>(k * 3)] ^= 0x5A;
        const auto damaged = block;
        // Refusal is not demanded in each trial: a block this far off may lie close to a different
        // valid codeword and be corrected to that one. When it is refused, the bytes must be left
        // as they came.
        if (code.decode(block.data()) < 0) {
            ++refused;
            EXPECT_EQ(block, damaged);
        }
    }
    EXPECT_GT(refused, 40);
}

}  // namespace
}  // namespace orbis
