#include "gfx/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "gfx/colour.h"

namespace orbis {
namespace {

// A small surface of its own size, filled with one colour.
struct Canvas {
    Canvas(int width, int height, Pixel fill = 0)
        : w(width), h(height), px(static_cast<size_t>(width * height), fill) {}
    Pixel at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    Pixel* data() { return px.data(); }
    int count_not(Pixel value) const {
        int n = 0;
        for (Pixel p : px)
            n += p != value ? 1 : 0;
        return n;
    }

    int w;
    int h;
    std::vector<Pixel> px;
};

constexpr Pixel kWhite = 0xFFFFFFFF;

// ---- Pixels and runs ----------------------------------------------------------------------------

TEST(Pixels, PutClipsAndGetReadsZeroOutside) {
    Canvas c(4, 3);
    gfx_put_pixel(c.data(), c.w, c.h, 3, 2, 0x11223344);
    const int outside[4][2] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}};
    for (const auto& p : outside)
        gfx_put_pixel(c.data(), c.w, c.h, p[0], p[1], kWhite);
    EXPECT_EQ(c.count_not(0), 1);
    EXPECT_EQ(gfx_get_pixel(c.data(), c.w, c.h, 3, 2), 0x11223344u);
    EXPECT_EQ(gfx_get_pixel(c.data(), c.w, c.h, 4, 2), 0u);
    EXPECT_EQ(gfx_get_pixel(c.data(), c.w, c.h, 3, -1), 0u);
    gfx_put_pixel_unchecked(c.data(), c.w, c.h, 1, 1, 0x55);
    EXPECT_EQ(c.at(1, 1), 0x55u);
}

struct HlineCase {
    int x0, x1, y;
    int row, first, last;  // expected run; first > last means nothing drawn
};

TEST(Hline, ClampsToTheDisplayBoundsWhateverTheSurfaceArguments) {
    const HlineCase cases[] = {
        {10, 20, 5, 5, 10, 20},          // plain
        {-5, 10, -5, 0, 0, 10},          // moved to the edge, not rejected
        {400, 500, 100, 100, 319, 319},  // both beyond 319: the single pixel 319
        {300, 1000, 300, 239, 300, 319}, {10, 5, 50, 50, 1, 0},  // reversed: nothing
        {-10, -3, 7, 7, 0, 0},                                   // both below 0: pixel 0
    };
    for (const HlineCase& k : cases) {
        Canvas c(320, 240);
        gfx_hline(c.data(), 320, 10, k.x0, k.x1, k.y, kWhite);  // h = 10 is not a bound
        const int expected = k.first > k.last ? 0 : k.last - k.first + 1;
        EXPECT_EQ(c.count_not(0), expected) << k.x0 << ".." << k.x1 << " @" << k.y;
        if (expected > 0) {
            EXPECT_EQ(c.at(k.first, k.row), kWhite);
            EXPECT_EQ(c.at(k.last, k.row), kWhite);
        }
    }
}

TEST(Hline, UsesTheStrideForTheRowOffset) {
    Canvas c(400, 10);
    gfx_hline(c.data(), 400, 10, 0, 2, 3, kWhite);
    EXPECT_EQ(c.at(0, 3), kWhite);
    EXPECT_EQ(c.at(2, 3), kWhite);
    EXPECT_EQ(c.count_not(0), 3);
}

// ---- Anti-aliased line --------------------------------------------------------------------------

TEST(LineAa, HorizontalLineWeightsByColumnAndRow) {
    Canvas c(80, 40);
    gfx_line_aa(c.data(), c.w, c.h, 10.0f, 20.0f, 50.0f, 20.0f, kWhite);
    // First column: rows 19 and 20 at weight 1, row 21 at weight 0.
    EXPECT_EQ(c.at(10, 19), kWhite);
    EXPECT_EQ(c.at(10, 20), kWhite);
    EXPECT_EQ(c.at(10, 21), 0u);
    // Inner columns: full colour on the row, 0.9 above and 0.5 below (f = 1).
    for (int x = 11; x <= 50; ++x) {
        EXPECT_EQ(c.at(x, 20), kWhite) << x;
        EXPECT_EQ(c.at(x, 19), 0xE5E5E5E5u) << x;  // trunc(0.9·255) = 229
        EXPECT_EQ(c.at(x, 21), 0x7F7F7F7Fu) << x;  // trunc(0.5·255) = 127
    }
    // Column 51 at weight 0, nothing else touched.
    EXPECT_EQ(c.count_not(0), 2 + 40 * 3);
}

