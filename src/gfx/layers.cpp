#include "gfx/layers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gfx/damage.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orbis {
namespace {

// gfx_blend(bg, img, alpha / 255), written branch-free so that the pixel loop vectorises; every
// lane does the scalar operations in the scalar order, so results are bit-identical.
//
// t = alpha / 255 in single precision rounds the same as the double quotient rounded to float
// for every alpha (the quotient's binary expansion never comes near a float midpoint), and
// unlike a table lookup it vectorises. With t in [0, 1] each channel's sum lies in [0, 256), so
// the truncation alone gives what gfx_blend's limits would.
inline Pixel composite_pixel(Pixel bg, Pixel img) {
    const float t = static_cast<float>(static_cast<int>(alpha_of(img))) / 255.0f;
    const float s = 1.0f - t;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float cb = static_cast<float>(static_cast<int>((bg >> shift) & 0xFFu));
        const float ci = static_cast<float>(static_cast<int>((img >> shift) & 0xFFu));
        out |= static_cast<Pixel>(static_cast<int>(s * cb + t * ci)) << shift;
    }
    return out;
}

// Pixels per block of the composite: blocks are classified by their image alpha, and each is
// computed into a local buffer before it is stored, so that dst may be bg (compositing in place)
// without defeating vectorisation.
constexpr int kBlock = 32;

enum class Cover { kNone, kFull, kPartial };

// A block whose image is wholly transparent leaves bg as it is (t = 0 gives 1·bg + 0·img); one
// wholly opaque gives the image itself (t = 1 gives 0·bg + 1·img). Only the rest need the blend.
inline Cover block_cover(const Pixel* img) {
    Pixel any = 0;
    Pixel all = 0xFFFFFFFFu;
    for (int k = 0; k < kBlock; ++k) {
        any |= img[k];
        all &= img[k];
    }
    if ((any >> 24) == 0) return Cover::kNone;
    if ((all >> 24) == 0xFFu) return Cover::kFull;
    return Cover::kPartial;
}

// The blend of one block whose cover is partial, in the form the processor runs fastest. Every
// form does composite_pixel's operations in its order (no fused multiply-add, IEEE division,
// truncation), so all give the same bits. out may be bg or img: lanes read before they write.
void blend_block_scalar(Pixel* out, const Pixel* bg, const Pixel* img) {
    Pixel v[kBlock];
    for (int k = 0; k < kBlock; ++k)
        v[k] = composite_pixel(bg[k], img[k]);
    std::copy_n(v, kBlock, out);
}

#if defined(__x86_64__)

template <int Shift>
__attribute__((target("sse2"))) inline __m128i blend_channel_sse2(__m128i bg, __m128i img, __m128 s,
                                                                  __m128 t) {
    const __m128i mask = _mm_set1_epi32(0xFF);
    const __m128 cb = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(bg, Shift), mask));
    const __m128 ci = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(img, Shift), mask));
    const __m128i v = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(s, cb), _mm_mul_ps(t, ci)));
    return _mm_slli_epi32(v, Shift);
}

__attribute__((target("sse2"))) void blend_block_sse2(Pixel* out, const Pixel* bg,
                                                      const Pixel* img) {
    for (int k = 0; k < kBlock; k += 4) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bg + k));
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(img + k));
        const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(_mm_srli_epi32(i, 24)), _mm_set1_ps(255.0f));
        const __m128 s = _mm_sub_ps(_mm_set1_ps(1.0f), t);
        const __m128i v = _mm_or_si128(
            _mm_or_si128(blend_channel_sse2<0>(b, i, s, t), blend_channel_sse2<8>(b, i, s, t)),
            _mm_or_si128(blend_channel_sse2<16>(b, i, s, t), blend_channel_sse2<24>(b, i, s, t)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
    }
}

