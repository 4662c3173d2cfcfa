/*
 * Draws a strip of 160 degrees, one pixel per degree, centred on a smoothed heading or GPS track,
 * with pointers placed by their angular distance from the shown angle. The strip is rendered once
 * at start-up in two versions half a pixel apart, and each draw copies the window it needs to the
 * back layer, while the pointers go to the front layer. The smoothing step stores the shown angle
 * in the object and the pointers read it from there, so it has to run before them. The corner cuts
 * overwrite strip pixels and therefore come last.
 */
#include "pages/heading/heading_tape.h"

#include <cmath>

#include "common/angles.h"
#include "gfx/damage.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/nav_view.h"
#include "pages/fields/field_context.h"
#include "pages/heading/heading_draw.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/heading_bug.h"
#include "ui/smoothing.h"
#include "ui/ui_status.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kMessageSize = 10;
constexpr int kMarkFont = 6;
// Added to the rows of the labels and the message in the EFIS style, so the labels move from row
// 46 up to row 41. The strip itself stays put.
constexpr int kEfisShift = -5;
constexpr Pixel kShadow = 0xFF303030;
constexpr Pixel kMarkShadow = 0xFF000000;
constexpr Pixel kFrameColour = 0xFF808080;
constexpr Pixel kMessageColour = 0xFFFFFF00;
constexpr Pixel kCyan = 0xFF00FFFF;
constexpr Pixel kMagenta = 0xFFFF00FF;

// Offsets from column 160, in pixels and therefore also in degrees. The strip reaches from -80 to
// +79, so these limits keep the pointers' reference columns on it. Beyond the first limit the line
// is dropped; beyond the other two the image is held at the limit.
constexpr int kTrackLineLimit = 72;
constexpr int kBearingLimit = 73;
constexpr int kBugLimit = 68;
constexpr int kBearingY = 62;
constexpr int kBugY = 56;
constexpr int kLineTop = 55;
constexpr int kLineBottom = 75;
constexpr int kMarkY = 78;

// The labels of the two fields: image and place, y relative to row 46.
struct TapeLabel {
    int image;
    int x;
};
constexpr TapeLabel kTrackLabels[] = {{IMG_LABEL_GPS, 120}, {IMG_LABEL_TRK, 177}};
constexpr TapeLabel kHeadingLabels[] = {{IMG_LABEL_DG, 124}, {IMG_LABEL_HDG, 172}};
constexpr int kLabelY = 46;

// Pixels cleared at each end of the top and bottom rows, going inwards from the corner.
constexpr int kCornerCut[] = {3, 2, 1};

// The GPS ground track, as the heading displays take it.
FlightValue gps_track(const HeadingContext& c, const NavView& nav) {
    if (c.flight.demo_switch_on()) return {c.flight.demo_ground_track(), true};
    if (!nav.track_valid) return {0.0f, false};
    // The setting chooses between two track values of the navigation view: nonzero takes
    // track_now, zero takes track.
    const bool stab = c.settings.settings_get(CFG_TRAK_STAB) != 0;
    return {stab ? nav.track_now : nav.track, true};
}

// The bearing is passed on even when it is not valid, so callers must test the flag before using
// the value.
FlightValue gps_bearing(const HeadingContext& c, const NavView& nav) {
    if (c.flight.demo_switch_on()) return {c.flight.demo_bearing(), true};
    return {nav.waypoint_bearing, nav.waypoint_bearing_valid};
}

}  // namespace

// Until this has run, both strips are all zero and the smoothing channel that the tape feeds has
// not been set up here.
void HeadingTape::build() {
    const BitmapId ids[2] = {BMP_HEADING_TAPE_0, BMP_HEADING_TAPE_1};
    for (int phase = 0; phase < 2; ++phase) {
        // Cleared first, so that a missing bitmap leaves an empty strip.
        strips_[phase].fill(0);
        const Bitmap4& b = c_.sprites.bitmap(ids[phase]);
        if (b.data == nullptr) continue;
        gfx_strip4_grey(strips_[phase].data(), kStripWidth, kStripRows, b.data, b.width, b.rows, 0,
                        0);
    }
    c_.smooth.smooth_setup(SMOOTH_HEADING_A, kTapeDivisor);
    c_.smooth.smooth_setup(SMOOTH_HEADING_B, kSecondDivisor);
}