TEST(LineAa, SlopedLineFirstInnerAndEndWeights) {
    const Pixel bg = 0xFF204060;
    const Pixel ink = 0xFFE0C0A0;
    Canvas c(20, 12, bg);
    // gradient 0.5; start half a column in, so the first column weighs 0.5 and so does the end.
    gfx_line_aa(c.data(), c.w, c.h, 2.5f, 3.25f, 6.5f, 5.25f, ink);
    struct Expect {
        int x, y;
        float t;  // < 0: the colour written directly
    };
    std::vector<Expect> expect = {
        // first column, vs = 3.0: k = 3, f = 1, g = 0.5
        {2, 2, 0.5f},
        {2, 3, 0.5f},
        {2, 4, 0.0f},
        // end column 7, v = 5.5: k = 5, f = 0.5, e = 0.5
        {7, 4, 0.25f},
        {7, 5, 0.5f},
        {7, 6, 0.25f},
    };
    // Inner columns at v = 3.5, 4.0, 4.5, 5.0: (x, k, f).
    struct Inner {
        int x, k;
        float f;
    };
    for (const Inner& n :
         {Inner{3, 3, 0.5f}, Inner{4, 4, 1.0f}, Inner{5, 4, 0.5f}, Inner{6, 5, 1.0f}}) {
        expect.push_back({n.x, n.k - 1, 0.5f + 0.4f * n.f});
        expect.push_back({n.x, n.k, -1.0f});
        expect.push_back({n.x, n.k + 1, 0.5f + 0.4f * (1.0f - n.f)});
    }
    for (const Expect& e : expect) {
        const Pixel want = e.t < 0.0f ? ink : gfx_blend(bg, ink, e.t);
        EXPECT_EQ(c.at(e.x, e.y), want) << e.x << "," << e.y;
    }
    EXPECT_EQ(c.count_not(bg), static_cast<int>(expect.size()) - 1);  // weight 0 leaves bg
}

TEST(LineAa, SteepLinesExchangeTheRolesOfRowsAndColumns) {
    // The same line across and down, on surfaces of exchanged size; both directions.
    Canvas across(80, 40);
    gfx_line_aa(across.data(), 80, 40, 10.0f, 20.0f, 50.0f, 20.0f, kWhite);
    for (bool reversed : {false, true}) {
        Canvas down(40, 80);
        if (reversed) {
            gfx_line_aa(down.data(), 40, 80, 20.0f, 50.0f, 20.0f, 10.0f, kWhite);
        } else {
            gfx_line_aa(down.data(), 40, 80, 20.0f, 10.0f, 20.0f, 50.0f, kWhite);
        }
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(down.at(y, x), across.at(x, y)) << x << "," << y << " " << reversed;
        }
    }
}

TEST(LineAa, EqualEndPointsDrawOnlyTheFirstAndEndColumns) {
    Canvas whole(20, 20);
    gfx_line_aa(whole.data(), 20, 20, 5.0f, 7.0f, 5.0f, 7.0f, kWhite);
    EXPECT_EQ(whole.at(5, 6), kWhite);
    EXPECT_EQ(whole.at(5, 7), kWhite);
    EXPECT_EQ(whole.count_not(0), 2);  // end column 6 weighs 0

    Canvas half(20, 20);
    gfx_line_aa(half.data(), 20, 20, 5.5f, 7.25f, 5.5f, 7.25f, kWhite);
    // Both columns weigh 0.5: rows 6, 7, 8 at 0.5·0.75, 0.5 and 0.5·0.25.
    for (int x : {5, 6}) {
        EXPECT_EQ(half.at(x, 6), gfx_blend(0, kWhite, 0.375f)) << x;
        EXPECT_EQ(half.at(x, 7), gfx_blend(0, kWhite, 0.5f)) << x;
        EXPECT_EQ(half.at(x, 8), gfx_blend(0, kWhite, 0.125f)) << x;
    }
    EXPECT_EQ(half.count_not(0), 6);
}

TEST(LineAa, StartsOffTheSurfaceAreTrimmedToMinusOne) {
    // Start at u = -0.5: moved to -1, so column 0 is an inner column, not a first column of
    // weight 1.5.
    Canvas left(80, 40);
    gfx_line_aa(left.data(), 80, 40, -0.5f, 5.0f, 10.0f, 5.0f, kWhite);
    EXPECT_EQ(left.at(0, 4), 0xE5E5E5E5u);
    EXPECT_EQ(left.at(0, 5), kWhite);
    EXPECT_EQ(left.at(0, 6), 0x7F7F7F7Fu);

    // Start above the surface on a 45-degree line: moved to v = -1 at column 14, whose first
    // column weights leave row 0 alone; column 15 is the first inner column.
    Canvas top(80, 40);
    gfx_line_aa(top.data(), 80, 40, 10.0f, -5.0f, 30.0f, 15.0f, kWhite);
    EXPECT_EQ(top.at(14, 0), 0u);
    EXPECT_EQ(top.at(15, 0), kWhite);
    EXPECT_EQ(top.at(15, 1), 0x7F7F7F7Fu);
    EXPECT_EQ(top.at(16, 0), 0xE5E5E5E5u);
    EXPECT_EQ(top.at(16, 1), kWhite);
}