template <int Shift>
__attribute__((target("avx2"))) inline __m256i blend_channel_avx2(__m256i bg, __m256i img, __m256 s,
                                                                  __m256 t) {
    const __m256i mask = _mm256_set1_epi32(0xFF);
    const __m256 cb = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(bg, Shift), mask));
    const __m256 ci = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(img, Shift), mask));
    const __m256i v =
        _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(s, cb), _mm256_mul_ps(t, ci)));
    return _mm256_slli_epi32(v, Shift);
}

__attribute__((target("avx2"))) void blend_block_avx2(Pixel* out, const Pixel* bg,
                                                      const Pixel* img) {
    for (int k = 0; k < kBlock; k += 8) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bg + k));
        const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(img + k));
        const __m256 t =
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(i, 24)), _mm256_set1_ps(255.0f));
        const __m256 s = _mm256_sub_ps(_mm256_set1_ps(1.0f), t);
        const __m256i v = _mm256_or_si256(
            _mm256_or_si256(blend_channel_avx2<0>(b, i, s, t), blend_channel_avx2<8>(b, i, s, t)),
            _mm256_or_si256(blend_channel_avx2<16>(b, i, s, t),
                            blend_channel_avx2<24>(b, i, s, t)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
    }
}

#endif

using BlendBlock = void (*)(Pixel*, const Pixel*, const Pixel*);

BlendBlock blend_block_for(CompositeIsa isa) {
    switch (isa) {
#if defined(__x86_64__)
        case CompositeIsa::kAvx2:
            return blend_block_avx2;
        case CompositeIsa::kSse2:
            return blend_block_sse2;
#endif
        default:
            return blend_block_scalar;
    }
}

// The widest form this processor runs, chosen once.
CompositeIsa best_isa() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return CompositeIsa::kAvx2;
    return CompositeIsa::kSse2;  // every x86-64 processor has SSE2
#else
    return CompositeIsa::kScalar;
#endif
}

CompositeIsa g_isa = best_isa();
BlendBlock g_blend_block = blend_block_for(g_isa);

// out = img over bg for one block; out may be bg or img.
inline void composite_block(Pixel* out, const Pixel* bg, const Pixel* img) {
    switch (block_cover(img)) {
        case Cover::kNone:
            if (out != bg) std::copy_n(bg, kBlock, out);
            return;
        case Cover::kFull:
            if (out != img) std::copy_n(img, kBlock, out);
            return;
        case Cover::kPartial:
            break;
    }
    g_blend_block(out, bg, img);
}

// Wider vectors where the processor has them; the lanes compute the same either way. Function
// clones exist only for x86-64 (elsewhere, WebAssembly included, the compiler's default).
#if defined(__x86_64__)
#define ORBIS_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ORBIS_WIDE_VECTORS
#endif
ORBIS_WIDE_VECTORS void composite_span(Pixel* dst, const Pixel* img, const Pixel* bg, int n) {
    int i = 0;
    for (; i + kBlock <= n; i += kBlock)
        composite_block(dst + i, bg + i, img + i);
    for (; i < n; ++i)
        dst[i] = composite_pixel(bg[i], img[i]);
}

// The bands that cover row y, in their order; returns how many. `over_empty` is the row of the
// one band's over-empty image when a single band with one covers the row.
struct OverEmptyRow {
    const Pixel* image = nullptr;
    const std::uint8_t* cover = nullptr;
    const Pixel* over_colour[2] = {nullptr, nullptr};
    Pixel colour[2] = {0, 0};
};

int bands_on_row(const LayerBand* bands, int count, int y, const Pixel** rows,
                 OverEmptyRow& over_empty) {
    int n = 0;
    over_empty = {};
    for (int b = 0; b < count; ++b) {
        const LayerBand& band = bands[b];
        if (band.image == nullptr || y < band.top || y >= band.top + band.rows) continue;
        rows[n++] = band.image + static_cast<std::ptrdiff_t>(y - band.top) * band.stride;
        if (band.over_empty == nullptr) continue;
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y - band.top) * kDisplayWidth;
        over_empty.image = band.over_empty + offset;
        over_empty.cover = band.over_empty_cover != nullptr
                               ? band.over_empty_cover + (y - band.top) * kCoverBlocksPerRow
                               : nullptr;
        for (int c = 0; c < 2; ++c) {
            over_empty.over_colour[c] =
                band.over_colour[c] != nullptr ? band.over_colour[c] + offset : nullptr;
            over_empty.colour[c] = band.colour[c];
        }
    }
    if (n != 1) over_empty = {};
    return n;
}

