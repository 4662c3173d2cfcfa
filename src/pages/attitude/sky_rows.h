#pragma once

#include <array>
#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

// The sky of each display row as one run of columns, the rest of the row being ground. Runs
// only grow: a span or block added to a row takes the hull with what it has, which is the
// union for the spans of one horizon (all from the left edge, or all to the right edge).
class SkyRows {
  public:
    SkyRows() {
        first_.fill(kDisplayWidth);
        last_.fill(-1);
    }

    // Columns [x0, x1] of row y, all inside the display.
    void span(int y, int x0, int x1);
    // Whole rows [y0, y1), clipped to the display.
    void block(int y0, int y1);
    // Every pixel of the layer written once, sky or ground.
    void paint(Pixel* layer, Pixel sky, Pixel ground) const;

  private:
    std::array<std::int16_t, kDisplayHeight> first_;
    std::array<std::int16_t, kDisplayHeight> last_;
};

}  // namespace orbis