HeadingTape::Offset HeadingTape::pointer_offset(float angle, float shown, int limit) {
    // Folding makes the difference take the short way round: angle 10 with 350 shown gives 20, not
    // -340. The cast below truncates towards zero, so differences of 0.9 and -0.9 both land on the
    // centre.
    const float d = wrap180(angle - shown);
    if (!std::isfinite(d)) return {0, 0};
    int x = static_cast<int>(d);
    if (x > limit) return {limit, 1};
    if (x < -limit) return {-limit, -1};
    return {x, 0};
}

// The channel is fed the angle unwrapped to the turn nearest its output, so that the tape
// runs the short way through north.
float HeadingTape::smooth_shown(float angle) {
    Smoothing& sm = c_.smooth;
    const float last = sm.smooth_get(SMOOTH_HEADING_A);
    float input = angle;
    // Adds whole turns only. With the output at 359 and a new angle of 2, round(357 / 360) is 1
    // and the channel is fed 362, three degrees on, instead of running back through south.
    if (std::isfinite(last)) input += 360.0f * std::round((last - angle) / 360.0f);
    sm.smooth_feed(SMOOTH_HEADING_A, input);
    float out = sm.smooth_get(SMOOTH_HEADING_A);
    if (!std::isfinite(out)) out = 0.0f;
    shown_ = wrap360(out);
    // The remainder keeps the whole number below 360 even if folding returns 360 itself.
    shown_int_ = static_cast<int>(shown_) % 360;
    return shown_;
}

void HeadingTape::copy_strip(Pixel* layer, float angle) const {
    const float base = std::floor(angle);
    // The fraction selects the strip and the whole degrees select the window. For 90.7 this is
    // strip 1 with first = 90 - 80 = 10, so strip column 90 lands on display column 160.
    const int phase = angle - base >= 0.5f ? 1 : 0;
    const Pixel* strip = strips_[phase].data();
    const int first = wrap360_int(static_cast<int>(base) - kColumns / 2) % kStripWidth;
    // The loop below writes pixels directly, so the rows are reported here. The corners cut later
    // by frame() lie within the same rows.
    gfx_mark_rows(layer, kW, kH, kTop, kTop + kStripRows);
    for (int r = 0; r < kStripRows; ++r) {
        Pixel* dst = layer + (kTop + r) * kW + kLeft;
        const Pixel* src = strip + r * kStripWidth;
        for (int c = 0; c < kColumns; ++c)
            dst[c] = src[(first + c) % kStripWidth];
    }
}

void HeadingTape::labels(Pixel* back, bool track, int d) const {
    for (const TapeLabel& l : track ? kTrackLabels : kHeadingLabels)
        composite_clipped(back, c_.sprites.sprite(l.image), l.x, kLabelY + d);
}

void HeadingTape::pinned_mark(Pixel* front, int side, int left_x, int right_x, Pixel colour) const {
    // Side 0 means the pointer was not limited, so it gets no arrow.
    if (side == 0) return;
    centred_over_shadow(c_.fonts, front, kMarkFont, side < 0 ? left_x : right_x, kMarkY, colour,
                        kMarkShadow, side < 0 ? "<" : ">");
}

