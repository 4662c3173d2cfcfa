#include "pages/heading/moving_map.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "nav/flight_plan.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
// The course line's tail starts this far behind the aircraft symbol.
constexpr float kTailPixels = 45.0f;
// End points closer than this in y make a leg nearly horizontal.
constexpr float kNearlyLevel = 10.0f;
constexpr int kTextSize = 10;
constexpr Pixel kTextCopy = 0xFF303030;
constexpr float kRingRadii[] = {5.0f, 4.0f, 3.0f};
constexpr float kRingSweep = 359.0f;
constexpr int kDiscRadius = 4;

bool inside_display(PointF p) {
    return p.x > 0.0f && p.x < static_cast<float>(kW) && p.y > 0.0f && p.y < static_cast<float>(kH);
}

}  // namespace

PointF MovingMap::to_screen(float east, float north) const {
    const float a = v_.phi * kRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float k = kPixelsPerRange / v_.range;
    return {v_.origin.x + (east * c - north * s) * k, v_.origin.y - (east * s + north * c) * k};
}

// The store keeps the offsets from the waypoint to the aircraft; the map wants the reverse.
PointF MovingMap::waypoint_point(int index) const {
    const FlightPlan& fp = fp_;
    return to_screen(-fp.fp_east_offset(index, v_.aircraft),
                     -fp.fp_north_offset(index, v_.aircraft));
}

bool MovingMap::usable(int i) const {
    return fp_.fp_has_position(i) && fp_.fp_sequence_flag(i) != 0;
}

void MovingMap::draw(Pixel* front, Pixel* back, const HeadingState& s, PointF origin) {
    const NavView nav = nav_view(nav_views_);
    const bool demo = settings_.settings_get(CFG_DEMO_MODE) != 0;
    v_.front = front;
    v_.back = back;
    v_.origin = origin;
    v_.phi = s.up + (nav.magvar_valid ? nav.magvar : 0.0f);
    v_.range = s.range_scale;
    v_.aircraft =
        demo ? flight_.demo_nav_position() : LatLon{nav_.nav_latitude(), nav_.nav_longitude()};
    v_.text = s.text;
    labels_.begin_frame(v_.range);
    arc_end_known_ = false;

    const FlightPlan& fp = fp_;
    const int from = fp.fp_from_index();
    const int to = fp.fp_to_index();
    const int n = fp.fp_length();
    if (fp.fp_has_position(from) && fp.fp_has_position(from + 1) && fp.fp_sequence_flag(from) != 0)
        flight_plan(from, to, n);
    else if (nav.waypoint_bearing_valid && nav.xtk_valid)
        direct_course(s, to, n);
}

// The legs beyond the active one first, then the active legs over them.
void MovingMap::flight_plan(int from, int to, int n) {
    for (int i = from + 2; i < n; ++i) {
        if (usable(i)) plan_leg(i - 1, i, i <= to ? kActive : kInactive);
    }
    arc_end_known_ = false;
    for (int j = from + 1; j <= to && j < n; ++j) {
        if (!usable(j)) continue;
        if (fp_.fp_arc(j) != 0)
            arc_leg(j - 1, j, kActive);
        else
            straight_leg(j - 1, j, kActive, true);
    }
}

// Holding and user waypoints get no symbol on legs drawn for context.
void MovingMap::plan_leg(int a, int b, Pixel c) {
    const FlightPlan& fp = fp_;
    if (fp.fp_arc(b) != 0)
        arc_leg(a, b, c);
    else
        straight_leg(a, b, c, fp.fp_kind(b) != WPT_KIND_HOLD_USER);
}

void MovingMap::straight_leg(int a, int b, Pixel c, bool with_symbol) {
    const PointF end = waypoint_point(b);
    PointF start = waypoint_point(a);
    if (fp_.fp_arc(a) != 0) {
        if (!arc_end_known_) arc_leg(a - 1, a, c);
        if (arc_end_known_) start = arc_end_;
    }
    thick_line(v_.back, end.x, end.y, start.x, start.y, c);
    if (!with_symbol) return;
    const bool differ = end.x != start.x || end.y != start.y;
    symbol(end, c, b, fp_.fp_ident(b), differ && std::fabs(end.y - start.y) < kNearlyLevel);
}

