/*
 * Gathers one run of sky columns for each display row, then paints that run as sky and the rest of
 * the row as ground. span() and block() only ever widen a run, so they come before paint(), in any
 * order.
 */
#include "pages/attitude/sky_rows.h"

#include <algorithm>

#include "gfx/damage.h"

namespace orbis {

// y is used as an index unchecked, and paint() trusts the columns, so callers must pass values
// inside the display.
void SkyRows::span(int y, int x0, int x1) {
    const auto row = static_cast<std::size_t>(y);
    first_[row] = static_cast<std::int16_t>(std::min<int>(first_[row], x0));
    last_[row] = static_cast<std::int16_t>(std::max<int>(last_[row], x1));
}

void SkyRows::block(int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, kDisplayHeight);
    for (int y = y0; y < y1; ++y)
        span(y, 0, kDisplayWidth - 1);
}

void SkyRows::paint(Pixel* layer, Pixel sky, Pixel ground) const {
    gfx_mark_rows(layer, kDisplayWidth, kDisplayHeight, 0, kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; ++y) {
        Pixel* row = layer + y * kDisplayWidth;
        const int first = first_[static_cast<std::size_t>(y)];
        const int last = last_[static_cast<std::size_t>(y)];
        // A row with no sky has last below first.
        if (last < first) {
            std::fill_n(row, kDisplayWidth, ground);
            continue;
        }
        std::fill_n(row, first, ground);
        // Both ends are included: 100 to 219 paints 120 pixels.
        std::fill_n(row + first, last + 1 - first, sky);
        std::fill_n(row + last + 1, kDisplayWidth - 1 - last, ground);
    }
}

}  // namespace orbis
