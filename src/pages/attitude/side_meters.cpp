/*
 * Draws three meters around the horizon: angle of attack, load factor and vertical trend. Each
 * draw() reads the current flight data and settings, scales the value to a limited range and turns
 * it into lit segments or a pointer position. Labels and fixed scale marks go to the back layer,
 * pointers and lit segments to the front. The load-factor and trend pointers ride the same arc,
 * whose column comes from arc_dx(), and both meters ask the altitude readout whether its wide box
 * makes them move over.
 */
#include "pages/attitude/side_meters.h"

#include <algorithm>
#include <cmath>

#include "alerts/alerts.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hw_air_data.h"
#include "pages/attitude/air_common.h"
#include "pages/attitude/altitude_readout.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kLabelFont = 5;
constexpr Pixel kRed = 0xFFFF0000;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kVintageDim = 0xFFD0B04E;
constexpr Pixel kGreyDim = 0xFF808080;

// The arc the pointers ride on: radius 75.
constexpr float kArcR2 = 5625.0f;

void label(const AirContext& c, Pixel* layer, int x, int y, Pixel colour, const char* text) {
    const Fonts& f = c.fonts;
    f.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, kLabelFont, x + 1, y + 1,
                             kTextShadow, text);
    f.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, kLabelFont, x, y, colour, text);
}

Pixel dim_colour(const AirContext& c) {
    return c.settings.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_VINTAGE ? kVintageDim : kGreyDim;
}

void copy_sprite(const AirContext& c, Pixel* layer, int image, int x, int y) {
    const Sprite& s = c.sprites.sprite(image);
    if (s.pixels == nullptr) return;
    gfx_copy_image(layer, s.pixels, kDisplayWidth, kDisplayHeight, x, y, s.width, s.height);
}

void hline(Pixel* layer, int x0, int x1, int y, Pixel c) {
    gfx_hline(layer, kDisplayWidth, kDisplayHeight, x0, x1, y, c);
}

// Horizontal distance from the arc's centre at y rows off the middle: 75 at y = 0, 60 at y = 45.
// Beyond 75 rows the root would be of a negative number and give NaN, so callers limit y first;
// here it stays within 56.
float arc_dx(float y) {
    return std::sqrt(kArcR2 - y * y);
}

// The AoA segments, bottom to top: lit image and place, or the dim run.
struct AoaSegment {
    // The segment is lit once the normalised value reaches this. The last one is 0.99, so full
    // scale lights it without depending on an exact 1.
    float threshold;
    int image;
    int x;
    int y;
    int run_x0;
    int run_x1;
    int run_y;
};
constexpr AoaSegment kAoaSegments[] = {
    {0.1f, IMG_AOA_1, 78, 193, 91, 95, 192}, {0.2f, IMG_AOA_2, 72, 185, 86, 91, 184},
    {0.3f, IMG_AOA_3, 69, 172, 82, 88, 176}, {0.4f, IMG_AOA_4, 67, 163, 77, 84, 166},
    {0.5f, IMG_AOA_5, 65, 151, 74, 82, 154}, {0.6f, IMG_AOA_6, 64, 138, 73, 82, 142},
    {0.7f, IMG_AOA_7, 65, 123, 73, 83, 128}, {0.8f, IMG_AOA_8, 66, 109, 76, 87, 114},
    {0.9f, IMG_AOA_9, 72, 93, 82, 95, 99},   {0.99f, IMG_AOA_10, 78, 77, 90, 104, 85},
};
constexpr float kAoaLimit = 30.0f;

// The G scale's marks: on rows 140 -+ 8k, runs from a_k to b_k out of the scale's edge.
struct GMark {
    int a;
    int b;
};
constexpr GMark kGMarks[] = {{0, 9}, {1, 10}, {2, 12}, {4, 17}, {6, 22}, {10, 28}, {15, 35}};
constexpr int kGMarkPitch = 8;
constexpr int kCentreRow = 140;
constexpr float kGScale = 47.0f;
constexpr float kGPointerLimit = 56.0f;
constexpr float kGLimit = 8.0f;

constexpr float kTrendPerFpm = 0.05f;
constexpr float kTrendLimit = 50.0f;
constexpr int kTrendMarkPitch = 10;

}  // namespace

