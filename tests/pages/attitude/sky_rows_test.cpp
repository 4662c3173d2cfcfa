// The sky and ground written row by row against the plain way: the whole layer filled with
// ground, a horizontal line for each crossing of the horizon, then the sky block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../attitude_fixture.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "pages/attitude/attitude_display.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;

// The sky and ground as three overlapping passes, from the values of the last draw.
std::vector<Pixel> plain_sky(float phi, float sky_theta, const AttitudeColours& c) {
    std::vector<Pixel> back(kDisplayPixels, 0);
    Pixel* s = back.data();
    const float rad = 0.017453292f;
    const float sn = std::sin(phi * rad);
    const float cs = std::cos(phi * rad);
    // Two pixels per degree of pitch. At roll 0 both end points get y = 2 * sky_theta, so 25
    // degrees puts the horizon 50 rows below the centre.
    const float p = -2.0f * sky_theta;
    const auto relative = [&](float x) { return PicturePoint{x * cs + p * sn, -p * cs + x * sn}; };
    PicturePoint a = relative(-320.0f);
    PicturePoint b = relative(320.0f);
    gfx_clip_segment(&a.x, &a.y, &b.x, &b.y, -160.0f, 160.0f, 140.0f, -140.0f);
    // Both values are offset from the fill edges used below. In level flight u is 121 and the
    // upright block covers rows 0 to 141; inverted, bottom is 120 and the block starts at row 139.
    const int u = static_cast<int>(std::min(a.y, b.y) + 121.0f);
    const int bottom = static_cast<int>(std::max(a.y, b.y) + 120.0f);
    gfx_fill_rect(s, 0, 0, kW, kH, c.ground);
    a = {a.x + 160.0f, a.y + 140.0f};
    b = {b.x + 160.0f, b.y + 140.0f};
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // At least one row of height keeps the divisions by dy, and by dx on the longer axis, away
    // from zero. A flatter horizon is left to the block fill alone.
    if (static_cast<int>(std::fabs(dy)) >= 1 && phi != 0.0f) {
        // Stepping along the longer axis leaves no gap between rows. On a shallow slope several
        // columns share a row and their fills join.
        const bool along_x = std::fabs(dx) >= std::fabs(dy);
        const float length = along_x ? dx : dy;
        const float step = length < 0.0f ? -1.0f : 1.0f;
        for (int i = 0; i <= static_cast<int>(std::fabs(length)); ++i) {
            const float t = static_cast<float>(i) * step;
            const int col = static_cast<int>(along_x ? a.x + t : a.x + t * dx / dy);
            const int row = static_cast<int>(along_x ? a.y + t * dy / dx : a.y + t);
            if (phi < 0.0f)
                gfx_hline(s, kW, kH, 0, col, row, c.sky);
            else
                gfx_hline(s, kW, kH, col, kW - 1, row, c.sky);
        }
    }
    // Exactly 90 and -90 count as not upright. There bottom is about 260, so no block is drawn and
    // the row fills do all the work.
    const bool upright = phi > -90.0f && phi < 90.0f;
    if (u + 20 > 0 && upright) gfx_fill_rect(s, 0, 0, kW, std::min(u + 21, kH), c.sky);
    if (bottom - 1 < 219 && !upright) {
        const int top = std::max(bottom + 19, 0);
        gfx_fill_rect(s, 0, top, kW, kH - top, c.sky);
    }
    return back;
}

struct SkyRowsTest : AttitudeFixture, ::testing::Test {
    // Draws over a back layer full of leftovers, which the sky must cover entirely.
    void check(float roll, float pitch) {
        sim.values().roll = roll;
        sim.values().pitch = pitch;
        Pixel* back = in->layers.back();
        // The top byte is 0x5A in each leftover, so a pixel the draw skips cannot pass for an
        // opaque colour.
        for (int k = 0; k < kDisplayPixels; ++k)
            back[k] = 0x5A000000u | static_cast<Pixel>(k * 2654435761u >> 8);
        gfx_clear(in->layers.front());
        in->attitude.draw_attitude(in->layers.front(), back);
        const AttitudeDisplay& a = in->attitude;
        // Read after the draw: these are the trimmed and limited values the display used, not the
        // raw sensor values set above.
        const std::vector<Pixel> want = plain_sky(a.roll(), a.sky_pitch(), a.colours());
        int differ = 0;
        for (int k = 0; k < kDisplayPixels; ++k)
            differ += back[k] != want[static_cast<std::size_t>(k)];
        EXPECT_EQ(differ, 0) << "roll " << roll << " pitch " << pitch;
    }
};

TEST_F(SkyRowsTest, EqualsThePlainFillsAtEdgeAttitudes) {
    for (const float roll : {0.0f, 0.5f, -0.5f, 30.0f, -30.0f, 45.0f, 89.9f, 90.0f, -90.0f, -90.1f,
                             135.0f, 179.9f, 180.0f, -180.0f})
        for (const float pitch : {0.0f, 12.5f, 25.0f, 40.0f, -50.0f, -70.0f})
            check(roll, pitch);
}

TEST_F(SkyRowsTest, EqualsThePlainFillsAtRandomAttitudesInEveryStyle) {
    std::uint32_t x = 12345;
    const auto next = [&](float lo, float hi) {
        // Unsigned wraparound keeps the sequence defined and repeatable. The upper 24 bits fit a
        // float exactly, so the fraction stays below 1.
        x = x * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(x >> 8) / 16777216.0f;
    };
    for (int style_id = 0; style_id < 3; ++style_id) {
        style(style_id);
        for (int k = 0; k < 100; ++k)
            check(next(-180.0f, 180.0f), next(-60.0f, 30.0f));
    }
}

}  // namespace
}  // namespace orbis::test
