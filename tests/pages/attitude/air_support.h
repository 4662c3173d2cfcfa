#pragma once

#include <cstdlib>

#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "hw/hardware.h"
#include "hw/sim_hardware.h"
#include "pages/attitude/air_fields.h"
#include "pages/fields/field_context.h"
#include "support/instrument_fixture.h"

namespace orbis::test {

// The field context the render pass hands out; the one place to follow the render pass.
FieldContext& pass_context(Instrument& in);

// A context for calling a renderer directly, on the given layers.
inline FieldContext field_context(Pixel* front, Pixel* back, int layout = 0) {
    FieldContext ctx;
    ctx.front = front;
    ctx.back = back;
    ctx.label_colour = 0xFFFFFFFF;
    ctx.slot_colour = 0xFFD0B04E;
    ctx.layout = layout;
    return ctx;
}

// Hardware altitude for a wanted reading: the base less the altimeter correction.
inline void set_altitude(SimHardware& sim, const Instrument& in, int feet) {
    sim.values().altitude_base = 0;
    sim.values().altitude_base = feet - in.hw.hw_altitude();
}

inline Pixel at(const Pixel* layer, int x, int y) {
    return layer[y * kDisplayWidth + x];
}

// Every channel within tol of the expected colour (blends of a colour over itself truncate).
inline bool near(Pixel got, Pixel want, int tol = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tol) return false;
    }
    return true;
}

// True when the two layers differ anywhere inside [x0, x1) x [y0, y1).
inline bool differ_in(const Pixel* a, const Pixel* b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(a, x, y) != at(b, x, y)) return true;
    return false;
}

inline bool empty_in(const Pixel* a, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(a, x, y) != 0) return false;
    return true;
}

// The sprite's pixels sit unchanged at (x, y).
inline bool sprite_at(const Instrument& in, const Pixel* layer, int image, int x, int y) {
    const Sprite& s = in.sprites.sprite(image);
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i)
            if (at(layer, x + i, y + j) != s.pixels[j * s.width + i]) return false;
    return true;
}

}  // namespace orbis::test
