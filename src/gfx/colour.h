#pragma once

#include "gfx/surface.h"

namespace orbis {

// Per-channel (a, r, g, b) linear blend (1 - t)·a + t·b, products in single precision,
// truncated toward zero, limited to 255.
Pixel gfx_blend(Pixel a, Pixel b, float t);

// Each channel multiplied by t and truncated (t is 0 to 1; no clamping needed).
Pixel gfx_scale_colour(Pixel c, float t);

// Each channel summed and limited to 255.
Pixel gfx_add_colours(Pixel a, Pixel b);

}  // namespace orbis