TEST(LineAa, FarOffAndDegenerateLinesAreSafe) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {-1e30f, 120.0f, 1e30f, 120.0f}, {160.0f, -1e12f, 161.0f, 1e12f},
        {5e9f, 10.0f, 6e9f, 10.0f},      {10.0f, -1e8f, 1e9f, -3e8f},
        {10.0f, 1e8f, 1e9f, 3e8f},       {kNan, 0.0f, 10.0f, 10.0f},
        {0.0f, 0.0f, kInf, kInf},        {-kInf, 5.0f, 10.0f, 5.0f},
    };
    for (const Case& k : cases) {
        Canvas c(320, 240);
        gfx_line_aa(c.data(), c.w, c.h, k.x0, k.y0, k.x1, k.y1, kWhite);
    }
    // A long line that crosses the surface is still drawn where it crosses it.
    Canvas c(320, 240);
    gfx_line_aa(c.data(), c.w, c.h, -1e9f, 50.0f, 1e9f, 60.0f, kWhite);
    int full = 0;
    for (int x = 0; x < 320; ++x) {
        for (int y = 50; y <= 60; ++y)
            full += c.at(x, y) == kWhite ? 1 : 0;
    }
    EXPECT_EQ(full, 320);
}

// ---- Boxes and discs ----------------------------------------------------------------------------

TEST(FillBox, HalfOpenInEitherCornerOrderAndClipped) {
    struct Case {
        int x0, y0, x1, y1;
        int count;
    };
    const Case cases[] = {
        {2, 3, 5, 7, 3 * 4}, {5, 7, 2, 3, 3 * 4},  // corners in either order
        {4, 1, 4, 9, 0},     {1, 4, 9, 4, 0},      // zero width or height
        {-3, -3, 2, 2, 4},   {8, 8, 50, 50, 4},    // clipped at both sides of a 10 x 10 surface
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        gfx_fill_box(c.data(), c.w, c.h, k.x0, k.y0, k.x1, k.y1, kWhite);
        EXPECT_EQ(c.count_not(0), k.count) << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
    }
    Canvas c(10, 10);
    gfx_fill_box(c.data(), c.w, c.h, 5, 7, 2, 3, kWhite);
    EXPECT_EQ(c.at(2, 3), kWhite);
    EXPECT_EQ(c.at(4, 6), kWhite);
    EXPECT_EQ(c.at(5, 6), 0u);
    EXPECT_EQ(c.at(4, 7), 0u);
}

TEST(FillDisc, ShapeIsThePixelsWithinTheRadius) {
    Canvas c(7, 7);
    gfx_fill_disc(c.data(), c.w, c.h, 3, 3, 2, kWhite);
    const char* shape[] = {
        ".......",  //
        "...#...",  //
        "..###..",  //
        ".#####.",  //
        "..###..",  //
        "...#...",  //
        ".......",
    };
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(c.at(x, y) == kWhite, shape[y][x] == '#') << x << "," << y;
    }

    Canvas corner(5, 5);
    gfx_fill_disc(corner.data(), 5, 5, 0, 0, 3, kWhite);  // the quarter inside
    EXPECT_EQ(corner.count_not(0), 11);
    gfx_fill_disc(corner.data(), 5, 5, 2, 2, -1, 0x12);  // negative radius: nothing
    EXPECT_EQ(corner.count_not(0), 11);
    Canvas dot(5, 5);
    gfx_fill_disc(dot.data(), 5, 5, 2, 2, 0, kWhite);
    EXPECT_EQ(dot.count_not(0), 1);
}

// ---- Arc ---------------------------------------------------------------------------------------

TEST(Arc, NothingForZeroSweepOrRadius) {
    Canvas c(100, 100);
    float ex = 0.0f, ey = 0.0f;
    EXPECT_EQ(gfx_arc(c.data(), c.w, c.h, 50, 50, 10, 30, 0, 1, kWhite, &ex, &ey, 0), 0);
    EXPECT_EQ(gfx_arc(c.data(), c.w, c.h, 50, 50, 0, 30, 90, 1, kWhite, nullptr, nullptr, 1), 0);
    EXPECT_EQ(c.count_not(0), 0);
    // The far end is still reported: 30 degrees clockwise from up.
    EXPECT_NEAR(ex, 55.0f, 1e-4f);
    EXPECT_NEAR(ey, 50.0f - 8.660254f, 1e-4f);
}

