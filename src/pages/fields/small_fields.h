#pragma once

#include "gfx/surface.h"
#include "pages/fields/field_context.h"

namespace orbis {

class Fields;
class Instrument;

// How a label-and-value box draws its shadows.
struct BoxStyle {
    Pixel value_shadow = 0xFF303030;
    bool value_shadowed = true;
    int value_shadow_dy = 1;  // the value's shadow row below the value
    int label_shadow_dy = 1;
};

// The label nudge of a slot position: labels lean away from the display's centre line.
int label_nudge(int x, int y);

// The small-field layout: the label centred on the slot, the value 18 rows below it.
void draw_box_label(Instrument& in, const FieldContext& ctx, const char* label,
                    const BoxStyle& style = {});
void draw_box_value(Instrument& in, const FieldContext& ctx, const char* value, Pixel colour,
                    const BoxStyle& style = {});

// The label-and-value renderers built so far, into the renderer table.
void register_small_fields(Fields& fields);

}  // namespace orbis
