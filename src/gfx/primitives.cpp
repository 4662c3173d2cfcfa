#include "gfx/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "gfx/colour.h"
#include "gfx/damage.h"

namespace orbis {
namespace {

// Float-to-int truncation toward zero that saturates at [lo, hi] (NaN gives lo). Callers pick
// bounds that lie off the surface, so a coordinate far away (or not a number) lands on a pixel
// that is clipped just as the exact one would be, without an out-of-range conversion.
int trunc_within(float v, int lo, int hi) {
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v > static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// The checked pixel write of the routines below, which mark their rows once beforehand.
void put_pixel(Pixel* s, int w, int h, int x, int y, Pixel colour) {
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    s[y * w + x] = colour;
}

// Marks the rows from floor(lo) to ceil(hi) of a tracked surface; all of them when a bound is
// not a number.
void mark_span(const Pixel* s, int w, int h, float lo, float hi) {
    if (!(lo <= hi)) {
        gfx_mark_rows(s, w, h, 0, h);
        return;
    }
    gfx_mark_rows(s, w, h, trunc_within(std::floor(lo), -1, h),
                  trunc_within(std::ceil(hi), -1, h) + 1);
}

void blend_pixel(Pixel* s, int w, int h, int x, int y, const BlendToward& colour, float t) {
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    Pixel& p = s[y * w + x];
    p = colour(p, t);
}

// ---- Anti-aliased line ------------------------------------------------------------------------

// How far before the surface a line may start; a start further out (only reachable through the
// trimming of absurd coordinates) is moved along the line to here, which keeps the column loop
// short and every index representable.
constexpr int kLineFar = 1 << 16;

// A line in major/minor terms: i runs along the major axis, k across it.
struct AaLine {
    Pixel* s;
    int w;  // surface size, never exchanged
    int h;
    bool steep;
    BlendToward colour;
    int v_limit;  // minor-axis size

    void blend(int i, int k, float t) const {
        if (steep) {
            blend_pixel(s, w, h, k, i, colour, t);
        } else {
            blend_pixel(s, w, h, i, k, colour, t);
        }
    }
    void put(int i, int k) const {
        if (steep) {
            put_pixel(s, w, h, k, i, colour.colour());
        } else {
            put_pixel(s, w, h, i, k, colour.colour());
        }
    }
    // k = trunc(v); rows beyond the margins are all clipped, so v saturates there.
    int minor_index(float v) const { return trunc_within(v, -2, v_limit + 1); }

    // A first or end column: k - 1, k and k + 1 blended by weight·f, weight and weight·(1 - f).
    void edge_column(int i, float v, float weight) const {
        const int k = minor_index(v);
        const float f = static_cast<float>(k + 1) - v;
        blend(i, k - 1, weight * f);
        blend(i, k, weight);
        blend(i, k + 1, weight * (1.0f - f));
    }
    void inner_column(int i, float v) const {
        const int k = minor_index(v);
        const float f = static_cast<float>(k + 1) - v;
        blend(i, k - 1, 0.5f + 0.4f * f);
        put(i, k);
        blend(i, k + 1, 0.5f + 0.4f * (1.0f - f));
    }
};

// End points in major/minor terms after ordering; the end's minor coordinate is never needed.
struct LineEnds {
    float u0;
    float v0;
    float u1;
};

// Moves the ends along the line toward the surface so that far-off parts cost nothing.
void trim_line(LineEnds& e, float g, float u_limit, float v_limit) {
    const bool sloped = std::fabs(g) > 0.01f;
    if (e.u0 < 0.0f) {
        e.v0 += g * (-1.0f - e.u0);
        e.u0 = -1.0f;
    }
    if (sloped && e.v0 < 0.0f) {
        e.u0 += (-1.0f - e.v0) / g;
        e.v0 = -1.0f;
    }
    if (e.u1 > u_limit) e.u1 = u_limit + 1.0f;
    if (sloped && e.v0 > v_limit) {
        e.u0 += (v_limit + 1.0f - e.v0) / g;
        e.v0 = v_limit + 1.0f;
    }
    if (e.u1 < 0.0f) e.u1 = -1.0f;
}

// ---- Arc -----------------------------------------------------------------------------------

constexpr float kTwoPi = 6.2831855f;
// Bound on the step count so that the conversion is defined for any radius and sweep.
constexpr float kArcMaxSteps = 1073741824.0f;  // 2^30

void arc_point(Pixel* s, int w, int h, float x, float y, const BlendToward& colour, int mode) {
    const int X = trunc_within(x, -2, w + 1);
    const int Y = trunc_within(y, -2, h + 1);
    const float below = static_cast<float>(Y + 1) - y;
    if (mode == 1) blend_pixel(s, w, h, X, Y - 1, colour, 0.7f * below);
    put_pixel(s, w, h, X, Y, colour.colour());
    if (mode == 2) blend_pixel(s, w, h, X, Y + 1, colour, 0.7f * (1.0f - below));
}

// ---- Segment clipping ------------------------------------------------------------------------

// One Liang-Barsky edge: p the direction component, q the distance inside.
bool clip_edge(float p, float q, float& t0, float& t1) {
    if (p == 0.0f) return !(q < 0.0f);
    const float r = q / p;
    if (p < 0.0f) {
        if (r > t1) return false;
        t0 = std::max(t0, r);
    } else {
        if (r < t0) return false;
        t1 = std::min(t1, r);
    }
    return true;
}

// ---- Strips --------------------------------------------------------------------------------

unsigned strip_value(const std::uint8_t* strip, int strip_w, int row, int col) {
    const int p = row * strip_w + col;
    const unsigned byte = strip[p / 2];
    return (p % 2 == 0) ? byte >> 4 : byte & 0x0Fu;
}

// ---- Bilinear sampling -------------------------------------------------------------------------

// The sample when all four neighbours lie inside the image: direct reads. The two column blends
// stay in float lanes for the last blend; their truncated channels are whole numbers from 0 to
// 255, which the conversion back gives exactly, as packing and unpacking them would.
inline Pixel bilinear_inside(const Pixel* image, int w, int X, int Y, float fx, float fy) {
    const Pixel* p = image + static_cast<std::ptrdiff_t>(Y) * w + X;
    if ((p[0] | p[1] | p[w] | p[w + 1]) == 0) return 0;  // every product is 0
#if defined(__SSE2__)
    const __m128 sy = _mm_set1_ps(1.0f - fy);
    const __m128 ty = _mm_set1_ps(fy);
    const __m128 left = _mm_cvtepi32_ps(
        detail::blend_lanes(detail::channels(p[0]), detail::channels(p[w]), sy, ty));
    const __m128 right = _mm_cvtepi32_ps(
        detail::blend_lanes(detail::channels(p[1]), detail::channels(p[w + 1]), sy, ty));
    return detail::pack_lanes(
        detail::blend_lanes(left, right, _mm_set1_ps(1.0f - fx), _mm_set1_ps(fx)));
#else
    return gfx_blend(gfx_blend(p[0], p[w], fy), gfx_blend(p[1], p[w + 1], fy), fx);
#endif
}

inline Pixel sample_bilinear(const Pixel* image, int w, int h, float x, float y) {
    // Beyond the margins all four reads are outside (0), as they would be unsaturated.
    const int X = trunc_within(x, -2, w + 1);
    const int Y = trunc_within(y, -2, h + 1);
    const float fy = y - static_cast<float>(Y);
    const float fx = x - static_cast<float>(X);
    if (X >= 0 && Y >= 0 && X + 1 < w && Y + 1 < h) return bilinear_inside(image, w, X, Y, fx, fy);
    const Pixel p00 = gfx_get_pixel(image, w, h, X, Y);
    const Pixel p01 = gfx_get_pixel(image, w, h, X, Y + 1);
    const Pixel p10 = gfx_get_pixel(image, w, h, X + 1, Y);
    const Pixel p11 = gfx_get_pixel(image, w, h, X + 1, Y + 1);
    if ((p00 | p01 | p10 | p11) == 0) return 0;
    const Pixel left = gfx_blend(p00, p01, fy);
    const Pixel right = gfx_blend(p10, p11, fy);
    return gfx_blend(left, right, fx);
}

// alpha / 255 for every alpha, as the division gives it.
constexpr std::array<float, 256> kAlphaWeight = [] {
    std::array<float, 256> t{};
    for (int a = 0; a < 256; ++a)
        t[static_cast<std::size_t>(a)] = static_cast<float>(a) / 255.0f;
    return t;
}();

}  // namespace

void gfx_put_pixel(Pixel* s, int w, int h, int x, int y, Pixel colour) {
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    gfx_mark_rows(s, w, h, y, y + 1);
    s[y * w + x] = colour;
}

void gfx_put_pixel_unchecked(Pixel* s, int w, int h, int x, int y, Pixel colour) {
    gfx_mark_rows(s, w, h, y, y + 1);
    s[y * w + x] = colour;
}

Pixel gfx_get_pixel(const Pixel* s, int w, int h, int x, int y) {
    if (x < 0 || x >= w || y < 0 || y >= h) return 0;
    return s[y * w + x];
}

void gfx_hline(Pixel* s, int stride, int /*h*/, int x0, int x1, int y, Pixel colour) {
    // The bounds are the display's, whatever surface is passed.
    x0 = std::clamp(x0, 0, kDisplayWidth - 1);
    x1 = std::clamp(x1, 0, kDisplayWidth - 1);
    y = std::clamp(y, 0, kDisplayHeight - 1);
    if (x1 < x0) return;
    gfx_mark_rows(s, stride, kDisplayHeight, y, y + 1);
    std::fill_n(s + y * stride + x0, x1 - x0 + 1, colour);
}

void gfx_line_aa(Pixel* s, int w, int h, float x0, float y0, float x1, float y1, Pixel colour) {
    // Three pixels across and one column past each end: two rows either side cover it.
    mark_span(s, w, h, std::min(y0, y1) - 2.0f, std::max(y0, y1) + 2.0f);
    const bool steep = std::fabs(x1 - x0) < std::fabs(y1 - y0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int u_limit = steep ? h : w;
    const AaLine line{s, w, h, steep, BlendToward(colour), steep ? w : h};

    float du = x1 - x0;
    if (du == 0.0f) du = 0.000001f;
    float g = (y1 - y0) / du;
    if (g == 0.0f) g = 0.000001f;
    if (std::isnan(g)) return;

    LineEnds e{x0, y0, x1};
    trim_line(e, g, static_cast<float>(u_limit), static_cast<float>(line.v_limit));
    if (!(e.u0 < static_cast<float>(u_limit))) return;  // every column lies past the surface
    if (e.u0 < -static_cast<float>(kLineFar)) {
        e.v0 += g * (-static_cast<float>(kLineFar) - e.u0);
        e.u0 = -static_cast<float>(kLineFar);
    }

    const int i0 = static_cast<int>(e.u0);
    const float lead = e.u0 - static_cast<float>(i0);
    const float vs = e.v0 - g * lead;
    line.edge_column(i0, vs, 1.0f - lead);

    float v = vs + g;
    int i = i0 + 1;
    for (; static_cast<float>(i) <= e.u1; ++i) {
        line.inner_column(i, v);
        v += g;
    }
    line.edge_column(i, v, e.u1 - std::trunc(e.u1));
}

void gfx_fill_box(Pixel* s, int w, int h, int x0, int y0, int x1, int y1, Pixel colour) {
    const int xa = std::max(std::min(x0, x1), 0);
    const int xb = std::min(std::max(x0, x1), w);
    const int ya = std::max(std::min(y0, y1), 0);
    const int yb = std::min(std::max(y0, y1), h);
    if (xb <= xa) return;
    gfx_mark_rows(s, w, h, ya, yb);
    for (int y = ya; y < yb; ++y)
        std::fill_n(s + y * w + xa, xb - xa, colour);
}

void gfx_fill_disc(Pixel* s, int w, int h, int cx, int cy, int r, Pixel colour) {
    // 64-bit so that no radius or centre overflows; the loops only visit the surface.
    const std::int64_t r2 = std::int64_t{r} * r;
    const std::int64_t j_lo = std::max<std::int64_t>(-std::int64_t{r}, -std::int64_t{cy});
    const std::int64_t j_hi = std::min<std::int64_t>(r, std::int64_t{h} - 1 - cy);
    const std::int64_t i_lo = std::max<std::int64_t>(-std::int64_t{r}, -std::int64_t{cx});
    const std::int64_t i_hi = std::min<std::int64_t>(r, std::int64_t{w} - 1 - cx);
    if (j_lo <= j_hi && i_lo <= i_hi)
        gfx_mark_rows(s, w, h, static_cast<int>(cy + j_lo), static_cast<int>(cy + j_hi + 1));
    for (std::int64_t j = j_lo; j <= j_hi; ++j) {
        for (std::int64_t i = i_lo; i <= i_hi; ++i) {
            if (i * i + j * j <= r2) s[(cy + j) * w + (cx + i)] = colour;
        }
    }
}

int gfx_arc(Pixel* s, int w, int h, float cx, float cy, float r, float angle, float sweep, int dir,
            Pixel colour, float* out_x, float* out_y, int mode) {
    const float a = (angle - 90.0f) * kTwoPi / 360.0f;
    const float sw = sweep * kTwoPi / 360.0f;
    const float start = dir == 1 ? a : a - sw;
    const float end = dir == 1 ? a + sw : a;
    const float far_end = dir == 1 ? a + sw : a - sw;
    if (out_x != nullptr) *out_x = cx + r * std::cos(far_end);
    if (out_y != nullptr) *out_y = cy + r * std::sin(far_end);

    const float steps = r * std::fabs(sw) * 2.0f;
    if (std::isnan(steps)) return 0;
    const int n = static_cast<int>(std::lround(std::clamp(steps, -kArcMaxSteps, kArcMaxSteps)));
    if (n == 0) return 0;
    const float reach = std::fabs(r) + 2.0f;
    mark_span(s, w, h, cy - reach, cy + reach);
    const BlendToward toward(colour);
    for (int i = 0; i <= n; ++i) {
        const float t = start + static_cast<float>(i) * (end - start) / static_cast<float>(n);
        arc_point(s, w, h, cx + r * std::cos(t), cy + r * std::sin(t), toward, mode);
    }
    return n;
}

int gfx_clip_segment(float* x0, float* y0, float* x1, float* y1, float xmin, float xmax, float ymax,
                     float ymin) {
    const float dx = *x1 - *x0;
    const float dy = *y1 - *y0;
    const float edges[4][2] = {
        {-dx, *x0 - xmin},
        {dx, xmax - *x0},
        {-dy, *y0 - ymin},
        {dy, ymax - *y0},
    };
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (const auto& edge : edges) {
        if (!clip_edge(edge[0], edge[1], t0, t1)) return 0;
    }
    const float ox = *x0;
    const float oy = *y0;
    *x0 = ox + t0 * dx;
    *y0 = oy + t0 * dy;
    *x1 = ox + t1 * dx;
    *y1 = oy + t1 * dy;
    return 1;
}

int gfx_box_visible(float x, float y, int xmin, int xmax, int ymin, int ymax, int size) {
    // Saturation keeps far-off boxes invisible without overflowing the sums below.
    constexpr int kFar = 1 << 30;
    const int half = size / 2;
    const int left = trunc_within(x - static_cast<float>(half), -kFar, kFar);
    const int top = trunc_within(y - static_cast<float>(half), -kFar, kFar);
    return (left + size >= xmin && left <= xmax && top <= ymax && top + size >= ymin) ? 1 : 0;
}

void gfx_rotate_matrix(Matrix* m, float angle_radians) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle_radians)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle_radians)));
    const Matrix o = *m;
    m->m00 = c * o.m00 - s * o.m01;
    m->m01 = s * o.m00 + c * o.m01;
    m->m10 = c * o.m10 - s * o.m11;
    m->m11 = s * o.m10 + c * o.m11;
}

