#pragma once

#include "gfx/sprites.h"
#include "gfx/surface.h"

namespace orbis {

// A surface for the point-based routines (a layer is a canvas of 320 x 240).
struct Canvas {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Pixel p moved toward colour c by coverage w (0 to 65536, 16.16) times c's alpha.
Pixel canvas_coverage_blend(Pixel p, Pixel c, int w);
// Colour c at opacity a (0 to 255) over background b.
Pixel canvas_alpha_over(Pixel b, Pixel c, int a);

// One anti-aliased point at (x, y) spread over four pixels; false when (floor x, floor y) lies
// beyond the right or bottom edge.
bool canvas_splat(const Canvas& canvas, float x, float y, Pixel colour);
// Circle outline of radius r about (cx, cy); nothing for r <= 0.
void canvas_circle(const Canvas& canvas, Pixel colour, float cx, float cy, float r);
// Points one pixel apart from (x0, y0) toward (x1, y1), stopping at the canvas edges; true
// when at least one point was drawn.
bool canvas_ray(const Canvas& canvas, float x0, float y0, float x1, float y1, Pixel colour);
// The sprite's alpha as a mask in one colour over bg (same geometry as dst), turned clockwise
// by angle degrees and centred on (cx, cy). A symbol whose turned box does not fit inside dst
// is not drawn at all (false).
bool canvas_draw_rotated_mask(const Canvas& dst, const Pixel* bg, const Sprite& sprite,
                              Pixel colour, float cx, float cy, float angle);

}  // namespace orbis
