/*
 * Scales or sums packed pixels channel by channel, alpha included, limiting each result to 0 to
 * 255 before repacking.
 */
#include "gfx/colour.h"

namespace orbis {
Pixel gfx_scale_colour(Pixel c, float t) {
    // The negated test also turns NaN into 0, keeping it from the integer cast; 255 at 0.5 gives
    // 127.
    auto scale = [t](unsigned v) -> unsigned {
        const float r = static_cast<float>(v) * t;
        if (!(r > 0.0f)) return 0;
        if (r >= 255.0f) return 255;
        return static_cast<unsigned>(r);
    };
    return argb(scale(alpha_of(c)), scale(red_of(c)), scale(green_of(c)), scale(blue_of(c)));
}

Pixel gfx_add_colours(Pixel a, Pixel b) {
    // Sums are unsigned ints, so 200 + 100 reaches 300 and is limited to 255, not wrapped.
    auto add = [](unsigned x, unsigned y) { return x + y > 255u ? 255u : x + y; };
    return argb(add(alpha_of(a), alpha_of(b)), add(red_of(a), red_of(b)),
                add(green_of(a), green_of(b)), add(blue_of(a), blue_of(b)));
}

}  // namespace orbis