Pixel gfx_sample_bilinear(const Pixel* image, int w, int h, float x, float y) {
    return sample_bilinear(image, w, h, x, y);
}

namespace {

// The columns of a destination row whose sample falls in the image, for every row of one draw:
// with dx = j - ox, sx = q·(m11·dx - m01·dy) and sy = q·(m00·dy - m10·dx) are linear in dx,
// so the columns with sx in [0, max_x] and sy in [0, max_y] form one interval, found per row
// with a multiply per bound. The bounds are in double and only narrow the loops: the exact
// per-pixel test still decides, so they need only be conservative.
class ImageColumns {
  public:
    ImageColumns(float q, const Matrix& m, float max_x, float max_y)
        : x_{static_cast<double>(q) * m.m11, -static_cast<double>(q) * m.m01, max_x},
          y_{-static_cast<double>(q) * m.m10, static_cast<double>(q) * m.m00, max_y} {}

    // The interval of dx, or false when the row has none.
    bool range(float dy, double& lo, double& hi) const {
        lo = -1e18;
        hi = 1e18;
        return x_.clip(dy, lo, hi) && y_.clip(dy, lo, hi) && lo <= hi;
    }

  private:
    // value = slope·dx + per_dy·dy kept within [0, max].
    struct Bound {
        double slope;
        double per_dy;
        double max;
        double inverse = slope != 0.0 ? 1.0 / slope : 0.0;

