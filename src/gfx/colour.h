#pragma once

#include "gfx/surface.h"

namespace orbis {

namespace detail {

inline unsigned blend_channel(unsigned a, unsigned b, float s, float t) {
    const float v = s * static_cast<float>(a) + t * static_cast<float>(b);
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 255.0f) return 255;
    return static_cast<unsigned>(v);
}

}  // namespace detail

// Per-channel (a, r, g, b) linear blend (1 - t)·a + t·b, products in single precision,
// truncated toward zero, limited to 255. Inline: the per-pixel loops of every primitive use it.
inline Pixel gfx_blend(Pixel a, Pixel b, float t) {
    const float s = 1.0f - t;
    return argb(detail::blend_channel(alpha_of(a), alpha_of(b), s, t),
                detail::blend_channel(red_of(a), red_of(b), s, t),
                detail::blend_channel(green_of(a), green_of(b), s, t),
                detail::blend_channel(blue_of(a), blue_of(b), s, t));
}

// Each channel multiplied by t and truncated (t is 0 to 1; no clamping needed).
Pixel gfx_scale_colour(Pixel c, float t);

// Each channel summed and limited to 255.
Pixel gfx_add_colours(Pixel a, Pixel b);

}  // namespace orbis
