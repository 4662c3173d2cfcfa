/*
 * Checks the drawing primitives on small in-memory boards, from the two pixel blends up through
 * splats, circles and rays to rotated masks. A Board owns the pixels and hands out a Canvas that
 * points into them, so tests draw through the canvas and then read single pixels or count how many
 * differ from the fill. The rotated mask is tested last against a plain loop that recomputes it
 * from the geometry, with random sprites, positions and angles.
 */
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace orbis::test {
namespace {

struct Board {
    Board(int width, int height, Pixel fill = 0)
        : px(static_cast<std::size_t>(width) * height, fill), w(width), h(height) {}
    Canvas canvas() { return {px.data(), w, h}; }
    Pixel at(int x, int y) const { return px[y * w + x]; }
    // Compares with the fill colour, so a pixel that was written but ended up equal to the fill
    // does not count.
    int changed(Pixel fill) const {
        int n = 0;
        for (Pixel p : px)
            n += p != fill ? 1 : 0;
        return n;
    }
    std::vector<Pixel> px;
    int w;
    int h;
};

struct BlendCase {
    Pixel p;
    Pixel c;
    // The scale depends on the test: full weight is 65536 for the coverage blend and 255 for the
    // alpha-over blend.
    int w;
    Pixel expected;
};

TEST(Canvas, CoverageBlend) {
    // h is the colour's alpha times w, shifted down 16 bits: 255 * 16384 >> 16 = 63. The expected
    // alpha weighs h by itself rather than by 255: (255 * 192 + 63 * 63) / 255 is about 207.6,
    // which is 0xD0 in the fourth case.
    const BlendCase cases[] = {
        {0xFF102030, 0xFFFFFFFF, 0, 0xFF102030},      // no coverage
        {0xFF102030, 0x80FFFFFF, 65536, 0xBF889098},  // h = 128
        {0xFF102030, 0xFFFFFFFF, 65536, 0xFFFFFFFF},  // h = 255: the colour, opaque
        {0xFF000000, 0xFFFFFFFF, 16384, 0xD03F3F3F},  // h = 63
        {0x00000000, 0xFF00FF00, 32768, 0x3F007F00},  // h = 127
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(canvas_coverage_blend(c.p, c.c, c.w), c.expected)
            << std::hex << c.p << " " << c.c << " " << std::dec << c.w;
}

TEST(Canvas, AlphaOver) {
    // The weight comes from w and not from the colour's own alpha, so 0x00ABCDEF at 255 still ends
    // opaque. Over a fully transparent pixel the colour is taken unmixed and w becomes the alpha:
    // 77 is 0x4D.
    const BlendCase cases[] = {
        {0xFF102030, 0xFFFFFFFF, 0, 0xFF102030},
        {0xFF102030, 0x00ABCDEF, 255, 0xFFABCDEF},  // opaque: the colour's RGB
        {0x00405060, 0xFFABCDEF, 77, 0x4DABCDEF},   // transparent background
        {0xFF000000, 0xFFFFFFFF, 128, 0xC0808080},
        {0x80FF0000, 0xFF0000FF, 51, 0x71CC0033},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(canvas_alpha_over(c.p, c.c, c.w), c.expected) << std::hex << c.p << " " << c.c;
}

TEST(Canvas, SplatAtAnIntegralPointWeighsOnePixel) {
    Board b(20, 20, 0xFF000000);
    EXPECT_TRUE(canvas_splat(b.canvas(), 5.0f, 7.0f, 0xFF00FF00));
    EXPECT_EQ(b.at(5, 7), 0xFF00FF00u);
    EXPECT_EQ(b.changed(0xFF000000), 1);
}

TEST(Canvas, SplatSpreadsOverFourPixelsAndClips) {
    Board b(20, 20, 0xFF000000);
    // Halfway in both directions, the four neighbours share the weight equally: 0.5 * 0.5 * 65536
    // = 16384.
    EXPECT_TRUE(canvas_splat(b.canvas(), 10.5f, 3.5f, 0xFFFFFFFF));
    for (int y : {3, 4})
        for (int x : {10, 11})
            EXPECT_EQ(b.at(x, y), canvas_coverage_blend(0xFF000000, 0xFFFFFFFF, 16384));
    EXPECT_EQ(b.changed(0xFF000000), 4);

    Board edge(20, 20, 0xFF000000);
    // The four candidates are columns -1 and 0 by rows 19 and 20. One pixel inside is enough for a
    // true result; false is kept for points that reach no pixel at all.
    EXPECT_TRUE(canvas_splat(edge.canvas(), -0.5f, 19.5f, 0xFFFFFFFF));
    EXPECT_EQ(edge.changed(0xFF000000), 1) << "only (0, 19) is inside";
    EXPECT_FALSE(canvas_splat(edge.canvas(), 20.0f, 5.0f, 0xFFFFFFFF));
    EXPECT_FALSE(canvas_splat(edge.canvas(), 5.0f, 20.2f, 0xFFFFFFFF));
    EXPECT_EQ(edge.changed(0xFF000000), 1);
}

TEST(Canvas, CircleStaysOnItsRadius) {
    Board none(40, 40);
    canvas_circle(none.canvas(), 0xFFFFFFFF, 20.0f, 20.0f, 0.0f);
    canvas_circle(none.canvas(), 0xFFFFFFFF, 20.0f, 20.0f, -3.0f);
    EXPECT_EQ(none.changed(0), 0);

    Board b(40, 40);
    canvas_circle(b.canvas(), 0xFFFFFFFF, 20.0f, 20.0f, 10.0f);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (b.at(x, y) == 0) continue;
            const double d = std::hypot(x - 20.0, y - 20.0);
            // The band is wider than the radius on both sides because smoothing spreads the line
            // over neighbouring pixels.
            EXPECT_GT(d, 8.9) << x << "," << y;
            EXPECT_LT(d, 11.5) << x << "," << y;
        }
    }
    // The distance loop skips empty pixels and would pass on a blank board, so these four points
    // prove that a circle was drawn.
    for (auto [x, y] : {std::pair{30, 20}, {10, 20}, {20, 30}, {20, 10}})
        EXPECT_NE(b.at(x, y), 0u) << x << "," << y;
}

TEST(Canvas, RayRunsTowardItsEndAndStopsAtEdges) {
    Board b(40, 20);
    EXPECT_TRUE(canvas_ray(b.canvas(), 5.0f, 10.0f, 15.0f, 10.0f, 0xFFFFFFFF));
    for (int x = 5; x <= 15; ++x)
        EXPECT_EQ(b.at(x, 10), 0xFFFFFFFFu) << x;
    // Both ends are included: columns 5 to 15 are 11 pixels.
    EXPECT_EQ(b.changed(0), 11);

    Board diag(40, 20);
    // The end lies below the 20-row board. The line falls 38 rows while moving 30 columns left, so
    // it leaves the bottom near x = 16.6 and the call still reports success.
    EXPECT_TRUE(canvas_ray(diag.canvas(), 30.0f, 2.0f, 0.0f, 40.0f, 0xFFFFFFFF));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (diag.at(x, y) != 0) {
                EXPECT_LE(x, 31);
            }
    EXPECT_EQ(diag.at(0, 0), 0u);

    Board outside(40, 20);
    // The start decides: a ray that begins outside draws nothing and returns false, even though
    // its end is inside.
    EXPECT_FALSE(canvas_ray(outside.canvas(), -1.0f, 5.0f, 10.0f, 5.0f, 0xFFFFFFFF));
    EXPECT_FALSE(canvas_ray(outside.canvas(), 5.0f, 25.0f, 10.0f, 5.0f, 0xFFFFFFFF));
    EXPECT_EQ(outside.changed(0), 0);
}

// A 6 x 6 mask whose top two rows are opaque: a mark pointing up.
struct Mark {
    Mark() : px(36, 0) {
        for (int i = 0; i < 12; ++i)
            px[i] = 0xFFFFFFFF;
    }
    // The sprite points into px, so the Mark must outlive it.
    Sprite sprite() const { return {px.data(), 6, 6}; }
    std::vector<Pixel> px;
};

TEST(Canvas, RotatedMaskTurnsClockwise) {
    Mark m;
    Board bg(40, 40, 0xFF000000);
    Board up(40, 40);
    ASSERT_TRUE(canvas_draw_rotated_mask(up.canvas(), bg.px.data(), m.sprite(), 0xFFFF0000, 20.0f,
                                         20.0f, 0.0f));
    // The 6-pixel box starts at row 17, so this pixel samples mask row 0. Pixel (20, 22) samples
    // row 5, which is transparent, and there the background is copied in rather than the board
    // left alone.
    EXPECT_EQ(up.at(20, 17), 0xFFFF0000u) << "the mark sits above the centre";
    EXPECT_EQ(up.at(20, 22), 0xFF000000u) << "below is the background";
    EXPECT_EQ(up.at(5, 5), 0u) << "outside the box nothing is written";

    Board right(40, 40);
    ASSERT_TRUE(canvas_draw_rotated_mask(right.canvas(), bg.px.data(), m.sprite(), 0xFFFF0000,
                                         20.0f, 20.0f, 90.0f));
    // Two pixels right of the centre maps back to mask row 3 - 2 = 1, inside the opaque rows.
    EXPECT_EQ(right.at(22, 20), 0xFFFF0000u) << "turned 90 degrees the mark is to the right";
    EXPECT_EQ(right.at(17, 20), 0xFF000000u);
}

TEST(Canvas, RotatedMaskThatWouldCrossAnEdgeIsNotDrawn) {
    Mark m;
    Board bg(40, 40, 0xFF000000);
    Board dst(40, 40);
    // The box must end strictly before the edge: 37 + 3 = 40 is refused, while 36.5 + 3 = 39.5
    // further down is drawn. On the left, 2.9 - 3 falls below zero.
    EXPECT_FALSE(canvas_draw_rotated_mask(dst.canvas(), bg.px.data(), m.sprite(), 0xFFFFFFFF, 37.0f,
                                          20.0f, 0.0f))
        << "cx + bw/2 equals the width";
    EXPECT_FALSE(canvas_draw_rotated_mask(dst.canvas(), bg.px.data(), m.sprite(), 0xFFFFFFFF, 2.9f,
                                          20.0f, 0.0f));
    EXPECT_FALSE(canvas_draw_rotated_mask(dst.canvas(), bg.px.data(), m.sprite(), 0xFFFFFFFF, 20.0f,
                                          37.0f, 0.0f));
    EXPECT_EQ(dst.changed(0), 0);
    EXPECT_TRUE(canvas_draw_rotated_mask(dst.canvas(), bg.px.data(), m.sprite(), 0xFFFFFFFF, 36.5f,
                                         20.0f, 0.0f));

    // Slightly turned, the box's last column falls just past the right edge although the box
    // fits: that column is skipped rather than written outside the surface.
    Board narrow_bg(17, 17, 0xFF000000);
    // At 0.5 degrees the box is about 6.05 wide, so its right side is 13.126 + 3.03 = 16.15 and
    // fits in 17. The loop starts at column 10 and runs ceil(6.05) + 1 = 8 columns, the last being
    // 17, one past the surface.
    Board narrow(17, 17);
    EXPECT_TRUE(canvas_draw_rotated_mask(narrow.canvas(), narrow_bg.px.data(), m.sprite(),
                                         0xFFFFFFFF, 13.126f, 8.5f, 0.5f));
    EXPECT_GT(narrow.changed(0), 0);
}

// The mask drawn as the algorithm states it: every pixel of the box, the alpha sampled with
// clipped reads.
void reference_mask(const Canvas& dst, const Pixel* bg, const Sprite& sprite, Pixel colour,
                    float cx, float cy, float angle) {
    // The angle is negated because the loop maps destination pixels back into the sprite, which
    // undoes the clockwise turn.
    const float a = -angle * 3.1415927f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float W = static_cast<float>(sprite.width), H = static_cast<float>(sprite.height);
    const float bw = std::fabs(c * W) + std::fabs(s * H);
    const float bh = std::fabs(s * W) + std::fabs(c * H);
    const auto alpha = [&](int x, int y) -> std::int64_t {
        // Reads outside the sprite count as transparent, so the mask's border fades out instead of
        // repeating its edge pixels.
        if (x < 0 || y < 0 || x >= sprite.width || y >= sprite.height) return 0;
        return alpha_of(sprite.pixels[y * sprite.width + x]);
    };
    const int x0 = static_cast<int>(cx - bw / 2), y0 = static_cast<int>(cy - bh / 2);
    for (int j = 0; j < static_cast<int>(std::ceil(bh)) + 1; ++j) {
        for (int i = 0; i < static_cast<int>(std::ceil(bw)) + 1; ++i) {
            const int x = x0 + i, y = y0 + j;
            if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) continue;
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float sx = W / 2 + c * dx - s * dy, sy = H / 2 + s * dx + c * dy;
            const float fx0 = std::floor(sx), fy0 = std::floor(sy);
            const int X = static_cast<int>(fx0), Y = static_cast<int>(fy0);
            // Both fractions have 16 bits, so a weighted alpha carries 32 fraction bits and can
            // need 40 bits in all; hence the 64-bit sums and the shift by 32.
            const auto fx = static_cast<std::int64_t>((sx - fx0) * 65536.0f);
            const auto fy = static_cast<std::int64_t>((sy - fy0) * 65536.0f);
            const std::int64_t top = alpha(X, Y) * (65536 - fx) + alpha(X + 1, Y) * fx;
            const std::int64_t bottom = alpha(X, Y + 1) * (65536 - fx) + alpha(X + 1, Y + 1) * fx;
            const int value = static_cast<int>((top * (65536 - fy) + bottom * fy) >> 32);
            dst.pixels[y * dst.width + x] = canvas_alpha_over(bg[y * dst.width + x], colour, value);
        }
    }
}

TEST(Canvas, RotatedMaskMatchesThePlainLoop) {
    std::mt19937 rng(577);
    std::uniform_real_distribution<float> pos(10.0f, 40.0f);
    std::uniform_real_distribution<float> turn(-360.0f, 360.0f);
    for (int n = 0; n < 400; ++n) {
        const int w = 1 + static_cast<int>(rng() % 16), h = 1 + static_cast<int>(rng() % 16);
        std::vector<Pixel> px(static_cast<std::size_t>(w) * h);
        for (Pixel& p : px)
            p = rng();
        const Sprite sprite{px.data(), w, h};
        Board bg(50, 50, 0xFF102030);
        for (Pixel& p : bg.px)
            p = rng();
        Board got(50, 50), want(50, 50);
        const float cx = pos(rng), cy = pos(rng), angle = turn(rng);
        const Pixel colour = rng();
        const bool drawn =
            canvas_draw_rotated_mask(got.canvas(), bg.px.data(), sprite, colour, cx, cy, angle);
        // Positions from 10 to 40 let larger masks cross an edge of the 50-pixel board. When the
        // call refuses, want stays blank, so the comparison also proves that a refused draw wrote
        // nothing.
        if (drawn) reference_mask(want.canvas(), bg.px.data(), sprite, colour, cx, cy, angle);
        ASSERT_EQ(got.px, want.px) << n;
    }
}

}  // namespace
}  // namespace orbis::test