// The over-colour row whose colour fills the whole block, if any.
inline const Pixel* over_uniform(const Pixel* b, const OverEmptyRow& row) {
    Pixel differs = 0;
    for (int k = 0; k < kBlock; ++k)
        differs |= b[k] ^ b[0];
    if (differs != 0) return nullptr;
    for (int c = 0; c < 2; ++c) {
        if (row.over_colour[c] != nullptr && row.colour[c] == b[0]) return row.over_colour[c];
    }
    return nullptr;
}

inline bool block_zero(const Pixel* p) {
    Pixel any = 0;
    for (int k = 0; k < kBlock; ++k)
        any |= p[k];
    return any == 0;
}

// One row of gfx_flatten_twice. Where the layer's block is all zero, its first composite leaves
// the base as it is and the band over it is the band over empty: one composite remains.
// Over a block of a colour that has its own over-colour row, that row is the composite.
// A row the layer's damage leaves out is known to be all zero (layer_empty).
ORBIS_WIDE_VECTORS void flatten_twice_row(Pixel* base, Pixel* layer, const Pixel* const* bands,
                                          int count, const OverEmptyRow& over_empty,
                                          bool layer_empty) {
    for (int i = 0; i < kDisplayWidth; i += kBlock) {
        Pixel* b = base + i;
        Pixel* l = layer + i;
        if (over_empty.image != nullptr && (layer_empty || block_zero(l))) {
            const int cover = over_empty.cover != nullptr ? over_empty.cover[i / kBlock] : -1;
            if (cover == BLOCK_EMPTY) continue;
            if (cover == BLOCK_WHOLE) {
                std::copy_n(over_empty.image + i, kBlock, b);
                continue;
            }
            if (const Pixel* done = over_uniform(b, over_empty)) {
                std::copy_n(done + i, kBlock, b);
            } else {
                composite_block(b, b, over_empty.image + i);
            }
            continue;
        }
        // An all-zero block with no band leaves the base and itself as they are.
        if (count == 0 && block_zero(l)) continue;
        Pixel once[kBlock];
        composite_block(once, b, l);
        for (int k = 0; k < count; ++k)
            composite_block(l, l, bands[k] + i);
        composite_block(b, once, l);
        std::fill_n(l, kBlock, Pixel{0});
    }
}

// All-zero blocks of the layer (most of a drawn row) are neither composited nor cleared again.
ORBIS_WIDE_VECTORS void flatten_row(Pixel* base, Pixel* layer) {
    for (int i = 0; i < kDisplayWidth; i += kBlock) {
        if (block_zero(layer + i)) continue;
        composite_block(base + i, base + i, layer + i);
        std::fill_n(layer + i, kBlock, Pixel{0});
    }
}

static_assert(kDisplayWidth % kBlock == 0, "whole blocks per row");
static_assert(kBlock == kCoverBlockWidth, "the published block covers are the composite's");

// Runs of rows [y0, y1) that the damage marks (or leaves out, when marked is false).
template <class F>
void for_runs(const RowDamage& d, bool marked, F&& fn) {
    for (int y = 0; y < kDisplayHeight;) {
        if (d.marked(y) != marked) {
            ++y;
            continue;
        }
        const int y0 = y;
        while (y < kDisplayHeight && d.marked(y) == marked)
            ++y;
        fn(y0, y);
    }
}

Pixel* row_of(Pixel* s, int y) {
    return s + static_cast<std::ptrdiff_t>(y) * kDisplayWidth;
}
const Pixel* row_of(const Pixel* s, int y) {
    return s + static_cast<std::ptrdiff_t>(y) * kDisplayWidth;
}

