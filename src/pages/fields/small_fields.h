#pragma once

#include "gfx/surface.h"

namespace orbis {

struct FieldContext;

class Fields;
class Fonts;
struct FieldSources;

inline constexpr Pixel kFieldShadow = 0xFF303030;
inline constexpr Pixel kTranslucentShadow = 0x90000000;
inline constexpr Pixel kLegacyGreen = 0xFF00FF00;
inline constexpr Pixel kFieldMagenta = 0xFFFF00FF;
inline constexpr Pixel kFieldYellow = 0xFFFFFF00;
inline constexpr Pixel kFieldRed = 0xFFFF0000;
inline constexpr Pixel kFieldWhite = 0xFFFFFFFF;

// Nominal font sizes of the small fields.
inline constexpr int kLabelSize = 10;
inline constexpr int kSmallValueSize = 14;
inline constexpr int kLargeValueSize = 20;

// How a label-and-value box draws its label and its value.
struct BoxStyle {
    Pixel value_shadow = kFieldShadow;
    bool value_shadowed = true;
    int value_shadow_dy = 1;  // the value's shadow row below the value
    int label_shadow_dy = 1;
    int label_dx = 0;  // the label's shift beside the nudge
    int font = -1;     // the value's font; -1 the slot's
};

// The label nudge of a slot position: labels lean away from the display's centre line.
int label_nudge(int x, int y);
// The shift of the fields that lean aside for their neighbours in attitude slots 3 and 5.
int label_shift(const FieldContext& ctx);
// The GPS values stand out in magenta against the "LEGACY" green.
Pixel gps_colour(const FieldContext& ctx);

// The small-field layout: the label centred on the slot, the value 18 rows below it.
void draw_box_label(Fonts& fonts, const FieldContext& ctx, const char* label,
                    const BoxStyle& style = {});
void draw_box_value(Fonts& fonts, const FieldContext& ctx, const char* value, Pixel colour,
                    const BoxStyle& style = {});
// The value alone, or "---" in the slot colour when it is not valid.
void draw_box_no_data(Fonts& fonts, const FieldContext& ctx, const BoxStyle& style = {});
// Text over a copy one pixel right and down, centred or right-aligned (y is then the top).
void draw_shadowed_centred(Fonts& fonts, const FieldContext& ctx, int font, int x, int y,
                           Pixel colour, Pixel shadow, const char* text);
void draw_shadowed_right(Fonts& fonts, const FieldContext& ctx, int font, int x, int y,
                         Pixel colour, Pixel shadow, const char* text);
// Split thousands: the thousands in the large font, the rest in the small one, tops at y + 7.
struct SplitPlace {
    int thousands_right;
    int rest_right;
};
void draw_split(Fonts& fonts, const FieldContext& ctx, const SplitPlace& at, const char* thousands,
                const char* rest, Pixel colour);

// The label-and-value renderers, into the renderer table, by family.
void register_small_fields(Fields& fields, FieldSources& sources);
void register_split_fields(Fields& fields, FieldSources& sources);
void register_nav_fields(Fields& fields, FieldSources& sources);
void register_wind_fields(Fields& fields, FieldSources& sources);

}  // namespace orbis
