/*
 * Draws the vertical deviation scale and its marker on the attitude and heading pages. vdev_draw()
 * passes through a series of conditions (serial port setting, place on the page, a usable source),
 * and shown_ turns true only once the scale has been drawn. The deviation then comes from the
 * demo, the smoothed GPS value or the VLOC glideslope, and draw_marker() turns it into a diamond
 * or an end chevron. The GPS path shares its filter channel with the smoothing bank, which has to
 * be run once per frame pass.
 */
#include "ui/vdi.h"

#include <cmath>

#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/nav_view.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kSerial1SecondDisplay = 5;
// With 25, a steady input of 1.0 gives outputs of 0, 0.04 and 0.0784 on the first passes and
// approaches 1.0 from there.
constexpr int kVdiDivisor = 25;
constexpr float kPi = 3.14159265f;
// Pixels per full scale below and above the centre.
constexpr float kScaleDown = 30.0f;
constexpr float kScaleUp = 32.0f;

// The position is the top-left corner of the scale image.
struct Placement {
    int unit_function;
    bool arc_style;  // heading page in its ARC style
    int x;
    int y;
};
constexpr Placement kAttitudePlace{UF_AI, false, 225, 90};
constexpr Placement kArcPlace{UF_DG, true, 210, 70};
constexpr Placement kHeadingPlace{UF_DG, false, 235, 70};

}  // namespace

// Needed before the first GPS value is drawn: a channel never set up has divisor 0 and yields no
// number, which would leave the scale without a marker.
void VerticalDeviation::vdev_init() {
    smooth_.smooth_setup(SMOOTH_VDI, kVdiDivisor);
    shown_ = false;
}

// The attitude page and the ARC style need the glideslope setting at 1; the heading page's other
// style shows the scale without it. On false, the caller's position is left as it was.
bool VerticalDeviation::place(Place& at) const {
    const bool glideslope = settings_.settings_get(CFG_GLIDESLOPE) == 1;
    const int u = settings_.unit_function();
    const Placement* p = nullptr;
    if (u == UF_AI && glideslope) p = &kAttitudePlace;
    if (u == UF_DG) {
        const bool arc = heading_.style() == HEADING_STYLE_ARC;
        if (arc && !glideslope) return false;
        p = arc ? &kArcPlace : &kHeadingPlace;
    }
    if (p == nullptr) return false;
    at = {p->x, p->y};
    return true;
}

void VerticalDeviation::vdev_draw(Pixel* layer) {
    shown_ = false;
    if (settings_.settings_get(CFG_SERIAL_1) != kSerial1SecondDisplay) return;
    Place at{};
    if (!place(at)) return;
    const NavView nav = nav_view(nav_views_);
    const bool demo = flight_.demo_active();
    // The demo stands in for the validity flags but not for the source, which must still be GPS or
    // VLOC.
    const bool gps =
        nav.source == NAV_SOURCE_GPS && ((nav.vdev_valid && nav.vertical_scale_valid) || demo);
    const bool vloc = nav.source == NAV_SOURCE_VLOC && (nav.gs_dev_valid || demo);
    if (!gps && !vloc) return;

    const Sprite& scale = sprites_.sprite(IMG_VDI_SCALE);
    if (scale.pixels == nullptr) return;
    if (settings_.unit_function() == UF_DG) {
        const Pixel frame = settings_.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_VINTAGE
                                ? kFrameColourVintage
                                : kFrameColour;
        // Filled before the scale is composited, so that it remains visible as a border one pixel
        // outside the image.
        gfx_fill_box(layer, kW, kH, at.x - 1, at.y - 1, at.x + scale.width + 1,
                     at.y + scale.height + 1, frame);
    }
    gfx_composite(layer, scale.pixels, layer, kW, kH, at.x, at.y, scale.width, scale.height);
    shown_ = true;

    float v = 0.0f;
    if (demo) {
        v = flight_.demo_vertical_deviation();
    } else if (gps) {
        // Dividing makes 1.0 full scale. Feeding only stores the input; the output read next dates
        // from the last smooth_run(), so a new deviation shows from the following pass on.
        smooth_.smooth_feed(SMOOTH_VDI, nav.vdev / nav.vertical_scale);
        v = smooth_.smooth_get(SMOOTH_VDI);
    } else {
        v = nav.gs_dev;
    }
    draw_marker(layer, at, v, vloc);
}

// Off-scale deviations show a chevron at the end they lie beyond; a value that is no number
// shows no marker at all.
void VerticalDeviation::draw_marker(Pixel* layer, Place at, float v, bool vloc) {
    const Pixel tint = vloc ? kVlocTint : 0;
    const int scale_h = sprites_.sprite_height(IMG_VDI_SCALE);
    // Negative values lie towards the top. Infinities are caught by these two comparisons, while a
    // NaN fails both and is stopped by the isfinite() test.
    if (v < -kChevronLimit) {
        blit(layer, IMG_VDI_CHEVRON, at.x - 1, at.y, false, tint);
    } else if (v > kChevronLimit) {
        const int hc = sprites_.sprite_height(IMG_VDI_CHEVRON);
        blit(layer, IMG_VDI_CHEVRON, at.x - 1, at.y + scale_h - hc, true, tint);
    } else if (std::isfinite(v)) {
        const int hd = sprites_.sprite_height(IMG_VDI_DIAMOND);
        const float k = v > 0.0f ? kScaleDown : kScaleUp;
        // Gives the diamond's top edge. With the scale at y 90 and 70 high and a diamond of 10,
        // the base is 120; v = 0.5 adds 15 for 135, v = -0.5 takes off 16 for 104.
        const float y = v * k + static_cast<float>(at.y + scale_h / 2 - hd / 2);
        blit(layer, IMG_VDI_DIAMOND, at.x, static_cast<int>(std::round(y)), false, tint);
    }
}

// Markers that are turned or tinted go through the scratch image, which keeps their top-left
// corner; the others are composited as they are.
void VerticalDeviation::blit(Pixel* layer, int image, int x, int y, bool turned, Pixel tint) {
    const Sprite& s = sprites_.sprite(image);
    if (s.pixels == nullptr) return;
    marker_ = {image, x, y, turned, tint};
    if (!turned && tint == 0) {
        gfx_composite(layer, s.pixels, layer, kW, kH, x, y, s.width, s.height);
        return;
    }
    // The scratch image is reused for each such marker, so the previous one must be wiped before
    // drawing.
    scratch_.fill(0);
    Matrix m;
    // Half a turn lets one chevron image serve both ends of the scale.
    if (turned) gfx_rotate_matrix(&m, kPi);
    gfx_draw_rotated_centred_tinted(scratch_.data(), kScratchSize, kScratchSize, s.pixels, s.width,
                                    s.height, static_cast<float>(s.width / 2),
                                    static_cast<float>(s.height / 2), m, 0.0f, tint);
    gfx_composite(layer, scratch_.data(), layer, kW, kH, x, y, kScratchSize, kScratchSize);
}

}  // namespace orbis
