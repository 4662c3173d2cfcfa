/*
 * Encodes and corrects shortened Reed-Solomon blocks with log and antilog tables built at compile
 * time. The constructor derives the generator polynomial that encode divides by. decode computes
 * the syndromes, finds the error locator, searches its roots for the error positions and works out
 * the error values; it writes to the block only after its checks have passed. Both work in the
 * caller's buffer of n symbols, and nroots must not exceed kMaxRoots, which sizes the work arrays.
 */
#include "traffic/reed_solomon.h"

#include <cstring>

namespace orbis {
namespace {

constexpr unsigned kFieldPoly = 0x187;
constexpr int kFirstRoot = 120;
constexpr int kOrder = 255;

struct GaloisTables {
    std::array<std::uint8_t, 2 * kOrder> exp{};  // doubled so sums of two logs need no modulo
    std::array<int, 256> log{};
};

// Lists the powers of alpha = 2, reduced whenever bit 8 appears: exp[7] is 0x80 and exp[8] is
// 0x100 ^ 0x187 = 0x87.
constexpr GaloisTables make_tables() {
    GaloisTables t{};
    unsigned x = 1;
    for (int i = 0; i < kOrder; ++i) {
        t.exp[i] = static_cast<std::uint8_t>(x);
        t.exp[i + kOrder] = static_cast<std::uint8_t>(x);
        t.log[x] = i;
        x <<= 1;
        if (x & 0x100) x ^= kFieldPoly;
    }
    t.log[0] = -1;
    return t;
}

constexpr GaloisTables kGf = make_tables();

// b must not be zero, which has no logarithm; decode passes a nonzero discrepancy or a denominator
// it has tested. Adding kOrder keeps the exponent from going negative.
std::uint8_t gf_div(std::uint8_t a, std::uint8_t b) {
    if (a == 0) return 0;
    return kGf.exp[(kGf.log[a] - kGf.log[b] + kOrder) % kOrder];
}

// Value of the polynomial p (p[i]: coefficient of x^i, degree deg) at x.
std::uint8_t poly_eval(const std::uint8_t* p, int deg, std::uint8_t x) {
    std::uint8_t v = 0;
    for (int i = deg; i >= 0; --i)
        v = static_cast<std::uint8_t>(gf_mul(v, x) ^ p[i]);
    return v;
}

}  // namespace

std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
    if (a == 0 || b == 0) return 0;
    return kGf.exp[kGf.log[a] + kGf.log[b]];
}

std::uint8_t gf_pow_alpha(int e) {
    return kGf.exp[e % kOrder];
}

ReedSolomon::ReedSolomon(int n, int nroots) : n_(n), nroots_(nroots) {
    // g(x) = product over j of (x - alpha^(first root + j)).
    genpoly_[0] = 1;
    for (int j = 0; j < nroots_; ++j) {
        const std::uint8_t root = gf_pow_alpha(kFirstRoot + j);
        // Runs downwards so that genpoly_[i - 1] still holds the coefficient from before this
        // factor.
        for (int i = j + 1; i > 0; --i)
            genpoly_[i] = static_cast<std::uint8_t>(genpoly_[i - 1] ^ gf_mul(genpoly_[i], root));
        genpoly_[0] = gf_mul(genpoly_[0], root);
    }
}

void ReedSolomon::encode(std::uint8_t* block) const {
    std::uint8_t* parity = block + (n_ - nroots_);
    std::memset(parity, 0, static_cast<std::size_t>(nroots_));
    for (int k = 0; k < n_ - nroots_; ++k) {
        // Polynomial division as a shift register: parity holds the running remainder with the
        // highest degree first, hence the reversed index into genpoly_.
        const std::uint8_t feedback = block[k] ^ parity[0];
        std::memmove(parity, parity + 1, static_cast<std::size_t>(nroots_ - 1));
        parity[nroots_ - 1] = 0;
        for (int j = 0; j < nroots_; ++j)
            parity[j] ^= gf_mul(feedback, genpoly_[nroots_ - 1 - j]);
    }
}

