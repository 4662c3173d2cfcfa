/*
 * Draws the compass arc in passes that share two layers and a little state. The card goes on the
 * back layer; the pointers are collected on the front layer and then composited over it, so the
 * card has to be there first. Angles become screen angles by subtracting the state's up angle,
 * which puts 0 at the top. The mode text decides whether the scale label has room and leaves that
 * decision and the colour in members, so it has to run before scale_label in each frame.
 */
#include "pages/heading/arc_card.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "gfx/colour.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/approach_status.h"
#include "nav/autopilot.h"
#include "nav/nav_view.h"
#include "pages/heading/heading_draw.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/heading_bug.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kLabelRadius = 160.0f;
// Ticks grow inwards from the outer radius: 10 pixels long at the tens, 5 at the fives between
// them.
constexpr float kTickInner = 170.0f;
constexpr float kHalfTickInner = 175.0f;
constexpr float kTickOuter = 180.0f;
// Only the part of the circle above this row shows.
constexpr float kVisibleBelow = 100.0f;
constexpr float kPointerScale = 1.1f;
// A font index passed straight to the font calls, unlike kTextSize, which goes through
// font_for_size.
constexpr int kLabelFont = 6;
// cell_ is declared with 16 * 16 pixels in the header, so the two sizes have to change together.
constexpr int kCellSize = 16;
constexpr int kTextSize = 10;
constexpr int kSecondDisplay = 5;

constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kMagenta = 0xFFFF00FF;
constexpr Pixel kCyan = 0xFF00FFFF;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kBlack = 0xFF000000;

// Where the held-pointer arrows go; the right one moves in when the traffic page's
// vertical-speed option puts its own text at the right edge.
constexpr int kArrowY = 100;
constexpr int kLeftArrowX = 30;
constexpr int kRightArrowX = 285;
constexpr int kRightArrowXWithTrafficVs = 277;

// The knob label and the flight-bag text, in the black box that frees the bottom centre.
constexpr int kBoxX0 = 125;
constexpr int kBoxY0 = 195;
constexpr int kBoxX1 = 215;
constexpr int kBoxY1 = 240;
constexpr int kScaleX = 160;
constexpr int kScaleY = 222;
constexpr int kModeX = 100;
constexpr int kModeY = 198;

// Labels and ticks fade out beyond 100 pixels either side of the centre line.
Pixel faded(Pixel colour, float x) {
    // Up to 100 pixels from the centre the opacity stays 255; at 125 pixels it is 255 - 125 = 130,
    // and from 151 pixels on it is 0.
    const float o = 255.0f - std::clamp(5.0f * std::fabs(x - ArcCard::kCx) - 500.0f, 0.0f, 255.0f);
    return gfx_scale_colour(colour, o / 255.0f);
}

}  // namespace

// Folds the angle first, so -60 becomes 300 and is held at 310 on the left, while 90 is held at 50
// on the right. Exactly 50 and 310 count as inside, and straight down (180) goes to the right end.
ArcCard::Placed ArcCard::place_on_arc(float screen_degrees) {
    const float a = wrap360(screen_degrees);
    if (a > kHeldRight && a <= 180.0f) return {kHeldRight, 1};
    if (a > 180.0f && a < kHeldLeft) return {kHeldLeft, -1};
    return {a, 0};
}

// ---- Card -----------------------------------------------------------------------------------

void ArcCard::label(Pixel* back, int degrees, float screen, Pixel card) {
    const PointF p = polar(kCx, kCy, kLabelRadius, screen);
    // With radius 160 about row 190, this keeps labels within about 55 degrees of the top. The
    // negated test also drops a NaN position.
    if (!(p.y < kVisibleBelow)) return;
    char text[4];
    card_label(degrees, text, sizeof text);
    const Fonts& fonts = fonts_;
    // One cell serves all the labels, so it is cleared each time; otherwise the previous text
    // would show through. The label is drawn upright in it and then turned as a sprite to follow
    // the arc.
    cell_.fill(0);
    const int w = fonts.font_text_width(kLabelFont, text);
    fonts.font_draw_text(cell_.data(), kCellSize, kCellSize, kLabelFont, kCellSize / 2 - w / 2, -1,
                         faded(card, p.x), text);
    draw_turned(back, Sprite{cell_.data(), kCellSize, kCellSize}, p.x, p.y, screen);
}

