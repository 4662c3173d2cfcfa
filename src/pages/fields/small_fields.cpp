#include "pages/fields/small_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/instrument.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "hw/hardware.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/editor_ids.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kCentreX = 160;
constexpr int kCentreY = 120;
constexpr int kValueRow = 18;
constexpr Pixel kUnsetGrey = 0xFF808080;
constexpr int kFahrenheit = 1;
// Attitude slots whose neighbours crowd their labels, and the shift that makes room.
constexpr int kShiftLeftSlot = 5;
constexpr int kShiftRightSlot = 3;
constexpr int kShift = 4;
// The load-factor readouts give up beyond what the sensor can measure.
constexpr float kLoadLimit = 10.0f;

void draw_heading(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "HDG");
    const FlightValue h = in.flight.heading();
    ctx.heading_bug_shown = true;
    if (!h.valid) {
        draw_box_no_data(in, ctx);
        return;
    }
    draw_box_value(in, ctx, heading_text(round_half_away(h.value)).data(), ctx.slot_colour);
}

// Bus volts as integer volts and the first decimal, truncated; red beyond the limits.
void draw_bus_volts(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "BUSV");
    const int tenths = static_cast<int>(in.flight.bus_voltage().value * 10.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10,
                  std::abs(tenths) % 10);
    const Settings& s = in.settings;
    const bool out = tenths < s.settings_get(CFG_MIN_VOLT) || tenths > s.settings_get(CFG_MAX_VOLT);
    BoxStyle style;
    style.value_shadowed = !out;
    draw_box_value(in, ctx, text, out ? kFieldRed : ctx.slot_colour, style);
}

// The load factors: the demo flight's only with the full demo.
void draw_load(Instrument& in, FieldContext& ctx, const char* label, FlightValue g, bool limited) {
    BoxStyle style;
    style.label_dx = label_shift(ctx);
    draw_box_label(in, ctx, label, style);
    if (!g.valid || (limited && std::fabs(g.value) >= kLoadLimit)) {
        draw_box_no_data(in, ctx);
        return;
    }
    draw_box_value(in, ctx, load_text(g.value).data(), ctx.slot_colour);
}

void draw_g_load(Instrument& in, FieldContext& ctx) {
    draw_load(in, ctx, "GLOAD", in.flight.g_load(), false);
}
void draw_g_max(Instrument& in, FieldContext& ctx) {
    draw_load(in, ctx, "G MAX", in.flight.g_max(), true);
}
void draw_g_min(Instrument& in, FieldContext& ctx) {
    draw_load(in, ctx, "G MIN", in.flight.g_min(), true);
}

// The probe's reading, else the partner unit's; any demo setting shows the demo temperature.
FlightValue temperature(const Instrument& in) {
    if (in.flight.demo_switch_on()) return {in.flight.demo_oat(), true};
    const Hardware& hw = in.hw;
    if (hw.hw_oat_fitted() && hw.hw_oat_valid()) return {hw.hw_oat(), true};
    return field_sources::partner_temperature(in);
}

void draw_oat(Instrument& in, FieldContext& ctx) {
    const bool fahrenheit = in.settings.settings_get(CFG_TEMP_UNITS) == kFahrenheit;
    BoxStyle style;
    style.label_dx = label_shift(ctx);
    style.value_shadow = kTranslucentShadow;
    draw_box_label(in, ctx, fahrenheit ? "OAT*F" : "OAT*C", style);
    const FlightValue t = temperature(in);
    if (!t.valid) {
        draw_box_no_data(in, ctx, style);
        return;
    }
    draw_box_value(in, ctx, temperature_text(t.value, fahrenheit).data(), ctx.slot_colour, style);
}

void draw_tas(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "TAS");
    const FlightValue tas = in.flight.demo_switch_on()
                                ? FlightValue{in.flight.demo_airspeed(), true}
                                : FlightValue{in.hw.hw_tas(), in.hw.hw_tas_valid()};
    if (!tas.valid) {
        draw_box_no_data(in, ctx);
        return;
    }
    const float v = tas.value * speed_unit_factor(in.settings.settings_get(CFG_TAS_UNITS));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    draw_box_value(in, ctx, text, ctx.slot_colour);
}