int ReedSolomon::decode(std::uint8_t* block) const {
    std::uint8_t syn[kMaxRoots] = {};
    bool clean = true;
    for (int j = 0; j < nroots_; ++j) {
        const std::uint8_t x = gf_pow_alpha(kFirstRoot + j);
        std::uint8_t s = 0;
        for (int i = 0; i < n_; ++i)
            s = static_cast<std::uint8_t>(gf_mul(s, x) ^ block[i]);
        syn[j] = s;
        clean = clean && s == 0;
    }
    if (clean) return 0;

    // Berlekamp-Massey: the error locator lambda.
    std::uint8_t lambda[kMaxRoots + 1] = {1};
    std::uint8_t prev[kMaxRoots + 1] = {1};
    int len = 0;
    int shift = 1;
    std::uint8_t prev_disc = 1;
    for (int k = 0; k < nroots_; ++k) {
        std::uint8_t d = syn[k];
        for (int i = 1; i <= len; ++i)
            d ^= gf_mul(lambda[i], syn[k - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        // prev may have to receive the locator as it was before this update, so it is saved first.
        std::uint8_t saved[kMaxRoots + 1];
        std::memcpy(saved, lambda, sizeof saved);
        const std::uint8_t scale = gf_div(d, prev_disc);
        for (int i = 0; i + shift <= nroots_; ++i)
            lambda[i + shift] ^= gf_mul(scale, prev[i]);
        if (2 * len <= k) {
            len = k + 1 - len;
            std::memcpy(prev, saved, sizeof prev);
            prev_disc = d;
            shift = 1;
        } else {
            ++shift;
        }
    }
    // Locating and correcting len errors takes 2 * len syndromes: with 12 roots at most 6 symbols
    // can be corrected.
    if (2 * len > nroots_) return -1;

    // Omega = S * lambda mod x^nroots.
    std::uint8_t omega[kMaxRoots] = {};
    for (int i = 0; i < nroots_; ++i)
        for (int j = 0; j <= len && j <= i; ++j)
            omega[i] ^= gf_mul(syn[i - j], lambda[j]);
    // Formal derivative: only the odd terms survive in characteristic 2.
    std::uint8_t deriv[kMaxRoots + 1] = {};
    for (int i = 1; i <= len; i += 2)
        deriv[i - 1] = lambda[i];

    // Chien search over the symbol positions of the shortened block, then Forney.
    int positions[kMaxRoots];
    std::uint8_t values[kMaxRoots];
    int found = 0;
    for (int k = 0; k < n_ && found <= len; ++k) {
        // An error in the symbol of degree k makes alpha^-k a root of the locator. For k = 0 the
        // exponent 255 wraps to 0.
        const std::uint8_t x_inv = gf_pow_alpha(kOrder - k % kOrder);
        if (poly_eval(lambda, len, x_inv) != 0) continue;
        const std::uint8_t den = poly_eval(deriv, len > 0 ? len - 1 : 0, x_inv);
        if (den == 0 || found == len) return -1;
        const std::uint8_t num = poly_eval(omega, nroots_ - 1, x_inv);
        // X^(1 - first root) with X = alpha^k.
        const int e = ((1 - kFirstRoot) % kOrder + kOrder) % kOrder;
        const std::uint8_t xk = gf_pow_alpha((k * e) % kOrder);
        // Degree 0 is the last symbol: with n 30, k = 0 maps to index 29 and k = 29 to index 0.
        positions[found] = n_ - 1 - k;
        values[found] = gf_mul(xk, gf_div(num, den));
        ++found;
    }
    // With fewer roots than the locator length, the errors cannot all be placed inside the
    // shortened block.
    if (found != len) return -1;
    for (int i = 0; i < found; ++i)
        block[positions[i]] ^= values[i];
    return found;
}

}  // namespace orbis
