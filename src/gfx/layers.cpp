#include "gfx/layers.h"

#include <algorithm>
#include <array>

#include "gfx/colour.h"

namespace orbis {
namespace {

// t for each alpha value, (alpha / 255) in double rounded to float.
constexpr std::array<float, 256> make_alpha_weights() {
    std::array<float, 256> w{};
    for (int a = 0; a < 256; ++a)
        w[a] = static_cast<float>(static_cast<double>(a) / 255.0);
    return w;
}
constexpr std::array<float, 256> kAlphaWeight = make_alpha_weights();

inline Pixel composite_pixel(Pixel bg, Pixel img) {
    const unsigned a = alpha_of(img);
    if (a == 0) return bg;  // blend with t = 0 is exactly bg
    return gfx_blend(bg, img, kAlphaWeight[a]);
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
        const Pixel* src = image + j * w;
        for (int i = 0; i < w; ++i)
            dst[row + i] = composite_pixel(bg[row + i], src[i]);
    }
}

void gfx_sync() {}

void gfx_composite_layer(Pixel* dst, const Pixel* layer, const Pixel* base) {
    gfx_composite(dst, layer, base, kDisplayWidth, kDisplayHeight, 0, 0, kDisplayWidth,
                  kDisplayHeight);
}

}  // namespace orbis
