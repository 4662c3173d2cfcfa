/*
 * Turns sensor and navigation values into the short texts, colours and offsets that data fields
 * show. The functions keep no state: each result depends on the arguments and the constant tables
 * here. Numbers are mostly reduced to whole units or tenths first and split into digits
 * afterwards, so a carry from rounding reaches the leading digits.
 */
#include "pages/fields/field_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/angles.h"
#include "sensors/altimeter.h"

namespace orbis {
namespace {

constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kRed = 0xFFFF0000;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kWindLimit = 99;
constexpr int kGlyphFrom = 2;
constexpr int kCoOkBelow = 75;
constexpr int kCoAlarmFrom = 200;
constexpr int kWideThousands = 10;

// By the unit setting: knots, miles per hour, kilometres per hour.
constexpr float kSpeedFactors[] = {1.0f, 1.15078f, 1.852f};

// Lets callers print the magnitude separately, so the minus survives when the leading digit is 0.
const char* sign_of(int v) {
    return v > 0 ? "+" : v < 0 ? "-" : "";
}

int clamp_wind(float v) {
    const float limit = static_cast<float>(kWindLimit);
    return round_half_away(v > limit ? limit : v < -limit ? -limit : v);
}

// The phases and approach types of the GPS navigator's status word that have a name.
struct Named {
    int value;
    const char* text;
};
constexpr Named kPhases[] = {{0, "ENRT"}, {1, "TERM"}, {4, "OCN"}};
constexpr int kApproachPhase = 2;
constexpr Named kApproaches[] = {{0, "APPR"}, {1, "LNAV"}, {2, "L V"}, {4, "LP"}, {5, "LPV"}};

const char* named(const Named* table, int count, int value) {
    for (int k = 0; k < count; ++k) {
        if (table[k].value == value) return table[k].text;
    }
    return nullptr;
}

constexpr const char* kApModes[] = {"OFF", "HDG", "GPSS", "TRK", "DTRK", "BRG", "EFB"};

constexpr int kSourceVloc = 1;

// The order sets the priority: demo first, then a missing GPS, then a GPS without mode
// information, and loss of integrity ahead of any phase name. A phase or approach type outside the
// tables, such as phase 3, gives nullptr and draws nothing.
NavText gps_mode_text(const NavModeInputs& m) {
    if (m.demo) {
        if (m.source == 0 && m.kestrel) return {"LPV", false};
        return {m.efb_active ? "EFB" : "VFR", false};
    }
    if (!m.gps_valid) return {"---", false};
    if (!m.mode_info) {
        if (m.efb_active) return {"EFB", !m.efb_fresh};
        return {"VFR", false};
    }
    if (m.loi) return {"LOI", true};
    if (m.phase == kApproachPhase)
        return {named(kApproaches, std::size(kApproaches), m.approach), false};
    return {named(kPhases, std::size(kPhases), m.phase), false};
}

// Received signals win over demo here, and a glideslope wins over a localizer.
NavText vloc_mode_text(const NavModeInputs& m) {
    if (m.vloc_glideslope) return {"ILS", false};
    if (m.vloc_loc_only) return {"LOC", false};
    if (m.vloc_localizer || m.vloc_vor) return {"VOR", false};
    if (m.demo) return {"ILS", false};
    return {"---", false};
}

}  // namespace

FieldText heading_text(int degrees) {
    int a = wrap360_int(degrees);
    if (a == 0) a = 360;
    FieldText t{};
    std::snprintf(t.data(), t.size(), "%03d", a);
    return t;
}

FieldText course_text(int degrees) {
    FieldText t{};
    std::snprintf(t.data(), t.size(), "%03d", wrap360_int(degrees));
    return t;
}

// The sign comes from the rounded tenths: -0.04 gives 0 and reads "0.0", while -0.3 gives -3 and
// reads "-0.3".
FieldText load_text(float g) {
    const int tenths = round_half_away(g * 10.0f);
    const int m = std::abs(tenths);
    FieldText t{};
    std::snprintf(t.data(), t.size(), "%s%d.%d", sign_of(tenths), m / 10, m % 10);
    return t;
}

FieldText distance_text(float nm) {
    const int tenths = round_half_away(nm * 10.0f);
    const int m = std::abs(tenths);
    const char* sign = tenths < 0 ? "-" : "";
    FieldText t{};
    // The test uses rounded tenths, so 99.96 becomes 1000 and reads "100", not "100.0". From there
    // the last tenth is dropped, and 123.9 reads "123".
    if (m < 1000)
        std::snprintf(t.data(), t.size(), "%s%d.%d", sign, m / 10, m % 10);
    else
        std::snprintf(t.data(), t.size(), "%s%d", sign, m / 10);
    return t;
}

FieldText cross_track_text(float nm) {
    const int m = std::abs(round_half_away(nm * 10.0f));
    FieldText t{};
    std::snprintf(t.data(), t.size(), "%d.%d", m / 10, m % 10);
    return t;
}

FieldText temperature_text(float celsius, bool fahrenheit) {
    const int v = round_half_away(fahrenheit ? celsius * 1.8f + 32.0f : celsius);
    FieldText t{};
    std::snprintf(t.data(), t.size(), "%s%d", v > 0 ? "+" : "", v);
    return t;
}

float speed_unit_factor(int units) {
    // A unit setting outside the table falls back to knots.
    if (units < 0 || units >= static_cast<int>(std::size(kSpeedFactors))) return 1.0f;
    return kSpeedFactors[units];
}

// Digits are cut, not rounded: -1290 gives "-1" and "200", and 457 gives "+450". Just one form is
// filled, so the caller must look at split before choosing a text.
VsText vs_text(int v, bool dead_band) {
    if (dead_band && v > -100 && v < 100) v = 0;
    const int m = std::abs(v) / 10 * 10;
    VsText out;
    out.split = m >= 1000;
    if (out.split) {
        std::snprintf(out.thousands.data(), out.thousands.size(), "%s%d", sign_of(v), m / 1000);
        std::snprintf(out.hundreds.data(), out.hundreds.size(), "%03d", m % 1000 / 100 * 100);
    } else {
        std::snprintf(out.whole.data(), out.whole.size(), "%s%d", sign_of(v), m);
    }
    return out;
}

DaltText dalt_text(float feet) {
    const int v = round_half_away(feet / 100.0f) * 100;
    const int m = v / 1000;
    DaltText out;
    out.r = m >= kWideThousands ? 5 : 0;
    std::snprintf(out.thousands.data(), out.thousands.size(), "%d", m);
    // Between -1000 and 0 the thousands divide to 0 and lose their sign, so it is written by hand:
    // -500 gives "-0" and "500". At -1500 the division keeps it, giving "-1" and "500".
    if (m == 0 && v < 0) {
        std::snprintf(out.thousands.data(), out.thousands.size(), "-0");
        out.r = 5;
    }
    std::snprintf(out.rest.data(), out.rest.size(), "%03d", std::abs(v - 1000 * m));
    return out;
}

// Cuts to whole hundreds: 4560 gives "4" and "500" with r at -5, and 12000 gives "12" and "000"
// with r at 0.
SplitThousands selected_altitude_text(int feet) {
    SplitThousands out;
    out.r = feet < kWideThousands * 1000 ? -5 : 0;
    std::snprintf(out.thousands.data(), out.thousands.size(), "%d", feet / 1000);
    std::snprintf(out.rest.data(), out.rest.size(), "%03d", feet % 1000 / 100 * 100);
    return out;
}

WindParts wind_parts(float direction, float speed, float heading) {
    // Adding 180 turns the direction the wind comes from into the one it blows towards, relative
    // to the nose. Wind 20 from 270 on heading 360 gives an angle of 90, so head is 0 and cross is
    // 20, from the left.
    const float a = wrap180(direction + 180.0f - heading) * kRadiansPerDegree;
    return {clamp_wind(speed * std::cos(a)), clamp_wind(speed * std::sin(a))};
}

char head_glyph(int head) {
    // Components from -1 to 1 leave the glyph blank.
    return head >= kGlyphFrom ? '{' : head <= -kGlyphFrom ? '|' : ' ';
}

char cross_glyph(int cross) {
    return cross >= kGlyphFrom ? '<' : cross <= -kGlyphFrom ? '>' : ' ';
}

// An error outranks a missing reading. Below 75 the number gives way to "OK", 75 to 199 is yellow
// and 200 upwards red; the other cases leave the colour at 0.
CoText co_text(const CoReading& co) {
    CoText out;
    if (co.error) {
        std::snprintf(out.text.data(), out.text.size(), "ERR");
        out.colour = kRed;
        out.small_font = true;
    } else if (!co.present) {
        std::snprintf(out.text.data(), out.text.size(), "---");
    } else if (co.ppm < kCoOkBelow) {
        std::snprintf(out.text.data(), out.text.size(), "OK");
        out.small_font = true;
    } else {
        std::snprintf(out.text.data(), out.text.size(), "%d", co.ppm);
        out.colour = co.ppm < kCoAlarmFrom ? kYellow : kRed;
    }
    return out;
}

NavText nav_mode_text(const NavModeInputs& m) {
    if (m.source == kSourceVloc) return vloc_mode_text(m);
    if (m.source == 0 || m.source == 2) return gps_mode_text(m);
    return {"---", false};
}

const char* ap_field_text(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kApModes))) return "---";
    return kApModes[mode];
}

}  // namespace orbis
