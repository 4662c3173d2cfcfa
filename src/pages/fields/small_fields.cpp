#include "pages/fields/small_fields.h"

#include <cstdio>

#include "core/instrument.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "sensors/altimeter.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kCentreX = 160;
constexpr int kCentreY = 120;
constexpr int kLabelSize = 10;
constexpr int kValueRow = 18;
constexpr Pixel kLabelShadow = 0xFF303030;
constexpr Pixel kAlarmRed = 0xFFFF0000;
constexpr Pixel kUnsetGrey = 0xFF808080;
constexpr Pixel kTranslucentShadow = 0x90000000;
constexpr int kBaroInhg = 0;

// Bus volts as integer volts and the first decimal, truncated; red beyond the limits.
void draw_bus_volts(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "BUSV");
    const int tenths = static_cast<int>(in.flight.bus_voltage().value * 10.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    const Settings& s = in.settings;
    const bool out = tenths < s.settings_get(CFG_MIN_VOLT) || tenths > s.settings_get(CFG_MAX_VOLT);
    BoxStyle style;
    style.value_shadowed = !out;
    draw_box_value(in, ctx, text, out ? kAlarmRed : ctx.slot_colour, style);
}

// The altimeter setting as the "SET BARO" prompt writes it: 29.92, or whole hectopascals.
void format_baro(const Instrument& in, char* text, std::size_t size) {
    const float setting = in.hw.baro_setting_display();
    if (in.settings.settings_get_byte(CFG_BARO_UNITS) == kBaroInhg) {
        const int e = round_half_away(setting * 100.0f);
        std::snprintf(text, size, "%02d.%02d", e / 100, e % 100);
    } else {
        std::snprintf(text, size, "%04d", round_half_away(setting));
    }
}

// (Grey also needs the setting untouched, once "SET BARO" reports that.)
void draw_baro(Instrument& in, FieldContext& ctx) {
    BoxStyle style;
    style.label_shadow_dy = 0;
    style.value_shadow_dy = 0;
    style.value_shadow = kTranslucentShadow;
    draw_box_label(in, ctx, "BARO", style);
    char text[16];
    format_baro(in, text, sizeof text);
    const Pixel colour = in.flight.altitude().valid ? ctx.slot_colour : kUnsetGrey;
    draw_box_value(in, ctx, text, colour, style);
    ctx.baro_present = true;
}

}  // namespace

int label_nudge(int x, int y) {
    if (x < kCentreX) return y < kCentreY ? 2 : 0;
    if (x == kCentreX) return 0;
    if (y < kCentreY) return -2;
    return y == kCentreY ? 0 : 5;
}

void draw_box_label(Instrument& in, const FieldContext& ctx, const char* label,
                    const BoxStyle& style) {
    const int font = in.fonts.font_for_size(kLabelSize);
    const int x = ctx.x + label_nudge(ctx.x, ctx.y);
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x + 1, ctx.y + style.label_shadow_dy,
                                    kLabelShadow, label);
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, font, x, ctx.y, ctx.label_colour, label);
}

void draw_box_value(Instrument& in, const FieldContext& ctx, const char* value, Pixel colour,
                    const BoxStyle& style) {
    const int y = ctx.y + kValueRow;
    if (style.value_shadowed) {
        in.fonts.font_draw_text_centred(ctx.front, kW, kH, ctx.font, ctx.x + 1,
                                        y + style.value_shadow_dy, style.value_shadow, value);
    }
    in.fonts.font_draw_text_centred(ctx.front, kW, kH, ctx.font, ctx.x, y, colour, value);
}

void register_small_fields(Fields& fields) {
    fields.register_renderer(FIELD_BUS_VOLTS, draw_bus_volts);
    fields.register_renderer(FIELD_BARO, draw_baro);
}

}  // namespace orbis
