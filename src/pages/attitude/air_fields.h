#pragma once

#include "pages/fields/field_context.h"
#include "pages/fields/field_ids.h"

namespace orbis {

class Instrument;

// The renderers of the attitude page's instrument fields.
void render_ias(Instrument& in, FieldContext& ctx);
void render_baro_alt(Instrument& in, FieldContext& ctx);
void render_aoa(Instrument& in, FieldContext& ctx);
void render_v_trend(Instrument& in, FieldContext& ctx);
void render_g_left(Instrument& in, FieldContext& ctx);
void render_g_right(Instrument& in, FieldContext& ctx);

}  // namespace orbis