float AoaIndicator::normalised() const {
    const float a = std::clamp(c_.flight.aoa().value, -kAoaLimit, kAoaLimit);
    // The limits are stored in tenths of a degree: 0 and 150 mean 0 and 15 degrees, and an angle
    // of 7.5 then gives 0.5, which lights the lower five segments.
    const float high = static_cast<float>(c_.settings.settings_get(CFG_AOA_HIGH_LIM)) / 10.0f;
    const float low = static_cast<float>(c_.settings.settings_get(CFG_AOA_LOW_LIM)) / 10.0f;
    // Equal limits would divide by zero below.
    if (high == low) return 0.0f;
    return std::clamp((a - low) / (high - low), 0.0f, 1.0f);
}

void AoaIndicator::draw(Pixel* front, Pixel* back, Pixel label_colour) const {
    label(c_, back, 96, 205, label_colour, "AoA");
    // Without a valid angle a red cross over the label replaces the whole scale, lit and dim parts
    // alike. Full demo skips the validity test.
    if (!c_.flight.demo_full() && !c_.air_hw.hw_aoa_valid()) {
        gfx_line_aa(front, kDisplayWidth, kDisplayHeight, 86, 210, 106, 200, kRed);
        gfx_line_aa(front, kDisplayWidth, kDisplayHeight, 86, 200, 106, 210, kRed);
        return;
    }
    const float n = normalised();
    const Pixel dim = dim_colour(c_);
    for (const AoaSegment& s : kAoaSegments) {
        if (n >= s.threshold)
            copy_sprite(c_, front, s.image, s.x, s.y);
        else
            hline(back, s.run_x0, s.run_x1, s.run_y, dim);
    }
}

float GMeter::normalised(float g) const {
    const float pos = static_cast<float>(c_.settings.settings_get(CFG_G_POS_LIM));
    const float neg = static_cast<float>(c_.settings.settings_get(CFG_G_NEG_LIM));
    // Keeps both divisors below above 0.5: a positive limit of 1.5 g or less, or a negative one of
    // 0.5 g or more, pins the result to 0.
    if (pos - 1.0f <= 0.5f || neg - 1.0f >= -0.5f) return 0.0f;
    g = std::clamp(g, -kGLimit, kGLimit);
    float u = 0.0f;
    // Each side of 1 g has its own scale. With limits of 4 and -2, 2.5 g gives 1.5 / 3 = 0.5 and
    // -0.5 g gives -1.5 / 3 = -0.5; exactly 1 g matches neither line and stays 0.
    if (g > 1.0f) u = (g - 1.0f) / (pos - 1.0f);
    if (g < 1.0f) u = (g - 1.0f) / (1.0f - neg);
    return std::clamp(u, -1.0f, 1.0f);
}

Pixel GMeter::colour() const {
    const Alerts& a = c_.alerts;
    // The warning is tested first, so it outranks a caution that is active at the same time.
    if (a.alert_active(ALERT_G_WARNING)) return kRed;
    if (a.alert_active(ALERT_G_CAUTION_2) || a.alert_active(ALERT_G_CAUTION_1)) return kYellow;
    return kVintageDim;
}

// Where one form puts its scale: the marks run from edge + dir*a to edge + dir*b, and the
// pointers ride the arc on the other side, at arc_x - dir*dx(y) plus their offset.
struct GMeter::Geometry {
    int edge;
    int dir;
    int centre_x0;
    int centre_x1;
    float arc_x;
    float pointer_dx;
    float marker_dx;
};

void GMeter::draw_marks(Pixel* back, const Geometry& geo, Pixel c) const {
    for (int k = 0; k < static_cast<int>(std::size(kGMarks)); ++k) {
        // With dir negative the run is mirrored, so a and b trade places to keep x0 the left end.
        // The outermost mark (15, 35) covers 80 to 100 from edge 65, and 220 to 240 from edge 255.
        const int x0 = geo.dir > 0 ? geo.edge + kGMarks[k].a : geo.edge - kGMarks[k].b;
        const int x1 = geo.dir > 0 ? geo.edge + kGMarks[k].b : geo.edge - kGMarks[k].a;
        hline(back, x0, x1, kCentreRow - kGMarkPitch * k, c);
        hline(back, x0, x1, kCentreRow + kGMarkPitch * k, c);
    }
    hline(back, geo.centre_x0, geo.centre_x1, kCentreRow - 1, c);
    hline(back, geo.centre_x0 - 1, geo.centre_x1 + 1, kCentreRow, c);
    hline(back, geo.centre_x0, geo.centre_x1, kCentreRow + 1, c);
}

