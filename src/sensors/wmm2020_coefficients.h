#pragma once

#include <array>

namespace orbis {

// One row of a World Magnetic Model coefficient set: Schmidt semi-normalised Gauss
// coefficients g(n,m), h(n,m) in nT at the epoch and their secular variation in nT per year.
struct WmmCoefficient {
    int n;
    int m;
    float g;
    float h;
    float g_dot;
    float h_dot;
};

// Degree and order 12: n = 1..12, m = 0..n, ordered by n then m.
inline constexpr int kWmmMaxDegree = 12;
inline constexpr int kWmmCoefficientRows = kWmmMaxDegree * (kWmmMaxDegree + 3) / 2;

struct WmmModel {
    float epoch;
    std::array<WmmCoefficient, kWmmCoefficientRows> rows;
};

// The published WMM2020 set (epoch 2020.0), generated from tools/wmm/WMM.COF.
extern const WmmModel kWmm2020;

}  // namespace orbis