TEST(Arc, StepsRoundTheLengthAndEndsFollowTheDirection) {
    Canvas c(100, 100);
    float ex = 0.0f, ey = 0.0f;
    // 10 px radius over 100 degrees: 2 · 17.45 = 34.9 steps, rounded to 35.
    EXPECT_EQ(gfx_arc(c.data(), c.w, c.h, 50, 50, 10, 0, 100, 1, kWhite, &ex, &ey, 0), 35);
    // Up, then clockwise through 90 to the right: the end is right of and below the centre.
    EXPECT_NEAR(ex, 50.0f + 10.0f * std::cos(10.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(ey, 50.0f + 10.0f * std::sin(10.0f * 0.017453292f), 1e-4f);
    int left = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 50; ++x)
            left += c.at(x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(left, 0);
    EXPECT_GE(c.count_not(0), 17);  // about 17.5 px of arc

    Canvas ccw(100, 100);
    EXPECT_EQ(gfx_arc(ccw.data(), 100, 100, 50, 50, 10, 0, 90, 0, kWhite, &ex, &ey, 0), 31);
    EXPECT_NEAR(ex, 40.0f, 1e-4f);  // anticlockwise from up ends on the left
    EXPECT_NEAR(ey, 50.0f, 1e-4f);
    int right = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 51; x < 100; ++x)
            right += ccw.at(x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(right, 0);
}

TEST(Arc, ModesBlendTheRowAboveOrBelow) {
    // The first step sits exactly on top of the circle at (50.5, 40.25): pixel (50, 40), and
    // no later step of the clockwise sweep returns to column 50.
    const Pixel bg = 0xFF102030;
    const Pixel ink = 0xFFF0E0D0;
    struct Case {
        int mode;
        Pixel above, below;
    };
    const Case cases[] = {
        {0, bg, bg},
        {1, gfx_blend(bg, ink, 0.7f * 0.75f), bg},  // weight 0.7·((Y + 1) - y)
        {2, bg, gfx_blend(bg, ink, 0.7f * 0.25f)},  // weight 0.7·(1 - ((Y + 1) - y))
        {7, bg, bg},                                // any other mode is mode 0
    };
    for (const Case& k : cases) {
        Canvas c(100, 100, bg);
        gfx_arc(c.data(), c.w, c.h, 50.5f, 50.25f, 10.0f, 0.0f, 90.0f, 1, ink, nullptr, nullptr,
                k.mode);
        EXPECT_EQ(c.at(50, 40), ink) << k.mode;
        EXPECT_EQ(c.at(50, 39), k.above) << k.mode;
        EXPECT_EQ(c.at(50, 41), k.below) << k.mode;
    }
}

TEST(Arc, FarOffOrNanArcsAreSafe) {
    Canvas c(50, 50);
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(gfx_arc(c.data(), c.w, c.h, 1e20f, -1e20f, 5, 0, 90, 1, kWhite, nullptr, nullptr, 1),
              16);
    EXPECT_EQ(gfx_arc(c.data(), c.w, c.h, 25, 25, kNan, 0, 90, 1, kWhite, nullptr, nullptr, 2), 0);
    EXPECT_EQ(c.count_not(0), 0);
}

// ---- Clipping and visibility -------------------------------------------------------------------

TEST(ClipSegment, AcceptsClipsAndRejects) {
    struct Case {
        float x0, y0, x1, y1;
        int result;
        float cx0, cy0, cx1, cy1;
    };
    // Rectangle x 0..100, y 0..50.
    const Case cases[] = {
        {10, 10, 90, 40, 1, 10, 10, 90, 40},      // inside: unchanged
        {-10, 20, 110, 20, 1, 0, 20, 100, 20},    // across both x edges
        {50, -25, 50, 75, 1, 50, 0, 50, 50},      // across both y edges
        {110, 20, 50, 20, 1, 100, 20, 50, 20},    // reversed direction
        {-10, 5, -1, 45, 0, -10, 5, -1, 45},      // left of the box: unchanged
        {10, 60, 90, 60, 0, 10, 60, 90, 60},      // parallel below (p = 0, q < 0)
        {-20, 15, 15, -20, 0, -20, 15, 15, -20},  // misses the corner
    };
    for (const Case& k : cases) {
        float x0 = k.x0, y0 = k.y0, x1 = k.x1, y1 = k.y1;
        EXPECT_EQ(gfx_clip_segment(&x0, &y0, &x1, &y1, 0, 100, 50, 0), k.result) << k.x0;
        EXPECT_NEAR(x0, k.cx0, 1e-4f);
        EXPECT_NEAR(y0, k.cy0, 1e-4f);
        EXPECT_NEAR(x1, k.cx1, 1e-4f);
        EXPECT_NEAR(y1, k.cy1, 1e-4f);
    }
}

TEST(ClipSegment, YLimitsComeMaximumFirst) {
    // With ymax and ymin exchanged the band would be empty and the segment rejected.
    float x0 = 10, y0 = 120, x1 = 30, y1 = 160;
    EXPECT_EQ(gfx_clip_segment(&x0, &y0, &x1, &y1, 0, 320, 200, 90), 1);
    EXPECT_FLOAT_EQ(y0, 120);
    float a = 10, b = 95, c = 30, d = 80;
    EXPECT_EQ(gfx_clip_segment(&a, &b, &c, &d, 0, 320, 200, 90), 1);
    EXPECT_FLOAT_EQ(d, 90);  // the upper limit is the ymin argument
    EXPECT_FLOAT_EQ(c, 10 + 20 * (5.0f / 15.0f));
}

TEST(BoxVisible, TruncatesTowardZeroAndTouchingCounts) {
    struct Case {
        float x, y;
        int size;
        int visible;
    };
    // Rectangle x 0..100, y 0..50.
    const Case cases[] = {
        {50, 25, 10, 1},
        {-5.5f, 25, 10, 1},   // left = trunc(-10.5) = -10: right edge touches 0
        {-6.5f, 25, 10, 0},   // left = -11
        {105.9f, 25, 10, 1},  // left = 100
        {106.0f, 25, 10, 0},
        {50, 55.9f, 10, 1},  // top = 50
        {50, 56.0f, 10, 0},
        {50, -5.5f, 10, 1},
        {50, -6.5f, 10, 0},
        {-3.5f, 25, 5, 1},  // half = 2: left = trunc(-5.5) = -5
        {-4.5f, 25, 5, 0},  // left = -6
        {1e20f, 25, 10, 0},
        {-1e20f, 25, 10, 0},
        {std::numeric_limits<float>::quiet_NaN(), 25, 10, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(gfx_box_visible(k.x, k.y, 0, 100, 0, 50, k.size), k.visible)
            << k.x << "," << k.y << " size " << k.size;
    }
}

// ---- Matrix and images
// ---------------------------------------------------------------------------

TEST(RotateMatrix, RotatesRowsByTheAngleAndKeepsTheScale) {
    Matrix m;
    m.inv_scale = 0.5f;
    gfx_rotate_matrix(&m, -1.5707964f);  // a quarter turn clockwise on the display
    EXPECT_NEAR(m.m00, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(m.m01, -1.0f);
    EXPECT_FLOAT_EQ(m.m10, 1.0f);
    EXPECT_NEAR(m.m11, 0.0f, 1e-7f);
    EXPECT_EQ(m.inv_scale, 0.5f);

    Matrix a{1.0f, 2.0f, 3.0f, 4.0f, 1.0f};
    gfx_rotate_matrix(&a, 0.3f);
    const float c = static_cast<float>(std::cos(0.3)), s = static_cast<float>(std::sin(0.3));
    EXPECT_FLOAT_EQ(a.m00, c * 1 - s * 2);
    EXPECT_FLOAT_EQ(a.m01, s * 1 + c * 2);
    EXPECT_FLOAT_EQ(a.m10, c * 3 - s * 4);
    EXPECT_FLOAT_EQ(a.m11, s * 3 + c * 4);
}

// 3 x 2 image with distinct channels in every pixel, one of them transparent.
const Pixel kImage[6] = {
    0xFF102030, 0x80405060, 0x00000000,  //
    0xFF708090, 0xC0A0B0C0, 0xFFD0E0F0,
};

TEST(Bilinear, IntegralPointsAreExactAndFractionsBlendColumnsLast) {
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, x, y), kImage[y * 3 + x]) << x << "," << y;
    }
    // Down the columns by fy first, then across by fx.
    const Pixel left = gfx_blend(kImage[0], kImage[3], 0.75f);
    const Pixel right = gfx_blend(kImage[1], kImage[4], 0.75f);
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 0.25f, 0.75f), gfx_blend(left, right, 0.25f));
}

