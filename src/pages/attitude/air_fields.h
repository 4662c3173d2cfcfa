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

// The two places where these fields meet the render pass of the data fields: the renderer
// table, and the presence flags of the last pass that the mode offers read.
void air_register_renderer(Instrument& in, FieldId id, FieldRenderer renderer);
const FieldContext& air_presence(const Instrument& in);

}  // namespace orbis