        bool clip(float dy, double& lo, double& hi) const {
            const double offset = per_dy * static_cast<double>(dy);
            if (slope == 0.0) return !(offset < -1.0 || offset > max + 1.0);
            double a = -offset * inverse;
            double b = (max - offset) * inverse;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
            return true;
        }
    };
    Bound x_;
    Bound y_;
};

// Narrows the columns [from, to) of one destination row to those whose sample can fall inside
// the image, with two columns to spare so that float rounding never drops a pixel.
void narrow_to_image(const ImageColumns& image, float ox, float dy, int& from, int& to) {
    double lo = 0.0;
    double hi = 0.0;
    if (!image.range(dy, lo, hi)) {
        to = from;
        return;
    }
    const double first = std::floor(lo + ox) - 2.0;
    const double last = std::ceil(hi + ox) + 3.0;
    if (first > static_cast<double>(from)) from = first < to ? static_cast<int>(first) : to;
    if (last < static_cast<double>(to)) to = last > from ? static_cast<int>(last) : from;
}

// Within [from, to), the columns whose four neighbours all lie inside the image by the same
// bounds, a column in from each end; the four-at-a-time path starts there instead of failing
// its test at every column of the edges. Empty (begin = end) when there are none.
void inner_columns(const ImageColumns& inner, float ox, float dy, int from, int to, int& begin,
                   int& end) {
    begin = end = from;
    double lo = 0.0;
    double hi = 0.0;
    if (!inner.range(dy, lo, hi)) return;
    const double first = std::max(std::floor(lo + ox) + 2.0, static_cast<double>(from));
    const double last = std::min(std::ceil(hi + ox) - 1.0, static_cast<double>(to));
    if (!(first < last)) return;
    begin = static_cast<int>(first);
    end = static_cast<int>(last);
}

}  // namespace