void draw_co(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "CO");
    const CoText co = co_text(field_sources::co_reading(in));
    BoxStyle style;
    if (co.small_font) style.font = in.fonts.font_for_size(kSmallValueSize);
    draw_box_value(in, ctx, co.text.data(), co.colour != 0 ? co.colour : ctx.slot_colour, style);
}

// Grey while the setting is only the power-on one and no altitude confirms it.
void draw_baro(Instrument& in, FieldContext& ctx) {
    BoxStyle style;
    style.label_shadow_dy = 0;
    style.value_shadow_dy = 0;
    style.value_shadow = kTranslucentShadow;
    draw_box_label(in, ctx, "BARO", style);
    const BaroMode& baro = in.air_instruments.baro();
    const BaroText text = baro_text(in.hw.baro_setting_display(), baro.hpa_shown());
    const bool unconfirmed = !baro.touched() && !in.flight.altitude().valid;
    draw_box_value(in, ctx, text.text, unconfirmed ? kUnsetGrey : ctx.slot_colour, style);
    ctx.baro_present = true;
}

}  // namespace

int label_nudge(int x, int y) {
    if (x < kCentreX) return y < kCentreY ? 2 : 0;
    if (x == kCentreX) return 0;
    if (y < kCentreY) return -2;
    return y == kCentreY ? 0 : 5;
}

int label_shift(const FieldContext& ctx) {
    if (ctx.layout != UF_AI || slot_selected(ctx)) return 0;
    if (ctx.slot == kShiftLeftSlot) return -kShift;
    if (ctx.slot == kShiftRightSlot) return kShift;
    return 0;
}

Pixel gps_colour(const FieldContext& ctx) {
    return ctx.slot_colour == kLegacyGreen ? kFieldMagenta : ctx.slot_colour;
}

void draw_box_label(Instrument& in, const FieldContext& ctx, const char* label,
                    const BoxStyle& style) {
    const int font = in.fonts.font_for_size(kLabelSize);
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + style.label_dx;
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x + 1, ctx.y + style.label_shadow_dy,
                                    kFieldShadow, label);
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x, ctx.y, ctx.label_colour, label);
}

void draw_box_value(Instrument& in, const FieldContext& ctx, const char* value, Pixel colour,
                    const BoxStyle& style) {
    const int font = style.font >= 0 ? style.font : ctx.font;
    const int y = ctx.y + kValueRow;
    if (style.value_shadowed) {
        in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, ctx.x + 1,
                                        y + style.value_shadow_dy, style.value_shadow, value);
    }
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, ctx.x, y, colour, value);
}

void draw_box_no_data(Instrument& in, const FieldContext& ctx, const BoxStyle& style) {
    draw_box_value(in, ctx, "---", ctx.slot_colour, style);
}

void draw_shadowed_centred(Instrument& in, const FieldContext& ctx, int font, int x, int y,
                           Pixel colour, Pixel shadow, const char* text) {
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x + 1, y + 1, shadow, text);
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x, y, colour, text);
}

void draw_shadowed_right(Instrument& in, const FieldContext& ctx, int font, int x, int y,
                         Pixel colour, Pixel shadow, const char* text) {
    in.fonts.font_draw_text_right(ctx.front, kW, kH, font, x + 1, y + 1, shadow, text);
    in.fonts.font_draw_text_right(ctx.front, kW, kH, font, x, y, colour, text);
}

void register_small_fields(Fields& fields) {
    fields.register_renderer(FIELD_HDG, draw_heading);
    fields.register_renderer(FIELD_BUS_VOLTS, draw_bus_volts);
    fields.register_renderer(FIELD_GLOAD, draw_g_load);
    fields.register_renderer(FIELD_OAT, draw_oat);
    fields.register_renderer(FIELD_TAS, draw_tas);
    fields.register_renderer(FIELD_CO, draw_co);
    fields.register_renderer(FIELD_G_MAX, draw_g_max);
    fields.register_renderer(FIELD_G_MIN, draw_g_min);
    fields.register_renderer(FIELD_BARO, draw_baro);
}

}  // namespace orbis
