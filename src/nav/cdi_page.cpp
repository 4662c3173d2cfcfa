/*
 * Draws the course deviation page: a compass card turned so that the smoothed course is at the
 * top, bearing pointers, a lateral needle with its texts and a vertical bar. Colours and course
 * are fetched first, because the drawing steps after them read those members. The lateral and
 * vertical records are then rebuilt from the current source on every draw, and the drawing methods
 * use only what those records hold. Card, marks, pointers and reticle go to the back layer;
 * needle, bar, texts and the centre lines go to the front.
 */
#include "nav/cdi_page.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "gfx/colour.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/approach_status.h"
#include "nav/course_deviation.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kRadians = 0.017453292f;

// Card and text colours by UI STYLE; the needle colours are the same in every style.
struct PageColours {
    Pixel card;
    Pixel text;
};
constexpr PageColours kPlain{0xFFB0B0B0, 0xFFFFFFFF};
constexpr PageColours kVintage{0xFFD0B04E, 0xFFD0B04E};

constexpr int kLabelFont = 6;
// Each card label is drawn upright in a square cell of this size and then turned, so cell_ must
// hold this many pixels squared.
constexpr int kCellSize = 16;
constexpr int kScratchSize = 32;
// Centred here, a 16 pixel cell covers radii 87 to 103 and stays inside the ticks, which begin at
// 105. That matters because a turned cell replaces what lies under it.
constexpr float kLabelRadius = 95.0f;
constexpr float kTickInner = 105.0f;
constexpr float kHalfTickInner = 110.0f;
constexpr float kTickOuter = 115.0f;
constexpr float kBearingRadius = 103.0f;
constexpr int kReticleX = 85;
constexpr int kReticleY = 45;
// The reticle's scale spans its size less this margin.
constexpr int kReticleMargin = 23;

constexpr float kNeedleTop = 60.0f;
constexpr float kNeedleBottom = 180.0f;
constexpr float kBarLeft = 100.0f;
constexpr float kBarRight = 220.0f;
constexpr float kGpsLimit = 1.0f;
// Lets this needle and bar run a tenth past full scale, where the GPS ones stop at it.
constexpr float kVlocLimit = 1.1f;

constexpr int kTextSize = 10;
constexpr int kLeftX = 120;
constexpr int kRightX = 200;
constexpr int kTextY = 180;
constexpr int kAlertY = 168;
constexpr Pixel kAlertCopy = 0xFF303030;

struct Point {
    float x;
    float y;
};

// Degrees run clockwise from the top of the display: 0 gives (kCx, kCy - r) and 90 gives (kCx + r,
// kCy). The cosine is subtracted because y grows downwards.
Point polar_point(float r, float degrees) {
    const float a = degrees * kRadians;
    return {CdiPage::kCx + r * std::sin(a), CdiPage::kCy - r * std::cos(a)};
}

// "N", "3", "6", "E" ... for the multiples of 30 degrees from 0 to 330.
constexpr const char* kCardTexts[] = {"N", "3",  "6",  "E", "12", "15",
                                      "S", "21", "24", "W", "30", "33"};

// An image centred on (cx, cy), turned clockwise, replacing what it covers of the surface.
void draw_turned(Pixel* s, int w, int h, const Sprite& image, float cx, float cy, float degrees) {
    // A missing image or a non-finite place or angle draws nothing.
    if (image.pixels == nullptr || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(degrees))
        return;
    Matrix m;
    // The sign is reversed so that positive degrees turn the image clockwise, in line with
    // polar_point().
    gfx_rotate_matrix(&m, -degrees * kRadians);
    gfx_draw_rotated_centred(s, w, h, image.pixels, image.width, image.height, cx, cy, m, 0.0f);
}

// A small image composited with its top-left corner at (x, y), the parts off the display left
// out.
void composite_at(Pixel* layer, const Pixel* image, int iw, int ih, int x, int y) {
    gfx_composite_clipped(layer, image, iw, ih, x, y);
}

const char* to_from_text(int t) {
    return t == TO_FROM_TO ? "TO" : t == TO_FROM_FROM ? "FROM" : "";
}

float limited(float v, float limit) {
    // A non-finite value centres the needle; std::clamp would let a NaN pass into the line
    // coordinates.
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f;
}

}  // namespace