namespace {

// One destination pixel of gfx_draw_rotated; the per-pixel form of the arithmetic.
struct RotatedDraw {
    Pixel* dst;
    int dw;
    const Pixel* image;
    int iw;
    int ih;
    float ox;
    const Matrix& m;
    float q;
    float fw;
    float fh;
    float opacity;
    Pixel tint;

    void pixel(int i, int j, float dy) const {
        const float dx = static_cast<float>(j) - ox;
        const float sx = q * (m.m11 * dx - m.m01 * dy);
        const float sy = q * (m.m00 * dy - m.m10 * dx);
        if (sx < 0.0f || sy < 0.0f || sx > fw || sy > fh) return;
        Pixel colour = sample_bilinear(image, iw, ih, sx, sy);
        if (tint != 0) colour = gfx_scale_colour(tint, kAlphaWeight[alpha_of(colour)]);
        Pixel& d = dst[i * dw + j];
        d = opacity > 0.0f ? gfx_blend(d, colour, opacity) : colour;
    }

#if defined(__SSE2__)
    // Four pixels j to j + 3 at once, a pixel a lane and a channel a register, each lane doing
    // pixel()'s operations in its order. False, with nothing written, unless every sample lies
    // wholly inside the image.
    bool quad(int i, int j, float dy) const;
    // The four samples (tinted) from their neighbours by lane, a channel a register.
    void sample_quad(__m128i tl, __m128i bl, __m128i tr, __m128i br, __m128 fx, __m128 fy,
                     __m128i* c) const;
#endif