// The debug build proves on every use that the rows a layer's damage leaves out are all zero,
// that is that no drawing reached the layer without marking it.
void check_damage([[maybe_unused]] const Pixel* layer) {
#if !defined(NDEBUG)
    if (gfx_damage_holds(layer)) return;
    std::fprintf(stderr, "gfx: a layer holds pixels in rows that were never marked\n");
    std::abort();
#endif
}

// Layer rows that are drawn but not marked are the one way damage could go wrong; every layer
// operation below checks first.
RowDamage* checked_damage(const Pixel* layer) {
    RowDamage* d = gfx_damage(layer);
    if (d != nullptr) check_damage(layer);
    return d;
}

}  // namespace

bool gfx_composite_isa_supported(CompositeIsa isa) {
    switch (isa) {
        case CompositeIsa::kScalar:
            return true;
#if defined(__x86_64__)
        case CompositeIsa::kSse2:
            return true;
        case CompositeIsa::kAvx2:
            return __builtin_cpu_supports("avx2") != 0;
#endif
        default:
            return false;
    }
}

CompositeIsa gfx_composite_isa() {
    return g_isa;
}

bool gfx_use_composite_isa(CompositeIsa isa) {
    if (!gfx_composite_isa_supported(isa)) return false;
    g_isa = isa;
    g_blend_block = blend_block_for(isa);
    return true;
}

void gfx_clear(Pixel* layer) {
    RowDamage* d = checked_damage(layer);
    if (d == nullptr) {
        std::fill_n(layer, kDisplayPixels, Pixel{0});
        return;
    }
    for_runs(*d, true, [&](int y0, int y1) {
        std::fill_n(row_of(layer, y0), (y1 - y0) * kDisplayWidth, Pixel{0});
    });
    d->reset();
}

void gfx_fill_rect(Pixel* layer, int x, int y, int w, int h, Pixel colour) {
    if (w <= 0 || h <= 0) return;
    gfx_mark_rows(layer, kDisplayWidth, INT_MAX, y, y + h);
    for (int j = 0; j < h; ++j)
        std::fill_n(layer + (y + j) * kDisplayWidth + x, w, colour);
}

void gfx_copy_image(Pixel* dst, const Pixel* image, int stride, int /*height*/, int x, int y, int w,
                    int h) {
    gfx_mark_rows(dst, stride, INT_MAX, y, y + h);
    for (int j = 0; j < h; ++j) {
        std::copy_n(image + j * w, w, dst + (y + j) * stride + x);
    }
}

void gfx_composite(Pixel* dst, const Pixel* image, const Pixel* bg, int stride, int /*height*/,
                   int x, int y, int w, int h) {
    gfx_mark_rows(dst, stride, INT_MAX, y, y + h);
    for (int j = 0; j < h; ++j) {
        const int row = (y + j) * stride + x;
        composite_span(dst + row, image + j * w, bg + row, w);
    }
}

void gfx_composite_clipped(Pixel* dst, const Pixel* image, int iw, int ih, int x, int y) {
    const auto x0 = std::max<std::int64_t>(x, 0);
    const auto x1 = std::min<std::int64_t>(std::int64_t{x} + iw, kDisplayWidth);
    const auto y0 = std::max<std::int64_t>(y, 0);
    const auto y1 = std::min<std::int64_t>(std::int64_t{y} + ih, kDisplayHeight);
    if (x1 <= x0 || y1 <= y0) return;
    gfx_mark_rows(dst, kDisplayWidth, kDisplayHeight, static_cast<int>(y0), static_cast<int>(y1));
    for (auto j = y0; j < y1; ++j) {
        Pixel* row = row_of(dst, static_cast<int>(j)) + x0;
        composite_span(row, image + (j - y) * iw + (x0 - x), row, static_cast<int>(x1 - x0));
    }
}

void gfx_sync() {}

