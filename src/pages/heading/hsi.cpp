/*
 * Draws a course pointer turned by the selected course relative to the display's up direction,
 * with a bar displaced sideways by the deviation in dots. Each draw picks the course and the
 * deviation by navigation source, converts dots to a limited pixel offset, and stores the outcome
 * for result(). The drawing step takes the bar offset from that stored result and the pointer head
 * from a cached tinted image, so both must be up to date before it runs. A source with nothing to
 * show still gets the dots and the front part of the pointer.
 */
#include "pages/heading/hsi.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/approach_status.h"
#include "nav/nav_view.h"
#include "nav/obs.h"
#include "pages/heading/heading_draw.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kCx = 160.0f;
constexpr float kCy = 120.0f;
constexpr float kRadians = 0.017453292f;
constexpr float kHeadRadius = 85.0f;
constexpr float kShaftInner = 45.0f;
constexpr float kTailOuter = -95.0f;
constexpr float kToFromRadius = 45.0f;
constexpr float kBarHalf = 45.0f;
constexpr float kDegreesPerVorDot = 5.0f;
constexpr int kTextSize = 10;
constexpr int kLeftX = 120;
constexpr int kRightX = 200;
constexpr int kTextY = 180;
constexpr int kAlertY = 168;
constexpr Pixel kAlertCopy = 0xFF303030;
constexpr int kTo = 1;
constexpr int kFrom = 2;
constexpr Pixel kStale = 0xFFFFFF00;

// Any other value gives an empty string, which annunciate() skips.
const char* to_from_text(int t) {
    return t == kTo ? "TO" : t == kFrom ? "FROM" : "";
}

}  // namespace

// Without valid GPS navigation the cross-track is read against one mile per dot.
Hsi::Deviation Hsi::gps_deviation(const NavView& nav, const HeadingState& s, bool demo) const {
    Deviation d;
    if (!nav.gps_nav_valid) {
        d.dots = s.cross_track;
        if (demo) {
            d.left = nav.efb_source ? "VFR EFB" : "APPR";
            d.right = nav.efb_source ? "1.0nm" : "LPV";
        } else {
            d.left = nav.efb_source ? "VFR EFB" : "VFR";
            d.right = "1.0nm";
            d.yellow_left = nav.efb_source && !nav.efb_fresh;
        }
        return d;
    }
    // Full scale is two dots, so half of it is one dot. With a full scale of 2 and a cross-track
    // of 1.5 this gives 1.5 dots, or 45 pixels. A zero scale gives a centred bar instead of a
    // division by zero.
    const float half_scale = 0.5f * nav.cdi_full_scale;
    d.dots = half_scale > 0.0f ? s.cross_track / half_scale : 0.0f;
    d.to_from = nav.to_from;
    d.right = to_from_text(nav.to_from);
    // This may replace the TO or FROM text just set, but it leaves d.to_from alone, so the TO/FROM
    // head is still drawn.
    if (nav.status_valid) gps_mode_information(nav, d);
    return d;
}

// Loss of integrity says so alone; otherwise the phase, the alert and, on an approach, its type.
void Hsi::gps_mode_information(const NavView& nav, Deviation& d) {
    if (nav.loi) {
        d.left = "GPS LOI";
        d.yellow_left = true;
        d.right = "";
        return;
    }
    d.left = flight_phase_text(nav.flight_phase);
    d.alert = nav.wpt_alert ? "WPT" : nav.msg_alert ? "MSG" : "";
    if (nav.flight_phase == PHASE_APPROACH) d.right = approach_type_text(nav.approach_type);
}

// The sources are tried in order: a valid localizer signal, then a VOR radial, then the demo
// value. If none applies, the deviation is marked as not drawn.
Hsi::Deviation Hsi::vloc_deviation(const NavView& nav, float course, bool demo) {
    Deviation d;
    Smoothing& sm = smooth_;
    if (nav.loc_valid) {
        sm.smooth_feed(SMOOTH_HEADING_ROSE, nav.loc_dev);
        // An input of 1 is full scale, two dots or 60 pixels.
        d.dots = sm.smooth_get(SMOOTH_HEADING_ROSE) * 2.0f;
        if (nav.glideslope || nav.loc_only) {
            d.left = nav.glideslope ? "ILS" : "LOC";
            return d;
        }
        d.left = "VOR";
        // These set the text only; d.to_from stays 0, so no TO/FROM head appears on this path. If
        // both flags are set, FROM wins.
        if (nav.vor_to) d.right = "TO";
        if (nav.vor_from) d.right = "FROM";
        return d;
    }
    if (nav.vor_radial_valid) {
        // On course 90, radial 100 gives e = 10: FROM, two dots. Radial 280 gives -170, which is
        // past 91, so it becomes TO with e = wrap180(350) = -10, minus two dots. From 90 to 91
        // degrees on either side neither case applies, and the text and head stay empty.
        float e = wrap180(nav.vor_radial - course);
        if (e > 91.0f || e < -91.0f) {
            d.to_from = kTo;
            e = wrap180(180.0f - e);
        } else if (e > -90.0f && e < 90.0f) {
            d.to_from = kFrom;
        }
        d.dots = e / kDegreesPerVorDot;
        d.left = "VOR";
        d.right = to_from_text(d.to_from);
        return d;
    }
    if (demo) {
        d.left = "ILS";
        d.dots = flight_.demo_lateral_deviation() * 2.0f;
        return d;
    }
    d.drawn = false;
    return d;
}