    // Columns [from, to) of row i; [begin, end) are those where whole quads are expected.
    void row(int i, int from, int to, int begin, int end, float dy) const {
        int j = from;
#if defined(__SSE2__)
        for (; j < begin; ++j)
            pixel(i, j, dy);
        while (j + 4 <= end) {
            if (quad(i, j, dy)) {
                j += 4;
            } else {
                pixel(i, j, dy);
                ++j;
            }
        }
#else
        (void)begin;
        (void)end;
#endif
        for (; j < to; ++j)
            pixel(i, j, dy);
    }
};

#if defined(__SSE2__)

inline __m128 channel_of(__m128i px, int shift) {
    return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, shift), _mm_set1_epi32(0xFF)));
}

// s·a + t·b limited to [0, 255] and truncated, as detail::blend_lanes.
inline __m128i blend_planes(__m128 a, __m128 b, __m128 s, __m128 t) {
    return detail::blend_lanes(a, b, s, t);
}

void RotatedDraw::sample_quad(__m128i tl, __m128i bl, __m128i tr, __m128i br, __m128 fx, __m128 fy,
                              __m128i* c) const {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 sfy = _mm_sub_ps(one, fy);
    const __m128 sfx = _mm_sub_ps(one, fx);
    for (int ch = 0; ch < 4; ++ch) {
        const int shift = 8 * ch;
        const __m128 left =
            _mm_cvtepi32_ps(blend_planes(channel_of(tl, shift), channel_of(bl, shift), sfy, fy));
        const __m128 right =
            _mm_cvtepi32_ps(blend_planes(channel_of(tr, shift), channel_of(br, shift), sfy, fy));
        c[ch] = blend_planes(left, right, sfx, fx);
    }
    if (tint != 0) {
        // alpha / 255 in single precision, as the weight table holds it.
        const __m128 w = _mm_div_ps(_mm_cvtepi32_ps(c[3]), _mm_set1_ps(255.0f));
        const __m128i t = _mm_set1_epi32(static_cast<int>(tint));
        for (int ch = 0; ch < 4; ++ch) {
            const __m128 v = _mm_mul_ps(channel_of(t, 8 * ch), w);
            c[ch] = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, zero), _mm_set1_ps(255.0f)));
        }
    }
}

