/*
 * Draws small boxes with a label above a value, and provides the text helpers and colour rules
 * that other field renderers share. A renderer reads its value from the sources, draws the label
 * and then the value; several draw dashes instead when the reading is invalid. Place, font and
 * colours come from the context, which must already be set for the slot. Text goes to the front
 * layer with its shadow beneath it, and register_small_fields enters the renderers in the Fields
 * table by id.
 */
#include "pages/fields/small_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "hw/hw_air_data.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kCentreX = 160;
constexpr int kCentreY = 120;
// Distance from the label's y down to the value's: a slot at y 30 has its value at y 48.
constexpr int kValueRow = 18;
constexpr int kFahrenheit = 1;
// Attitude slots whose neighbours crowd their labels, and the shift that makes room.
constexpr int kShiftLeftSlot = 5;
constexpr int kShiftRightSlot = 3;
constexpr int kShift = 4;
// The load-factor readouts give up beyond what the sensor can measure.
constexpr float kLoadLimit = 10.0f;

void draw_heading(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "HDG");
    const FlightValue h = s.flight.heading();
    // Set before the validity test, so it is true whenever this field is drawn, even if only
    // dashes appear.
    ctx.heading_bug_shown = true;
    if (!h.valid) {
        draw_box_no_data(s.fonts, ctx);
        return;
    }
    draw_box_value(s.fonts, ctx, heading_text(round_half_away(h.value)).data(), ctx.slot_colour);
}

// Bus volts as integer volts and the first decimal, truncated; red beyond the limits.
void draw_bus_volts(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "BUSV");
    // 13.87 V becomes 138 and prints as "13.8". The sign is printed separately because integer
    // division loses it near zero: -0.45 V gives -4, and -4 / 10 is 0, yet the text must read
    // "-0.4".
    const int tenths = static_cast<int>(s.flight.bus_voltage().value * 10.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10,
                  std::abs(tenths) % 10);
    const Settings& set = s.settings;
    // Both limits are compared in tenths of a volt, and a reading equal to a limit is still
    // inside: with a maximum of 145, 145 keeps the slot's colour and 146 turns red. The red value
    // is drawn without a shadow.
    const bool out =
        tenths < set.settings_get(CFG_MIN_VOLT) || tenths > set.settings_get(CFG_MAX_VOLT);
    BoxStyle style;
    style.value_shadowed = !out;
    draw_box_value(s.fonts, ctx, text, out ? kFieldRed : ctx.slot_colour, style);
}

// The load factors: the demo flight's only with the full demo.
void draw_load(const FieldSources& s, FieldContext& ctx, const char* label, FlightValue g,
               bool limited) {
    BoxStyle style;
    style.label_dx = label_shift(ctx);
    draw_box_label(s.fonts, ctx, label, style);
    // With limited set, 9.9 is shown while 10.0 and -10.0 give dashes. The current load passes
    // false and is shown at any size as long as it is valid.
    if (!g.valid || (limited && std::fabs(g.value) >= kLoadLimit)) {
        draw_box_no_data(s.fonts, ctx);
        return;
    }
    draw_box_value(s.fonts, ctx, load_text(g.value).data(), ctx.slot_colour);
}

void draw_g_load(const FieldSources& s, FieldContext& ctx) {
    draw_load(s, ctx, "GLOAD", s.flight.g_load(), false);
}
void draw_g_max(const FieldSources& s, FieldContext& ctx) {
    draw_load(s, ctx, "G MAX", s.flight.g_max(), true);
}
void draw_g_min(const FieldSources& s, FieldContext& ctx) {
    draw_load(s, ctx, "G MIN", s.flight.g_min(), true);
}

// The probe's reading, else the partner unit's; any demo setting shows the demo temperature.
FlightValue temperature(const FieldSources& s) {
    if (s.flight.demo_switch_on()) return {s.flight.demo_oat(), true};
    const HwAirData& hw = s.air_hw;
    // A fitted probe with an invalid reading also falls through to the partner unit, so both tests
    // are needed before the local value is used.
    if (hw.hw_oat_fitted() && hw.hw_oat_valid()) return {hw.hw_oat(), true};
    return field_sources::partner_temperature(s);
}

void draw_oat(const FieldSources& s, FieldContext& ctx) {
    const bool fahrenheit = s.settings.settings_get(CFG_TEMP_UNITS) == kFahrenheit;
    // One style serves both texts: label_dx moves the label only, and value_shadow affects the
    // value or the dashes only.
    BoxStyle style;
    style.label_dx = label_shift(ctx);
    style.value_shadow = kTranslucentShadow;
    draw_box_label(s.fonts, ctx, fahrenheit ? "OAT*F" : "OAT*C", style);
    const FlightValue t = temperature(s);
    if (!t.valid) {
        draw_box_no_data(s.fonts, ctx, style);
        return;
    }
    draw_box_value(s.fonts, ctx, temperature_text(t.value, fahrenheit).data(), ctx.slot_colour,
                   style);
}

void draw_tas(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "TAS");
    const FlightValue tas = s.flight.demo_switch_on()
                                ? FlightValue{s.flight.demo_airspeed(), true}
                                : FlightValue{s.air_hw.hw_tas(), s.air_hw.hw_tas_valid()};
    if (!tas.valid) {
        draw_box_no_data(s.fonts, ctx);
        return;
    }
    // The true airspeed has its own unit setting, separate from CFG_IAS_UNITS. The converted value
    // is cut, not rounded: 104.9 shows as 104.
    const float v = tas.value * speed_unit_factor(s.settings.settings_get(CFG_TAS_UNITS));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    draw_box_value(s.fonts, ctx, text, ctx.slot_colour);
}

