// Stand-ins for the few drawing primitives the text, prompt and screen tests reach, used only
// while the real primitives are not in this tree (tests/CMakeLists.txt drops this file as soon
// as src/gfx/primitives.cpp exists).
#include <algorithm>
#include <cmath>

#include "gfx/colour.h"
#include "gfx/primitives.h"

namespace orbis {

void gfx_put_pixel(Pixel* s, int w, int h, int x, int y, Pixel colour) {
    if (x >= 0 && y >= 0 && x < w && y < h) s[y * w + x] = colour;
}

Pixel gfx_get_pixel(const Pixel* s, int w, int h, int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h ? s[y * w + x] : 0;
}

void gfx_fill_box(Pixel* s, int w, int h, int x0, int y0, int x1, int y1, Pixel colour) {
    for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x)
            gfx_put_pixel(s, w, h, x, y, colour);
}

// One-pixel line; the tests only look at which pixels it reaches.
void gfx_line_aa(Pixel* s, int w, int h, float x0, float y0, float x1, float y1, Pixel colour) {
    const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        gfx_put_pixel(s, w, h, static_cast<int>(x0 + (x1 - x0) * t),
                      static_cast<int>(y0 + (y1 - y0) * t), colour);
    }
}

}  // namespace orbis
