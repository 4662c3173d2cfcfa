#include "gfx/layers.h"

#include <algorithm>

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

// Pixels per block of the composite. Each block is read into a local buffer before it is stored,
// so dst may be bg (compositing in place) without defeating vectorisation.
constexpr int kBlock = 32;

// True when no pixel of the block has any opacity: the block leaves bg unchanged.
inline bool block_transparent(const Pixel* img) {
    Pixel any = 0;
    for (int k = 0; k < kBlock; ++k)
        any |= img[k];
    return (any >> 24) == 0;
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
    for (; i + kBlock <= n; i += kBlock) {
        if (block_transparent(img + i)) {
            if (dst != bg) std::copy_n(bg + i, kBlock, dst + i);
            continue;
        }
        Pixel out[kBlock];
        for (int k = 0; k < kBlock; ++k)
            out[k] = composite_pixel(bg[i + k], img[i + k]);
        std::copy_n(out, kBlock, dst + i);
    }
    for (; i < n; ++i)
        dst[i] = composite_pixel(bg[i], img[i]);
}

}  // namespace

void gfx_clear(Pixel* layer) {
    std::fill_n(layer, kDisplayPixels, Pixel{0});
}

void gfx_fill_rect(Pixel* layer, int x, int y, int w, int h, Pixel colour) {
    if (w <= 0 || h <= 0) return;
    for (int j = 0; j < h; ++j)
        std::fill_n(layer + (y + j) * kDisplayWidth + x, w, colour);
}

void gfx_copy_image(Pixel* dst, const Pixel* image, int stride, int /*height*/, int x, int y, int w,
                    int h) {
    for (int j = 0; j < h; ++j) {
        std::copy_n(image + j * w, w, dst + (y + j) * stride + x);
    }
}

void gfx_composite(Pixel* dst, const Pixel* image, const Pixel* bg, int stride, int /*height*/,
                   int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        const int row = (y + j) * stride + x;
        composite_span(dst + row, image + j * w, bg + row, w);
    }
}

void gfx_sync() {}

void gfx_composite_layer(Pixel* dst, const Pixel* layer, const Pixel* base) {
    gfx_composite(dst, layer, base, kDisplayWidth, kDisplayHeight, 0, 0, kDisplayWidth,
                  kDisplayHeight);
}

}  // namespace orbis
