// The wind fields: the head and cross components, and the wind arrow with its speed. Both need a
// magnetic heading to turn the wind into the aircraft's frame.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/fields/small_fields.h"
#include "sensors/air_data.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kDemoFull = 0x55;
constexpr int kMinGroundSpeed = 40;  // knots; below it the wind is not worth showing
constexpr float kCalmBelow = 5.0f;   // knots
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kArrowInvScale = 1.05f;
constexpr int kArrowDy = 4;
constexpr int kSpeedDy = 20;
constexpr int kLongSpeedText = 6;
constexpr int kLongSpeedDx = 3;
constexpr const char* kSpeedFormats[] = {"%d KTS", "%d MPH", "%d KPH"};

struct WindState {
    bool shown;  // the conditions for showing the wind hold
    bool calm;
};

// The wind as the fields may show it: a heading reference, a valid wind and enough ground speed.
WindState wind_state(const FieldSources& s, bool need_reference, FlightValue gs) {
    const bool reference = !need_reference || field_sources::magnetic_reference(s);
    const bool moving = gs.valid && round_half_away(gs.value) > kMinGroundSpeed;
    return {reference && s.air.wind_valid() && moving, s.air.wind_speed() < kCalmBelow};
}

float wind_in_units(const FieldSources& s) {
    return s.air.wind_speed() * speed_unit_factor(s.settings.settings_get(CFG_WIND_UNITS));
}

float wind_angle(const FieldSources& s) {
    return s.air.wind_direction() + 180.0f - s.flight.heading().value;
}

void draw_components(const FieldSources& s, const FieldContext& ctx) {
    const WindParts w =
        wind_parts(s.air.wind_direction(), wind_in_units(s), s.flight.heading().value);
    const int head = w.head < 0 ? -w.head : w.head;
    const int cross = w.cross < 0 ? -w.cross : w.cross;
    const int font = s.fonts.font_for_size(kLabelSize);
    if (s.settings.settings_get(CFG_UI_FONT) != UI_FONT_LCD) {
        char text[24];
        std::snprintf(text, sizeof text, "%d%c %d%c", head, head_glyph(w.head), cross,
                      cross_glyph(w.cross));
        BoxStyle style;
        style.font = font;
        draw_box_value(s.fonts, ctx, text, ctx.slot_colour, style);
        return;
    }
    const int y = ctx.y + 18;
    char number[16];
    const char glyph[2][2] = {{head_glyph(w.head), 0}, {cross_glyph(w.cross), 0}};
    std::snprintf(number, sizeof number, "%d", head);
    draw_shadowed_centred(s.fonts, ctx, font, ctx.x - 14, y, ctx.slot_colour, kFieldShadow, number);
    draw_shadowed_centred(s.fonts, ctx, FONT_TEXT_SMALL, ctx.x - 3, y, ctx.slot_colour,
                          kFieldShadow, glyph[0]);
    std::snprintf(number, sizeof number, "%d", cross);
    draw_shadowed_centred(s.fonts, ctx, font, ctx.x + 10, y, ctx.slot_colour, kFieldShadow, number);
    draw_shadowed_centred(s.fonts, ctx, FONT_TEXT_SMALL, ctx.x + 21, y, ctx.slot_colour,
                          kFieldShadow, glyph[1]);
}

// In demo mode the components always show; otherwise only with a heading reference, a valid
// wind and the aircraft moving, and a calm wind as "VRB".
void draw_wind_components(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "WIND");
    if (s.settings.settings_get(CFG_DEMO_MODE) == 0) {
        const WindState w = wind_state(s, true, field_sources::ground_speed(s));
        if (!w.shown) {
            draw_box_no_data(s.fonts, ctx);
            return;
        }
        if (w.calm) {
            draw_box_value(s.fonts, ctx, "VRB", ctx.slot_colour);
            return;
        }
    }
    draw_components(s, ctx);
}

void draw_arrow(const FieldSources& s, const FieldContext& ctx, int x) {
    const Sprite& arrow = s.sprites.sprite(IMG_WIND_ARROW);
    if (arrow.pixels != nullptr) {
        Matrix m;
        gfx_rotate_matrix(&m, -wind_angle(s) * kRadiansPerDegree);
        m.inv_scale = kArrowInvScale;
        gfx_draw_rotated_centred(ctx.front, kDisplayWidth, kDisplayHeight, arrow.pixels,
                                 arrow.width, arrow.height, static_cast<float>(x),
                                 static_cast<float>(ctx.y + kArrowDy), m, 1.0f);
    }
    const int units = s.settings.settings_get(CFG_WIND_UNITS);
    char text[24] = "---";
    if (units >= 0 && units < static_cast<int>(std::size(kSpeedFormats)))
        std::snprintf(text, sizeof text, kSpeedFormats[units], round_half_away(wind_in_units(s)));
    const int tx = std::strlen(text) > kLongSpeedText ? x + kLongSpeedDx : x;
    draw_shadowed_centred(s.fonts, ctx, s.fonts.font_for_size(kLabelSize), tx, ctx.y + kSpeedDy,
                          ctx.slot_colour, kFieldShadow, text);
}

// The arrow replaces the label; without wind to show, the label and "VRB" or "---".
void draw_wind_vector(const FieldSources& s, FieldContext& ctx) {
    const bool demo = s.settings.settings_get(CFG_DEMO_MODE) == kDemoFull;
    const FlightValue gs =
        demo ? FlightValue{s.flight.demo_ground_speed(), true} : field_sources::ground_speed(s);
    const WindState w = wind_state(s, !demo, gs);
    if (w.shown && !w.calm) {
        draw_arrow(s, ctx, ctx.x + label_nudge(ctx.x, ctx.y));
        return;
    }
    draw_box_label(s.fonts, ctx, "WIND");
    if (w.shown)
        draw_box_value(s.fonts, ctx, "VRB", ctx.slot_colour);
    else
        draw_box_no_data(s.fonts, ctx);
}

}  // namespace

void register_wind_fields(Fields& fields, FieldSources& sources) {
    fields.register_renderer(FIELD_WIND_COMP, FieldRenderer::bind<draw_wind_components>(sources));
    fields.register_renderer(FIELD_WIND_VECT, FieldRenderer::bind<draw_wind_vector>(sources));
}

}  // namespace orbis