TEST(Bilinear, EdgesFadeThroughTransparentOutside) {
    // Past the last column and row everything blends toward 0, alpha included.
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 2.5f, 1.0f), gfx_blend(kImage[5], 0, 0.5f));
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 2.5f, 1.0f), 0x7F687078u);
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 0.0f, 1.5f), gfx_blend(kImage[3], 0, 0.5f));
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 0.0f, 1.5f), 0x7F384048u);
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 3.0f, 0.0f), 0u);
    EXPECT_EQ(gfx_sample_bilinear(kImage, 3, 2, 1e30f, -1e30f), 0u);
}

TEST(DrawRotated, OpacityZeroReplacesEveryCoveredPixel) {
    const Pixel bg = 0xFF336699;
    Canvas c(20, 20, bg);
    gfx_draw_rotated_at(c.data(), c.w, c.h, kImage, 3, 2, 5.0f, 5.0f, Matrix{}, 0.0f);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.at(5 + x, 5 + y), kImage[y * 3 + x]) << x << "," << y;
    }
    // sx = iw and sy = ih are still sampled (outside: transparent); beyond them nothing.
    for (int y = 5; y <= 7; ++y)
        EXPECT_EQ(c.at(8, y), 0u) << y;
    for (int x = 5; x <= 8; ++x)
        EXPECT_EQ(c.at(x, 7), 0u) << x;
    EXPECT_EQ(c.count_not(bg), 4 * 3);
}

TEST(DrawRotated, PositiveOpacityBlendsOverTheDestination) {
    const Pixel bg = 0xFF336699;
    Canvas c(20, 20, bg);
    gfx_draw_rotated_at(c.data(), c.w, c.h, kImage, 3, 2, 5.0f, 5.0f, Matrix{}, 0.6f);
    EXPECT_EQ(c.at(5, 5), gfx_blend(bg, kImage[0], 0.6f));
    EXPECT_EQ(c.at(7, 5), gfx_blend(bg, 0, 0.6f));
    EXPECT_EQ(c.at(8, 7), gfx_blend(bg, 0, 0.6f));
}

