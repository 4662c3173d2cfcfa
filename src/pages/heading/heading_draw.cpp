/*
 * Shared drawing helpers for the heading displays, all working on a full-size layer. The polar
 * conversion underlies the rest: angles are in degrees, clockwise from straight up, and both the
 * track line and the turned sprites follow that convention. The sprite helpers skip a sprite
 * without pixels, and the angle-based drawing skips non-finite input, so callers need not test for
 * either.
 */
#include "pages/heading/heading_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/colour.h"
#include "gfx/damage.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kRadians = 0.017453292f;

constexpr CardColours kPlainColours{0xFFB0B0B0, 0xFFFFFFFF, 0xFFFF00FF};
constexpr CardColours kVintageColours{0xFFD0B04E, 0xFFD0B04E, 0xFF07BDBA};

// Track pointer geometry: centre, outer and inner radius of each form.
struct TrackPointerForm {
    float cy;
    float outer;
    float inner;
};
constexpr TrackPointerForm kRoseTrack{120.0f, 115.0f, 85.0f};
constexpr TrackPointerForm kArcTrack{190.0f, 180.0f, 150.0f};
constexpr float kTrackCx = 160.0f;
constexpr float kArcTrackLimit = 50.0f;

// The image's alpha is the blend weight: 255 replaces the background, 0 leaves it.
Pixel composite_pixel(Pixel bg, Pixel img) {
    return gfx_blend(bg, img, static_cast<float>(alpha_of(img)) / 255.0f);
}

}  // namespace

CardColours card_colours(int ui_style) {
    return ui_style == UI_STYLE_VINTAGE ? kVintageColours : kPlainColours;
}

void track_pointer_line(Pixel* layer, float degrees, Pixel colour, bool arc) {
    if (!std::isfinite(degrees)) return;
    // The limit applies to the signed angle, so the caller has to fold it to -180 ... 180 first:
    // -10 is drawn, but the same direction given as 350 is dropped. Exactly 50 is still drawn.
    if (arc && std::fabs(degrees) > kArcTrackLimit) return;
    const TrackPointerForm& f = arc ? kArcTrack : kRoseTrack;
    const PointF p0 = polar(kTrackCx, f.cy, f.outer, degrees);
    const PointF p1 = polar(kTrackCx, f.cy, f.inner, degrees);
    gfx_line_aa(layer, kW, kH, p0.x, p0.y, p1.x, p1.y, colour);
}

void card_label(int degrees, char* out, int size) {
    if (size <= 0) return;
    out[0] = '\0';
    // Only multiples of 30 from 0 to 330 get a text: 90 gives "E", 330 gives "33". For anything
    // else, 360 included, out stays an empty string.
    if (degrees < 0 || degrees >= 360 || degrees % 30 != 0) return;
    const char* names[] = {"N", "E", "S", "W"};
    if (degrees % 90 == 0)
        std::snprintf(out, static_cast<std::size_t>(size), "%s", names[degrees / 90]);
    else
        std::snprintf(out, static_cast<std::size_t>(size), "%d", degrees / 10);
}

PointF polar(float cx, float cy, float r, float degrees) {
    const float a = degrees * kRadians;
    // Rows grow downwards, hence the minus: about (160, 190) with radius 160, 0 degrees gives
    // (160, 30) and 90 degrees gives (320, 190).
    return {cx + r * std::sin(a), cy - r * std::cos(a)};
}

void draw_turned(Pixel* layer, const Sprite& s, float cx, float cy, float degrees, float inv_scale,
                 Pixel tint) {
    if (s.pixels == nullptr || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(degrees))
        return;
    Matrix m;
    m.inv_scale = inv_scale;
    gfx_rotate_matrix(&m, -degrees * kRadians);
    gfx_draw_rotated_centred_tinted(layer, kW, kH, s.pixels, s.width, s.height, cx, cy, m, 0.0f,
                                    tint);
}

void composite_clipped(Pixel* layer, const Sprite& s, int x, int y, Pixel tint) {
    if (s.pixels == nullptr) return;
    // Clipping to the layer first keeps the loops inside both buffers. A sprite wholly outside
    // leaves an empty range, and nothing is written.
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + s.width, kW);
    const int y0 = std::max(y, 0);
    const int y1 = std::min(y + s.height, kH);
    gfx_mark_rows(layer, kW, kH, y0, y1);
    for (int j = y0; j < y1; ++j) {
        // The - x lets src be indexed by layer column: with x = -4, column 0 reads the sprite's
        // column 4.
        const Pixel* src = s.pixels + (j - y) * s.width - x;
        Pixel* dst = layer + j * kW;
        for (int i = x0; i < x1; ++i) {
            Pixel c = src[i];
            // With a tint the sprite gives only its alpha, as a stencil; its own colours are
            // ignored.
            if (tint != 0) c = gfx_scale_colour(tint, static_cast<float>(alpha_of(c)) / 255.0f);
            dst[i] = composite_pixel(dst[i], c);
        }
    }
}

// Five copies in a cross, the line itself and one shifted a pixel each way, thicken it alike at
// any slope.
void thick_line(Pixel* layer, float x0, float y0, float x1, float y1, Pixel colour) {
    gfx_line_aa(layer, kW, kH, x0, y0, x1, y1, colour);
    gfx_line_aa(layer, kW, kH, x0 + 1.0f, y0, x1 + 1.0f, y1, colour);
    gfx_line_aa(layer, kW, kH, x0, y0 + 1.0f, x1, y1 + 1.0f, colour);
    gfx_line_aa(layer, kW, kH, x0 - 1.0f, y0, x1 - 1.0f, y1, colour);
    gfx_line_aa(layer, kW, kH, x0, y0 - 1.0f, x1, y1 - 1.0f, colour);
}

void centred_over_shadow(const Fonts& fonts, Pixel* layer, int font, int x, int y, Pixel colour,
                         Pixel shadow, const char* text) {
    // The shadow goes first so that the text covers it where they overlap.
    fonts.font_draw_text_centred(layer, kW, kH, font, x + 1, y + 1, shadow, text);
    fonts.font_draw_text_centred(layer, kW, kH, font, x, y, colour, text);
}

}  // namespace orbis