// The arc starts at waypoint b and replaces the leg to it; its far end is where the next leg
// starts. After another arc, the straight piece from that arc's end to b comes first.
void MovingMap::arc_leg(int a, int b, Pixel c) {
    const FlightPlan& fp = fp_;
    if (fp.fp_arc(a) != 0) straight_leg(a, b, c, false);
    const bool right = fp.fp_turn_right(b) == 1;
    const float u = fp.fp_arc_start_course(b) + (right ? 90.0f : -90.0f);
    const float radius = fp.fp_arc_radius(b);
    const PointF centre =
        to_screen(-fp.fp_east_offset(b, v_.aircraft) + radius * std::sin(u * kRadians),
                  -fp.fp_north_offset(b, v_.aircraft) + radius * std::cos(u * kRadians));
    const float r = radius / v_.range * kPixelsPerRange;
    const float start = u - v_.phi + 180.0f;
    const float sweep = wrap360(fp.fp_arc_sweep(b));
    const int dir = right ? 1 : 0;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(r) ||
        !std::isfinite(start) || !std::isfinite(sweep))
        return;
    const float steps = std::fabs(r * sweep * kTwoPi / 360.0f * 2.0f);
    if (steps > kMostArcSteps) {
        const float e = (start - 90.0f + (right ? sweep : -sweep)) * kTwoPi / 360.0f;
        arc_end_ = {centre.x + r * std::cos(e), centre.y + r * std::sin(e)};
        arc_end_known_ = true;
        return;
    }
    gfx_arc(v_.back, kW, kH, centre.x, centre.y, r, start, sweep, dir, c, &arc_end_.x, &arc_end_.y,
            0);
    gfx_arc(v_.back, kW, kH, centre.x, centre.y, r + 1.0f, start, sweep, dir, c, nullptr, nullptr,
            0);
    gfx_arc(v_.back, kW, kH, centre.x, centre.y, r - 1.0f, start, sweep, dir, c, nullptr, nullptr,
            0);
    arc_end_known_ = true;
}

// Without a plan: the course line through the active waypoint, from 45 pixels behind the
// aircraft, the waypoint placed at its along-track distance on its bearing.
void MovingMap::direct_course(const HeadingState& s, int to, int n) {
    const float tb = wrap180(s.bearing - s.up) * kRadians;
    const float tc = wrap180(s.course - s.up) * kRadians;
    const float along = std::sqrt(
        std::fabs(s.waypoint_distance * s.waypoint_distance - s.cross_track * s.cross_track));
    const float a = along / v_.range * kPixelsPerRange;
    const float x = s.cross_track / v_.range * kPixelsPerRange;
    const PointF o = v_.origin;
    const PointF w{o.x + a * std::sin(tb), o.y - a * std::cos(tb)};
    const PointF t{o.x + x * std::cos(tb) - kTailPixels * std::sin(tc),
                   o.y + x * std::sin(tb) + kTailPixels * std::cos(tc)};
    const FlightPlan& fp = fp_;
    const bool demo = settings_.settings_get(CFG_DEMO_MODE) != 0;
    const char* name = fp.fp_has_position(to) ? fp.fp_ident(to)
                       : demo                 ? flight_.demo_waypoint_ident()
                                              : "";
    symbol(w, kActive, kDirectKey, name, std::fabs(w.y - t.y) < kNearlyLevel);
    thick_line(v_.front, w.x, w.y, t.x, t.y, kActive);
    if (!fp.fp_has_position(to)) return;
    for (int i = to + 1; i < n; ++i) {
        if (usable(i)) plan_leg(i - 1, i, kInactive);
    }
}

// Rings on layer_back, a disc on layer_front; then the label, if it finds a place.
void MovingMap::symbol(PointF p, Pixel c, int key, const char* name, bool nearly_horizontal) {
    if (name == nullptr || name[0] == '\0' || !inside_display(p)) return;
    const MapLabels::Point at{static_cast<int>(std::lround(p.x)),
                              static_cast<int>(std::lround(p.y))};
    const MapLabels::Placement placed = labels_.place_symbol(key, at, c == kActive);
    if (!placed.drawn) return;
    for (float r : kRingRadii)
        gfx_arc(v_.back, kW, kH, static_cast<float>(at.x), static_cast<float>(at.y), r, 0.0f,
                kRingSweep, 0, c, nullptr, nullptr, 0);
    gfx_fill_disc(v_.front, kW, kH, at.x, at.y, kDiscRadius, c);
    label(placed.entry, at, name, nearly_horizontal);
}

// The first five characters of the name over a dark copy, with a leader line from the symbol
// unless the label sits straight to its right.
void MovingMap::label(int entry, MapLabels::Point at, const char* name, bool nearly_horizontal) {
    char text[kNameChars + 1] = {};
    for (int i = 0; i < kNameChars && name[i] != '\0'; ++i)
        text[i] = name[i];
    const Fonts& fonts = fonts_;
    const int font = fonts.font_for_size(kTextSize);
    const int w = std::max(fonts.font_text_width(font, text), 1);
    const MapLabels::Label l = labels_.place_label(entry, at, w, nearly_horizontal);
    if (l.candidate == MapLabels::kNoCandidate) return;
    fonts.font_draw_text_centred(v_.front, kW, kH, font, l.at.x, l.at.y + 6, kTextCopy, text);
    fonts.font_draw_text_centred(v_.front, kW, kH, font, l.at.x, l.at.y + 6, v_.text, text);
    MapLabels::Point end{0, 0};
    if (MapLabels::leader_end(l.candidate, l.at, w, end))
        gfx_line_aa(v_.back, kW, kH, static_cast<float>(at.x), static_cast<float>(at.y),
                    static_cast<float>(end.x), static_cast<float>(end.y), v_.text);
}

}  // namespace orbis