// Rows the layer leaves out take the base as it is; those the base leaves out too are zero.
void gfx_composite_layer(Pixel* dst, const Pixel* layer, const Pixel* base) {
    const RowDamage* ld = checked_damage(layer);
    if (ld == nullptr) {
        gfx_composite(dst, layer, base, kDisplayWidth, kDisplayHeight, 0, 0, kDisplayWidth,
                      kDisplayHeight);
        return;
    }
    const RowDamage* bd = checked_damage(base);
    RowDamage out = *ld;
    if (bd != nullptr) {
        out |= *bd;
    } else {
        out.mark_all();
    }
    for_runs(*ld, true, [&](int y0, int y1) {
        composite_span(row_of(dst, y0), row_of(layer, y0), row_of(base, y0),
                       (y1 - y0) * kDisplayWidth);
    });
    if (dst != base) {
        for_runs(*ld, false, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                if (out.marked(y)) {
                    std::copy_n(row_of(base, y), kDisplayWidth, row_of(dst, y));
                } else {
                    std::fill_n(row_of(dst, y), kDisplayWidth, Pixel{0});
                }
            }
        });
    }
    if (RowDamage* dd = gfx_damage(dst)) *dd = out;
}

void gfx_flatten(Pixel* base, Pixel* layer) {
    RowDamage* ld = checked_damage(layer);
    if (ld == nullptr) {
        gfx_mark_rows(base, kDisplayWidth, kDisplayHeight, 0, kDisplayHeight);
        for (int y = 0; y < kDisplayHeight; ++y)
            flatten_row(row_of(base, y), row_of(layer, y));
        return;
    }
    for_runs(*ld, true, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            flatten_row(row_of(base, y), row_of(layer, y));
    });
    if (RowDamage* bd = gfx_damage(base)) *bd |= *ld;
    ld->reset();
}

// A row the layer leaves out and no band covers is left as it is: both composites of an empty
// layer give the base.
void gfx_flatten_twice(Pixel* base, Pixel* layer, const LayerBand* bands, int count) {
    const Pixel* rows[kMaxLayerBands];
    count = std::clamp(count, 0, kMaxLayerBands);
    RowDamage* ld = checked_damage(layer);
    RowDamage touched;
    for (int y = 0; y < kDisplayHeight; ++y) {
        OverEmptyRow over_empty;
        const int n = bands_on_row(bands, count, y, rows, over_empty);
        const bool empty = ld != nullptr && !ld->marked(y);
        if (empty && n == 0) continue;
        touched.mark(y, y + 1);
        flatten_twice_row(row_of(base, y), row_of(layer, y), rows, n, over_empty, empty);
    }
    if (RowDamage* bd = gfx_damage(base)) *bd |= touched;
    if (ld != nullptr) ld->reset();
}

void gfx_over_colour(const LayerBand& band, const Pixel* over_empty, Pixel colour, Pixel* out) {
    Pixel row[kDisplayWidth];
    std::fill_n(row, kDisplayWidth, colour);
    gfx_mark_rows(out, kDisplayWidth, INT_MAX, 0, band.rows);
    for (int r = 0; r < band.rows; ++r)
        composite_span(out + r * kDisplayWidth, over_empty + r * kDisplayWidth, row, kDisplayWidth);
}

void gfx_block_covers(const Pixel* image, int rows, std::uint8_t* out) {
    constexpr std::uint8_t kOf[] = {BLOCK_EMPTY, BLOCK_WHOLE, BLOCK_PART};
    for (int k = 0; k < rows * kCoverBlocksPerRow; ++k)
        out[k] = kOf[static_cast<int>(block_cover(image + k * kBlock))];
}

void gfx_band_over_empty(const LayerBand& band, Pixel* out) {
    static constexpr Pixel kEmpty[kDisplayWidth] = {};
    if (band.image == nullptr) return;
    gfx_mark_rows(out, kDisplayWidth, INT_MAX, 0, band.rows);
    for (int r = 0; r < band.rows; ++r)
        composite_span(out + r * kDisplayWidth, band.image + r * band.stride, kEmpty,
                       kDisplayWidth);
}

}  // namespace orbis