void ArcCard::ticks(Pixel* back, float up, Pixel card) const {
    for (int a = 0; a < 360; a += 5) {
        const float screen = static_cast<float>(a) - up;
        const PointF outer = polar(kCx, kCy, kTickOuter, screen);
        // The outer end alone decides, which keeps ticks within 60 degrees of the top. Near that
        // limit the inner end can reach a little below row 100.
        if (!(outer.y < kVisibleBelow)) continue;
        const PointF inner = polar(kCx, kCy, a % 10 == 0 ? kTickInner : kHalfTickInner, screen);
        const Pixel c = faded(card, outer.x);
        gfx_line_aa(back, kW, kH, inner.x, inner.y, outer.x, outer.y, c);
        // A second line one pixel to the right thickens the tick.
        gfx_line_aa(back, kW, kH, inner.x + 1.0f, inner.y, outer.x + 1.0f, outer.y, c);
    }
}

void ArcCard::draw_card(Pixel* back, const HeadingState& s) {
    // With up at 350, the label for 0 lands at wrap180(-350) = 10, ten degrees right of the top.
    for (int a = 0; a < 360; a += 30)
        label(back, a, wrap180(static_cast<float>(a) - s.up), s.card);
    ticks(back, s.up, s.card);
}

// ---- Pointers -------------------------------------------------------------------------------

void ArcCard::pointer(Pixel* front, Pointer which, float screen, int image, Pixel tint,
                      Pixel indicator) {
    // A non-finite angle leaves the entry in shown_ as not drawn, as draw_pointers has just reset
    // it.
    if (!std::isfinite(screen)) return;
    const Placed p = place_on_arc(screen);
    // Records the angle after holding, so shown() reports where the pointer really sits and not
    // the bearing it stands for.
    shown_[which] = {true, p.angle, p.held};
    const PointF at = polar(kCx, kCy, kPointerRadius, p.angle);
    draw_turned(front, sprites_.sprite(image), at.x, at.y, p.angle, kPointerScale, tint);
    if (p.held == 0) return;
    const bool traffic_vs = settings_.settings_get(CFG_TRAFFIC_C) == 1;
    const int x = p.held < 0 ? kLeftArrowX : traffic_vs ? kRightArrowXWithTrafficVs : kRightArrowX;
    fonts_.font_draw_text(front, kW, kH, kLabelFont, x, kArrowY, indicator, p.held < 0 ? "<" : ">");
}

void ArcCard::draw_pointers(Pixel* front, Pixel* back, const HeadingState& s) {
    // Cleared first, so a pointer whose conditions fail below does not keep its entry from the
    // previous frame.
    shown_ = {};
    const NavView nav = nav_view(nav_views_);
    const bool demo = flight_.demo_switch_on();
    // A radial runs outwards from the station, so the bearing to it is the opposite: radial 90
    // with up at 240 gives 270 - 240 = 30 on the screen.
    if (nav.vor_radial_valid || demo)
        pointer(front, POINTER_VOR, nav.vor_radial + 180.0f - s.up, IMG_TRIANGLE_GREEN, 0, kGreen);
    if (nav.waypoint_bearing_valid || demo)
        pointer(front, POINTER_GPS, s.bearing - s.up, IMG_TRIANGLE_MAGENTA, 0, kMagenta);
    const AutopilotView ap = autopilot_view(ap_);
    const Pixel bug_arrow = ap.heading_mode() ? kCyan : kMagenta;
    if (ap.steering_mode() && ap.target != kNoTarget)
        pointer(front, POINTER_TARGET, ap.target - s.up, IMG_HEADING_BUG, 0, bug_arrow);
    // The filled bug marks heading or track mode, the outline the rest; only heading mode tints it
    // cyan. It comes last and so lies over any pointer it meets.
    const int bug =
        ap.heading_mode() || ap.track_mode() ? IMG_HEADING_BUG : IMG_HEADING_BUG_OUTLINE;
    pointer(front, POINTER_BUG, bug_.bug_smoothed() - s.up, bug, ap.heading_mode() ? kCyan : 0,
            bug_arrow);
    // Has to follow the last pointer, since whatever is drawn on the front layer later is missing
    // from this composite.
    gfx_composite_layer(back, front, back);
}