void draw_co(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "CO");
    const CoText co = co_text(field_sources::co_reading(s));
    BoxStyle style;
    if (co.small_font) style.font = s.fonts.font_for_size(kSmallValueSize);
    // A colour of 0 means that the reading asks for none of its own, and the slot's colour is
    // used.
    draw_box_value(s.fonts, ctx, co.text.data(), co.colour != 0 ? co.colour : ctx.slot_colour,
                   style);
}

}  // namespace

// Small corrections that depend on the display quarter. Upper labels move 2 pixels towards the
// middle: x 60, y 30 gives 2, and x 260, y 30 gives -2. At lower right, x 260, y 150 gives 5; on
// the centre column or at lower left it is 0. draw_distance_label adds the same value to place its
// unit letter.
int label_nudge(int x, int y) {
    if (x < kCentreX) return y < kCentreY ? 2 : 0;
    if (x == kCentreX) return 0;
    if (y < kCentreY) return -2;
    return y == kCentreY ? 0 : 5;
}

// Applies to the UF_AI layout only, and drops to 0 while the slot is selected. The result is added
// to label_nudge, not used in its place.
int label_shift(const FieldContext& ctx) {
    if (ctx.layout != UF_AI || slot_selected(ctx)) return 0;
    if (ctx.slot == kShiftLeftSlot) return -kShift;
    if (ctx.slot == kShiftRightSlot) return kShift;
    return 0;
}

// Tests the colour itself, not the UI style, so a slot already given another colour, such as the
// edit colour, keeps it unless that equals the legacy green.
Pixel gps_colour(const FieldContext& ctx) {
    return ctx.slot_colour == kLegacyGreen ? kFieldMagenta : ctx.slot_colour;
}

void draw_box_label(Fonts& fonts, const FieldContext& ctx, const char* label,
                    const BoxStyle& style) {
    const int font = fonts.font_for_size(kLabelSize);
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + style.label_dx;
    // Shadow before text: the second call has to paint over the first.
    fonts.font_draw_text_centred(ctx.front, kW, kH, font, x + 1, ctx.y + style.label_shadow_dy,
                                 kFieldShadow, label);
    fonts.font_draw_text_centred(ctx.front, kW, kH, font, x, ctx.y, ctx.label_colour, label);
}

void draw_box_value(Fonts& fonts, const FieldContext& ctx, const char* value, Pixel colour,
                    const BoxStyle& style) {
    // A negative font in the style means none was chosen, and the font that the render pass put in
    // the context applies.
    const int font = style.font >= 0 ? style.font : ctx.font;
    const int y = ctx.y + kValueRow;
    if (style.value_shadowed) {
        fonts.font_draw_text_centred(ctx.front, kW, kH, font, ctx.x + 1, y + style.value_shadow_dy,
                                     style.value_shadow, value);
    }
    fonts.font_draw_text_centred(ctx.front, kW, kH, font, ctx.x, y, colour, value);
}

// Passes the style on, so the dashes use the same font and shadow as the value they replace.
void draw_box_no_data(Fonts& fonts, const FieldContext& ctx, const BoxStyle& style) {
    draw_box_value(fonts, ctx, "---", ctx.slot_colour, style);
}

// Position, font and colours all come from the arguments; the context supplies only the layer to
// draw on.
void draw_shadowed_centred(Fonts& fonts, const FieldContext& ctx, int font, int x, int y,
                           Pixel colour, Pixel shadow, const char* text) {
    fonts.font_draw_text_centred(ctx.front, kW, kH, font, x + 1, y + 1, shadow, text);
    fonts.font_draw_text_centred(ctx.front, kW, kH, font, x, y, colour, text);
}

void draw_shadowed_right(Fonts& fonts, const FieldContext& ctx, int font, int x, int y,
                         Pixel colour, Pixel shadow, const char* text) {
    fonts.font_draw_text_right(ctx.front, kW, kH, font, x + 1, y + 1, shadow, text);
    fonts.font_draw_text_right(ctx.front, kW, kH, font, x, y, colour, text);
}

// Fields::wire calls this group first, so a later group that registers one of these ids replaces
// the renderer set here.
void register_small_fields(Fields& fields, FieldSources& sources) {
    fields.register_renderer(FIELD_HDG, FieldRenderer::bind<draw_heading>(sources));
    fields.register_renderer(FIELD_BUS_VOLTS, FieldRenderer::bind<draw_bus_volts>(sources));
    fields.register_renderer(FIELD_GLOAD, FieldRenderer::bind<draw_g_load>(sources));
    fields.register_renderer(FIELD_OAT, FieldRenderer::bind<draw_oat>(sources));
    fields.register_renderer(FIELD_TAS, FieldRenderer::bind<draw_tas>(sources));
    fields.register_renderer(FIELD_CO, FieldRenderer::bind<draw_co>(sources));
    fields.register_renderer(FIELD_G_MAX, FieldRenderer::bind<draw_g_max>(sources));
    fields.register_renderer(FIELD_G_MIN, FieldRenderer::bind<draw_g_min>(sources));
}

}  // namespace orbis
