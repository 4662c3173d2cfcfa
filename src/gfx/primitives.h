#pragma once

#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

// Placement of a rotated image: image point (sx, sy) lands at
// (ox + m00·sx + m01·sy, oy + m10·sx + m11·sy).
struct Matrix {
    float m00 = 1.0f;
    float m01 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;
    float inv_scale = 1.0f;
};

// Pixel access; the checked forms clip to the surface.
void gfx_put_pixel(Pixel* s, int w, int h, int x, int y, Pixel colour);
void gfx_put_pixel_unchecked(Pixel* s, int w, int h, int x, int y, Pixel colour);
Pixel gfx_get_pixel(const Pixel* s, int w, int h, int x, int y);

// Horizontal run x0..x1 on row y; coordinates clamped to the 320 x 240 display.
void gfx_hline(Pixel* s, int stride, int h, int x0, int x1, int y, Pixel colour);

// Three-pixel-wide anti-aliased line.
void gfx_line_aa(Pixel* s, int w, int h, float x0, float y0, float x1, float y1, Pixel colour);

// Half-open box [min x, max x) x [min y, max y), clipped.
void gfx_fill_box(Pixel* s, int w, int h, int x0, int y0, int x1, int y1, Pixel colour);

// Filled disc of radius r (i² + j² <= r²), clipped.
void gfx_fill_disc(Pixel* s, int w, int h, int cx, int cy, int r, Pixel colour);

// Arc on a circle, angles in degrees clockwise from up; writes the far end to out_x/out_y when
// given; returns the number of steps.
int gfx_arc(Pixel* s, int w, int h, float cx, float cy, float r, float angle, float sweep, int dir,
            Pixel colour, float* out_x, float* out_y, int mode);

// Liang-Barsky clip of a segment (note the argument order); 1 when a part is visible.
int gfx_clip_segment(float* x0, float* y0, float* x1, float* y1, float xmin, float xmax, float ymax,
                     float ymin);

// 1 when the size-wide box centred on (x, y) touches the rectangle.
int gfx_box_visible(float x, float y, int xmin, int xmax, int ymin, int ymax, int size);

void gfx_rotate_matrix(Matrix* m, float angle_radians);

Pixel gfx_sample_bilinear(const Pixel* image, int w, int h, float x, float y);

// Draws an image through the matrix, origin at (ox, oy); a non-zero tint uses the image as a
// coverage mask; opacity > 0 blends, otherwise pixels are replaced.
void gfx_draw_rotated(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih, float ox,
                      float oy, const Matrix& m, float opacity, Pixel tint);
void gfx_draw_rotated_at(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih, float ox,
                         float oy, const Matrix& m, float opacity);
void gfx_draw_rotated_centred(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih,
                              float cx, float cy, const Matrix& m, float opacity);
void gfx_draw_rotated_centred_tinted(Pixel* dst, int dw, int dh, const Pixel* image, int iw, int ih,
                                     float cx, float cy, const Matrix& m, float opacity,
                                     Pixel tint);

// 4-bit strips, two pixels a byte (left in the high nibble), data row 0 at the bottom.
void gfx_strip4_grey(Pixel* s, int w, int h, const std::uint8_t* strip, int strip_w, int rows,
                     int x, int y);
void gfx_strip4_tinted(Pixel* s, int w, int h, const std::uint8_t* strip, int strip_w, int rows,
                       int x, int y, Pixel colour);

}  // namespace orbis
