#pragma once

namespace orbis {

class AirInstruments;
struct FieldContext;

// The renderers of the attitude page's instrument fields, and of the baro setting and the
// selected altitude that the air instruments keep.
void render_ias(AirInstruments& air, FieldContext& ctx);
void render_baro_alt(AirInstruments& air, FieldContext& ctx);
void render_aoa(AirInstruments& air, FieldContext& ctx);
void render_v_trend(AirInstruments& air, FieldContext& ctx);
void render_g_left(AirInstruments& air, FieldContext& ctx);
void render_g_right(AirInstruments& air, FieldContext& ctx);
void render_baro(AirInstruments& air, FieldContext& ctx);
void render_selected_altitude(AirInstruments& air, FieldContext& ctx);

}  // namespace orbis