// ---- Navigation mode text -------------------------------------------------------------------

// In the approach phase the approach type names the mode, "APPR" when it has no name of its
// own; loss of integrity and unnamed phases show nothing.
const char* ArcCard::course_mode(const NavView& nav, bool demo, bool vloc) const {
    if (demo) return vloc ? "ILS" : "LPV";
    // A glideslope wins over loc_only, so a localizer counts as "LOC" only without one.
    if (vloc) return nav.glideslope ? "ILS" : nav.loc_only ? "LOC" : "VOR";
    if (!nav.status_valid || nav.loi) return "";
    if (nav.flight_phase == PHASE_APPROACH)
        return status_name(kApproachTypeNames, nav.approach_type, "APPR");
    return flight_phase_text(nav.flight_phase);
}

void ArcCard::mode_text(Pixel* front, const HeadingState& s) {
    const NavView nav = nav_view(nav_views_);
    const Settings& set = settings_;
    const bool demo = flight_.demo_switch_on();
    const bool second_display =
        set.settings_get(CFG_COURSE_DEV) == 1 && set.settings_get(CFG_SERIAL_1) == kSecondDisplay;
    // Demo waives the validity of the signals but not the choice of source: any other source falls
    // through to "VFR".
    const bool gps = nav.source == NAV_SOURCE_GPS && (nav.gps_nav_valid || demo);
    const bool vloc =
        nav.source == NAV_SOURCE_VLOC && (nav.loc_valid || nav.vor_radial_valid || demo);
    const Fonts& fonts = fonts_;
    const int font = fonts.font_for_size(kTextSize);
    // Reset before the early return below; otherwise scale_label would go on drawing over the
    // course mode with an old decision.
    scale_due_ = false;
    if (second_display && (gps || vloc)) {
        mode_ = course_mode(nav, demo, vloc);
        if (mode_[0] != '\0')
            fonts.font_draw_text_centred(front, kW, kH, font, kModeX, kModeY, s.text, mode_);
        return;
    }
    // The box is filled before the text. scale_label gets no HeadingState, so the text colour is
    // kept for it here.
    gfx_fill_box(front, kW, kH, kBoxX0, kBoxY0, kBoxX1, kBoxY1, kBlack);
    scale_due_ = true;
    scale_colour_ = s.text;
    mode_ = nav.efb_source ? "VFR EFB" : "VFR";
    // Yellow needs all three: the flight-bag source, its data no longer fresh, and no valid
    // airspeed.
    const bool stale = nav.efb_source && !nav.efb_fresh && !flight_.ias().valid;
    fonts.font_draw_text_centred(front, kW, kH, font, kModeX, kModeY, stale ? kYellow : s.text,
                                 mode_);
}

// The label lies on the bottom bar's row, so it is drawn once the bar is in place.
void ArcCard::scale_label(Pixel* front) const {
    if (!scale_due_) return;
    const int font = fonts_.font_for_size(kTextSize);
    fonts_.font_draw_text_centred(front, kW, kH, font, kScaleX, kScaleY, scale_colour_,
                                  "< SCALE >");
}

}  // namespace orbis