bool RotatedDraw::quad(int i, int j, float dy) const {
    const __m128 zero = _mm_setzero_ps();
    const __m128 dx =
        _mm_sub_ps(_mm_cvtepi32_ps(_mm_setr_epi32(j, j + 1, j + 2, j + 3)), _mm_set1_ps(ox));
    const __m128 vq = _mm_set1_ps(q);
    const __m128 sx =
        _mm_mul_ps(vq, _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(m.m11), dx), _mm_set1_ps(m.m01 * dy)));
    const __m128 sy =
        _mm_mul_ps(vq, _mm_sub_ps(_mm_set1_ps(m.m00 * dy), _mm_mul_ps(_mm_set1_ps(m.m10), dx)));
    // In range (a NaN fails here too) and all four neighbours inside: sx < w - 1 gives
    // X <= w - 2, so X + 1 < w; the same for rows. Values in range convert as trunc_within does.
    const __m128 in_range = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(sx, zero), _mm_cmpge_ps(sy, zero)),
                                       _mm_and_ps(_mm_cmplt_ps(sx, _mm_set1_ps(fw - 1.0f)),
                                                  _mm_cmplt_ps(sy, _mm_set1_ps(fh - 1.0f))));
    if (_mm_movemask_ps(in_range) != 0xF) return false;
    const __m128i X = _mm_cvttps_epi32(sx);
    const __m128i Y = _mm_cvttps_epi32(sy);
    const __m128 fx = _mm_sub_ps(sx, _mm_cvtepi32_ps(X));
    const __m128 fy = _mm_sub_ps(sy, _mm_cvtepi32_ps(Y));
    alignas(16) std::int32_t xs[4];
    alignas(16) std::int32_t ys[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), X);
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), Y);
    alignas(16) Pixel n[4][4];  // top-left, bottom-left, top-right, bottom-right by lane
    for (int k = 0; k < 4; ++k) {
        const Pixel* p = image + static_cast<std::ptrdiff_t>(ys[k]) * iw + xs[k];
        n[0][k] = p[0];
        n[1][k] = p[iw];
        n[2][k] = p[1];
        n[3][k] = p[iw + 1];
    }
    const __m128i tl = _mm_load_si128(reinterpret_cast<const __m128i*>(n[0]));
    const __m128i bl = _mm_load_si128(reinterpret_cast<const __m128i*>(n[1]));
    const __m128i tr = _mm_load_si128(reinterpret_cast<const __m128i*>(n[2]));
    const __m128i br = _mm_load_si128(reinterpret_cast<const __m128i*>(n[3]));
    __m128i c[4];
    // Four empty neighbours give an empty sample, tinted or not (every product is 0): most of a
    // number or a marker is empty, so the blends are skipped there.
    const __m128i any = _mm_or_si128(_mm_or_si128(tl, bl), _mm_or_si128(tr, br));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF) {
        c[0] = c[1] = c[2] = c[3] = _mm_setzero_si128();
    } else {
        sample_quad(tl, bl, tr, br, fx, fy, c);
    }
    Pixel* out = dst + i * dw + j;
    if (opacity > 0.0f) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128 t = _mm_set1_ps(opacity);
        const __m128 s = _mm_set1_ps(1.0f - opacity);
        for (int ch = 0; ch < 4; ++ch)
            c[ch] = blend_planes(channel_of(d, 8 * ch), _mm_cvtepi32_ps(c[ch]), s, t);
    }
    const __m128i packed =
        _mm_or_si128(_mm_or_si128(c[0], _mm_slli_epi32(c[1], 8)),
                     _mm_or_si128(_mm_slli_epi32(c[2], 16), _mm_slli_epi32(c[3], 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
    return true;
}

#endif

}  // namespace

void gfx_draw_rotated(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih, float ox,
                      float oy, const Matrix& m, float opacity, Pixel tint) {
    const float q = m.inv_scale * m.inv_scale;
    const float reach = static_cast<float>(static_cast<int>(std::max(iw, ih) * 1.415));
    // Saturating at the destination's edges is the same as clipping the square to it.
    const int j_begin = trunc_within(ox - reach, 0, dw);
    const int j_end = trunc_within(ox + reach, 0, dw);
    const int i_begin = trunc_within(oy - reach, 0, dh);
    const int i_end = trunc_within(oy + reach, 0, dh);
    const float fw = static_cast<float>(iw);
    const float fh = static_cast<float>(ih);
    const RotatedDraw draw{dst, dw, image, iw, ih, ox, m, q, fw, fh, opacity, tint};
    const ImageColumns columns(q, m, fw, fh);
    const ImageColumns inner(q, m, fw - 1.0f, fh - 1.0f);
    const bool quads = iw >= 2 && ih >= 2;
    int first_row = i_end;
    int last_row = i_begin - 1;
    for (int i = i_begin; i < i_end; ++i) {
        const float dy = static_cast<float>(i) - oy;
        int from = j_begin;
        int to = j_end;
        narrow_to_image(columns, ox, dy, from, to);
        if (from < to) {
            first_row = std::min(first_row, i);
            last_row = i;
        }
        int begin = from;
        int end = from;
        if (quads && from < to) inner_columns(inner, ox, dy, from, to, begin, end);
        draw.row(i, from, to, begin, end, dy);
    }
    gfx_mark_rows(dst, dw, dh, first_row, last_row + 1);
}

void gfx_draw_rotated_at(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih, float ox,
                         float oy, const Matrix& m, float opacity) {
    gfx_draw_rotated(dst, dw, dh, image, iw, ih, ox, oy, m, opacity, 0);
}

void gfx_draw_rotated_centred(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih,
                              float cx, float cy, const Matrix& m, float opacity) {
    gfx_draw_rotated_centred_tinted(dst, dw, dh, image, iw, ih, cx, cy, m, opacity, 0);
}

void gfx_draw_rotated_centred_tinted(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih,
                                     float cx, float cy, const Matrix& m, float opacity,
                                     Pixel tint) {
    const float hw = static_cast<float>(iw / 2);
    const float hh = static_cast<float>(ih / 2);
    const float ox = cx - (hh * m.m01 + hw * m.m00);
    const float oy = cy - (hw * m.m10 + hh * m.m11);
    gfx_draw_rotated(dst, dw, dh, image, iw, ih, ox, oy, m, opacity, tint);
}

void gfx_strip4_grey(Pixel* s, int w, int h, const std::uint8_t* strip, int strip_w, int rows,
                     int x, int y) {
    gfx_mark_rows(s, w, h, y, y + rows);
    for (int k = 0; k < rows; ++k) {
        const int row = y + rows - 1 - k;  // data row 0 is the bottom row
        for (int c = 0; c < strip_w; ++c) {
            const unsigned v = strip_value(strip, strip_w, k, c);
            const Pixel grey = 0xFF000000u + v * 0x101010u;
            const float coverage = static_cast<float>(16u * v) / 255.0f;
            put_pixel(s, w, h, x + c, row, gfx_blend(0, grey, coverage));
        }
    }
}

void gfx_strip4_tinted(Pixel* s, int w, int h, const std::uint8_t* strip, int strip_w, int rows,
                       int x, int y, Pixel colour) {
    gfx_mark_rows(s, w, h, y + 1, y + rows + 1);
    for (int k = 0; k < rows; ++k) {
        const int row = y + rows - k;  // one row lower than the grey strip
        for (int c = 0; c < strip_w; ++c) {
            const unsigned v = strip_value(strip, strip_w, k, c);
            put_pixel(s, w, h, x + c, row, gfx_scale_colour(colour, static_cast<float>(v) / 15.0f));
        }
    }
}

}  // namespace orbis