TEST(DrawRotated, QuarterTurnMapsThroughTheInverseMatrix) {
    // Clockwise quarter turn: image point (sx, sy) lands at (ox - sy, oy + sx).
    const Matrix quarter{0.0f, -1.0f, 1.0f, 0.0f, 1.0f};
    Canvas c(20, 20);
    gfx_draw_rotated_at(c.data(), c.w, c.h, kImage, 3, 2, 10.0f, 10.0f, quarter, 0.0f);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.at(10 - y, 10 + x), kImage[y * 3 + x]) << x << "," << y;
    }
    EXPECT_EQ(c.at(11, 10), 0u);  // sy < 0: skipped
    EXPECT_EQ(c.at(10, 9), 0u);   // sx < 0: skipped
}

TEST(DrawRotated, CentredPutsTheIntegerHalfOnTheCentre) {
    const Matrix quarter{0.0f, -1.0f, 1.0f, 0.0f, 1.0f};
    Canvas a(20, 20), b(20, 20);
    // Centre (iw/2, ih/2) = (1, 1): ox = cx - (1·m01 + 1·m00), oy = cy - (1·m10 + 1·m11).
    gfx_draw_rotated_centred(a.data(), 20, 20, kImage, 3, 2, 10.0f, 10.0f, quarter, 0.0f);
    gfx_draw_rotated_at(b.data(), 20, 20, kImage, 3, 2, 11.0f, 9.0f, quarter, 0.0f);
    EXPECT_EQ(a.px, b.px);
    EXPECT_EQ(a.at(10, 10), kImage[4]);  // image (1, 1) on the centre
}

TEST(DrawRotated, TintUsesTheImageOnlyAsCoverage) {
    const Pixel tint = 0xFF2080F0;
    Canvas c(20, 20, 0xFF000000);
    gfx_draw_rotated_centred_tinted(c.data(), 20, 20, kImage, 3, 2, 6.0f, 6.0f, Matrix{}, 0.0f,
                                    tint);
    // Origin (5, 5); each pixel is the tint scaled by the image's alpha.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const float cover = static_cast<float>(alpha_of(kImage[y * 3 + x])) / 255.0f;
            EXPECT_EQ(c.at(5 + x, 5 + y), gfx_scale_colour(tint, cover)) << x << "," << y;
        }
    }
    EXPECT_EQ(c.at(5, 5), tint);
    EXPECT_EQ(c.at(7, 5), 0u);
}

// ---- 4-bit strips ------------------------------------------------------------------------------

// 3 x 2, odd width so that a byte spans two rows: data row 0 = 1 2 3, row 1 = 4 0 15.
constexpr std::uint8_t kStrip[3] = {0x12, 0x34, 0x0F};

TEST(Strip4, GreyPutsDataRowZeroAtTheBottom) {
    Canvas c(8, 8, 0xFFFFFFFF);
    gfx_strip4_grey(c.data(), c.w, c.h, kStrip, 3, 2, 2, 3);
    auto grey = [](unsigned v) {
        return gfx_blend(0, 0xFF000000u + v * 0x101010u, static_cast<float>(16 * v) / 255.0f);
    };
    const unsigned top[3] = {4, 0, 15}, bottom[3] = {1, 2, 3};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(c.at(2 + x, 3), grey(top[x])) << x;
        EXPECT_EQ(c.at(2 + x, 4), grey(bottom[x])) << x;
    }
    // Alpha 16v, grey close to v²: an opaque-grey coverage ramp; 0 clears the pixel.
    EXPECT_EQ(c.at(4, 3), 0xF0E1E1E1u);
    EXPECT_EQ(c.at(2, 3), 0x40101010u);
    EXPECT_EQ(c.at(3, 3), 0u);
    EXPECT_EQ(c.count_not(0xFFFFFFFF), 6);
}

TEST(Strip4, TintedLandsOneRowLowerAndScalesTheColour) {
    const Pixel colour = 0xC0FF8040;
    Canvas c(8, 8, 0xFFFFFFFF);
    gfx_strip4_tinted(c.data(), c.w, c.h, kStrip, 3, 2, 2, 3, colour);
    const unsigned top[3] = {4, 0, 15}, bottom[3] = {1, 2, 3};
    for (int x = 0; x < 3; ++x) {
        const float t_top = static_cast<float>(top[x]) / 15.0f;
        const float t_bottom = static_cast<float>(bottom[x]) / 15.0f;
        EXPECT_EQ(c.at(2 + x, 4), gfx_scale_colour(colour, t_top)) << x;
        EXPECT_EQ(c.at(2 + x, 5), gfx_scale_colour(colour, t_bottom)) << x;
    }
    EXPECT_EQ(c.at(4, 4), colour);  // 15 is the colour itself, alpha included
    EXPECT_EQ(c.at(2, 5), 0x0C110804u);
    EXPECT_EQ(c.count_not(0xFFFFFFFF), 6);
}

