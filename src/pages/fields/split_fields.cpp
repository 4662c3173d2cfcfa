// The fields with layouts of their own: the vertical speed and the climb gradient, and the
// density altitude.

#include <cstdio>

#include "gfx/fonts.h"
#include "hw/hw_air_data.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/fields/small_fields.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

// The climb gradient treats only this CFG_DEMO_MODE value as demo, whereas the density altitude
// takes any non-zero one.
constexpr int kDemoFull = 0x55;
constexpr float kMinutesPerHour = 60.0f;
// Feet per minute. The band is open, so exactly 100 or -100 still counts as a climb or descent.
constexpr float kVsDeadBand = 100.0f;

}  // namespace

// Both parts share one top row, so the smaller digits line up with the top of the thousands and
// not with their foot.
void draw_split(Fonts& f, const FieldContext& ctx, const SplitPlace& at, const char* thousands,
                const char* rest, Pixel colour) {
    const int top = ctx.y + 7;
    draw_shadowed_right(f, ctx, f.font_for_size(kLargeValueSize), at.thousands_right, top, colour,
                        kTranslucentShadow, thousands);
    draw_shadowed_right(f, ctx, f.font_for_size(kSmallValueSize), at.rest_right, top, colour,
                        kTranslucentShadow, rest);
}

namespace {

// Serves both the vertical speed and the gradient. vs_text decides on the split; the whole text is
// used only without one.
void draw_vs_value(const FieldSources& s, const FieldContext& ctx, int v, bool dead_band,
                   Pixel colour) {
    const VsText t = vs_text(v, dead_band);
    if (!t.split) {
        draw_box_value(s.fonts, ctx, t.whole.data(), colour);
        return;
    }
    const Fonts& f = s.fonts;
    // With a split the centres lie 23 pixels apart (10 left, 13 right of the slot), and the small
    // hundreds sit two rows higher than the thousands.
    draw_shadowed_centred(s.fonts, ctx, f.font_for_size(kLargeValueSize), ctx.x - 10, ctx.y + 18,
                          colour, kFieldShadow, t.thousands.data());
    draw_shadowed_centred(s.fonts, ctx, f.font_for_size(kSmallValueSize), ctx.x + 13, ctx.y + 16,
                          colour, kFieldShadow, t.hundreds.data());
}

void draw_vertical_speed(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "VS");
    const FlightValue vs = s.flight.vertical_speed();
    if (!vs.valid) {
        draw_box_no_data(s.fonts, ctx);
        return;
    }
    // The cast cuts towards zero, so -150.9 is handed on as -150; the gradient is rounded instead.
    draw_vs_value(s, ctx, static_cast<int>(vs.value), true, ctx.slot_colour);
}

// Feet per nautical mile; outside the full demo smoothed, and only with a ground speed to divide
// by.
bool climb_gradient(const FieldSources& s, float& out) {
    if (s.settings.settings_get(CFG_DEMO_MODE) == kDemoFull) {
        const float vs = s.flight.vertical_speed().value;
        // Feet per minute over knots, times 60: 500 ft/min at 120 knots gives 250 feet per
        // nautical mile.
        out = vs / s.flight.demo_ground_speed() * kMinutesPerHour;
        return true;
    }
    const FlightValue gs = field_sources::ground_speed(s);
    // The test rounds exactly as the division below does, so 0.4 knots, which would divide by 0,
    // is refused here. On false, out is left untouched and the smoothing gets no sample.
    if (!s.air_hw.hw_vs_valid() || !gs.valid || round_half_away(gs.value) == 0) return false;
    float vs = s.air_hw.hw_vertical_speed();
    // Applied before the division, because at low ground speed even a small vertical speed makes a
    // large gradient. The zero is still fed to the smoothing.
    if (vs > -kVsDeadBand && vs < kVsDeadBand) vs = 0.0f;
    const float g = vs / static_cast<float>(round_half_away(gs.value)) * kMinutesPerHour;
    out = s.smooth.smooth_feed(SMOOTH_DATA_FIELD, g);
    return true;
}

void draw_climb_gradient(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "FT ");
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + 11;
    // The "n" is drawn by hand beside the label, so it has to add the label nudge itself. The
    // shadow goes first, one pixel right and down, to lie under the letter.
    s.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x + 1,
                           ctx.y - 2, kFieldShadow, "n");
    s.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x,
                           ctx.y - 3, ctx.label_colour, "n");
    float g = 0.0f;
    if (!climb_gradient(s, g)) {
        draw_box_value(s.fonts, ctx, "---", gps_colour(ctx));
        return;
    }
    // No dead band here: outside the full demo climb_gradient has already applied one to the
    // vertical speed.
    draw_vs_value(s, ctx, round_half_away(g), false, gps_colour(ctx));
}

void draw_density_altitude(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "DALT");
    const FlightValue d =
        s.settings.settings_get(CFG_DEMO_MODE) != 0
            ? FlightValue{static_cast<float>(s.flight.demo_altitude()), true}
            : FlightValue{s.air_hw.hw_density_altitude(), s.air_hw.hw_dalt_valid()};
    if (!d.valid) {
        draw_box_no_data(s.fonts, ctx);
        return;
    }
    const DaltText t = dalt_text(d.value);
    // t.r moves both right edges together, so the rest always ends 25 pixels right of the
    // thousands: at x 160 with t.r 0 they end at 153 and 178.
    draw_split(s.fonts, ctx, {ctx.x + t.r - 7, ctx.x + t.r + 18}, t.thousands.data(), t.rest.data(),
               ctx.slot_colour);
}

}  // namespace

void register_split_fields(Fields& fields, FieldSources& sources) {
    fields.register_renderer(FIELD_VERT_SPD, FieldRenderer::bind<draw_vertical_speed>(sources));
    fields.register_renderer(FIELD_DALT, FieldRenderer::bind<draw_density_altitude>(sources));
    fields.register_renderer(FIELD_CLIMB_FT_NM, FieldRenderer::bind<draw_climb_gradient>(sources));
}

}  // namespace orbis
