#pragma once

#include "gfx/sprites.h"
#include "gfx/surface.h"

namespace orbis {

class Fonts;

struct PointF {
    float x;
    float y;
};

// The card, text and pointer colours of a UI STYLE: "VINTAGE" has its own, the others share
// one set.
struct CardColours {
    Pixel card;
    Pixel text;
    Pixel pointer;
};
CardColours card_colours(int ui_style);

// The point at radius r from (cx, cy) at a screen angle in degrees, clockwise from up.
PointF polar(float cx, float cy, float r, float degrees);

// The card's label for a multiple of 30 degrees: "N", "3", "6", "E" ... ("" for others).
void card_label(int degrees, char* out, int size);

// An image centred on (cx, cy), turned clockwise by the angle; a non-zero tint draws the image
// as a coverage mask in that colour.
void draw_turned(Pixel* layer, const Sprite& s, float cx, float cy, float degrees,
                 float inv_scale = 1.0f, Pixel tint = 0);

// An image composited with its top-left corner at (x, y); the parts off the display are left
// out. A non-zero tint composites the image's coverage in that colour.
void composite_clipped(Pixel* layer, const Sprite& s, int x, int y, Pixel tint = 0);

// The track pointer at a screen angle: a line from radius 115 in to 85 of the rose about
// (160, 120), or in the arc form from radius 180 in to 150 about (160, 190), there only within
// 50 degrees either side of straight up.
void track_pointer_line(Pixel* layer, float degrees, Pixel colour, bool arc);

// A line and its copies one pixel right, down, left and up: the thick lines of the pointers.
void thick_line(Pixel* layer, float x0, float y0, float x1, float y1, Pixel colour);

// Text centred on (x, y) in a font, over a shadow one pixel right and down.
void centred_over_shadow(const Fonts& fonts, Pixel* layer, int font, int x, int y, Pixel colour,
                         Pixel shadow, const char* text);

}  // namespace orbis
