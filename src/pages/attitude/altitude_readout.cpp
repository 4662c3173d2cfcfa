/*
 * Shows the altitude as large thousands and a smaller remainder cut to ten feet, in two layouts: a
 * fixed box at the right edge, or a label and value placed around the slot of a field context.
 * Both split the same flight value and fall back to dashes when it is invalid. The fixed layout
 * stores its split and box width for callers to read, while the slot layout works from locals and
 * changes no state.
 */
#include "pages/attitude/altitude_readout.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "pages/attitude/air_common.h"
#include "pages/fields/field_context.h"
#include "sensors/flight_data.h"

namespace orbis {
namespace {

constexpr int kLabelSize = 10;
constexpr int kLargeSize = 25;
constexpr int kSmallSize = 20;
constexpr int kWideFrom = 10;  // thousands
constexpr int kLabelX = 290;
constexpr int kLabelY = 114;
constexpr int kBoxX = 247;
constexpr int kBoxY = 122;
constexpr int kThousandsRight = 279;
constexpr int kRestRight = 317;
constexpr int kDigitsTop = 124;
constexpr int kNoDataLeft = 277;
constexpr int kNoDataTop = 122;

// The "ALT" box of the other pages: split thousands relative to the slot.
constexpr int kBoxValueSize = 20;
constexpr int kBoxRestSize = 14;
constexpr Pixel kBoxShadow = 0x90000000;

// The remainder to ten feet, as three digits.
void tens_text(char (&out)[16], int remainder) {
    // Integer division cuts rather than rounds: 289 gives "280" and 7 gives "000", so the text
    // keeps its three digits.
    std::snprintf(out, sizeof out, "%03d", remainder / 10 * 10);
}

// Label nudge of the small fields by the slot's quadrant.
int label_nudge(int x, int y) {
    if (x < 160) return y < 120 ? 2 : 0;
    if (x == 160) return 0;
    if (y < 120) return -2;
    return y == 120 ? 0 : 5;
}

}  // namespace

void AltitudeReadout::draw(Pixel* layer, Pixel* box_layer, Pixel label_colour) {
    text_centred_shadowed(fonts_, layer, kLabelSize, kLabelX, kLabelY, label_colour, "ALT");
    // The width follows the thousands stored by the last valid frame, so the box keeps its shape
    // while the altitude is invalid.
    wide_box_ = thousands_ >= kWideFrom;
    const Sprite& box = sprites_.sprite(wide_box_ ? IMG_ALT_PANEL : IMG_ALT_PANEL_POINTER);
    // Blended, not copied: the narrow box leaves the columns left of it transparent for the
    // meters beside it, and a copy would clear the horizon there (and at the round corners).
    if (box.pixels != nullptr)
        gfx_composite(box_layer, box.pixels, box_layer, kDisplayWidth, kDisplayHeight, kBoxX, kBoxY,
                      box.width, box.height);
    const FlightValue alt = flight_.altitude();
    if (!alt.valid) {
        fonts_.font_draw_text(layer, kDisplayWidth, kDisplayHeight,
                              fonts_.font_for_size(kLargeSize), kNoDataLeft, kNoDataTop, kWhite,
                              "---");
        return;
    }
    const int h = static_cast<int>(alt.value);
    // The sign stays out of the split and returns as text, because zero thousands could not carry
    // it: -340 feet is drawn as "-0" and "340".
    thousands_ = std::abs(h) / 1000;
    remainder_ = std::abs(h) % 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", h < 0 ? "-" : "", thousands_);
    text_right_shadowed(fonts_, layer, kLargeSize, kThousandsRight, kDigitsTop, kWhite, text);
    char rest[16];
    tens_text(rest, remainder_);
    text_right_shadowed(fonts_, layer, kSmallSize, kRestRight, kDigitsTop, kWhite, rest);
}

void AltitudeReadout::draw_box(const FieldContext& ctx) const {
    const int n = label_nudge(ctx.x, ctx.y);
    text_centred_shadowed(fonts_, ctx.front, kLabelSize, ctx.x + n, ctx.y, ctx.label_colour, "ALT");
    const FlightValue alt = flight_.altitude();
    if (!alt.valid) {
        fonts_.font_draw_text_right(ctx.front, kDisplayWidth, kDisplayHeight, ctx.font, ctx.x + 19,
                                    ctx.y + 3, kWhite, "---");
        return;
    }
    const int h = static_cast<int>(alt.value);
    const int thousands = std::abs(h) / 1000;
    // Below ten thousand feet the thousands need one digit, so both parts move five pixels left
    // together and keep their spacing.
    const int r = thousands < kWideFrom ? -5 : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", h < 0 ? "-" : "", thousands);
    text_right_shadowed(fonts_, ctx.front, kBoxValueSize, ctx.x + 5 + r, ctx.y + 7, ctx.slot_colour,
                        text, kBoxShadow);
    char rest[16];
    tens_text(rest, std::abs(h) % 1000);
    text_right_shadowed(fonts_, ctx.front, kBoxRestSize, ctx.x + 30 + r, ctx.y + 7, ctx.slot_colour,
                        rest, kBoxShadow);
}

}  // namespace orbis