void CdiPage::refresh_colours() {
    const int style = c_.settings.settings_get_byte(CFG_UI_STYLE);
    // The colours are looked up again only when the style differs from the last draw's, so a new
    // style shows from the next draw on.
    if (style == colour_style_) return;
    colour_style_ = style;
    // Every style other than vintage uses the plain colours.
    const PageColours& c = style == UI_STYLE_VINTAGE ? kVintage : kPlain;
    card_ = c.card;
    text_ = c.text;
}

void CdiPage::cdi_page_draw(Pixel* front, Pixel* back) {
    refresh_colours();
    // Read once per draw, so that card, ticks and pointers all turn by the same angle.
    course_ = obs_.obs_smoothed();
    const bool demo = c_.flight.demo_active();
    card(back);
    marks(back);
    bearing_pointers(back);
    const Sprite& reticle = c_.sprites.sprite(IMG_DEVIATION_RETICLE);
    if (reticle.pixels != nullptr)
        composite_at(back, reticle.pixels, reticle.width, reticle.height, kReticleX, kReticleY);
    // Two anti-aliased lines half a pixel apart merge into one thicker mark, above and below the
    // card.
    for (float x : {161.0f, 160.5f}) {
        gfx_line_aa(front, kW, kH, x, 0.0f, x, 35.0f, card_);
        gfx_line_aa(front, kW, kH, x, 240.0f, x, 205.0f, card_);
    }
    const int source = c_.nav_views.nav_source.nav_source();
    // Cleared first, so a source that matches neither branch leaves no needle from an earlier
    // draw.
    lateral_ = {};
    if (source == NAV_SOURCE_VLOC)
        lateral_ = vloc_lateral(demo);
    else if (source == NAV_SOURCE_GPS || source == NAV_SOURCE_FLIGHT_BAG)
        lateral_ = gps_lateral(demo);
    draw_lateral(front);
    vertical_ = vertical_deviation(demo);
    draw_vertical(front);
}

// ---- Card -----------------------------------------------------------------------------------

void CdiPage::card(Pixel* back) {
    const Fonts& fonts = c_.fonts;
    for (int h = 0; h < 360; h += 30) {
        // With a course of 90 the "E" lands at 0, the top, and the "N" at -90, the left. Negative
        // angles need no wrapping, since they only go into sine and cosine.
        const float screen = static_cast<float>(h) - course_;
        const char* text = kCardTexts[h / 30];
        // Without clearing, the previous label's characters would stay in the cell under the new
        // one.
        cell_.fill(0);
        const int w = fonts.font_text_width(kLabelFont, text);
        // Centres the text in the cell: a width of 10 starts at 8 - 5 = 3.
        fonts.font_draw_text(cell_.data(), kCellSize, kCellSize, kLabelFont, kCellSize / 2 - w / 2,
                             -1, card_, text);
        const Point p = polar_point(kLabelRadius, screen);
        draw_turned(back, kW, kH, Sprite{cell_.data(), kCellSize, kCellSize}, p.x, p.y, screen);
    }
    for (int a = 0; a < 360; a += 5) {
        const float screen = static_cast<float>(a) - course_;
        // Multiples of 10 degrees get a 10 pixel tick and the fives between them one of 5 pixels,
        // all ending on the same outer radius.
        const Point p0 = polar_point(a % 10 == 0 ? kTickInner : kHalfTickInner, screen);
        const Point p1 = polar_point(kTickOuter, screen);
        gfx_line_aa(back, kW, kH, p0.x, p0.y, p1.x, p1.y, card_);
    }
}

// The fixed 45- and 90-degree marks.
void CdiPage::marks(Pixel* back) const {
    for (int y : {120, 121}) {
        gfx_hline(back, kW, kH, 30, 40, y, card_);
        gfx_hline(back, kW, kH, 280, 290, y, card_);
    }
    gfx_line_aa(back, kW, kH, 70.0f, 29.0f, 75.0f, 34.0f, card_);
    gfx_line_aa(back, kW, kH, 247.0f, 34.0f, 252.0f, 29.0f, card_);
}

