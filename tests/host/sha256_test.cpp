#include "host/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace orbis::test {
namespace {

std::string hex_of(const std::string& text) {
    return sha256_hex(text.data(), text.size());
}

// The FIPS 180-4 examples: one block, the empty message, and a message whose padding needs a
// second block.
TEST(Sha256, StandardVectors) {
    EXPECT_EQ(hex_of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex_of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex_of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// A million 'a's added in pieces that straddle the 64-byte blocks give the digest of the whole.
TEST(Sha256, PiecesAddUpToTheWhole) {
    Sha256 h;
    const std::string piece(997, 'a');
    std::size_t left = 1000000;
    while (left > 0) {
        const std::size_t n = std::min(left, piece.size());
        h.update(piece.data(), n);
        left -= n;
    }
    const auto digest = h.finish();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const auto b : digest) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    EXPECT_EQ(hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // finish() starts over.
    h.update("abc", 3);
    EXPECT_EQ(h.finish()[0], 0xba);
}

}  // namespace
}  // namespace orbis::test