void GMeter::draw_pointers(Pixel* front, const Geometry& geo, Pixel c) const {
    const FlightData& f = c_.flight;
    // Rows grow downwards, so the minus sign puts loads above 1 g in the upper half. Full scale is
    // 47 rows, just short of the outermost marks at 48.
    const float ymax = -kGScale * normalised(f.g_max().value);
    const float ymin = -kGScale * normalised(f.g_min().value);
    const float y =
        std::clamp(-kGScale * normalised(f.g_load().value), -kGPointerLimit, kGPointerLimit);
    const int mh = c_.sprites.sprite(IMG_POINTER_TRIANGLE).height / 2;
    // Column of the arc at row yy. At the middle row the left form gives 149 - 75 = 74 and the
    // right one 170 + 75 = 245 with the normal box, before dx is added.
    const auto px = [&](float yy, float dx) {
        return geo.arc_x - static_cast<float>(geo.dir) * arc_dx(yy) + dx;
    };
    copy_sprite(c_, front, IMG_POINTER_TRIANGLE, static_cast<int>(px(ymax, geo.marker_dx)),
                static_cast<int>(ymax - static_cast<float>(mh) + 142.0f));
    copy_sprite(c_, front, IMG_POINTER_TRIANGLE, static_cast<int>(px(ymin, geo.marker_dx)),
                static_cast<int>(ymin - static_cast<float>(mh) + 141.0f));
    // The pointer image is picked by comparing with the colours colour() returns; a colour added
    // there without a case here gets the plain pointer.
    const int image = c == kRed      ? IMG_G_POINTER_RED
                      : c == kYellow ? IMG_G_POINTER_AMBER
                                     : IMG_G_POINTER;
    const Sprite& p = c_.sprites.sprite(image);
    if (p.pixels == nullptr) return;
    gfx_draw_rotated_at(front, kDisplayWidth, kDisplayHeight, p.pixels, p.width, p.height,
                        px(y, geo.pointer_dx), y + 140.0f - static_cast<float>(p.height / 2),
                        Matrix{}, 1.0f);
}

void GMeter::draw(Pixel* front, Pixel* back, Pixel label_colour, Form form) const {
    const Pixel c = colour();
    if (form == LEFT) {
        label(c_, back, 99, 205, label_colour, "GL");
        const Geometry geo{65, 1, 62, 78, 149.0f, -3.0f, -10.0f};
        draw_marks(back, geo, c);
        draw_pointers(front, geo, c);
        return;
    }
    label(c_, back, 222, 205, label_colour, "GL");
    // A wide altitude box pushes the scale nine pixels left. Edge, centre bar and arc all take the
    // same shift, which keeps the pointers lined up with the marks.
    const int s = readout_.wide_box() ? -9 : 0;
    const Geometry geo{255 + s, -1, 240 + s, 255 + s, static_cast<float>(170 + s), 0.0f, 3.0f};
    draw_marks(back, geo, c);
    draw_pointers(front, geo, c);
}

void VerticalTrend::draw(Pixel* front, Pixel* back, Pixel label_colour,
                         bool readout_present) const {
    // The scale normally sits ten pixels further right; it gives up that room only if the wide box
    // is really on this page.
    const int b = readout_present && readout_.wide_box() ? 0 : 10;
    const float v = c_.flight.vertical_speed().value;
    const Pixel dim = dim_colour(c_);
    label(c_, back, 233, 205, label_colour, "VT");
    for (int o = -50; o <= 50; o += kTrendMarkPitch) {
        // Marks are ten pixels long and centred on the arc. With b = 10, the middle one runs from
        // 245 to 255 and the ones 50 rows away from 225 to 235.
        const float x = static_cast<float>(b + 165) + arc_dx(static_cast<float>(o));
        hline(back, static_cast<int>(x - 5.0f), static_cast<int>(x + 5.0f), kCentreRow + o, dim);
    }
    hline(back, b + 231, b + 245, kCentreRow - 1, dim);
    hline(back, b + 230, b + 246, kCentreRow, dim);
    hline(back, b + 231, b + 245, kCentreRow + 1, dim);
    // Without a valid vertical speed the scale stays and only the pointer is left out.
    if (!c_.air_hw.hw_vs_valid()) return;
    // A climb is drawn upwards: 500 feet per minute gives -25 rows, and from 1000 on the pointer
    // stays at 50. The limit also keeps arc_dx() within its range.
    const float y = std::clamp(-kTrendPerFpm * v, -kTrendLimit, kTrendLimit);
    const int h = c_.sprites.sprite(IMG_POINTER_TRIANGLE).height;
    copy_sprite(c_, front, IMG_POINTER_TRIANGLE, round_half_away(165.0f + arc_dx(y)) + b - 10,
                round_half_away(y) - h / 2 + 142);
}

}  // namespace orbis
