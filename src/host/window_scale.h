#pragma once

#include <algorithm>

#include "host/options.h"
#include "host/presenter.h"

namespace orbis {

// Room left above the window for the title bar a window manager adds.
inline constexpr int kWindowCaptionAllowance = 40;

// The largest scale not above `requested` whose window, with its title bar, fits a screen
// area of `width` x `height`; 1 when even that does not fit (or the area is unknown, 0 x 0).
constexpr int fitting_scale(int requested, int width, int height) {
    if (width <= 0 || height <= 0) return std::clamp(requested, 1, kMaxScale);
    const int fits =
        std::min(width / kWindowWidth, (height - kWindowCaptionAllowance) / kWindowHeight);
    return std::clamp(std::min(requested, fits), 1, kMaxScale);
}

}  // namespace orbis