void Hsi::prepare(Pixel pointer) {
    // The dot has a fixed colour, so it is rendered on the first draw only.
    if (!dot_ready_) {
        const Bitmap4& b = sprites_.bitmap(BMP_HSI_DOT);
        if (b.data != nullptr)
            gfx_strip4_tinted(dot_.data(), kDotSize, kDotSize, b.data, b.width, b.rows, 0, 0,
                              kDotColour);
        dot_ready_ = true;
    }
    // The head is tinted again only when the pointer colour changes. It is cleared first, so that
    // a missing bitmap cannot leave the old colour behind.
    if (pointer == head_colour_) return;
    head_colour_ = pointer;
    head_.fill(0);
    const Bitmap4& b = sprites_.bitmap(BMP_POINTER_HEAD);
    if (b.data != nullptr)
        gfx_strip4_tinted(head_.data(), kHeadSize, kHeadSize, b.data, b.width, b.rows, 0, 0,
                          pointer);
}

// Empty annunciations are left out rather than drawn as nothing.
void Hsi::annunciate(Pixel* layer, const Deviation& d, Pixel text) const {
    const int font = fonts_.font_for_size(kTextSize);
    const auto say = [&](int x, int y, Pixel colour, const char* words) {
        if (words[0] != '\0')
            fonts_.font_draw_text_centred(layer, kW, kH, font, x, y, colour, words);
    };
    say(kLeftX, kTextY, d.yellow_left ? kStale : text, d.left);
    say(kLeftX, kAlertY, kAlertCopy, d.alert);
    say(kLeftX, kAlertY, text, d.alert);
    say(kRightX, kTextY, text, d.right);
}

void Hsi::draw_geometry(Pixel* front, Pixel* back, float theta, const Deviation& d, Pixel pointer,
                        Pixel text) {
    const float s = std::sin(theta * kRadians);
    const float c = std::cos(theta * kRadians);
    // A point r pixels from the centre along the course, negative r lying on the tail side. At
    // theta 90, r = 85 gives (245, 120). The sideways direction used for the dots and the bar is
    // (c, s).
    const auto along = [&](float r) { return PointF{kCx + r * s, kCy - r * c}; };
    const Sprite dot{dot_.data(), kDotSize, kDotSize};
    const Sprite head{head_.data(), kHeadSize, kHeadSize};
    for (float lateral : {kDotSpacing, 2 * kDotSpacing, -kDotSpacing, -2 * kDotSpacing})
        draw_turned(back, dot, kCx + lateral * c, kCy + lateral * s, theta);
    const PointF tip = along(kHeadRadius);
    draw_turned(front, head, tip.x, tip.y, theta);
    const PointF shaft0 = along(kHeadRadius);
    const PointF shaft1 = along(kShaftInner);
    thick_line(front, shaft0.x, shaft0.y, shaft1.x, shaft1.y, pointer);
    // Everything below depends on a deviation; the dots, head and front shaft above only need the
    // course.
    if (!d.drawn) return;
    annunciate(front, d, text);
    if (d.to_from == kTo) {
        const PointF p = along(kToFromRadius);
        draw_turned(front, head, p.x, p.y, theta);
    } else if (d.to_from == kFrom) {
        const PointF p = along(-kToFromRadius);
        // The same head image turned half round, so that it points towards the tail.
        draw_turned(front, head, p.x, p.y, theta + 180.0f);
    }
    const PointF tail0 = along(kTailOuter);
    const PointF tail1 = along(-kShaftInner);
    thick_line(front, tail0.x, tail0.y, tail1.x, tail1.y, pointer);
    const float bar = r_.bar;
    // The bar runs 45 pixels each way along the course, filling the gap between shaft and tail
    // when centred. At theta 0 with an offset of 30 it goes from (190, 75) to (190, 165).
    thick_line(front, kCx + bar * c + kBarHalf * s, kCy + bar * s - kBarHalf * c,
               kCx + bar * c - kBarHalf * s, kCy + bar * s + kBarHalf * c, pointer);
}

void Hsi::draw(Pixel* front, Pixel* back, const HeadingState& st) {
    const NavView nav = nav_view(nav_views_);
    const bool demo = settings_.settings_get(CFG_DEMO_MODE) != 0;
    const bool vloc = nav.source == NAV_SOURCE_VLOC;
    // The selected course steps towards the OBS once per drawn frame.
    const float course = vloc ? obs_.obs_smoothed() : st.course;
    float theta = wrap180(course - st.up);
    // A non-finite angle would spoil every coordinate, so the pointer then stands straight up.
    if (!std::isfinite(theta)) theta = 0.0f;
    Deviation d;
    if (nav.source == NAV_SOURCE_GPS || nav.source == NAV_SOURCE_FLIGHT_BAG)
        d = gps_deviation(nav, st, demo);
    else if (vloc)
        d = vloc_deviation(nav, course, demo);
    else
        d.drawn = false;
    // Replaced here because std::clamp would pass a NaN through to the bar's coordinates.
    const float dots = std::isfinite(d.dots) ? d.dots : 0.0f;
    // Must be stored before draw_geometry(), which reads r_.bar. Three dots would be 90 pixels and
    // are held at 70, while the dots value itself is kept unlimited.
    r_ = {course,
          dots,
          std::clamp(kDotSpacing * dots, -kBarLimit, kBarLimit),
          d.drawn ? d.to_from : 0,
          d.left,
          d.right,
          d.alert};
    prepare(st.pointer);
    draw_geometry(front, back, theta, d, st.pointer, st.text);
}

}  // namespace orbis
