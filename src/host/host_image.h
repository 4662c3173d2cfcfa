#pragma once

#include <cstddef>
#include <vector>

#include "gfx/surface.h"

namespace orbis {

// A picture owned by the host: packed 0xAARRGGBB pixels, top row first, no gap between rows.
struct HostImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> px;

    HostImage() = default;
    HostImage(int w, int h, Pixel fill = 0)
        : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}

    Pixel at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
    Pixel& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
};

// A display pixel as the screen shows it: the window ignores alpha, so its colour is seen at
// full opacity (the empty pixel is black, not transparent).
constexpr Pixel as_seen(Pixel p) {
    return p | 0xFF000000u;
}

}  // namespace orbis
