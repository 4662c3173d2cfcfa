/*
 * Draws the attitude display alone into cleared layers and probes single pixels or small boxes of
 * the result. The front layer carries the horizon line, ladder, roll ticks and symbol; the back
 * layer carries sky and ground. Each test sets simulator values or settings first, then calls
 * draw(), then reads the layers, and a later draw() in the same test starts from cleared layers
 * again. Expected rows follow from a horizon at row 140 and two pixels per degree of pitch.
 */
#include "pages/attitude/attitude_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "attitude_fixture.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "settings/settings.h"

namespace orbis::test {
namespace {

constexpr Pixel kEfisLine = 0xFFB0B0B0;
constexpr Pixel kEfisSky = 0xFF0000FF;
constexpr Pixel kEfisGround = 0xFF925B06;
constexpr int kEfis = 1;
constexpr int kVintage = 2;

struct Level : AttitudeFixture, ::testing::Test {
    // The fixture's constructor has already run here, so the EFIS style is applied to an
    // instrument that is past the splash and level.
    Level() { style(kEfis); }
};

TEST_F(Level, HorizonThroughRow140WithSkyAboveAndGroundBelow) {
    draw();
    for (int x : {60, 260}) {
        for (int y = 139; y <= 141; ++y)
            EXPECT_EQ(front(x, y), kEfisLine) << x << "," << y;
        EXPECT_EQ(alpha_of(front(x, 137)), 0u);
        EXPECT_EQ(alpha_of(front(x, 143)), 0u);
        EXPECT_EQ(back(x, 141), kEfisSky) << "the sky block runs a row past the horizon";
        EXPECT_EQ(back(x, 142), kEfisGround);
        EXPECT_EQ(back(x, 0), kEfisSky);
        EXPECT_EQ(back(x, 239), kEfisGround);
    }
}

TEST_F(Level, FivedegreeRungsOnRows130And150) {
    draw();
    // Five degrees at two pixels each put the rungs ten rows above and below row 140.
    EXPECT_EQ(front(160, 130), kEfisLine);
    EXPECT_EQ(alpha_of(front(160, 127)), 0u);
    // Row 150 lies under the aircraft symbol; look just beside its centre.
    int hits = 0;
    for (int x = 155; x <= 165; ++x)
        hits += front(x, 150) == kEfisLine ? 1 : 0;
    EXPECT_GT(hits, 0);
}

// The ticks fade toward row 70: 0.6, 0.54 and 0.31 at 10, 20 and 30 degrees; 60 is hidden.
TEST_F(Level, RollTickOpacities) {
    draw();
    struct Case {
        int x0, y0, x1, y1;
        unsigned alpha;
    };
    // Boxes are searched for their strongest pixel, so the exact shape of a tick does not matter.
    // The alphas are the opacities times 255: 0.6 gives 153, 0.54 gives 138, 0.31 gives 79.
    for (const Case c :
         {Case{178, 12, 185, 29, 153}, Case{134, 12, 141, 29, 153}, Case{198, 16, 207, 32, 138},
          Case{112, 16, 121, 32, 138}, Case{214, 12, 235, 47, 79}, Case{85, 12, 106, 47, 79}}) {
        EXPECT_EQ(max_alpha(c.x0, c.y0, c.x1, c.y1), c.alpha) << c.x0 << "," << c.y0;
    }
    EXPECT_EQ(max_alpha(268, 72, 276, 78), 0u) << "+60";
    EXPECT_EQ(max_alpha(44, 72, 52, 78), 0u) << "-60";
}

TEST_F(Level, PitchPlus40StopsTheSkyAtRow190) {
    sim.values().pitch = 40.0f;
    draw();
    // The sky is limited to 25 degrees, row 190, while the line uses all 40 degrees and lands on
    // row 140 + 80 = 220.
    EXPECT_FLOAT_EQ(in->attitude.sky_pitch(), 25.0f);
    EXPECT_EQ(back(70, 191), kEfisSky);
    EXPECT_EQ(back(70, 192), kEfisGround);
    EXPECT_EQ(front(70, 220), kEfisLine) << "the line follows the full pitch";
}

TEST_F(Level, PitchMinus60) {
    sim.values().pitch = -60.0f;
    draw();
    EXPECT_EQ(back(70, 41), kEfisSky);
    EXPECT_EQ(back(70, 42), kEfisGround);
    EXPECT_EQ(front(70, 20), kEfisLine);
    EXPECT_EQ(max_alpha(130, 50, 190, 89), 0u) << "rungs above row 90 are clipped";
    // With the horizon at row 140 - 120 = 20, the -40 rung lies 80 rows below it, on row 100.
    EXPECT_EQ(front(150, 100), kEfisLine) << "the -40 rung";
}

// The sensor's roll is shown with the opposite sense: hw roll -90 turns the picture clockwise.
TEST_F(Level, RollNinetyFillsTheSkySideOfEachRow) {
    sim.values().roll = -90.0f;
    draw();
    EXPECT_FLOAT_EQ(in->attitude.roll(), 90.0f);
    for (int y : {5, 60, 200, 239}) {
        EXPECT_EQ(back(200, y), kEfisSky) << y;
        EXPECT_EQ(back(100, y), kEfisGround) << y;
    }
    sim.values().roll = 90.0f;
    draw();
    EXPECT_EQ(back(100, 60), kEfisSky);
    EXPECT_EQ(back(200, 60), kEfisGround);
}

TEST_F(Level, InvertedFillsTheSkyBelow) {
    sim.values().roll = 180.0f;
    draw();
    EXPECT_EQ(back(70, 138), kEfisGround);
    EXPECT_EQ(back(70, 139), kEfisSky);
    EXPECT_EQ(back(70, 239), kEfisSky);
    EXPECT_EQ(back(70, 0), kEfisGround);
}

TEST_F(Level, InvalidAttitudeDrawsLevelWithTrims) {
    sim.values().roll = 30.0f;
    sim.values().pitch = 10.0f;
    sim.values().ahrs_valid = false;
    in->settings.settings_set(CFG_PITCH_TRIM, 5);
    in->settings.settings_set(CFG_ROLL_TRIM, 25);
    draw();
    // The measured 30 and 10 degrees must not show. What is left is the trims: roll in tenths of a
    // degree, pitch in whole degrees.
    EXPECT_FLOAT_EQ(in->attitude.roll(), 2.5f);
    EXPECT_FLOAT_EQ(in->attitude.pitch(), 5.0f);
}

// Turn-rate band: 10 degrees of arc per degree a second, faded below 1.5, at most 60.
TEST_F(Level, TurnRateArc) {
    struct Case {
        float rate;
        float inside;  // degrees from the roll index
        float outside;
        unsigned alpha;
    };
    // Rate 3 gives a 30 degree arc, lit at 25 and dark at 40. Rate 0.75 gives 7.5 degrees at half
    // strength, alpha 127. Rate 8 would give 80 but stops at 60, so 55 is lit and 70 is dark.
    for (const Case c : {Case{3.0f, 25.0f, 40.0f, 255}, Case{0.75f, 3.75f, 12.0f, 127},
                         Case{8.0f, 55.0f, 70.0f, 255}, Case{-3.0f, -25.0f, -40.0f, 255}}) {
        sim.values().turn_rate = c.rate;
        draw();
        // Zero degrees points straight up and positive angles go right; zero samples pixel (159,
        // 31).
        auto at = [&](float deg) {
            const float a = deg * 0.017453292f;
            return front(static_cast<int>(159.0f + 107.5f * std::sin(a)),
                         static_cast<int>(139.0f - 107.5f * std::cos(a)));
        };
        EXPECT_EQ(alpha_of(at(c.inside)), c.alpha) << c.rate;
        EXPECT_EQ(alpha_of(at(c.outside)), 0u) << c.rate;
    }
}

// At 100 knots the standard-rate bank is 15.4 degrees: the marks sit either side of the index.
TEST_F(Level, BankAngleMarks) {
    in->settings.settings_set(CFG_TURN_COORD, 0);
    draw();
    // A copy of the picture without marks, so that the next draw can be reduced to the pixels the
    // marks changed.
    std::vector<Pixel> without(in->layers.front(), in->layers.front() + kDisplayPixels);
    in->settings.settings_set(CFG_TURN_COORD, 2);
    sim.values().tas = 100.0f;
    draw();
    double sx[2] = {0, 0}, sy[2] = {0, 0}, n[2] = {0, 0};
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < kDisplayWidth; ++x) {
            if (front(x, y) == without[y * kDisplayWidth + x]) continue;
            const int side = x < 160 ? 0 : 1;
            sx[side] += x;
            sy[side] += y;
            n[side] += 1;
        }
    // Enough changed pixels on each side prove that both marks exist and keep the averages below
    // from dividing by zero.
    ASSERT_GT(n[0], 10);
    ASSERT_GT(n[1], 10);
    // The bank is about 15.4 degrees, which puts the centres of the marks near x = 131 and x =
    // 189, both near row 34.
    const double beta = std::atan(0.0027467 * 100.0);
    EXPECT_NEAR(sx[0] / n[0], 160.0 - 110.0 * std::sin(beta), 1.5);
    EXPECT_NEAR(sx[1] / n[1], 160.0 + 110.0 * std::sin(beta), 1.5);
    EXPECT_NEAR(sy[1] / n[1], 140.0 - 110.0 * std::cos(beta), 1.5);
    sim.values().tas_valid = false;
    draw();
    EXPECT_TRUE(std::equal(without.begin(), without.end(), in->layers.front()))
        << "no marks without a true airspeed";
}

struct SymbolPixel {
    int x, y;
    Pixel p;
};
// An opaque pixel of the sprite and where it lands when the sprite's top-left is at (x0, y0).
SymbolPixel opaque_pixel(const Sprite& s, int x0, int y0) {
    // The first fully opaque pixel is taken because blending cannot alter its colour, so it can be
    // compared exactly.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (alpha_of(s.pixels[y * s.width + x]) == 255)
                return {x0 + x, y0 + y, s.pixels[y * s.width + x]};
    return {0, 0, 0};
}

TEST_F(Level, VintageDropsThePerspectiveLinesAndUsesTheGreySymbol) {
    draw();
    EXPECT_EQ(max_alpha(129, 158, 131, 162), 255u) << "perspective line through (130, 160)";
    const SymbolPixel yellow = opaque_pixel(in->sprites.sprite(IMG_AIRCRAFT_SYMBOL), 94, 135);
    EXPECT_EQ(front(yellow.x, yellow.y), yellow.p);
    style(kVintage);
    draw();
    EXPECT_EQ(max_alpha(129, 158, 131, 162), 0u);
    const SymbolPixel grey =
        opaque_pixel(in->sprites.sprite(IMG_AIRCRAFT_SYMBOL_VINTAGE), 106, 135);
    EXPECT_EQ(front(grey.x, grey.y), grey.p);
    EXPECT_EQ(back(0, 0), 0xFF505060u);
    EXPECT_EQ(back(0, 239), 0xFF000000u);
}

TEST_F(Level, UnknownStyleKeepsThePreviousColours) {
    // This first draw gives the display a set of colours to keep when the unknown style arrives.
    draw();
    style(7);
    draw();
    EXPECT_EQ(back(0, 0), kEfisSky);
}

TEST_F(Level, LadderNumberTurnsWithTheLadder) {
    draw();
    // "10" of the +10 rung, right end: its cell's corner lands at (183, 113).
    EXPECT_GT(max_alpha(183, 113, 197, 127), 200u);
    EXPECT_EQ(max_alpha(199, 113, 215, 127), 0u);
    sim.values().roll = -90.0f;
    draw();
    // The corner sits 23 right of and 27 above the centre (160, 140). A clockwise quarter turn
    // takes it to 27 right and 23 below, (187, 163), and the cell then extends left and down from
    // there.
    EXPECT_GT(max_alpha(173, 164, 186, 177), 200u) << "turned round its corner with the picture";
}

}  // namespace
}  // namespace orbis::test