TEST(Strip4, PixelsOutsideTheSurfaceAreSkipped) {
    Canvas grey(3, 3), tinted(3, 3);
    gfx_strip4_grey(grey.data(), 3, 3, kStrip, 3, 2, -1, 2);  // bottom row below the surface
    gfx_strip4_tinted(tinted.data(), 3, 3, kStrip, 3, 2, 1, -2, kWhite);
    EXPECT_EQ(grey.count_not(0), 1);  // row 2: column 0 gets value 0, column 1 value 15
    EXPECT_EQ(grey.at(1, 2), 0xF0E1E1E1u);
    EXPECT_EQ(tinted.at(1, 0), gfx_scale_colour(kWhite, 1.0f / 15.0f));
    EXPECT_EQ(tinted.at(2, 0), gfx_scale_colour(kWhite, 2.0f / 15.0f));
    EXPECT_EQ(tinted.count_not(0), 2);
}

}  // namespace
}  // namespace orbis

namespace orbis {
namespace {

// The bilinear sample as the algorithm states it: four clipped reads, three per-channel blends.
Pixel reference_bilinear(const Pixel* image, int w, int h, float x, float y) {
    const auto read = [&](int X, int Y) {
        return X < 0 || Y < 0 || X >= w || Y >= h ? Pixel{0} : image[Y * w + X];
    };
    // Truncation toward zero, with far-off and not-a-number coordinates outside (as any
    // coordinate beyond the margins reads only zeros).
    const auto trunc = [](float v, int lo, int hi) {
        if (!(v >= static_cast<float>(lo))) return lo;
        if (v > static_cast<float>(hi)) return hi;
        return static_cast<int>(v);
    };
    const int X = trunc(x, -2, w + 1);
    const int Y = trunc(y, -2, h + 1);
    const float fy = y - static_cast<float>(Y);
    const float fx = x - static_cast<float>(X);
    const Pixel left = gfx_blend_scalar(read(X, Y), read(X, Y + 1), fy);
    const Pixel right = gfx_blend_scalar(read(X + 1, Y), read(X + 1, Y + 1), fy);
    return gfx_blend_scalar(left, right, fx);
}

TEST(Bilinear, MatchesThePerChannelReferenceInsideAtTheEdgesAndBeyond) {
    std::mt19937 rng(1618);
    std::uniform_real_distribution<float> spread(-3.0f, 1.0f);
    for (int n = 0; n < 2000; ++n) {
        const int w = 1 + static_cast<int>(rng() % 20);
        const int h = 1 + static_cast<int>(rng() % 20);
        std::vector<Pixel> image(static_cast<std::size_t>(w) * h);
        for (Pixel& p : image)
            p = rng();
        for (int k = 0; k < 50; ++k) {
            const float x = spread(rng) + static_cast<float>(rng() % static_cast<unsigned>(w + 4));
            const float y = spread(rng) + static_cast<float>(rng() % static_cast<unsigned>(h + 4));
            ASSERT_EQ(gfx_sample_bilinear(image.data(), w, h, x, y),
                      reference_bilinear(image.data(), w, h, x, y))
                << w << " x " << h << " at " << x << "," << y;
        }
        const float odd[] = {std::nanf(""), 1e30f, -1e30f, static_cast<float>(w),
                             static_cast<float>(w) - 1.0f};
        for (float x : odd)
            ASSERT_EQ(gfx_sample_bilinear(image.data(), w, h, x, 0.5f),
                      reference_bilinear(image.data(), w, h, x, 0.5f));
    }
}

// The rotated-image loop as the algorithm states it, visiting every pixel of the square.
void reference_draw_rotated(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih,
                            float ox, float oy, const Matrix& m, float opacity, Pixel tint) {
    const float q = m.inv_scale * m.inv_scale;
    const int r = static_cast<int>(std::max(iw, ih) * 1.415);
    const int j0 = std::max(static_cast<int>(ox - static_cast<float>(r)), 0);
    const int j1 = std::min(static_cast<int>(ox + static_cast<float>(r)), dw);
    const int i0 = std::max(static_cast<int>(oy - static_cast<float>(r)), 0);
    const int i1 = std::min(static_cast<int>(oy + static_cast<float>(r)), dh);
    for (int i = i0; i < i1; ++i) {
        for (int j = j0; j < j1; ++j) {
            const float dx = static_cast<float>(j) - ox;
            const float dy = static_cast<float>(i) - oy;
            const float sx = q * (m.m11 * dx - m.m01 * dy);
            const float sy = q * (m.m00 * dy - m.m10 * dx);
            if (sx < 0.0f || sy < 0.0f || sx > static_cast<float>(iw) ||
                sy > static_cast<float>(ih))
                continue;
            Pixel c = reference_bilinear(image, iw, ih, sx, sy);
            if (tint != 0) c = gfx_scale_colour(tint, static_cast<float>(alpha_of(c)) / 255.0f);
            Pixel& d = dst[i * dw + j];
            d = opacity > 0.0f ? gfx_blend_scalar(d, c, opacity) : c;
        }
    }
}

// Whatever shortcut the drawing takes, every pixel comes out as the full loop gives it.
TEST(RotatedImage, MatchesTheFullLoopForAnyPlacement) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    auto uniform = [&next](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.0f;
    };
    constexpr int kW = 120, kH = 90;
    for (int n = 0; n < 300; ++n) {
        const int iw = 1 + static_cast<int>(next() % 40);
        const int ih = 1 + static_cast<int>(next() % 30);
        std::vector<Pixel> image(static_cast<std::size_t>(iw) * ih);
        for (Pixel& p : image)
            p = next();
        Matrix m;
        m.inv_scale = n % 3 == 0 ? uniform(0.5f, 2.0f) : 1.0f;
        m.m00 = m.m11 = 1.0f / m.inv_scale;
        gfx_rotate_matrix(&m, n % 7 == 0 ? 0.0f : uniform(-7.0f, 7.0f));
        const float ox = uniform(-60.0f, 180.0f);
        const float oy = uniform(-60.0f, 150.0f);
        const float opacity = n % 2 == 0 ? 0.0f : uniform(0.1f, 1.0f);
        const Pixel tint = n % 5 == 0 ? 0xFF20C0E0u : 0u;
        std::vector<Pixel> got(kW * kH, 0x80402010u), want(kW * kH, 0x80402010u);
        gfx_draw_rotated(got.data(), kW, kH, image.data(), iw, ih, ox, oy, m, opacity, tint);
        reference_draw_rotated(want.data(), kW, kH, image.data(), iw, ih, ox, oy, m, opacity, tint);
        ASSERT_EQ(got, want) << "case " << n;
    }
}

// Mostly empty images, as the numbers and markers are: the empty parts take a shortcut, which
// must give what the full loop gives at their borders, under a tint and over a blend.
TEST(RotatedImage, MatchesTheFullLoopForMostlyEmptyImages) {
    std::uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    constexpr int kW = 120, kH = 90;
    for (int n = 0; n < 300; ++n) {
        const int iw = 2 + static_cast<int>(next() % 32);
        const int ih = 2 + static_cast<int>(next() % 32);
        std::vector<Pixel> image(static_cast<std::size_t>(iw) * ih);
        for (Pixel& p : image)
            p = next() % 6 == 0 ? next() : 0u;
        Matrix m;
        gfx_rotate_matrix(&m, static_cast<float>(next() % 6283) / 1000.0f);
        const float ox = static_cast<float>(next() % 140) - 10.0f + 0.3f;
        const float oy = static_cast<float>(next() % 110) - 10.0f + 0.7f;
        const float opacity = n % 2 == 0 ? 0.0f : 0.35f;
        const Pixel tint = n % 3 == 0 ? 0xFF20C0E0u : 0u;
        std::vector<Pixel> got(kW * kH, 0x80402010u), want(kW * kH, 0x80402010u);
        gfx_draw_rotated(got.data(), kW, kH, image.data(), iw, ih, ox, oy, m, opacity, tint);
        reference_draw_rotated(want.data(), kW, kH, image.data(), iw, ih, ox, oy, m, opacity, tint);
        ASSERT_EQ(got, want) << "case " << n;
    }
}

// Turns at and near the axes, where one bound of the column interval has no slope or almost
// none, and images of one row or column, which the four-at-a-time path never takes.
TEST(RotatedImage, MatchesTheFullLoopAtAxisTurnsAndThinImages) {
    std::uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    const float kAngles[] = {0.0f,       1e-7f,      -1e-7f,    1.5707964f, -1.5707964f,
                             3.1415927f, 0.7853982f, 1.5707e0f, 4.712389f};
    const int kSizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {15, 15}, {32, 32}, {40, 7}};
    constexpr int kW = kDisplayWidth, kH = kDisplayHeight;
    std::vector<Pixel> got(kW * kH), want(kW * kH);
    for (const float angle : kAngles) {
        for (const auto& size : kSizes) {
            std::vector<Pixel> image(static_cast<std::size_t>(size[0]) * size[1]);
            for (Pixel& p : image)
                p = next();
            for (const float inv_scale : {1.0f, 1.4f}) {
                Matrix m;
                m.inv_scale = inv_scale;
                m.m00 = m.m11 = 1.0f / inv_scale;
                gfx_rotate_matrix(&m, angle);
                const float ox = static_cast<float>(next() % 340) - 10.0f + 0.37f;
                const float oy = static_cast<float>(next() % 260) - 10.0f + 0.61f;
                const float opacity = (next() & 1) != 0 ? 0.0f : 0.45f;
                std::fill(got.begin(), got.end(), 0x80402010u);
                std::fill(want.begin(), want.end(), 0x80402010u);
                gfx_draw_rotated(got.data(), kW, kH, image.data(), size[0], size[1], ox, oy, m,
                                 opacity, 0);
                reference_draw_rotated(want.data(), kW, kH, image.data(), size[0], size[1], ox, oy,
                                       m, opacity, 0);
                ASSERT_EQ(got, want) << "angle " << angle << " size " << size[0] << "x" << size[1]
                                     << " scale " << inv_scale;
            }
        }
    }
}

}  // namespace
}  // namespace orbis
