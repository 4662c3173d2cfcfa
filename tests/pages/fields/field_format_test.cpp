/*
 * Checks the texts and flags that the field formatters derive from plain numbers, with no
 * instrument or screen involved. The tests are mostly tables of rows chosen around rounding
 * limits, sign changes and wrap-around, and a loop feeds each row to the formatters. One helper
 * turns the character buffers into strings before they are compared. The loops attach the row's
 * input or name to a failure, and rows don't depend on one another.
 */
#include "pages/fields/field_format.h"

#include <gtest/gtest.h>

#include <string>

namespace orbis::test {
namespace {

// Reads the buffer up to its terminating zero, so that EXPECT_EQ compares characters and not
// addresses.
std::string str(const FieldText& t) {
    return t.data();
}

// Both texts bring an angle into one turn and pad it to three digits: 725 - 720 gives 005. They
// differ at zero, where a heading reads 360 and a course 000. An input of exactly 360 stays 360 in
// both, while -360 wraps to zero and splits them again.
TEST(FieldFormat, Angles) {
    struct Case {
        int degrees;
        const char* heading;
        const char* course;
    };
    for (const Case c : {Case{0, "360", "000"}, Case{7, "007", "007"}, Case{99, "099", "099"},
                         Case{360, "360", "360"}, Case{-1, "359", "359"}, Case{725, "005", "005"},
                         Case{-360, "360", "000"}}) {
        EXPECT_EQ(str(heading_text(c.degrees)), c.heading) << c.degrees;
        EXPECT_EQ(str(course_text(c.degrees)), c.course) << c.degrees;
    }
}

TEST(FieldFormat, LoadFactorsDistancesAndTemperatures) {
    // The sign is chosen after rounding: 0.04 and -0.04 both become 0.0 and lose it.
    EXPECT_EQ(str(load_text(0.04f)), "0.0");
    EXPECT_EQ(str(load_text(-0.04f)), "0.0");
    EXPECT_EQ(str(load_text(1.24f)), "+1.2");
    EXPECT_EQ(str(load_text(-2.06f)), "-2.1");
    EXPECT_EQ(str(distance_text(123.4f)), "123");
    EXPECT_EQ(str(distance_text(9.96f)), "10.0");
    // 99.96 is still below 100 but would round to 100.0, so it already loses its decimal, while
    // 9.96 keeps one as 10.0.
    EXPECT_EQ(str(distance_text(99.96f)), "100");
    EXPECT_EQ(str(distance_text(0.04f)), "0.0");
    // Cross-track drops the sign and, unlike the distance, keeps its decimal above 100.
    EXPECT_EQ(str(cross_track_text(-0.5f)), "0.5");
    EXPECT_EQ(str(cross_track_text(123.46f)), "123.5");
    EXPECT_EQ(str(temperature_text(20.0f, false)), "+20");
    EXPECT_EQ(str(temperature_text(20.0f, true)), "+68");
    EXPECT_EQ(str(temperature_text(0.4f, false)), "0");
    // Halves round away from zero.
    EXPECT_EQ(str(temperature_text(-3.5f, false)), "-4");
    EXPECT_FLOAT_EQ(speed_unit_factor(1), 1.15078f);
    EXPECT_FLOAT_EQ(speed_unit_factor(2), 1.852f);
    EXPECT_FLOAT_EQ(speed_unit_factor(7), 1.0f);
}

// From 1000 up in magnitude the text splits into signed thousands and truncated hundreds: 1250
// gives +1 and 200. Below that it is one text truncated towards zero to tens, so -555 gives -550.
// The dead band turns 60 and -99 into an unsigned 0; without it 5 shows as +0, because the sign
// comes from the value before truncation.
TEST(FieldFormat, VerticalSpeedSplitsTheThousands) {
    struct Case {
        int v;
        bool dead_band;
        const char* whole;
        const char* thousands;
        const char* hundreds;
    };
    for (const Case c : {Case{1250, true, "", "+1", "200"}, Case{60, true, "0", "", ""},
                         Case{-99, true, "0", "", ""}, Case{60, false, "+60", "", ""},
                         Case{5, false, "+0", "", ""}, Case{-555, true, "-550", "", ""},
                         Case{999, true, "+990", "", ""}, Case{-1000, true, "", "-1", "000"},
                         Case{12999, true, "", "+12", "900"}}) {
        const VsText t = vs_text(c.v, c.dead_band);
        EXPECT_EQ(t.split, c.whole[0] == 0) << c.v;
        EXPECT_EQ(str(t.whole), c.whole) << c.v;
        EXPECT_EQ(str(t.thousands), c.thousands) << c.v;
        EXPECT_EQ(str(t.hundreds), c.hundreds) << c.v;
    }
}

// Density altitude is rounded to the nearest hundred before the split, so 999 becomes 1 and 000.
// -450 rounds to -500, whose thousands part is 0, and the minus has to survive as -0; -49 rounds
// to 0 and has no sign.
TEST(FieldFormat, DensityAndSelectedAltitudes) {
    struct Case {
        float feet;
        const char* thousands;
        const char* rest;
        int r;
    };
    for (const Case c : {Case{-450.0f, "-0", "500", 5}, Case{-49.0f, "0", "000", 0},
                         Case{9540.0f, "9", "500", 0}, Case{12345.0f, "12", "300", 5},
                         Case{-1500.0f, "-1", "500", 0}, Case{999.0f, "1", "000", 0}}) {
        const DaltText t = dalt_text(c.feet);
        EXPECT_EQ(str(t.thousands), c.thousands) << c.feet;
        EXPECT_EQ(str(t.rest), c.rest) << c.feet;
        EXPECT_EQ(t.r, c.r) << c.feet;
    }
    const SplitThousands low = selected_altitude_text(4500);
    EXPECT_EQ(str(low.thousands), "4");
    EXPECT_EQ(str(low.rest), "500");
    EXPECT_EQ(low.r, -5);
    const SplitThousands high = selected_altitude_text(25000);
    EXPECT_EQ(str(high.thousands), "25");
    EXPECT_EQ(str(high.rest), "000");
    EXPECT_EQ(high.r, 0);
    EXPECT_EQ(str(selected_altitude_text(0).thousands), "0");
}

// A wind direction opposite to the heading gives a positive head part, and a wind from the left a
// positive cross part. A speed of 150 is held at -99. With 1.4 at 45 degrees off the nose both
// parts are 1.4 * 0.707 = 0.99, which rounds to 1, and a part of 1 gets no glyph.
TEST(FieldFormat, WindComponents) {
    struct Case {
        float direction, speed, heading;
        int head, cross;
        char head_glyph, cross_glyph;
    };
    for (const Case c :
         {Case{270, 12, 90, 12, 0, '{', ' '}, Case{90, 12, 90, -12, 0, '|', ' '},
          Case{0, 10, 90, 0, 10, ' ', '<'}, Case{180, 10, 90, 0, -10, ' ', '>'},
          Case{90, 150, 90, -99, 0, '|', ' '}, Case{45, 1.4f, 90, -1, 1, ' ', ' '}}) {
        const WindParts w = wind_parts(c.direction, c.speed, c.heading);
        EXPECT_EQ(w.head, c.head) << c.direction << " " << c.speed;
        EXPECT_EQ(w.cross, c.cross) << c.direction << " " << c.speed;
        EXPECT_EQ(head_glyph(w.head), c.head_glyph) << c.direction;
        EXPECT_EQ(cross_glyph(w.cross), c.cross_glyph) << c.direction;
    }
}

// The limits are inclusive: 75 turns yellow and 200 red. The second flag wins over the first and
// over the ppm count and gives a red ERR; with both off, even 300 ppm shows dashes.
TEST(FieldFormat, CarbonMonoxide) {
    struct Case {
        CoReading co;
        const char* text;
        Pixel colour;  // 0: the slot colour
        bool small_font;
    };
    for (const Case c :
         {Case{{false, false, 300}, "---", 0, false}, Case{{true, false, 74}, "OK", 0, true},
          Case{{true, false, 75}, "75", 0xFFFFFF00, false},
          Case{{true, false, 80}, "80", 0xFFFFFF00, false},
          Case{{true, false, 199}, "199", 0xFFFFFF00, false},
          Case{{true, false, 200}, "200", 0xFFFF0000, false},
          Case{{true, true, 80}, "ERR", 0xFFFF0000, true},
          Case{{false, true, 0}, "ERR", 0xFFFF0000, true}}) {
        const CoText t = co_text(c.co);
        EXPECT_EQ(str(t.text), c.text) << c.co.ppm;
        EXPECT_EQ(t.colour, c.colour) << c.co.ppm;
        EXPECT_EQ(t.small_font, c.small_font) << c.co.ppm;
    }
}

TEST(FieldFormat, NavigationModeByTheSourceAndTheNavigatorStatus) {
    struct Case {
        const char* name;
        NavModeInputs m;
        const char* text;  // nullptr: no value
        bool caution;
    };
    auto gps = [](bool mode_info, int phase, int approach) {
        NavModeInputs m;
        m.gps_valid = true;
        m.mode_info = mode_info;
        m.phase = phase;
        m.approach = approach;
        return m;
    };
    NavModeInputs demo_kestrel;
    demo_kestrel.demo = true;
    demo_kestrel.kestrel = true;
    NavModeInputs demo_efb = demo_kestrel;
    demo_efb.source = 2;
    demo_efb.efb_active = true;
    NavModeInputs loi = gps(true, 2, 5);
    // The other inputs would read LPV, so this row shows that the LOI flag takes precedence.
    loi.loi = true;
    NavModeInputs stale_efb = gps(false, 0, 0);
    stale_efb.source = 2;
    stale_efb.efb_active = true;
    NavModeInputs vloc;
    vloc.source = 1;
    NavModeInputs ils = vloc;
    // Both flags are set to show that the glideslope wins over localizer-only.
    ils.vloc_glideslope = true;
    ils.vloc_loc_only = true;
    NavModeInputs loc = vloc;
    loc.vloc_loc_only = true;
    loc.vloc_localizer = true;
    NavModeInputs vor = vloc;
    vor.vloc_vor = true;
    NavModeInputs vloc_demo = vloc;
    vloc_demo.demo = true;
    NavModeInputs other;
    other.source = 3;
    const Case cases[] = {
        {"demo, second display", demo_kestrel, "LPV", false},
        {"demo, flight bag", demo_efb, "EFB", false},
        {"no GPS data", NavModeInputs{}, "---", false},
        {"en route", gps(true, 0, 0), "ENRT", false},
        {"terminal", gps(true, 1, 0), "TERM", false},
        {"oceanic", gps(true, 4, 0), "OCN", false},
        {"phase 3", gps(true, 3, 0), nullptr, false},
        {"approach", gps(true, 2, 0), "APPR", false},
        {"LNAV/VNAV", gps(true, 2, 2), "L V", false},
        {"LPV", gps(true, 2, 5), "LPV", false},
        {"approach type 3", gps(true, 2, 3), nullptr, false},
        {"integrity lost", loi, "LOI", true},
        {"without mode information", gps(false, 2, 5), "VFR", false},
        {"stale flight bag", stale_efb, "EFB", true},
        {"glideslope", ils, "ILS", false},
        {"localizer only", loc, "LOC", false},
        {"VOR radial", vor, "VOR", false},
        {"VLOC in demo", vloc_demo, "ILS", false},
        {"VLOC without data", vloc, "---", false},
        {"unknown source", other, "---", false},
    };
    for (const Case& c : cases) {
        const NavText t = nav_mode_text(c.m);
        // Null is not the same as dashes: phase 3 and approach type 3 give no text at all, so the
        // pointer itself is tested.
        if (c.text == nullptr)
            EXPECT_EQ(t.text, nullptr) << c.name;
        else
            EXPECT_STREQ(t.text, c.text) << c.name;
        EXPECT_EQ(t.caution, c.caution) << c.name;
    }
    EXPECT_STREQ(ap_field_text(4), "DTRK");
    EXPECT_STREQ(ap_field_text(6), "EFB");
    EXPECT_STREQ(ap_field_text(7), "---");
    EXPECT_STREQ(ap_field_text(-1), "---");
}

}  // namespace
}  // namespace orbis::test
