/*
 * Draws anti-aliased points, circles, rays and rotated masks straight into a pixel buffer. Circles
 * and rays are rows of points, each shared among four neighbouring pixels and mixed in by
 * coverage, while the rotated mask works backwards from each destination pixel to a position in
 * the sprite. The public drawing routines report the rows they may touch to the damage tracking,
 * and the internal helpers do not, so a new routine built on the helpers has to mark its own rows.
 */
#include "gfx/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "gfx/damage.h"

namespace orbis {
namespace {

constexpr float kPi = 3.1415927f;

// (num / 255) rounded to nearest; num / 255 is never exactly halfway between integers.
int div255_round(int num) {
    // Division truncates toward zero, so negatives are rounded as positives and negated back: 127
    // gives 0, 128 gives 1 and -128 gives -1.
    return num >= 0 ? (num + 127) / 255 : -((-num + 127) / 255);
}

bool inside(const Canvas& c, int x, int y) {
    return x >= 0 && y >= 0 && x < c.width && y < c.height;
}

// Dropping outside points here lets splat pass neighbours that lie one pixel over an edge.
void blend_at(const Canvas& c, int x, int y, Pixel colour, int w) {
    if (!inside(c, x, y)) return;
    Pixel& p = c.pixels[y * c.width + x];
    p = canvas_coverage_blend(p, colour, w);
}

// True once v has gone past the end value in the direction of travel.
bool passed(float v, float end, float step) {
    // Reaching the end exactly does not count as passing it, so an end point that is hit exactly
    // is still drawn.
    return step >= 0.0f ? v > end : v < end;
}

// Outside the sprite counts as transparent, which makes the mask fade out at its borders.
int sprite_alpha(const Sprite& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return static_cast<int>(alpha_of(s.pixels[y * s.width + x]));
}

// Alpha at (sx, sy) by bilinear interpolation with 16.16 weights.
int sample_alpha(const Sprite& s, float sx, float sy) {
    // Floor, unlike a cast, keeps the fraction positive left of zero: -0.25 becomes cell -1 with
    // fraction 0.75.
    const float fx0 = std::floor(sx);
    const float fy0 = std::floor(sy);
    const int x = static_cast<int>(fx0);
    const int y = static_cast<int>(fy0);
    const std::int64_t fx = static_cast<std::int64_t>((sx - fx0) * 65536.0f);
    const std::int64_t fy = static_cast<std::int64_t>((sy - fy0) * 65536.0f);
    int a00, a10, a01, a11;
    if (x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height) {
        // Away from the edges: direct reads.
        const Pixel* p = s.pixels + static_cast<std::ptrdiff_t>(y) * s.width + x;
        a00 = static_cast<int>(alpha_of(p[0]));
        a10 = static_cast<int>(alpha_of(p[1]));
        a01 = static_cast<int>(alpha_of(p[s.width]));
        a11 = static_cast<int>(alpha_of(p[s.width + 1]));
    } else {
        a00 = sprite_alpha(s, x, y);
        a10 = sprite_alpha(s, x + 1, y);
        a01 = sprite_alpha(s, x, y + 1);
        a11 = sprite_alpha(s, x + 1, y + 1);
    }
    const std::int64_t top = a00 * (65536 - fx) + a10 * fx;
    const std::int64_t bottom = a01 * (65536 - fx) + a11 * fx;
    // Horizontal and vertical weights each total 65536, so the sum carries a factor of 2^32 that
    // the shift removes; this needs 64 bits. Halfway between columns of alpha 0 and 200, top and
    // bottom are both 6553600 and the result is 100.
    return static_cast<int>((top * (65536 - fy) + bottom * fy) >> 32);
}

// The point of canvas_splat without marking its rows.
bool splat(const Canvas& canvas, float x, float y, Pixel colour) {
    const float fx0 = std::floor(x);
    const float fy0 = std::floor(y);
    const int X = static_cast<int>(fx0);
    const int Y = static_cast<int>(fy0);
    // Only the right and bottom edges reject the point. At X = -1 the right-hand neighbours still
    // fall in column 0, so negative cells go on to blend_at.
    if (X >= canvas.width || Y >= canvas.height) return false;
    const float fx = x - fx0;
    const float fy = y - fy0;
    // The weights are the areas the point covers in each pixel. At (10.25, 20.5) they are 24576,
    // 8192, 24576 and 8192, together 65536.
    blend_at(canvas, X, Y, colour, static_cast<int>((1.0f - fx) * (1.0f - fy) * 65536.0f));
    blend_at(canvas, X + 1, Y, colour, static_cast<int>(fx * (1.0f - fy) * 65536.0f));
    blend_at(canvas, X, Y + 1, colour, static_cast<int>((1.0f - fx) * fy * 65536.0f));
    blend_at(canvas, X + 1, Y + 1, colour, static_cast<int>(fx * fy * 65536.0f));
    return true;
}

// Rows floor(lo) to ceil(hi) of the canvas, all of them when a bound is not a number.
void mark_rows(const Canvas& c, float lo, float hi) {
    // Written as a negation so that NaN, for which every comparison is false, also lands here.
    if (!(lo <= hi)) {
        gfx_mark_rows(c.pixels, c.width, c.height, 0, c.height);
        return;
    }
    // Limiting the bounds as floats keeps the later casts to int within range; the empty case
    // returns before any cast.
    const float top = std::max(std::floor(lo), -1.0f);
    const float bottom = std::min(std::ceil(hi), static_cast<float>(c.height));
    if (bottom < top) return;
    gfx_mark_rows(c.pixels, c.width, c.height, static_cast<int>(top), static_cast<int>(bottom) + 1);
}

}  // namespace

Pixel canvas_coverage_blend(Pixel p, Pixel c, int w) {
    // Coverage and colour alpha combine into one opacity: w = 32768 with alpha 255 gives 127.
    // Alpha is then mixed by the same weight as the colours, toward h itself, so a pixel of alpha
    // 255 ends at 191.
    const int h = static_cast<int>((static_cast<std::int64_t>(w) * alpha_of(c)) / 65536) & 0xFF;
    if (h == 255) return c | 0xFF000000u;
    if (h == 0) return p;
    auto mix = [h](int from, int to) { return from + div255_round((to - from) * h); };
    const int pa = static_cast<int>(alpha_of(p));
    return argb(static_cast<unsigned>(pa + div255_round((h - pa) * h)),
                static_cast<unsigned>(mix(red_of(p), red_of(c))),
                static_cast<unsigned>(mix(green_of(p), green_of(c))),
                static_cast<unsigned>(mix(blue_of(p), blue_of(c))));
}

Pixel canvas_alpha_over(Pixel b, Pixel c, int a) {
    if (a == 0) return b;
    // Over a transparent background the colour is taken unmixed, so the background's hidden colour
    // cannot tint the result. The alpha of c is ignored; opacity comes from a alone.
    if (a == 255 || alpha_of(b) == 0) return (c & 0x00FFFFFFu) | (static_cast<Pixel>(a) << 24);
    auto mix = [a](int from, int to) { return from + a * (to - from) / 255; };
    const int ba = static_cast<int>(alpha_of(b));
    return argb(static_cast<unsigned>(ba + a * (a - ba) / 255),
                static_cast<unsigned>(mix(red_of(b), red_of(c))),
                static_cast<unsigned>(mix(green_of(b), green_of(c))),
                static_cast<unsigned>(mix(blue_of(b), blue_of(c))));
}

bool canvas_splat(const Canvas& canvas, float x, float y, Pixel colour) {
    mark_rows(canvas, y, y + 1.0f);
    return splat(canvas, x, y, colour);
}

void canvas_circle(const Canvas& canvas, Pixel colour, float cx, float cy, float r) {
    if (r <= 0.0f) return;
    mark_rows(canvas, cy - r - 1.0f, cy + r + 1.0f);
    // Each step of the angle moves half a pixel along the arc. Half a turn is enough, since every
    // step draws a point above and one below the centre.
    const float step = 1.0f / (2.0f * r);
    for (float t = 0.0f; t <= kPi; t += step) {
        const float x = cx + r * std::cos(t);
        const float dy = r * std::sin(t);
        splat(canvas, x, cy + dy, colour);
        splat(canvas, x, cy - dy, colour);
    }
}

bool canvas_ray(const Canvas& canvas, float x0, float y0, float x1, float y1, Pixel colour) {
    const float degrees = std::atan2(y1 - y0, x1 - x0) * 180.0f / kPi;
    // The cosine and sine of this angle form a step of length one, which gives the one-pixel
    // spacing.
    const float a = degrees * kPi / 180.0f;
    const float sx = std::cos(a);
    const float sy = std::sin(a);
    const float w = static_cast<float>(canvas.width);
    const float h = static_cast<float>(canvas.height);
    bool drew = false;
    mark_rows(canvas, std::min(y0, y1) - 1.0f, std::max(y0, y1) + 1.0f);
    // Stops as soon as either axis leaves the canvas or passes its end. A start outside the canvas
    // therefore draws nothing, even if the ray would enter it later.
    for (float x = x0, y = y0;
         x >= 0.0f && x < w && !passed(x, x1, sx) && y >= 0.0f && y < h && !passed(y, y1, sy);
         x += sx, y += sy) {
        splat(canvas, x, y, colour);
        drew = true;
    }
    return drew;
}

bool canvas_draw_rotated_mask(const Canvas& dst, const Pixel* bg, const Sprite& sprite,
                              Pixel colour, float cx, float cy, float angle) {
    const float a = -angle * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float W = static_cast<float>(sprite.width);
    const float H = static_cast<float>(sprite.height);
    // Size of the upright box around the turned sprite: 40 by 20 turned by 90 degrees needs about
    // 20 by 40.
    const float bw = std::fabs(c * W) + std::fabs(s * H);
    const float bh = std::fabs(s * W) + std::fabs(c * H);
    if (cx - bw / 2 < 0.0f || cx + bw / 2 >= static_cast<float>(dst.width) || cy - bh / 2 < 0.0f ||
        cy + bh / 2 >= static_cast<float>(dst.height))
        return false;
    const int x0 = static_cast<int>(cx - bw / 2);
    const int y0 = static_cast<int>(cy - bh / 2);
    // The extra column covers the fraction lost when x0 was truncated.
    const int cols = static_cast<int>(std::ceil(bw)) + 1;
    const int rows = static_cast<int>(std::ceil(bh)) + 1;
    gfx_mark_rows(dst.pixels, dst.width, dst.height, y0, y0 + rows);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const int x = x0 + i;
            const int y = y0 + j;
            // The box may reach one column or row past the fitted edge: keep inside.
            if (!inside(dst, x, y)) continue;
            const float dx = static_cast<float>(x) - cx;
            const float dy = static_cast<float>(y) - cy;
            // Turns the destination offset back into sprite space. At 90 degrees c is 0 and s is
            // -1, so a pixel 5 to the right of the centre reads 5 above the sprite's middle: the
            // top now points right, which is clockwise.
            const float sx = W / 2 + c * dx - s * dy;
            const float sy = H / 2 + s * dx + c * dy;
            const int alpha = sample_alpha(sprite, sx, sy);
            // Reads from bg and not dst, so redrawing does not build up on the previous drawing.
            // Pixels outside the box keep what they had, so an earlier symbol reaching beyond it
            // remains.
            dst.pixels[y * dst.width + x] = canvas_alpha_over(bg[y * dst.width + x], colour, alpha);
        }
    }
    return true;
}

}  // namespace orbis
