/*
 * Draws the air instruments' data fields with the layers, position and colours in the field
 * context each call receives. Most functions pass these on to an instrument held by
 * AirInstruments, while the baro setting and the selected altitude are laid out here as a label
 * and a value. The context also carries flags back: drawing the altitude sets the one the vertical
 * trend reads, so the trend sees it only if the altitude was drawn earlier with the same context.
 */
#include "pages/attitude/air_fields.h"

#include "alerts/sounds.h"
#include "hw/hw_air_data.h"
#include "hw/hw_panel.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/field_context.h"
#include "pages/fields/field_format.h"
#include "pages/fields/small_fields.h"
#include "sensors/flight_data.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr Pixel kUnsetGrey = 0xFF808080;
constexpr Pixel kVintageLabel = 0xFFC0A03E;

// The alerter's state as a colour: approaching flashes yellow, at the altitude the value colour.
Pixel alerter_colour(const FieldContext& ctx, AlerterDisplay state) {
    switch (state) {
        case ALERTER_SHOW_FLASH:
            return kFieldYellow;
        case ALERTER_SHOW_AT:
            return ctx.slot_colour;
        default:
            // The vintage style is recognised by its label colour alone, an exact match, so a
            // change to that colour where the context is filled must be repeated in kVintageLabel.
            return ctx.label_colour == kVintageLabel ? kFieldWhite : ctx.label_colour;
    }
}

}  // namespace

void render_ias(AirInstruments& air, FieldContext& ctx) {
    air.tape().draw(ctx.front, ctx.front, ctx.slot_colour, ctx.label_colour);
}

void render_baro_alt(AirInstruments& air, FieldContext& ctx) {
    if (ctx.layout == UF_AI)
        air.readout().draw(ctx.front, ctx.back, ctx.label_colour);
    else
        air.readout().draw_box(ctx);
    ctx.altitude_readout_present = true;
}

void render_aoa(AirInstruments& air, FieldContext& ctx) {
    air.aoa().draw(ctx.front, ctx.back, ctx.label_colour);
}

void render_v_trend(AirInstruments& air, FieldContext& ctx) {
    air.trend().draw(ctx.front, ctx.back, ctx.label_colour, ctx.altitude_readout_present);
}

void render_g_left(AirInstruments& air, FieldContext& ctx) {
    air.g_meter().draw(ctx.front, ctx.back, ctx.label_colour, GMeter::LEFT);
}

void render_g_right(AirInstruments& air, FieldContext& ctx) {
    air.g_meter().draw(ctx.front, ctx.back, ctx.label_colour, GMeter::RIGHT);
}

// Grey while the setting is only the power-on one and no altitude confirms it.
void render_baro(AirInstruments& air, FieldContext& ctx) {
    const AirContext& c = air.context();
    BoxStyle style;
    style.label_shadow_dy = 0;
    style.value_shadow_dy = 0;
    style.value_shadow = kTranslucentShadow;
    draw_box_label(c.fonts, ctx, "BARO", style);
    const BaroMode& baro = air.baro();
    const BaroText text = baro_text(c.air_hw.baro_setting_display(), baro.hpa_shown());
    // Either a setting made by the pilot or a valid altitude is enough to restore the slot colour.
    const bool unconfirmed = !baro.touched() && !c.flight.altitude().valid;
    draw_box_value(c.fonts, ctx, text.text, unconfirmed ? kUnsetGrey : ctx.slot_colour, style);
    ctx.baro_present = true;
}

void render_selected_altitude(AirInstruments& air, FieldContext& ctx) {
    const AirContext& c = air.context();
    draw_box_label(c.fonts, ctx, "SALT");
    ctx.selected_altitude_present = true;
    AltitudeSelect& sel = air.select();
    // Asked before the early return below, so the sound does not depend on an altitude being set.
    if (sel.take_alert()) c.panel.hw_sound(SOUND_ALTITUDE, SOUND_PLAY_ONCE);
    if (!sel.altitude_set()) {
        draw_box_no_data(c.fonts, ctx);
        return;
    }
    // Both x positions move by the same t.r, which keeps the two parts 25 pixels apart.
    const SplitThousands t = selected_altitude_text(sel.selected_altitude());
    draw_split(c.fonts, ctx, {ctx.x - 2 + t.r, ctx.x + 23 + t.r}, t.thousands.data(), t.rest.data(),
               alerter_colour(ctx, sel.display_state()));
}

}  // namespace orbis
