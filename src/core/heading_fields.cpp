/*
 * Connects the heading displays to the field system by registering one drawing callback per field
 * identifier. The two tape fields first mark the shared context and then draw the tape; the other
 * six hand their own identifier to the heading page, which applies the matching style.
 */
#include "core/heading_fields.h"

#include "core/instrument.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"

namespace orbis {
namespace {

// The callback receives no field identifier, so it is fixed at compile time: each instantiation is
// a separate function that passes its own Field on.
template <int Field>
void style_renderer(Instrument& in, FieldContext& ctx) {
    in.heading.apply_style_field(Field, &ctx);
}

}  // namespace

void register_heading_renderers(Fields& f) {
    f.register_renderer(FIELD_GPS_TRK_TAPE, [](Instrument& in, FieldContext& ctx) {
        ctx.heading_display_present = true;
        in.heading.tape().draw(ctx, true);
    });
    f.register_renderer(FIELD_DG_HDG_TAPE, [](Instrument& in, FieldContext& ctx) {
        ctx.heading_display_present = true;
        // Only this tape marks the bug as shown; the GPS track tape leaves that flag as it finds
        // it.
        ctx.heading_bug_shown = true;
        in.heading.tape().draw(ctx, false);
    });
    f.register_renderer(FIELD_HDG_ROSE, style_renderer<FIELD_HDG_ROSE>);
    f.register_renderer(FIELD_GPS_ROSE, style_renderer<FIELD_GPS_ROSE>);
    f.register_renderer(FIELD_HDG_HSI, style_renderer<FIELD_HDG_HSI>);
    f.register_renderer(FIELD_GPS_HSI, style_renderer<FIELD_GPS_HSI>);
    f.register_renderer(FIELD_HDG_ARC, style_renderer<FIELD_HDG_ARC>);
    f.register_renderer(FIELD_GPS_ARC, style_renderer<FIELD_GPS_ARC>);
}

}  // namespace orbis
