// The fields with layouts of their own: the selected altitude, the vertical speed and the climb
// gradient, and the density altitude.

#include <cstdio>

#include "alerts/sounds.h"
#include "core/instrument.h"
#include "gfx/fonts.h"
#include "hw/hardware.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/fields/small_fields.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

constexpr Pixel kVintageLabel = 0xFFC0A03E;
constexpr int kDemoFull = 0x55;
constexpr float kMinutesPerHour = 60.0f;
constexpr float kVsDeadBand = 100.0f;

// Split thousands: the thousands in the large font, the rest in the small one, tops at y + 7.
struct SplitPlace {
    int thousands_right;
    int rest_right;
};

void draw_split(Instrument& in, const FieldContext& ctx, const SplitPlace& at,
                const char* thousands, const char* rest, Pixel colour) {
    const Fonts& f = in.fonts;
    const int top = ctx.y + 7;
    draw_shadowed_right(in, ctx, f.font_for_size(kLargeValueSize), at.thousands_right, top, colour,
                        kTranslucentShadow, thousands);
    draw_shadowed_right(in, ctx, f.font_for_size(kSmallValueSize), at.rest_right, top, colour,
                        kTranslucentShadow, rest);
}

// The alerter's state as a colour: approaching flashes yellow, at the altitude the value colour.
Pixel alerter_colour(const FieldContext& ctx, AlerterDisplay state) {
    switch (state) {
        case ALERTER_SHOW_FLASH:
            return kFieldYellow;
        case ALERTER_SHOW_AT:
            return ctx.slot_colour;
        default:
            return ctx.label_colour == kVintageLabel ? kFieldWhite : ctx.label_colour;
    }
}

void draw_selected_altitude(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "SALT");
    ctx.selected_altitude_present = true;
    AltitudeSelect& sel = in.air_instruments.select();
    if (sel.take_alert()) in.hw.hw_sound(SOUND_ALTITUDE, SOUND_PLAY_ONCE);
    if (!sel.altitude_set()) {
        draw_box_no_data(in, ctx);
        return;
    }
    const SplitThousands t = selected_altitude_text(sel.selected_altitude());
    draw_split(in, ctx, {ctx.x - 2 + t.r, ctx.x + 23 + t.r}, t.thousands.data(), t.rest.data(),
               alerter_colour(ctx, sel.display_state()));
}

void draw_vs_value(Instrument& in, const FieldContext& ctx, int v, bool dead_band, Pixel colour) {
    const VsText t = vs_text(v, dead_band);
    if (!t.split) {
        draw_box_value(in, ctx, t.whole.data(), colour);
        return;
    }
    const Fonts& f = in.fonts;
    draw_shadowed_centred(in, ctx, f.font_for_size(kLargeValueSize), ctx.x - 10, ctx.y + 18, colour,
                          kFieldShadow, t.thousands.data());
    draw_shadowed_centred(in, ctx, f.font_for_size(kSmallValueSize), ctx.x + 13, ctx.y + 16, colour,
                          kFieldShadow, t.hundreds.data());
}

void draw_vertical_speed(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "VS");
    const FlightValue vs = in.flight.vertical_speed();
    if (!vs.valid) {
        draw_box_no_data(in, ctx);
        return;
    }
    draw_vs_value(in, ctx, static_cast<int>(vs.value), true, ctx.slot_colour);
}

// Feet per nautical mile; outside the full demo smoothed, and only with a ground speed to divide
// by.
bool climb_gradient(Instrument& in, float& out) {
    if (in.settings.settings_get(CFG_DEMO_MODE) == kDemoFull) {
        const float vs = in.flight.vertical_speed().value;
        out = vs / in.flight.demo_ground_speed() * kMinutesPerHour;
        return true;
    }
    const FlightValue gs = field_sources::ground_speed(in);
    if (!in.hw.hw_vs_valid() || !gs.valid || round_half_away(gs.value) == 0) return false;
    float vs = in.hw.hw_vertical_speed();
    if (vs > -kVsDeadBand && vs < kVsDeadBand) vs = 0.0f;
    const float g = vs / static_cast<float>(round_half_away(gs.value)) * kMinutesPerHour;
    out = in.smooth.smooth_feed(SMOOTH_DATA_FIELD, g);
    return true;
}

void draw_climb_gradient(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "FT ");
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + 11;
    in.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x + 1,
                            ctx.y - 2, kFieldShadow, "n");
    in.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x,
                            ctx.y - 3, ctx.label_colour, "n");
    float g = 0.0f;
    if (!climb_gradient(in, g)) {
        draw_box_value(in, ctx, "---", gps_colour(ctx));
        return;
    }
    draw_vs_value(in, ctx, round_half_away(g), false, gps_colour(ctx));
}

void draw_density_altitude(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "DALT");
    const FlightValue d = in.settings.settings_get(CFG_DEMO_MODE) != 0
                              ? FlightValue{static_cast<float>(in.flight.demo_altitude()), true}
                              : FlightValue{in.hw.hw_density_altitude(), in.hw.hw_dalt_valid()};
    if (!d.valid) {
        draw_box_no_data(in, ctx);
        return;
    }
    const DaltText t = dalt_text(d.value);
    draw_split(in, ctx, {ctx.x + t.r - 7, ctx.x + t.r + 18}, t.thousands.data(), t.rest.data(),
               ctx.slot_colour);
}

}  // namespace

void register_split_fields(Fields& fields) {
    fields.register_renderer(FIELD_SET_ALT, draw_selected_altitude);
    fields.register_renderer(FIELD_VERT_SPD, draw_vertical_speed);
    fields.register_renderer(FIELD_DALT, draw_density_altitude);
    fields.register_renderer(FIELD_CLIMB_FT_NM, draw_climb_gradient);
}

}  // namespace orbis
