#include "sensors/mag_variation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "sensors/wmm2020_coefficients.h"

namespace orbis {
namespace {

// One row of the published WMM2020 test values.
struct Published {
    float date, height_km, lat, lon;
    float d, i, h, x, y, z, f;
};

std::vector<Published> published_values() {
    std::ifstream in(std::string(ORBIS_TEST_DATA_DIR) + "/data/wmm2020/WMM2020_TEST_VALUES.txt");
    std::vector<Published> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Published p;
        s >> p.date >> p.height_km >> p.lat >> p.lon >> p.d >> p.i >> p.h >> p.x >> p.y >> p.z >>
            p.f;
        if (s) rows.push_back(p);
    }
    return rows;
}

std::int32_t e7(float degrees) {
    return static_cast<std::int32_t>(std::lround(degrees * 1e7));
}

// Published to 0.01 degree and 0.1 nT; single precision adds well under that on top.
constexpr float kAngleTolerance = 0.01f;
constexpr float kIntensityTolerance = 0.15f;

TEST(WmmSynthesis, MatchesEveryPublishedValueAtItsHeight) {
    const std::vector<Published> rows = published_values();
    ASSERT_EQ(rows.size(), 100u);
    WmmSynthesis s;
    for (const Published& p : rows) {
        s.init(kWmm2020);
        const WmmSynthesis::Result r = s.synthesise(p.lat, p.lon, p.height_km, p.date);
        SCOPED_TRACE(::testing::Message()
                     << p.date << " " << p.height_km << " km " << p.lat << " " << p.lon);
        EXPECT_NEAR(r.declination, p.d, kAngleTolerance);
        EXPECT_NEAR(r.inclination, p.i, kAngleTolerance);
        EXPECT_NEAR(r.total, p.f, kIntensityTolerance);
    }
}

// The firmware always evaluates at sea level, so only the published rows at 0 km compare
// directly (a few kilometres already move the declination by a few hundredths).
TEST(MagneticField, SeaLevelRowsGiveThePublishedComponents) {
    int compared = 0;
    for (const Published& p : published_values()) {
        if (p.height_km != 0.0f) continue;
        ++compared;
        const MagneticField f = magnetic_field_at(e7(p.lat), e7(p.lon), p.date);
        EXPECT_NEAR(f.declination, p.d, kAngleTolerance);
        EXPECT_NEAR(magvar_at(e7(p.lat), e7(p.lon), 0.0f, p.date), p.d, kAngleTolerance);
        EXPECT_NEAR(f.inclination, p.i, kAngleTolerance);
        EXPECT_NEAR(f.horizontal, p.h, kIntensityTolerance);
        EXPECT_NEAR(f.north, p.x, kIntensityTolerance);
        EXPECT_NEAR(f.east, p.y, kIntensityTolerance);
        EXPECT_NEAR(f.down, p.z, kIntensityTolerance);
        EXPECT_NEAR(f.total, p.f, kIntensityTolerance);
    }
    EXPECT_GT(compared, 0);
}

TEST(MagvarAt, GulfOfGuineaIgnoresAltitude) {
    const float sea = magvar_at(0, 0, 0.0f, 2026.0833f);
    EXPECT_NEAR(sea, -3.6758f, 0.01f);
    const float altitudes[] = {3048000.0f, -1.0e6f, 3.0e38f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (float a : altitudes)
        EXPECT_EQ(magvar_at(0, 0, a, 2026.0833f), sea) << a;
}

TEST(MagvarAt, NotANumberNearTheNorthMagneticPole) {
    const MagneticField f = magnetic_field_at(856000000, 1346000000, 2026.0833f);
    EXPECT_LT(f.horizontal, kMinHorizontalIntensity);
    EXPECT_TRUE(std::isnan(f.declination));
    EXPECT_TRUE(std::isnan(magvar_at(856000000, 1346000000, 0.0f, 2026.0833f)));
    // Finite again a few degrees away.
    EXPECT_FALSE(std::isnan(magvar_at(800000000, 1346000000, 0.0f, 2026.0833f)));
}

// Every call rebuilds the working arrays: an evaluation elsewhere, or at another date, or one
// that ended in not-a-number, leaves nothing behind.
TEST(MagvarAt, OneCallDoesNotLeakIntoTheNext) {
    const float first = magvar_at(515000000, -1000000, 0.0f, 2024.5f);
    magvar_at(-337000000, 1512000000, 0.0f, 2021.0f);
    magvar_at(856000000, 1346000000, 0.0f, 2026.0833f);
    magvar_at(900000000, 0, 0.0f, 2030.0f);
    EXPECT_EQ(magvar_at(515000000, -1000000, 0.0f, 2024.5f), first);
}

// On a geographic pole the east component comes from the separate order-1 sum; the
// declination there turns with the longitude and joins the field just off the pole.
TEST(MagvarAt, GeographicPolesAreFiniteAndContinuous) {
    for (const std::int32_t pole : {900000000, -900000000}) {
        const float at0 = magvar_at(pole, 0, 0.0f, 2024.0f);
        const float at100 = magvar_at(pole, 1000000000, 0.0f, 2024.0f);
        ASSERT_FALSE(std::isnan(at0));
        const float turn = pole > 0 ? 100.0f : -100.0f;
        EXPECT_NEAR(std::remainder(at100 - at0 - turn, 360.0f), 0.0f, 0.01f) << pole;
        const std::int32_t near = pole > 0 ? pole - 1000000 : pole + 1000000;  // 0.1 degree off
        EXPECT_NEAR(magvar_at(near, 0, 0.0f, 2024.0f), at0, 0.5f) << pole;
    }
}

TEST(Declination, SplitIntoDegreesAndMinutesAndJoinedBack) {
    struct Case {
        float d;
        int degrees;
        float minutes;
        float joined;
    };
    const Case cases[] = {
        {-0.5f, 0, -30.0f, -0.5f},  // under one degree the minutes keep the sign
        {0.25f, 0, 15.0f, 0.25f},
        {-3.6758f, -3, 40.548f, -3.6758f},
        {12.5f, 12, 30.0f, 12.5f},
        // From 59.5 minutes up the minutes carry into the degrees, and what is left is stored
        // unsigned: the joined value moves away from the integer by those minutes.
        {2.995f, 3, 0.3f, 3.005f},
        {-2.995f, -3, 0.3f, -3.005f},
        {0.995f, 1, 0.3f, 1.005f},
        {2.99f, 2, 59.4f, 2.99f},
    };
    for (const Case& c : cases) {
        const DegreesMinutes dm = split_declination(c.d);
        EXPECT_EQ(dm.degrees, c.degrees) << c.d;
        EXPECT_NEAR(dm.minutes, c.minutes, 0.001f) << c.d;
        EXPECT_NEAR(join_declination(dm), c.joined, 1e-4f) << c.d;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(join_declination(split_declination(nan))));
}

TEST(BuildDate, DecimalYearFromTheBuildDateText) {
    static_assert(decimal_year("Feb  9 2026") > 2026.08f && decimal_year("Feb  9 2026") < 2026.09f);
    struct Case {
        const char* text;
        float year;
    };
    const Case cases[] = {
        {"Jan  1 2020", 2020.0f},
        {"Feb  9 2026", 2026.0833f},
        {"Dec 31 2025", 2025.9167f},
        {"Xyz  1 2026", 2025.9167f},  // an unknown month counts as 0
        {"", -0.0833f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(decimal_year(c.text), c.year, 1e-3f) << c.text;
    const float months = (build_date_year() - std::floor(build_date_year())) * 12.0f;
    EXPECT_NEAR(months, std::round(months), 1e-3f);
    EXPECT_GE(build_date_year(), 2026.0f);
}

// The compiled table is the coefficient file: catches a generated source left stale.
TEST(Wmm2020Table, MatchesTheCoefficientFile) {
    std::ifstream in(std::string(ORBIS_TEST_DATA_DIR) + "/../tools/wmm/WMM.COF");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(std::strtof(line.c_str(), nullptr), kWmm2020.epoch);
    std::size_t row = 0;
    while (std::getline(in, line) && line.find("9999") == std::string::npos) {
        std::istringstream s(line);
        int n, m;
        std::string g, h, gd, hd;
        s >> n >> m >> g >> h >> gd >> hd;
        ASSERT_LT(row, kWmm2020.rows.size());
        const WmmCoefficient& c = kWmm2020.rows[row++];
        EXPECT_EQ(c.n, n);
        EXPECT_EQ(c.m, m);
        EXPECT_EQ(c.g, std::strtof(g.c_str(), nullptr)) << n << " " << m;
        EXPECT_EQ(c.h, std::strtof(h.c_str(), nullptr)) << n << " " << m;
        EXPECT_EQ(c.g_dot, std::strtof(gd.c_str(), nullptr)) << n << " " << m;
        EXPECT_EQ(c.h_dot, std::strtof(hd.c_str(), nullptr)) << n << " " << m;
    }
    EXPECT_EQ(row, kWmm2020.rows.size());
}

}  // namespace
}  // namespace orbis
