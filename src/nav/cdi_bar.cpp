/*
 * Draws the small deviation bar on the attitude and heading pages, provided the course deviation
 * setting is on and the second display is on serial port 1. A draw first moves the vertical offset
 * one step, then works out deviation, colour and arrow for the current source in a local record.
 * The scale goes to the back layer, the arrow and the navigator's message to the front one. The
 * finished record is published last, so shown() describes a complete draw or, after an early
 * return, nothing drawn. The offset and the tinted arrow image carry over from draw to draw.
 */
#include "nav/cdi_bar.h"

#include <algorithm>
#include <cmath>

#include "gfx/colour.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/course_deviation.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/vloc_record.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/ui_status.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kSecondDisplay = 5;
constexpr Pixel kFrame = 0xFF808080;
constexpr Pixel kFrameVintage = 0xFFC0A03E;
constexpr float kPi = 3.14159265f;
// The arrow's centre: x = kArrowX + u * kArrowSpan / 2, y = top + kArrowDown; a FROM arrow sits
// higher.
constexpr float kArrowX = 164.0f;
// Pixels between deviations -1 and +1: a deviation of 1 puts the arrow 31.5 pixels right of
// centre, and the limit of 1.3 about 41.
constexpr float kArrowSpan = 63.0f;
constexpr float kArrowDown = 11.0f;
constexpr float kFromRaise = 8.0f;
constexpr float kArrowScale = 1.2f;
// Has to agree with the 32 x 32 pixels that scratch_ holds.
constexpr int kScratchSize = 32;

// The navigator's messages above the scale.
constexpr Pixel kMessageBox = 0xFF404040;
constexpr Pixel kMessageCopy = 0xFF303030;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr int kTextSize = 10;

float limited(float v) {
    // std::clamp would hand a NaN straight through, and it would then reach the integer casts in
    // arrow(). An infinite value is centred too, not held at the limit.
    return std::isfinite(v) ? std::clamp(v, -CdiBar::kLimit, CdiBar::kLimit) : 0.0f;
}

CdiBar::Arrow arrow_of(ToFrom t) {
    return t == TO_FROM_TO     ? CdiBar::ARROW_TO
           : t == TO_FROM_FROM ? CdiBar::ARROW_FROM
                               : CdiBar::ARROW_NONE;
}

}  // namespace

// Up out of the prompt box's way while anything is open, back down when all is closed.
void CdiBar::slide() {
    const int target = dispatch_.ui_idle() ? 0 : kRaised;
    // In steps of 3 the offset passes -37 and rests at -39: each later call adds 3 in the first
    // test and takes it off in the second. That order matters, since the reverse would rest at
    // -36. On the way down, -39 reaches 0 exactly in 13 draws.
    if (offset_ < target) offset_ += kSlideStep;
    if (offset_ > target) offset_ -= kSlideStep;
}

// The deviation and arrow of the source, false when it has nothing to show. The flight bag's
// guidance has no bar.
bool CdiBar::deviation(Shown& s) {
    const bool demo = c_.flight.demo_active();
    const int source = c_.nav_views.nav_source.nav_source();
    if (source == NAV_SOURCE_VLOC) {
        const VlocRecord& v = c_.nav_views.vloc;
        // Either a lateral deviation or a VOR bearing is enough; the demo needs neither.
        if (!(demo || v.vloc_lateral_dev_valid() || v.vloc_vor_bearing_valid())) return false;
        const CourseDeviation d = nav_lateral_deviation(c_.flight, c_.nav_views, c_.smooth);
        s.deviation = limited(d.value);
        s.colour = kVlocColour;
        if (demo)
            s.arrow = ARROW_TO;
        else if (v.vloc_lateral_dev_valid())
            s.arrow = v.vloc_from_valid() && v.vloc_from() != 0 ? ARROW_FROM : ARROW_TO;
        else
            s.arrow = arrow_of(d.to_from);
        return true;
    }
    if (source != NAV_SOURCE_GPS) return false;
    const Navigation& nav = c_.nav_views.nav;
    if (!(demo || nav.nav_xtk_valid())) return false;
    s.deviation = limited(nav_lateral_deviation(c_.flight, c_.nav_views, c_.smooth).value);
    s.colour = kGpsColour;
    s.arrow = nav.nav_lateral_scale_valid() ? ARROW_NONE : ARROW_TO;
    // A valid FROM flag overrides the default from the line above, whichever way that went.
    if (nav.nav_from_valid()) s.arrow = nav.nav_from() != 0 ? ARROW_FROM : ARROW_TO;
    return true;
}

void CdiBar::scale(Pixel* back, int top, bool framed) const {
    const Sprite& img = c_.sprites.sprite(IMG_DEVIATION_SCALE);
    if (img.pixels == nullptr) return;
    if (framed) {
        const bool vintage = c_.settings.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_VINTAGE;
        // Filled slightly larger than the image and before it, so that the rim stays visible as a
        // frame.
        gfx_fill_box(back, kW, kH, kScaleX - 1, top - 1, kScaleX + img.width + 1,
                     top + img.height + 1, vintage ? kFrameVintage : kFrame);
    }
    gfx_composite(back, img.pixels, back, kW, kH, kScaleX, top, img.width, img.height);
}