// Turned in a scratch image and composited, so that the pointer leaves the ticks under it.
void CdiPage::turned_over(Pixel* layer, int image, float cx, float cy, float degrees) {
    // Checked before the casts below, because converting a NaN or infinite value to int is
    // undefined.
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;
    const int x = static_cast<int>(std::floor(cx));
    const int y = static_cast<int>(std::floor(cy));
    constexpr int kHalf = kScratchSize / 2;
    scratch_.fill(0);
    // The centre's fraction is kept inside the scratch image, so the pointer moves smoothly though
    // the image itself is placed on whole pixels.
    draw_turned(scratch_.data(), kScratchSize, kScratchSize, c_.sprites.sprite(image),
                static_cast<float>(kHalf) + (cx - static_cast<float>(x)),
                static_cast<float>(kHalf) + (cy - static_cast<float>(y)), degrees);
    composite_at(layer, scratch_.data(), kScratchSize, kScratchSize, x - kHalf, y - kHalf);
}

void CdiPage::bearing_pointers(Pixel* back) {
    const bool demo = c_.flight.demo_active();
    const VlocRecord& vloc = c_.nav_views.vloc;
    if (vloc.vloc_vor_bearing_valid() || demo) {
        // The pointer sits at the reciprocal of the received bearing: with 270 received and a
        // course of 90, 270 + 180 - 90 wraps to the top of the card.
        const float a = wrap360(vloc.vloc_vor_bearing() + 180.0f - course_);
        const Point p = polar_point(kBearingRadius, a);
        turned_over(back, IMG_TRIANGLE_GREEN, p.x, p.y, a);
    }
    const Navigation& nav = c_.nav_views.nav;
    if (nav.nav_waypoint_bearing_valid() || demo) {
        // The demo bearing takes precedence even over a valid live one. At a bearing of 45 and a
        // course of 90 the pointer stands at 315, up and to the left.
        const float bearing = demo ? c_.flight.demo_bearing() : nav.nav_waypoint_bearing();
        const float a = wrap360(bearing - course_);
        const Point p = polar_point(kBearingRadius, a);
        turned_over(back, IMG_TRIANGLE_MAGENTA, p.x, p.y, a);
    }
}

// ---- Lateral needle -------------------------------------------------------------------------

CdiPage::Lateral CdiPage::gps_lateral(bool demo) {
    const Navigation& nav = c_.nav_views.nav;
    Lateral l;
    // The record goes back with shown unset, and draw_lateral() then leaves out the texts as well
    // as the needle.
    if (!(nav.nav_xtk_valid() || demo)) return l;
    l.shown = true;
    l.colour = kGpsColour;
    l.deviation =
        limited(nav_lateral_deviation(c_.flight, c_.nav_views, c_.smooth).value, kGpsLimit);
    l.left_colour = l.right_colour = text_;
    const bool flight_bag = c_.nav_views.nav_source.nav_source() == NAV_SOURCE_FLIGHT_BAG;
    if (demo) {
        l.left = flight_bag ? "VFR" : "APPR";
        l.right = flight_bag ? "EFB" : "LPV";
        return l;
    }
    // Status texts need both the status and a valid lateral scale; lacking either, the label falls
    // back to "VFR".
    if (nav.nav_status_valid() && nav.nav_lateral_scale_valid()) {
        gps_status(l);
        return l;
    }
    l.left = "VFR";
    if (flight_bag) {
        l.right = "EFB";
        // The text stays but takes the warning colour when the flight bag source has no valid
        // position.
        if (!nav.nav_position_valid()) l.right_colour = kWarning;
    }
    return l;
}

// The approach status: loss of integrity alone, else the phase, the alert and the approach
// type (TO/FROM without an approach).
void CdiPage::gps_status(Lateral& l) const {
    const Navigation& nav = c_.nav_views.nav;
    const NavStatus& st = nav.nav_status();
    if (st.loi) {
        l.left = "GPS LOI";
        l.left_colour = kWarning;
        // Leaves the alert and the right-hand text unset, so nothing else stands beside the
        // warning.
        return;
    }
    l.left = flight_phase_text(st.phase);
    const bool wpt = nav.nav_wpt_alert_valid() && nav.nav_wpt_alert();
    const bool msg = nav.nav_msg_alert_valid() && nav.nav_msg_alert();
    // The waypoint alert hides a message alert that is active at the same time.
    l.alert = wpt ? "WPT" : msg ? "MSG" : "";
    if (st.mode != APPROACH_NONE)
        l.right = approach_type_text(st.mode);
    else if (nav.nav_from_valid())
        l.right = nav.nav_from() != 0 ? "FROM" : "TO";
}

