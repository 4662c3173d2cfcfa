// The fields of the navigation record and the autopilot. In demo mode (any non-zero setting)
// the demo flight supplies the guidance values; its angles are whole degrees already.

#include <cstdio>

#include "core/instrument.h"
#include "gfx/fonts.h"
#include "pages/fields/field_format.h"
#include "pages/fields/field_ids.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "pages/fields/small_fields.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/editor_ids.h"

namespace orbis {
namespace {

constexpr int kKilometres = 2;  // "IAS UNITS"
constexpr int kKmLabelSlot = 5;
constexpr int kKmLabelShift = -7;
constexpr int kUnitLetterDx = 15;
constexpr int kNameChars = 5;
constexpr int kSourceVloc = 1;

bool demo_any(const Instrument& in) {
    return in.settings.settings_get(CFG_DEMO_MODE) != 0;
}

// With kilometre units the distances keep nautical miles and say so with a small "n".
void draw_distance_label(Instrument& in, const FieldContext& ctx, const char* plain,
                         const char* with_unit) {
    if (in.settings.settings_get(CFG_IAS_UNITS) != kKilometres) {
        draw_box_label(in, ctx, plain);
        return;
    }
    const bool shifted = ctx.layout == UF_AI && ctx.slot == kKmLabelSlot && !slot_selected(ctx);
    BoxStyle style;
    style.label_dx = shifted ? kKmLabelShift : 0;
    draw_box_label(in, ctx, with_unit, style);
    const int x = ctx.x + label_nudge(ctx.x, ctx.y) + style.label_dx + kUnitLetterDx;
    in.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x + 1,
                            ctx.y - 2, kFieldShadow, "n");
    in.fonts.font_draw_text(ctx.front, kDisplayWidth, kDisplayHeight, FONT_READOUT_SMALL, x,
                            ctx.y - 3, ctx.label_colour, "n");
}

// A navigation angle: the demo flight's truncated, the navigation record's rounded.
FlightValue nav_angle(const Instrument& in, float demo, FlightValue (*getter)(const Instrument&)) {
    if (demo_any(in)) return {static_cast<float>(static_cast<int>(demo)), true};
    const FlightValue v = getter(in);
    return {static_cast<float>(round_half_away(v.value)), v.valid};
}

void draw_value_or_no_data(Instrument& in, const FieldContext& ctx, bool valid, const char* text,
                           Pixel colour) {
    if (valid)
        draw_box_value(in, ctx, text, colour);
    else
        draw_box_value(in, ctx, "---", colour);
}

void draw_waypoint(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "WPT");
    const char* name =
        demo_any(in) ? in.flight.demo_waypoint_ident() : field_sources::waypoint_name(in);
    char text[kNameChars + 1] = {};
    if (name != nullptr) std::snprintf(text, sizeof text, "%s", name);
    draw_value_or_no_data(in, ctx, name != nullptr, text, gps_colour(ctx));
}

void draw_distance(Instrument& in, FieldContext& ctx) {
    draw_distance_label(in, ctx, "DIST", "DIST ");
    const FlightValue d =
        demo_any(in) ? FlightValue{in.flight.demo_distance(), true} : field_sources::distance(in);
    draw_value_or_no_data(in, ctx, d.valid, distance_text(d.value).data(), gps_colour(ctx));
}

void draw_ground_speed(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "GS");
    const FlightValue gs = demo_any(in) ? FlightValue{in.flight.demo_ground_speed(), true}
                                        : field_sources::ground_speed(in);
    const float v = gs.value * speed_unit_factor(in.settings.settings_get(CFG_IAS_UNITS));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    draw_value_or_no_data(in, ctx, gs.valid, text, gps_colour(ctx));
}

void draw_track(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "TRK");
    const FlightValue t = nav_angle(in, in.flight.demo_ground_track(), field_sources::track);
    draw_value_or_no_data(in, ctx, t.valid, heading_text(static_cast<int>(t.value)).data(),
                          gps_colour(ctx));
}

void draw_cross_track(Instrument& in, FieldContext& ctx) {
    draw_distance_label(in, ctx, "XTE", "XTE ");
    const FlightValue x = demo_any(in) ? FlightValue{in.flight.demo_cross_track(), true}
                                       : field_sources::cross_track(in);
    draw_value_or_no_data(in, ctx, x.valid, cross_track_text(x.value).data(), gps_colour(ctx));
}

void draw_desired_track(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "DTRK");
    const FlightValue t =
        nav_angle(in, in.flight.demo_desired_track(), field_sources::desired_track);
    draw_value_or_no_data(in, ctx, t.valid, course_text(static_cast<int>(t.value)).data(),
                          gps_colour(ctx));
}

void draw_bearing(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "BRG");
    const FlightValue b = nav_angle(in, in.flight.demo_bearing(), field_sources::waypoint_bearing);
    draw_value_or_no_data(in, ctx, b.valid, course_text(static_cast<int>(b.value)).data(),
                          gps_colour(ctx));
}

// Some navigator phases and approach types have no name: then the label stands alone.
void draw_nav_mode(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "NAV");
    const NavText t = nav_mode_text(field_sources::nav_mode(in));
    if (t.text == nullptr) return;
    draw_box_value(in, ctx, t.text, t.caution ? kFieldYellow : gps_colour(ctx));
}

void draw_autopilot_mode(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "AP");
    BoxStyle style;
    style.font = in.fonts.font_for_size(kSmallValueSize);
    draw_box_value(in, ctx, ap_field_text(field_sources::autopilot_mode(in)), gps_colour(ctx),
                   style);
}

// Magenta against the green, as the GPS values, unless the course is the VLOC receiver's.
void draw_obs(Instrument& in, FieldContext& ctx) {
    draw_box_label(in, ctx, "OBS");
    const bool vloc = field_sources::nav_source(in) == kSourceVloc;
    const Pixel colour = vloc ? ctx.slot_colour : gps_colour(ctx);
    const FlightValue obs = field_sources::obs_course(in);
    draw_value_or_no_data(in, ctx, obs.valid, heading_text(round_half_away(obs.value)).data(),
                          colour);
}

}  // namespace

void register_nav_fields(Fields& fields) {
    fields.register_renderer(FIELD_GPS_WPT, draw_waypoint);
    fields.register_renderer(FIELD_GPS_DIST, draw_distance);
    fields.register_renderer(FIELD_GPS_GS, draw_ground_speed);
    fields.register_renderer(FIELD_GPS_TRK, draw_track);
    fields.register_renderer(FIELD_GPS_XTE, draw_cross_track);
    fields.register_renderer(FIELD_GPS_DTRK, draw_desired_track);
    fields.register_renderer(FIELD_GPS_BRG, draw_bearing);
    fields.register_renderer(FIELD_NAV_MODE, draw_nav_mode);
    fields.register_renderer(FIELD_AP_MODE, draw_autopilot_mode);
    fields.register_renderer(FIELD_OBS, draw_obs);
}

}  // namespace orbis