// The tinted arrow is turned in a scratch image and composited, so that it leaves the page
// under it alone.
void CdiBar::arrow(Pixel* front, const Shown& s) {
    if (s.arrow == ARROW_NONE) return;
    // The bitmap is tinted again only when the source's colour changes. The initial 0 matches
    // neither colour, so the first arrow gets its image.
    if (s.colour != arrow_colour_) {
        arrow_colour_ = s.colour;
        arrow_.fill(0);
        const Bitmap4& b = c_.sprites.bitmap(BMP_DEVIATION_ARROW);
        if (b.data != nullptr)
            gfx_strip4_tinted(arrow_.data(), kArrowSize, kArrowSize, b.data, b.width, b.rows, 0, 0,
                              s.colour);
    }
    // The whole pixels place the scratch image and the fraction goes into the drawing: x = 164.5
    // gives 164 here and 16.5 in the scratch image, so the arrow glides instead of jumping.
    const int x = static_cast<int>(std::floor(s.x));
    const int y = static_cast<int>(std::floor(s.y));
    constexpr int kHalf = kScratchSize / 2;
    scratch_.fill(0);
    Matrix m;
    m.inv_scale = kArrowScale;
    if (s.arrow == ARROW_FROM) gfx_rotate_matrix(&m, kPi);
    gfx_draw_rotated_centred(scratch_.data(), kScratchSize, kScratchSize, arrow_.data(), kArrowSize,
                             kArrowSize, static_cast<float>(kHalf) + s.x - x,
                             static_cast<float>(kHalf) + s.y - y, m, 0.0f);
    const int left = x - kHalf;
    const int top = y - kHalf;
    // The block is composited whole or not at all. A TO arrow on the heading page at rest has y =
    // 223 and covers rows 207 to 238.
    if (left < 0 || top < 0 || left + kScratchSize > kW || top + kScratchSize > kH) return;
    gfx_composite(front, scratch_.data(), front, kW, kH, left, top, kScratchSize, kScratchSize);
}

// Loss of integrity, else the waypoint or message alert, in a box above the scale.
void CdiBar::gps_message(Pixel* front, Shown& s) const {
    const Navigation& nav = c_.nav_views.nav;
    const Fonts& fonts = c_.fonts;
    const int font = fonts.font_for_size(kTextSize);
    const int top = s.top;
    if (nav.nav_status_valid() && nav.nav_status().loi) {
        s.message = "GPS LOI";
        gfx_fill_box(front, kW, kH, 130, top - 13, 190, top + 1, kMessageBox);
        fonts.font_draw_text_centred(front, kW, kH, font, 160, top - 6, kMessageCopy, s.message);
        fonts.font_draw_text_centred(front, kW, kH, font, 160, top - 6, kYellow, s.message);
        return;
    }
    const bool wpt = nav.nav_wpt_alert_valid() && nav.nav_wpt_alert();
    const bool msg = nav.nav_msg_alert_valid() && nav.nav_msg_alert();
    if (!wpt && !msg) return;
    // With both alerts active the waypoint alert wins. The text is a literal, so the pointer stays
    // good in shown_ after the draw.
    s.message = wpt ? "WPT" : "MSG";
    gfx_fill_box(front, kW, kH, 140, top - 13, 180, top + 1, kMessageBox);
    fonts.font_draw_text_centred(front, kW, kH, font, 160, top - 6, kWhite, s.message);
}

void CdiBar::cdi_bar_draw(Pixel* front, Pixel* back) {
    shown_ = {};
    const Settings& set = c_.settings;
    if (set.settings_get(CFG_COURSE_DEV) == 0 || set.settings_get(CFG_SERIAL_1) != kSecondDisplay)
        return;
    const int u = set.unit_function();
    if (u != UF_AI && u != UF_DG) return;
    // Runs only past the tests above, so the offset stands still while another page is up, yet it
    // keeps moving when the source has nothing to show.
    slide();
    Shown s;
    if (!deviation(s)) return;
    s.drawn = true;
    s.top = (u == UF_AI ? kAttitudeTop : kHeadingTop) + offset_;
    s.x = kArrowX + s.deviation * kArrowSpan / 2.0f;
    // With top at 190 a TO arrow is centred at 201 and a FROM arrow at 193.
    s.y = static_cast<float>(s.top) + kArrowDown - (s.arrow == ARROW_FROM ? kFromRaise : 0.0f);
    scale(back, s.top, u == UF_DG);
    arrow(front, s);
    if (c_.nav_views.nav_source.nav_source() == NAV_SOURCE_GPS) gps_message(front, s);
    shown_ = s;
}

}  // namespace orbis
