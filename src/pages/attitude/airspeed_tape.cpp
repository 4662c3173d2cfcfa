/*
 * Draws the airspeed as a coloured arc that scrolls past a fixed pointer, one speed unit per row,
 * with the speed in digits beside it. The arc's edge tables have to be built once before the first
 * draw. Each draw converts the speed from knots to the chosen unit and stores it, then draws the
 * arc, and the colour the arc returns is used for the digits. The speed limits and marks are
 * compared with the converted speed, so their settings count in the chosen unit.
 */
#include "pages/attitude/airspeed_tape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/instrument.h"
#include "gfx/primitives.h"
#include "pages/attitude/air_common.h"

namespace orbis {
namespace {

// Arc geometry: circles of radius 107 and 104 about (160, 142), rows 217 up to 68.
constexpr float kCentreX = 160.0f;
constexpr int kOuterR2 = 107 * 107;
constexpr int kInnerR2 = 104 * 104;
constexpr int kMidRow = 75;

// These limits are in knots: they are compared with the speed before its conversion to the chosen
// unit.
constexpr float kMinSpeed = 35.0f;
constexpr float kMaxSpeed = 400.0f;
constexpr int kBelowPointer = 80;  // speed units shown below the pointer row
constexpr int kReadoutRowOffset = 2;
constexpr int kLastHiddenY = 80;

// The arc's colours by "UI STYLE": normal, "VINTAGE".
struct ArcColours {
    Pixel red;
    Pixel yellow;
    Pixel green;
    Pixel dark;
    Pixel white;
    Pixel vyse;
};
constexpr ArcColours kArcColours[] = {
    {0xFFFF0000, 0xFFFFFF00, 0xFF00A000, 0xFF404040, 0xFFFFFFFF, 0xFF0000FF},
    {0xFFA00000, 0xFFA0A000, 0xFF00A000, 0xFF404040, 0xFFB0B0B0, 0xFF0000A0},
};

// "IAS UNITS": conversion from knots and the unit label with each "UI FONT".
struct SpeedUnit {
    float factor;
    const char* label;
    const char* label_lcd;
};
constexpr SpeedUnit kSpeedUnits[] = {
    {1.0f, "kts", "KTS"},
    {1.15078f, "mph", "MPH"},
    {1.852f, "kph", "KPH"},
};
constexpr int kLabelSize = 10;
constexpr int kReadoutSize = 25;
constexpr int kLabelX = 32;
constexpr int kLabelY = 115;
constexpr int kBoxX = 2;
constexpr int kBoxY = 121;
constexpr int kDigitsTop = 124;
constexpr int kDigitsRight = 46;      // below 100
constexpr int kDigitsRightWide = 51;  // from 100
constexpr int kNoDataRight = 45;
constexpr int kNoDataTop = 122;
constexpr int kUnitLabelX = 30;
constexpr int kUnitLabelY = 158;
constexpr int kUnitLabelYLcd = 160;

constexpr Pixel kPointerLight = 0xFFDFDFDF;
constexpr Pixel kPointerDark = 0xFF404040;
// The pointer: rows 138 to 141, each a run x0..x1.
struct PointerRun {
    int x0;
    int x1;
    int y;
    Pixel colour;
};
constexpr PointerRun kPointer[] = {
    {53, 61, 138, kPointerLight},
    {54, 61, 139, kPointerLight},
    {54, 61, 140, kPointerDark},
    {55, 62, 141, kTextShadow},
};

const ArcColours& arc_colours(const Instrument& in) {
    return kArcColours[in.settings.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_VINTAGE ? 1 : 0];
}

// Null for a setting outside the table; callers then use the speed unconverted and leave out the
// unit label.
const SpeedUnit* speed_unit(const Instrument& in) {
    const int u = in.settings.settings_get(CFG_IAS_UNITS);
    return u >= 0 && u < static_cast<int>(std::size(kSpeedUnits)) ? &kSpeedUnits[u] : nullptr;
}

// True on three rows around the mark: a mark of 90 matches 89, 90 and 91. A mark of 0 is switched
// off.
bool on_mark(int mark, int i) {
    return mark != 0 && mark - 2 < i && i < mark + 2;
}

}  // namespace

// Limits each speed to the next higher one, working down from vne, so that vso <= vs1 <= vfe <=
// vno <= vne and the tests in band() can run in order. With vne 150, a vno of 165 and a vfe of 155
// both become 150.
VSpeeds effective_vspeeds(int vso, int vs1, int vfe, int vno, int vne) {
    VSpeeds v{};
    v.vne = vne;
    v.vno = std::min(vno, v.vne);
    v.vfe = std::min(vfe, v.vno);
    v.vs1 = std::min(vs1, v.vfe);
    v.vso = std::min(vso, v.vs1);
    return v;
}

struct AirspeedTape::Marks {
    int vmc;
    int vyse;
    const ArcColours& colours;
};

// Stores where the ring's outer and inner edges lie left of the centre on each row. On the middle
// row they are at x = 53 and 56; on the bottom row, 75 rows away, at about 83.7 and 88.
void AirspeedTape::build_geometry() {
    for (int j = 0; j < kRows; ++j) {
        const int a = j - kMidRow;
        x_out_[j] = kCentreX - std::sqrt(static_cast<float>(kOuterR2 - a * a));
        x_in_[j] = kCentreX - std::sqrt(static_cast<float>(kInnerR2 - a * a));
    }
    above_vso_ = false;
}

SpeedBand AirspeedTape::band(int i, const VSpeeds& v) const {
    // The lowest band has one colour on all its rows, chosen by the current speed and not by i:
    // red once the speed is above vso, otherwise dark. Both speed_ and above_vso_ must therefore
    // be up to date before a row is drawn.
    if (i < v.vs1 + 2) return above_vso_ && speed_ != 0 ? SpeedBand::RED : SpeedBand::DARK;
    if (i < v.vno + 2) return SpeedBand::GREEN;
    if (i < v.vne + 2) return SpeedBand::YELLOW;
    return SpeedBand::RED;
}

void AirspeedTape::draw_labels(Pixel* layer, Pixel label_colour) const {
    text_centred_shadowed(in_.fonts, layer, kLabelSize, kLabelX, kLabelY, label_colour, "IAS");
    const SpeedUnit* unit = speed_unit(in_);
    if (unit == nullptr) return;
    const bool lcd = in_.settings.settings_get(CFG_UI_FONT) == UI_FONT_LCD;
    in_.fonts.font_draw_text_centred(
        layer, kDisplayWidth, kDisplayHeight, in_.fonts.font_for_size(kLabelSize), kUnitLabelX,
        lcd ? kUnitLabelYLcd : kUnitLabelY, label_colour, lcd ? unit->label_lcd : unit->label);
}

void AirspeedTape::draw_row(Pixel* layer, int j, int i, const VSpeeds& v, const Marks& m) const {
    const int y = kBottomY - j;
    if (y <= kLastHiddenY) return;
    // Fades the arc out towards its top: 255 from row 107 down, 48 on row 81, the highest one
    // drawn.
    const int alpha = std::clamp(8 * y - 600, 0, 255);
    const float xo = x_out_[j];
    const float xi = x_in_[j];
    const float yl = static_cast<float>(y) + 2.5f;
    const Pixel band_colour = [&] {
        switch (band(i, v)) {
            case SpeedBand::RED:
                return m.colours.red;
            case SpeedBand::GREEN:
                return m.colours.green;
            case SpeedBand::YELLOW:
                return m.colours.yellow;
            default:
                return m.colours.dark;
        }
    }();
    const bool vmc = on_mark(m.vmc, i);
    // A mark replaces the band and the white stripe on its row with a longer line that slopes down
    // two pixels. Where both marks meet, vmc wins.
    if (vmc || on_mark(m.vyse, i)) {
        const Pixel c = with_alpha(vmc ? m.colours.red : m.colours.vyse, alpha);
        gfx_line_aa(layer, kDisplayWidth, kDisplayHeight, xo, yl, xi + 10.5f,
                    static_cast<float>(y) + 4.5f, c);
        return;
    }
    gfx_line_aa(layer, kDisplayWidth, kDisplayHeight, xo, yl, xi + 2.5f, yl,
                with_alpha(band_colour, alpha));
    // The flap range is a white stripe along the inner side of the band, drawn second so that it
    // lies on top where they overlap.
    if (v.vso + 2 <= i && i <= v.vfe)
        gfx_line_aa(layer, kDisplayWidth, kDisplayHeight, xo + 5.0f, yl, xi + 5.5f, yl,
                    with_alpha(m.colours.white, alpha));
}

// Returns the readout colour: white below VNO, yellow up to VNE, red above.
Pixel AirspeedTape::draw_arc(Pixel* layer, const VSpeeds& v) const {
    const Settings& s = in_.settings;
    const Marks m{s.settings_get(CFG_IAS_VMC), s.settings_get(CFG_IAS_VYSE), arc_colours(in_)};
    // Row 80 stands for the current speed: at 100 the bottom row is 20. Near zero the lower rows
    // get negative speeds, which fall in the lowest band.
    for (int j = 0; j < kRows; ++j)
        draw_row(layer, j, speed_ - kBelowPointer + j, v, m);
    // The offset cancels the 2 that band() adds to its limits, so with vno 140 the digits are
    // white at 139 and yellow at 140. The lowest band counts too: with vso 50 and vs1 55, a speed
    // of 52 gives red.
    switch (band(speed_ + kReadoutRowOffset, v)) {
        case SpeedBand::RED:
            return speed_ != 0 ? 0xFFFF0000 : kWhite;
        case SpeedBand::YELLOW:
            return 0xFFFFFF00;
        default:
            return kWhite;
    }
}

void AirspeedTape::draw_readout(Pixel* layer, float v, Pixel colour) {
    readout_colour_ = colour;
    // The range check uses v in knots, while the digits show the converted speed_. The full demo
    // shows them whatever the range or validity.
    readout_shown_ =
        (v >= kMinSpeed && v <= kMaxSpeed && in_.hw.hw_ias_valid()) || in_.flight.demo_full();
    if (!readout_shown_) {
        in_.fonts.font_draw_text_right(layer, kDisplayWidth, kDisplayHeight,
                                       in_.fonts.font_for_size(kReadoutSize), kNoDataRight,
                                       kNoDataTop, kWhite, "---");
        return;
    }
    char text[12];
    std::snprintf(text, sizeof text, "%d", speed_);
    text_right_shadowed(in_.fonts, layer, kReadoutSize,
                        speed_ < 100 ? kDigitsRight : kDigitsRightWide, kDigitsTop, colour, text);
    for (const PointerRun& r : kPointer)
        gfx_hline(layer, kDisplayWidth, kDisplayHeight, r.x0, r.x1, r.y, r.colour);
}

void AirspeedTape::draw(Pixel* layer, Pixel* box_layer, Pixel /*value_colour*/,
                        Pixel label_colour) {
    draw_labels(layer, label_colour);
    float v = in_.flight.ias().value;
    // Below 35 knots the speed is taken as 0, so the arc rests at zero.
    if (v < kMinSpeed) v = 0.0f;
    const SpeedUnit* unit = speed_unit(in_);
    // The fraction is cut off, not rounded: 100 knots is 115.078 mph and shows 115.
    speed_ = static_cast<int>(v * (unit != nullptr ? unit->factor : 1.0f));
    const Sprite& box = in_.sprites.sprite(IMG_READOUT_BOX);
    if (box.pixels != nullptr)
        gfx_copy_image(box_layer, box.pixels, kDisplayWidth, kDisplayHeight, kBoxX, kBoxY,
                       box.width, box.height);
    const Settings& s = in_.settings;
    const VSpeeds vs = effective_vspeeds(s.settings_get(CFG_IAS_VSO), s.settings_get(CFG_IAS_VS1),
                                         s.settings_get(CFG_IAS_VFE), s.settings_get(CFG_IAS_VNO),
                                         s.settings_get(CFG_IAS_VNE));
    // Set before the arc is drawn, because band() reads it, and compared with the limited vso.
    above_vso_ = speed_ > vs.vso;
    // The arc is drawn while the argument is evaluated, so the digits and the pointer land on top
    // of it.
    draw_readout(layer, v, draw_arc(layer, vs));
}

}  // namespace orbis
