// The fields of the navigation record and the autopilot. In demo mode (any non-zero setting)
// the demo flight supplies the guidance values; its angles are whole degrees already.

#include <cstdio>

#include "gfx/fonts.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/fields/small_fields.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kKilometres = 2;  // "IAS UNITS"
constexpr int kKmLabelSlot = 5;
constexpr int kKmLabelShift = -7;
constexpr int kUnitLetterDx = 15;
// Longest waypoint name shown; draw_waypoint cuts the rest, so a name "ABCDEFG" appears as
// "ABCDE".
constexpr int kNameChars = 5;
constexpr int kSourceVloc = 1;

// Looks at the setting itself, so every demo level counts, not just the full demo.
bool demo_any(const FieldSources& s) {
    return s.settings.settings_get(CFG_DEMO_MODE) != 0;
}

// With kilometre units the distances keep nautical miles and say so with a small "n".
void draw_distance_label(const FieldSources& s, const FieldContext& ctx, const char* plain,
                         const char* with_unit) {
    if (s.settings.settings_get(CFG_IAS_UNITS) != kKilometres) {
        draw_box_label(s.fonts, ctx, plain);
        return;
    }
    // Only this one slot of the UF_AI layout moves its label, and only while it is not selected;
    // elsewhere the label stays on its usual centre.
    const bool shifted = ctx.layout == UF_AI && ctx.slot == kKmLabelSlot && !slot_selected(ctx);
    BoxStyle style;
    style.label_dx = shifted ? kKmLabelShift : 0;
    draw_box_label(s.fonts, ctx, with_unit, style);
    // Repeats the centre that draw_box_label computes, so the letter keeps its distance from the
    // label; a change to the label's placement there must be made here too. For a slot at x 60, y
    // 30 the nudge is 2 and the letter lands at 60 + 2 + 15 = 77, or at 70 with the shift of -7.
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + style.label_dx + kUnitLetterDx;
    // The shadow goes first, one pixel right and one down, so that the letter drawn next covers it
    // where they overlap.
    s.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x + 1,
                           ctx.y - 2, kFieldShadow, "n");
    s.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x,
                           ctx.y - 3, ctx.label_colour, "n");
}

// A navigation angle: the demo flight's truncated, the navigation record's rounded.
FlightValue nav_angle(const FieldSources& s, float demo,
                      FlightValue (*getter)(const FieldSources&)) {
    // The two sources differ in the last degree: 89.6 from the demo gives 89, from the record 90.
    // A record value of 359.6 becomes 360, so the text helpers can be handed 360. The record's
    // validity passes through unchanged.
    if (demo_any(s)) return {static_cast<float>(static_cast<int>(demo)), true};
    const FlightValue v = getter(s);
    return {static_cast<float>(round_half_away(v.value)), v.valid};
}

// The text arrives already formatted, so callers run their formatters on invalid readings too and
// the result is dropped here. The dashes take the caller's colour, whereas draw_box_no_data uses
// the slot's.
void draw_value_or_no_data(const FieldSources& s, const FieldContext& ctx, bool valid,
                           const char* text, Pixel colour) {
    if (valid)
        draw_box_value(s.fonts, ctx, text, colour);
    else
        draw_box_value(s.fonts, ctx, "---", colour);
}

void draw_waypoint(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "WPT");
    // A null name stands for no data. The buffer below starts zeroed, so it is still a valid empty
    // string when nothing is copied into it.
    const char* name =
        demo_any(s) ? s.flight.demo_waypoint_ident() : field_sources::waypoint_name(s);
    char text[kNameChars + 1] = {};
    if (name != nullptr) std::snprintf(text, sizeof text, "%s", name);
    draw_value_or_no_data(s, ctx, name != nullptr, text, gps_colour(ctx));
}

void draw_distance(const FieldSources& s, FieldContext& ctx) {
    draw_distance_label(s, ctx, "DIST", "DIST ");
    // Demo values are marked valid without a test; only the real source can lead to dashes.
    const FlightValue d =
        demo_any(s) ? FlightValue{s.flight.demo_distance(), true} : field_sources::distance(s);
    draw_value_or_no_data(s, ctx, d.valid, distance_text(d.value).data(), gps_colour(ctx));
}

void draw_ground_speed(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "GS");
    const FlightValue gs = demo_any(s) ? FlightValue{s.flight.demo_ground_speed(), true}
                                       : field_sources::ground_speed(s);
    // Converted to the chosen unit first and cut to a whole number after, so a converted 120.9
    // shows as 120. Cutting first would lose up to a whole unit before the scaling.
    const float v = gs.value * speed_unit_factor(s.settings.settings_get(CFG_IAS_UNITS));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    draw_value_or_no_data(s, ctx, gs.valid, text, gps_colour(ctx));
}