CdiPage::Lateral CdiPage::vloc_lateral(bool demo) {
    const VlocRecord& v = c_.nav_views.vloc;
    Lateral l;
    if (!(v.vloc_lateral_dev_valid() || v.vloc_vor_bearing_valid() || demo)) return l;
    const CourseDeviation d = nav_lateral_deviation(c_.flight, c_.nav_views, c_.smooth);
    l.shown = true;
    l.colour = kVlocColour;
    l.deviation = limited(d.value, kVlocLimit);
    l.left_colour = l.right_colour = text_;
    if (demo) {
        l.left = "ILS";
    } else if (!v.vloc_lateral_dev_valid()) {
        l.left = "VOR";
        l.right = to_from_text(d.to_from);
    } else if (v.vloc_gs_dev_valid()) {
        l.left = "ILS";
    } else if (v.vloc_loc_valid() && v.vloc_loc() != 0) {
        l.left = "LOC";
    } else {
        l.left = "VOR";
        if (v.vloc_to_valid() && v.vloc_to() != 0) l.right = "TO";
        // Runs after the TO test, so FROM is shown if both flags are set.
        if (v.vloc_from_valid() && v.vloc_from() != 0) l.right = "FROM";
    }
    return l;
}

float CdiPage::needle_x() const {
    const float w =
        static_cast<float>(c_.sprites.sprite_width(IMG_DEVIATION_RETICLE) - kReticleMargin);
    // A deviation of 1 reaches half the scale: for an image 143 pixels wide, (143 - 23) / 2 = 60
    // pixels right of centre. Negative values go left.
    return kCx + lateral_.deviation * w / 2.0f;
}

void CdiPage::draw_lateral(Pixel* front) const {
    if (!lateral_.shown) return;
    const float x = needle_x();
    gfx_line_aa(front, kW, kH, x, kNeedleTop, x, kNeedleBottom, lateral_.colour);
    gfx_line_aa(front, kW, kH, x + 1.0f, kNeedleTop, x + 1.0f, kNeedleBottom, lateral_.colour);
    const Fonts& fonts = c_.fonts;
    const int font = fonts.font_for_size(kTextSize);
    const auto say = [&](int tx, int ty, Pixel colour, const char* text) {
        // Labels a source does not set are empty, and skipping them here saves each caller a test.
        if (text[0] != '\0')
            fonts.font_draw_text_centred(front, kW, kH, font, tx, ty, colour, text);
    };
    say(kLeftX, kTextY, lateral_.left_colour, lateral_.left);
    say(kLeftX, kAlertY, kAlertCopy, lateral_.alert);
    say(kLeftX, kAlertY, text_, lateral_.alert);
    say(kRightX, kTextY, lateral_.right_colour, lateral_.right);
}

// ---- Vertical bar ---------------------------------------------------------------------------

// The GPS navigator's vertical deviation or the glideslope; the flight bag has neither.
CdiPage::Vertical CdiPage::vertical_deviation(bool demo) const {
    const int source = c_.nav_views.nav_source.nav_source();
    const Navigation& nav = c_.nav_views.nav;
    Vertical v;
    if (source == NAV_SOURCE_GPS) {
        // GPS needs a valid vertical scale as well as the deviation, where the glideslope below
        // needs only its own flag. The demo passes both tests.
        if (!((nav.nav_vdev_valid() && nav.nav_vertical_scale_valid()) || demo)) return v;
        v = {true, limited(nav_vertical_deviation(c_.flight, c_.nav_views).value, kGpsLimit),
             kGpsColour};
    } else if (source == NAV_SOURCE_VLOC) {
        if (!(c_.nav_views.vloc.vloc_gs_dev_valid() || demo)) return v;
        v = {true, limited(nav_vertical_deviation(c_.flight, c_.nav_views).value, kVlocLimit),
             kVlocColour};
    }
    return v;
}

float CdiPage::bar_y() const {
    const float h =
        static_cast<float>(c_.sprites.sprite_height(IMG_DEVIATION_RETICLE) - kReticleMargin);
    // A positive deviation moves the bar down, as y grows downwards.
    return kCy + vertical_.deviation * h / 2.0f;
}

void CdiPage::draw_vertical(Pixel* front) const {
    if (!vertical_.shown) return;
    const float y = bar_y();
    // Three lines one pixel apart make the bar thicker, centred on y.
    for (float dy : {-1.0f, 0.0f, 1.0f})
        gfx_line_aa(front, kW, kH, kBarLeft, y + dy, kBarRight, y + dy, vertical_.colour);
}

}  // namespace orbis