// Drawn in this order, so that the bug lies over the others.
void HeadingTape::pointers(Pixel* front, bool track) {
    const NavView nav = nav_view(c_.nav_views);
    const AutopilotView ap = autopilot_view(c_.ap);
    const float shown = shown_;
    const auto image_x = [](const Sprite& s, int off) { return kCentre + off + 1 - s.width / 2; };

    FlightValue line{0.0f, false};
    Pixel line_colour = kMagenta;
    // On the track tape the line shows the heading, and only while the autopilot is in heading
    // mode. On the heading tape it shows the GPS track.
    if (track) {
        if (ap.heading_mode()) line = c_.flight.heading();
        line_colour = kCyan;
    } else {
        line = gps_track(c_, nav);
    }
    if (line.valid) {
        // A limit of 1000 is beyond any folded difference, so the offset comes back unpinned and
        // the test below can drop the line instead of holding it at the edge.
        const Offset o = pointer_offset(line.value, shown, 1000);
        if (o.x >= -kTrackLineLimit && o.x <= kTrackLineLimit) {
            const float x = static_cast<float>(kCentre + o.x);
            gfx_line_aa(front, kW, kH, x, kLineTop, x, kLineBottom, line_colour);
        }
    }

    const FlightValue bearing = gps_bearing(c_, nav);
    if (bearing.valid) {
        const Sprite& s = c_.sprites.sprite(IMG_TRIANGLE_MAGENTA);
        const Offset o = pointer_offset(bearing.value, shown, kBearingLimit);
        composite_clipped(front, s, image_x(s, o.x), kBearingY);
        pinned_mark(front, o.side, 90, 230, kMagenta);
    }

    if (ap.steering_mode() && ap.target != kNoTarget) {
        const Sprite& s = c_.sprites.sprite(IMG_HEADING_BUG);
        const Offset o = pointer_offset(ap.target, shown, kBugLimit);
        composite_clipped(front, s, image_x(s, o.x), kBugY);
        pinned_mark(front, o.side, 100, 220, kMagenta);
    }

    // Unlike the pointers above, the bug is drawn on every call; the autopilot mode only changes
    // its image and colour.
    const float bug = c_.bug.bug_smoothed();
    const int image =
        ap.heading_mode() || ap.track_mode() ? IMG_HEADING_BUG : IMG_HEADING_BUG_OUTLINE;
    const Sprite& s = c_.sprites.sprite(image);
    const Offset o = pointer_offset(bug, shown, kBugLimit);
    composite_clipped(front, s, image_x(s, o.x), kBugY, ap.heading_mode() ? kCyan : 0);
    pinned_mark(front, o.side, 100, 220, ap.heading_mode() ? kCyan : kMagenta);
}

void HeadingTape::frame(Pixel* front, Pixel* back, bool efis) const {
    if (efis) {
        gfx_hline(front, kW, kH, kLeft, kLeft + kColumns - 1, kTop, kFrameColour);
        gfx_hline(front, kW, kH, 72, 247, 77, kFrameColour);
        return;
    }
    const int bottom = kTop + kStripRows - 1;
    // Step k works on the k-th row from the top and from the bottom: three pixels go at each end
    // of rows 55 and 74, two in rows 56 and 73, one in rows 57 and 72.
    for (int k = 0; k < static_cast<int>(std::size(kCornerCut)); ++k) {
        for (int c = 0; c < kCornerCut[k]; ++c) {
            for (int y : {kTop + k, bottom - k}) {
                back[y * kW + kLeft + c] = 0;
                back[y * kW + kLeft + kColumns - 1 - c] = 0;
            }
        }
    }
}

// Field 1 outside demo mode without a GPS position and track: only the reason is shown.
bool HeadingTape::no_data(FieldContext& ctx, int d) const {
    if (c_.flight.demo_switch_on()) return false;
    const NavView nav = nav_view(c_.nav_views);
    if (nav.position_valid && nav.track_valid) return false;
    const char* text = nav.gps_valid ? "NO GPS" : "NO DATA";
    const int font = c_.fonts.font_for_size(kMessageSize);
    // The dark copy sits one row lower and is drawn first, so that the yellow text covers it where
    // they overlap.
    c_.fonts.font_draw_text_centred(ctx.front, kW, kH, font, kCentre, 61 + d, kShadow, text);
    c_.fonts.font_draw_text_centred(ctx.front, kW, kH, font, kCentre, 60 + d, kMessageColour, text);
    return true;
}

void HeadingTape::draw(FieldContext& ctx, bool track) {
    // Set before the early returns, so reference() follows the requested field even when nothing
    // is drawn. The shown angle, by contrast, keeps its last value on those returns.
    reference_ = track ? 1 : 0;
    if (c_.dispatch.on_transponder_page()) return;
    const bool efis = c_.settings.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_EFIS;
    const int d = efis ? kEfisShift : 0;
    if (track && no_data(ctx, d)) return;
    labels(ctx.back, track, d);
    const FlightValue angle = track ? gps_track(c_, nav_view(c_.nav_views)) : c_.flight.heading();
    // A non-finite angle is replaced by 0 before it can reach the smoothing channel.
    const float shown = smooth_shown(std::isfinite(angle.value) ? angle.value : 0.0f);
    copy_strip(ctx.back, shown);
    pointers(ctx.front, track);
    frame(ctx.front, ctx.back, efis);
}

}  // namespace orbis
