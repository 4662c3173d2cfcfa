#include "pages/attitude/air_fields.h"

#include "core/instrument.h"
#include "pages/attitude/air_instruments.h"
#include "ui/editor_ids.h"

namespace orbis {

void render_ias(Instrument& in, FieldContext& ctx) {
    in.air_instruments.tape().draw(ctx.front, ctx.front, ctx.slot_colour, ctx.label_colour);
}

void render_baro_alt(Instrument& in, FieldContext& ctx) {
    if (ctx.layout == UF_AI)
        in.air_instruments.readout().draw(ctx.front, ctx.back, ctx.label_colour);
    else
        in.air_instruments.readout().draw_box(ctx);
    ctx.altitude_readout_present = true;
}

void render_aoa(Instrument& in, FieldContext& ctx) {
    in.air_instruments.aoa().draw(ctx.front, ctx.back, ctx.label_colour);
}

void render_v_trend(Instrument& in, FieldContext& ctx) {
    in.air_instruments.trend().draw(ctx.front, ctx.back, ctx.label_colour,
                                    ctx.altitude_readout_present);
}

void render_g_left(Instrument& in, FieldContext& ctx) {
    in.air_instruments.g_meter().draw(ctx.front, ctx.back, ctx.label_colour, GMeter::LEFT);
}

void render_g_right(Instrument& in, FieldContext& ctx) {
    in.air_instruments.g_meter().draw(ctx.front, ctx.back, ctx.label_colour, GMeter::RIGHT);
}

}  // namespace orbis