void draw_track(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "TRK");
    // The demo track is read even outside demo mode, as it is a plain argument; nav_angle then
    // ignores it.
    const FlightValue t = nav_angle(s, s.flight.demo_ground_track(), field_sources::track);
    // nav_angle has already made the value whole, so this cast drops nothing.
    draw_value_or_no_data(s, ctx, t.valid, heading_text(static_cast<int>(t.value)).data(),
                          gps_colour(ctx));
}

void draw_cross_track(const FieldSources& s, FieldContext& ctx) {
    draw_distance_label(s, ctx, "XTE", "XTE ");
    const FlightValue x = demo_any(s) ? FlightValue{s.flight.demo_cross_track(), true}
                                      : field_sources::cross_track(s);
    draw_value_or_no_data(s, ctx, x.valid, cross_track_text(x.value).data(), gps_colour(ctx));
}

void draw_desired_track(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "DTRK");
    const FlightValue t = nav_angle(s, s.flight.demo_desired_track(), field_sources::desired_track);
    draw_value_or_no_data(s, ctx, t.valid, course_text(static_cast<int>(t.value)).data(),
                          gps_colour(ctx));
}

void draw_bearing(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "BRG");
    const FlightValue b = nav_angle(s, s.flight.demo_bearing(), field_sources::waypoint_bearing);
    draw_value_or_no_data(s, ctx, b.valid, course_text(static_cast<int>(b.value)).data(),
                          gps_colour(ctx));
}

// Some navigator phases and approach types have no name: then the label stands alone.
void draw_nav_mode(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "NAV");
    const NavText t = nav_mode_text(field_sources::nav_mode(s));
    if (t.text == nullptr) return;
    // A caution text is yellow whatever the slot's colour, so it also overrides the edit colour
    // while the slot is being changed.
    draw_box_value(s.fonts, ctx, t.text, t.caution ? kFieldYellow : gps_colour(ctx));
}

void draw_autopilot_mode(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "AP");
    BoxStyle style;
    // A font set in the style takes precedence over the slot's font in draw_box_value. The label
    // above is drawn without this style.
    style.font = s.fonts.font_for_size(kSmallValueSize);
    draw_box_value(s.fonts, ctx, ap_field_text(field_sources::autopilot_mode(s)), gps_colour(ctx),
                   style);
}

// Magenta against the green, as the GPS values, unless the course is the VLOC receiver's.
void draw_obs(const FieldSources& s, FieldContext& ctx) {
    draw_box_label(s.fonts, ctx, "OBS");
    const bool vloc = field_sources::nav_source(s) == kSourceVloc;
    const Pixel colour = vloc ? ctx.slot_colour : gps_colour(ctx);
    const FlightValue obs = field_sources::obs_course(s);
    // Rounded here because the course does not pass through nav_angle: 89.5 shows as 90.
    draw_value_or_no_data(s, ctx, obs.valid, heading_text(round_half_away(obs.value)).data(),
                          colour);
}

}  // namespace

// The renderers above have internal linkage and are reached only through this table, so a new one
// needs its line here. The function is a template argument of bind, fixed at compile time, while
// the sources are passed at run time.
void register_nav_fields(Fields& fields, FieldSources& sources) {
    fields.register_renderer(FIELD_GPS_WPT, FieldRenderer::bind<draw_waypoint>(sources));
    fields.register_renderer(FIELD_GPS_DIST, FieldRenderer::bind<draw_distance>(sources));
    fields.register_renderer(FIELD_GPS_GS, FieldRenderer::bind<draw_ground_speed>(sources));
    fields.register_renderer(FIELD_GPS_TRK, FieldRenderer::bind<draw_track>(sources));
    fields.register_renderer(FIELD_GPS_XTE, FieldRenderer::bind<draw_cross_track>(sources));
    fields.register_renderer(FIELD_GPS_DTRK, FieldRenderer::bind<draw_desired_track>(sources));
    fields.register_renderer(FIELD_GPS_BRG, FieldRenderer::bind<draw_bearing>(sources));
    fields.register_renderer(FIELD_NAV_MODE, FieldRenderer::bind<draw_nav_mode>(sources));
    fields.register_renderer(FIELD_AP_MODE, FieldRenderer::bind<draw_autopilot_mode>(sources));
    fields.register_renderer(FIELD_OBS, FieldRenderer::bind<draw_obs>(sources));
}

}  // namespace orbis
