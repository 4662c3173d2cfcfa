#pragma once

#include <array>

#include "gfx/surface.h"
#include "pages/fields/field_sources.h"

namespace orbis {

// The text of one value of a data field.
using FieldText = std::array<char, 16>;

// Three-digit headings: 0 shows as 360, leading zeros below 100 (007).
FieldText heading_text(int degrees);
// Three-digit courses: 0 shows as 000.
FieldText course_text(int degrees);
// A load factor to 0.1 with its sign; 0.0 has none.
FieldText load_text(float g);
// Rounded to 0.1: one decimal below 100, whole from 100 (9.96 -> 10.0, 123.4 -> 123).
FieldText distance_text(float nm);
// Rounded to 0.1, no sign, one decimal.
FieldText cross_track_text(float nm);
// Rounded, "+" when positive, in Fahrenheit when asked.
FieldText temperature_text(float celsius, bool fahrenheit);
// The factor from knots to the speed unit of "TAS UNITS", "IAS UNITS" or "WIND UNITS".
float speed_unit_factor(int units);

// The "VS" layout: tens with a sign; from 1000 the thousands and the hundreds apart.
struct VsText {
    bool split = false;
    FieldText whole{};      // below 1000
    FieldText thousands{};  // from 1000, signed
    FieldText hundreds{};   // from 1000, 000 .. 900
};
// dead_band: -100 < v < 100 reads as 0.
VsText vs_text(int v, bool dead_band);

// Density altitude to 100 feet in split thousands; r moves both texts right.
struct DaltText {
    FieldText thousands{};
    FieldText rest{};
    int r = 0;
};
DaltText dalt_text(float feet);

// Selected altitude in split thousands; r moves both texts for four-digit altitudes.
struct SplitThousands {
    FieldText thousands{};
    FieldText rest{};
    int r = 0;
};
SplitThousands selected_altitude_text(int feet);

// Head and cross components of the wind, limited to -99..99 and rounded; positive head is wind
// from behind, positive cross wind from the left.
struct WindParts {
    int head = 0;
    int cross = 0;
};
WindParts wind_parts(float direction, float speed, float heading);
// The arrow-head glyphs of font 5 for the two components (a blank when near 0).
char head_glyph(int head);
char cross_glyph(int cross);

// "CO": the text, its colour (0: the slot colour) and whether it takes the size-14 font.
struct CoText {
    FieldText text{};
    Pixel colour = 0;
    bool small_font = false;
};
CoText co_text(const CoReading& co);

// "NAV": the text (nullptr: nothing drawn) and whether it is a caution (yellow).
struct NavText {
    const char* text = nullptr;
    bool caution = false;
};
NavText nav_mode_text(const NavModeInputs& m);

// "AP": the autopilot mode's short name, "---" for others.
const char* ap_field_text(int mode);

}  // namespace orbis
