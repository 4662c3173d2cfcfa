#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbis {

// Reed-Solomon code over GF(256) with field polynomial 0x187, first consecutive root 120 and
// primitive element 1, shortened to n symbols of which the last `nroots` are parity. The first
// symbol of a block is the highest-degree coefficient.
class ReedSolomon {
  public:
    static constexpr int kMaxRoots = 20;

    ReedSolomon(int n, int nroots);

    int n() const { return n_; }
    int nroots() const { return nroots_; }

    // Corrects a block of n() symbols in place. Returns the number of corrected symbols, or -1
    // when the block cannot be corrected (it is then left unchanged).
    int decode(std::uint8_t* block) const;
    // Writes the parity symbols of the first n() - nroots() symbols into the rest of the block.
    void encode(std::uint8_t* block) const;

  private:
    int n_;
    int nroots_;
    std::array<std::uint8_t, kMaxRoots + 1> genpoly_{};  // genpoly_[i]: coefficient of x^i
};

// GF(256) arithmetic of that field (exposed for tests).
std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b);
std::uint8_t gf_pow_alpha(int e);  // alpha^e for any e >= 0

}  // namespace orbis
