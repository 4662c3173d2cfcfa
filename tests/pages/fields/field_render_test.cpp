// The label-and-value fields as the render pass draws them, compared pixel for pixel with the
// texts placed where the layouts put them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "alerts/alerts.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "nav/autopilot.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "pages/attitude_fixture.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"
#include "sensors/air_data.h"
#include "settings/settings.h"
#include "ui/events.h"
#include "ui/page_ids.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"
#include "ui/vdi.h"

namespace orbis::test {
namespace {

// Colours are compared exactly, so any change in a shade, a shadow or a position of one pixel
// fails the case.
constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kShadow = 0xFF303030;
// A half-transparent black. The altitude, temperature and baro values use it where other values
// have the solid dark grey.
constexpr Pixel kSoft = 0x90000000;
constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kMagenta = 0xFFFF00FF;
constexpr Pixel kYellow = 0xFFFFFF00;

// What a field should have drawn on layer_front, built from the layout's own numbers.
struct Scene {
    // Starts from an empty layer, as render() does, so untouched pixels match as zeros.
    explicit Scene(const Instrument& i) : in(i), px(kDisplayPixels, 0) {}

    // Asks the instrument for the font, so a case that changes the font setting gets the matching
    // glyphs in its expected picture too.
    int size(int nominal) const { return in.fonts.font_for_size(nominal); }
    void centred(int font, int x, int y, Pixel c, const char* t) {
        in.fonts.font_draw_text_centred(px.data(), kW, kH, font, x, y, c, t);
    }
    void right(int font, int x, int y, Pixel c, const char* t) {
        in.fonts.font_draw_text_right(px.data(), kW, kH, font, x, y, c, t);
    }
    void left(int font, int x, int y, Pixel c, const char* t) {
        in.fonts.font_draw_text(px.data(), kW, kH, font, x, y, c, t);
    }
    // A label at its nudged place over the shadow one pixel right and down.
    void label(int x, int y, const char* t, Pixel c = kWhite) {
        // The shadow must be drawn before the label; the other way round it would cover part of
        // the letters.
        centred(size(10), x + 1, y + 1, kShadow, t);
        centred(size(10), x, y, c, t);
    }
    // A box value 18 rows below the slot.
    void value(int font, int x, int y, Pixel c, const char* t, Pixel shadow = kShadow) {
        // The value sits 18 rows below the slot, so its shadow, one pixel right and down, is 19
        // rows below.
        centred(font, x + 1, y + 19, shadow, t);
        centred(font, x, y + 18, c, t);
    }
    void right_shadowed(int font, int x, int y, Pixel c, const char* t, Pixel shadow) {
        right(font, x + 1, y + 1, shadow, t);
        right(font, x, y, c, t);
    }

    // Held by reference: the rig that owns the instrument has to outlive the scene.
    const Instrument& in;
    std::vector<Pixel> px;
};

struct RenderRig : AttitudeFixture {
    // Attitude profile 0 holding one field in one slot and nothing else.
    void only(int slot, int id) {
        // All nine slots are emptied first, so the expected scene needs to contain just the one
        // field.
        for (int s = 0; s < 9; ++s)
            in->fields.set_field(0, s, FIELD_NONE);
        // Checks the result as well, because a slot can refuse a field; the picture would then
        // fail for a reason that is hard to see.
        EXPECT_TRUE(in->fields.set_field(0, slot, id)) << slot << " " << id;
    }
    // The same on another page's profile 0.
    void only_on(int page, int slot, int id) {
        // The number of slots differs between pages, so it comes from the page table and is not
        // the fixed nine of the attitude page.
        const int slots = kFieldPages[page].slots;
        for (int s = 0; s < slots; ++s)
            in->fields.store_field(page, 0, s, s == slot ? id : FIELD_NONE);
    }
    std::vector<Pixel> render() {
        // Both layers are cleared so that a second render in the same test does not keep the
        // picture of the first.
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->fields.render_fields();
        // Returns a copy built from the pointer range, so the caller's picture survives the next
        // render.
        return {in->layers.front(), in->layers.front() + kDisplayPixels};
    }
    // Every wind computation moves the direction 1 %: enough of them settle it.
    void settle_wind(float heading) {
        sim.set_heading(heading);
        // After 2000 steps of 1 % about two billionths of the starting difference is left, so the
        // wind no longer moves between the checks.
        for (int k = 0; k < 2000; ++k)
            in->air.wind_update();
    }
};

struct Render : RenderRig, ::testing::Test {};

// One row per field: what to set up and what the layer must then hold.
struct Case {
    const char* name;
    // A std::function so that a case can be any callable; setup gets the rig, expect gets the
    // scene to draw on.
    std::function<void(RenderRig&)> setup;
    std::function<void(Scene&)> expect;
};

void check(const Case& c) {
    RenderRig r;
    // The setup has to run before the render. The scene is built from the same instrument
    // afterwards, so it sees the same settings.
    c.setup(r);
    const std::vector<Pixel> got = r.render();
    Scene want(*r.in);
    c.expect(want);
    EXPECT_TRUE(got == want.px) << c.name;
}

// Attitude slot 1 (35, 180) has no nudge; slot 3 (40, 70) +2, slot 5 (280, 70) -2.
TEST(FieldRender, BoxFieldsOnTheAttitudePage) {
    const Case cases[] = {
        {"HDG at 0 shows 360",
         [](RenderRig& r) {
             r.only(1, FIELD_HDG);
             // The heading rounds to 0, and north is written as 360.
             r.sim.set_heading(0.2f);
         },
         [](Scene& s) {
             s.label(35, 180, "HDG");
             s.value(s.size(20), 35, 180, kGreen, "360");
         }},
        {"HDG without attitude",
         [](RenderRig& r) {
             r.only(1, FIELD_HDG);
             r.sim.values().ahrs_valid = false;
         },
         [](Scene& s) {
             s.label(35, 180, "HDG");
             s.value(s.size(20), 35, 180, kGreen, "---");
         }},
        {"GLOAD of 0.04 leans left in slot 5",
         [](RenderRig& r) {
             r.only(5, FIELD_GLOAD);
             // Rounds to 0.0 and shows no sign. The label moves four pixels further left than the
             // slot's nudge of two, while the value stays centred on x = 280.
             r.sim.values().g_load = 0.04f;
         },
         [](Scene& s) {
             s.label(280 - 2 - 4, 70, "GLOAD");
             s.value(s.size(20), 280, 70, kGreen, "0.0");
         }},
        {"GLOAD stays put while the editor has slot 5",
         [](RenderRig& r) {
             r.only(5, FIELD_GLOAD);
             r.sim.values().g_load = -1.26f;
             // The selected slot keeps its plain nudge: the label is at 278 and not at 274. The
             // value -1.26 rounds to -1.3.
             r.in->fields.edit().select_active = true;
             r.in->fields.edit().selected_slot = 5;
         },
         [](Scene& s) {
             s.label(280 - 2, 70, "GLOAD");
             s.value(s.size(20), 280, 70, kGreen, "-1.3");
         }},
        {"G MAX of 10.2",
         [](RenderRig& r) {
             r.only(3, FIELD_G_MAX);
             // Too large for the field, so dashes appear. The -9.94 of the next case still fits.
             r.sim.values().g_max = 10.2f;
         },
         [](Scene& s) {
             // Slot 3 is on the other side of the page, so the nudge and the extra four pixels
             // both go right: 46.
             s.label(40 + 2 + 4, 70, "G MAX");
             s.value(s.size(20), 40, 70, kGreen, "---");
         }},
        {"G MIN of -9.94",
         [](RenderRig& r) {
             r.only(1, FIELD_G_MIN);
             r.sim.values().g_min = -9.94f;
         },
         [](Scene& s) {
             s.label(35, 180, "G MIN");
             s.value(s.size(20), 35, 180, kGreen, "-9.9");
         }},
        {"OAT in Fahrenheit with the soft shadow",
         [](RenderRig& r) {
             r.only(3, FIELD_OAT);
             r.in->settings.settings_set(CFG_TEMP_UNITS, 1);
             // -20 * 9 / 5 + 32 = -4 degrees Fahrenheit.
             r.sim.values().oat = -20.0f;
         },
         [](Scene& s) {
             s.label(40 + 2 + 4, 70, "OAT*F");
             s.value(s.size(20), 40, 70, kGreen, "-4", kSoft);
         }},
        {"OAT of the demo flight",
         [](RenderRig& r) {
             r.only(1, FIELD_OAT);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0xAA);
             r.in->settings.settings_set(CFG_OAT_TRIM, 6);
         },
         [](Scene& s) {
             s.label(35, 180, "OAT*C");
             // Above zero the Celsius temperature carries a plus sign.
             s.value(s.size(20), 35, 180, kGreen, "+25", kSoft);
         }},
        {"TAS in kilometres per hour",
         [](RenderRig& r) {
             r.only(1, FIELD_TAS);
             r.in->settings.settings_set(CFG_TAS_UNITS, 2);
             // 100 knots times 1.852 is 185.2, shown as 185.
             r.sim.values().tas = 100.0f;
         },
         [](Scene& s) {
             s.label(35, 180, "TAS");
             s.value(s.size(20), 35, 180, kGreen, "185");
         }},
        {"CO of 80 ppm in yellow",
         [](RenderRig& r) {
             r.only(1, FIELD_CO);
             r.in->alerts.sources().co_fitted = true;
             // Just above the limit of 75 the number itself is shown, in the large font; below it
             // the next case shows a word.
             r.in->alerts.sources().co_ppm = 80;
         },
         [](Scene& s) {
             s.label(35, 180, "CO");
             s.value(s.size(20), 35, 180, kYellow, "80");
         }},
        {"CO below 75 ppm is OK in the smaller font",
         [](RenderRig& r) {
             r.only(1, FIELD_CO);
             r.in->alerts.sources().co_fitted = true;
             r.in->alerts.sources().co_ppm = 12;
         },
         [](Scene& s) {
             s.label(35, 180, "CO");
             s.value(s.size(14), 35, 180, kGreen, "OK");
         }},
        {"NAV in demo mode with the second display, in the size-14 font",
         [](RenderRig& r) {
             r.only(1, FIELD_NAV_MODE);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0x55);
         },
         [](Scene& s) {
             s.label(35, 180, "NAV");
             s.value(s.size(14), 35, 180, kMagenta, "LPV");
         }},
        {"AP off", [](RenderRig& r) { r.only(1, FIELD_AP_MODE); },
         [](Scene& s) {
             s.label(35, 180, "AP");
             s.value(s.size(14), 35, 180, kMagenta, "OFF");
         }},
        {"AP flying the desired track",
         [](RenderRig& r) {
             r.only(1, FIELD_AP_MODE);
             r.in->ap.ap_set(AP_WPT_DTRK);
         },
         [](Scene& s) {
             s.label(35, 180, "AP");
             s.value(s.size(14), 35, 180, kMagenta, "DTRK");
         }},
        {"WPT of the demo flight in the EFIS colours",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_WPT);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0xAA);
             // The EFIS colours turn the label grey and the value white, where the other cases
             // have white and magenta.
             r.in->settings.settings_set(CFG_UI_STYLE, UI_STYLE_EFIS);
         },
         [](Scene& s) {
             s.label(35, 180, "WPT", 0xFFB0B0B0);
             // The leading blank is part of the centred text, so leaving it out would move the
             // letters.
             s.value(s.size(14), 35, 180, kWhite, " KABQ");
         }},
        {"DTRK of the demo flight",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_DTRK);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0x55);
         },
         [](Scene& s) {
             s.label(35, 180, "DTRK");
             s.value(s.size(20), 35, 180, kMagenta, "024");
         }},
        {"XTE of the demo flight without sign",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_XTE);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0x55);
         },
         [](Scene& s) {
             s.label(35, 180, "XTE");
             s.value(s.size(20), 35, 180, kMagenta, "0.5");
         }},
        {"DIST in slot 5 with kilometre units",
         [](RenderRig& r) {
             r.only(5, FIELD_GPS_DIST);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0x55);
             r.in->settings.settings_set(CFG_IAS_UNITS, 2);
         },
         [](Scene& s) {
             // The label is 271: slot 280, the nudge of two and seven more to the left to make
             // room for the unit letter.
             const int x = 280 - 2 - 7;
             s.label(x, 70, "DIST ");
             // The blank at the end of the label leaves space for an "n" in the small readout
             // font, 15 pixels right and three rows up, with its own shadow.
             s.left(FONT_READOUT_SMALL, x + 16, 68, kShadow, "n");
             s.left(FONT_READOUT_SMALL, x + 15, 67, kWhite, "n");
             s.value(s.size(20), 280, 70, kMagenta, "20.0");
         }},
        {"GS of the demo flight in miles per hour",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_GS);
             r.in->settings.settings_set(CFG_DEMO_MODE, 0x55);
             r.in->settings.settings_set(CFG_IAS_UNITS, 1);
         },
         [](Scene& s) {
             s.label(35, 180, "GS");
             // 132 miles per hour is about 115 knots.
             s.value(s.size(20), 35, 180, kMagenta, "132");
         }},
        {"GS without the navigation record", [](RenderRig& r) { r.only(1, FIELD_GPS_GS); },
         [](Scene& s) {
             s.label(35, 180, "GS");
             s.value(s.size(20), 35, 180, kMagenta, "---");
         }},
    };
    for (const Case& c : cases)
        check(c);
}

// Outside demo mode the navigation fields read the navigation record (rounded) and the OBS.
TEST(FieldRender, NavigationRecordFields) {
    const Case cases[] = {
        {"DTRK at 0 shows 000",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_DTRK);
             // Rounds to 0 and stays "000", unlike HDG and TRK, which write north as 360.
             r.in->nav.nav_set_dtk(0.3f);
         },
         [](Scene& s) {
             s.label(35, 180, "DTRK");
             s.value(s.size(20), 35, 180, kMagenta, "000");
         }},
        {"TRK at 0 shows 360",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_TRK);
             // Rounds up to 360 and is shown that way, not as 000.
             r.in->nav.nav_set_track(359.7f);
         },
         [](Scene& s) {
             s.label(35, 180, "TRK");
             s.value(s.size(20), 35, 180, kMagenta, "360");
         }},
        {"BRG rounded",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_BRG);
             // The half rounds up to 8, and zeros fill the number to three digits.
             r.in->nav.nav_set_waypoint_bearing(7.5f);
         },
         [](Scene& s) {
             s.label(35, 180, "BRG");
             s.value(s.size(20), 35, 180, kMagenta, "008");
         }},
        {"DIST of 123.4",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_DIST);
             // Distances over a hundred lose their decimal, so the text never needs more than four
             // characters here.
             r.in->nav.nav_set_distance(123.4f);
         },
         [](Scene& s) {
             s.label(35, 180, "DIST");
             s.value(s.size(20), 35, 180, kMagenta, "123");
         }},
        {"DIST of 9.96",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_DIST);
             // Rounding to one decimal carries over to 10.0, which still keeps the decimal.
             r.in->nav.nav_set_distance(9.96f);
         },
         [](Scene& s) {
             s.label(35, 180, "DIST");
             s.value(s.size(20), 35, 180, kMagenta, "10.0");
         }},
        {"XTE without its sign",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_XTE);
             // The size is rounded to 1.3 and the minus sign is dropped: the field tells how far,
             // not to which side.
             r.in->nav.nav_set_xtk(-1.26f);
         },
         [](Scene& s) {
             s.label(35, 180, "XTE");
             s.value(s.size(20), 35, 180, kMagenta, "1.3");
         }},
        {"GS in kilometres per hour",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_GS);
             r.in->settings.settings_set(CFG_IAS_UNITS, 2);
             r.in->nav.nav_set_ground_speed(100.0f);
         },
         [](Scene& s) {
             s.label(35, 180, "GS");
             s.value(s.size(20), 35, 180, kMagenta, "185");
         }},
        {"WPT: the active leg's TO waypoint, five characters",
         [](RenderRig& r) {
             r.only(1, FIELD_GPS_WPT);
             // The plan gets its length first, then the waypoint at position 2, then position 2 as
             // the TO waypoint. The refresh comes last so that it sees all three.
             r.in->fp.fp_set_length(2);
             r.in->fp.fp_set_waypoint(2, "KSAFX", 35.6f, -106.1f, 1, 0, {});
             r.in->fp.fp_set_to(2);
             r.in->fp.fp_refresh();
         },
         [](Scene& s) {
             s.label(35, 180, "WPT");
             s.value(s.size(14), 35, 180, kMagenta, "KSAFX");
         }},
        {"NAV on an LPV approach",
         [](RenderRig& r) {
             r.only(1, FIELD_NAV_MODE);
             // The mode is put together from several parts of the record, so valid GPS, the
             // lateral scale and the status all have to be set before the render.
             r.in->nav.nav_set_gps_valid();
             r.in->nav.nav_set_lateral_scale(0.3f);
             r.in->nav.nav_set_status({5, 0, false, 2});
         },
         [](Scene& s) {
             s.label(35, 180, "NAV");
             s.value(s.size(14), 35, 180, kMagenta, "LPV");
         }},
        {"OBS one smoothing step toward 90",
         [](RenderRig& r) {
             r.only(1, FIELD_OBS);
             // The course moves through a smoothing channel: the first render covers half of the
             // way from 0 to 90, so 045 is correct.
             r.in->obs.obs_set(90);
         },
         [](Scene& s) {
             s.label(35, 180, "OBS");
             s.value(s.size(20), 35, 180, kMagenta, "045");
         }},
        {"OBS of the VLOC receiver keeps the slot colour",
         [](RenderRig& r) {
             r.only(1, FIELD_OBS);
             // With this source the value is drawn in the slot's green; with the GPS source it is
             // magenta.
             r.in->nav_source.nav_source_set(1);
             r.in->obs.obs_set(90);
         },
         [](Scene& s) {
             s.label(35, 180, "OBS");
             s.value(s.size(20), 35, 180, kGreen, "045");
         }},
        {"CLIMB FT/NM with a ground speed that rounds to 0",
         [](RenderRig& r) {
             r.only(1, FIELD_CLIMB_FT_NM);
             // The gradient is divided by the ground speed. One that rounds to 0 is treated like a
             // missing one, and dashes appear.
             r.in->nav.nav_set_ground_speed(0.4f);
         },
         [](Scene& s) {
             s.label(35, 180, "FT ");
             s.left(FONT_READOUT_SMALL, 47, 178, kShadow, "n");
             s.left(FONT_READOUT_SMALL, 46, 177, kWhite, "n");
             s.value(s.size(20), 35, 180, kMagenta, "---");
         }},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Render, ClimbGradientSettlesThroughItsChannel) {
    only(1, FIELD_CLIMB_FT_NM);
    in->nav.nav_set_ground_speed(120.0f);
    sim.values().vertical_speed = 1000.0f;
    // This render comes before the smoothing loop and its picture is dropped; the one compared is
    // drawn after the channel has had 4000 steps.
    render();
    for (int k = 0; k < 4000; ++k)
        in->smooth.smooth_run();
    Scene want(*in);
    want.label(35, 180, "FT ");
    want.left(FONT_READOUT_SMALL, 47, 178, kShadow, "n");
    want.left(FONT_READOUT_SMALL, 46, 177, kWhite, "n");
    // 120 knots is two nautical miles a minute, so 1000 feet a minute is 500 feet per mile.
    want.value(want.size(20), 35, 180, kMagenta, "+500");
    EXPECT_TRUE(render() == want.px) << "1000 ft/min at 120 kt";
}

// A global because the renderer is built from a plain function that cannot carry state. It has to
// be zeroed before each render that is counted.
int g_trend_calls = 0;
void count_trend(FieldContext&) {
    ++g_trend_calls;
}

// The indicator drawn last frame leaves the attitude page eight slots; slot 8 is the one skipped.
TEST_F(Render, VerticalDeviationTakesTheLastAttitudeSlot) {
    // Replaces the real renderer for the trend field, so the test counts calls and does not need
    // to look at pixels.
    in->fields.register_renderer(FIELD_V_TREND, FieldRenderer::of<count_trend>());
    in->settings.settings_set(CFG_FIELD_SET, 1);
    in->nav.nav_set_vdev(100.0f);
    in->nav.nav_set_vertical_scale(200.0f);
    struct Row {
        int serial_1;
        bool shown;
        int calls;
    };
    // With the indicator shown the trend field in slot 8 is not drawn at all; without it the field
    // is drawn once.
    for (const Row c : {Row{5, true, 0}, Row{1, false, 1}}) {
        in->settings.settings_set(CFG_SERIAL_1, c.serial_1);
        // This draw sets the shown flag that the following render reads. It goes to the scratch
        // layer, so it leaves no pixels on the two layers that are compared.
        in->vdi.vdev_draw(in->layers.scratch());
        ASSERT_EQ(in->vdi.vdev_shown_get(), c.shown);
        g_trend_calls = 0;
        render();
        EXPECT_EQ(g_trend_calls, c.calls) << "SERIAL 1 " << c.serial_1;
        EXPECT_TRUE(in->fields.altitude_readout_present()) << "slot 6 still drawn";
    }
}

// Outside demo mode the wind needs a heading reference and a ground speed above 40 knots.
TEST_F(Render, WindOutsideDemoMode) {
    only(1, FIELD_WIND_VECT);
    in->nav.nav_set_ground_speed(100.0f);
    // Starts the wind calculation afresh, which gives the calm picture for both wind fields before
    // any wind has settled.
    in->air.air_data_init();
    Scene calm(*in);
    calm.label(35, 180, "WIND");
    calm.value(calm.size(20), 35, 180, kGreen, "VRB");
    EXPECT_TRUE(render() == calm.px) << "below 5 knots";
    // Below five knots the components field must look exactly like the vector field.
    only(1, FIELD_WIND_COMP);
    Scene calm_parts(*in);
    calm_parts.label(35, 180, "WIND");
    calm_parts.value(calm_parts.size(20), 35, 180, kGreen, "VRB");
    EXPECT_TRUE(render() == calm_parts.px);
    settle_wind(347.0f);
    Scene parts(*in);
    parts.label(35, 180, "WIND");
    // The settled wind gives a component of 15 along the heading and 0 across it, in one string of
    // the small font.
    parts.value(parts.size(10), 35, 180, kGreen, "15{ 0 ");
    EXPECT_TRUE(render() == parts.px);

    in->settings.settings_set(CFG_SERIAL_4, 0);
    // The magnetometer is taken away as well as the serial source, since either could serve as the
    // heading reference.
    sim.values().mag_own_tilt = false;
    sim.values().mag_present = false;
    Scene none(*in);
    none.label(35, 180, "WIND");
    none.value(none.size(20), 35, 180, kGreen, "---");
    EXPECT_TRUE(render() == none.px) << "no heading reference";
    only(1, FIELD_WIND_VECT);
    EXPECT_TRUE(render() == none.px) << "no heading reference";
}

TEST(FieldRender, SplitLayouts) {
    const Case cases[] = {
        {"VERT SPD at +1250 splits the thousands",
         [](RenderRig& r) {
             r.only(3, FIELD_VERT_SPD);
             // The hundreds are cut and not rounded, as the next case shows: +60 gives 0 and not
             // 100.
             r.sim.values().vertical_speed = 1250.0f;
         },
         [](Scene& s) {
             s.label(42, 70, "VS");
             // Two texts instead of one: the signed thousands 10 pixels left of the slot, the
             // hundreds 13 right and two rows higher in the smaller font.
             s.centred(s.size(20), 31, 89, kShadow, "+1");
             s.centred(s.size(20), 30, 88, kGreen, "+1");
             s.centred(s.size(14), 54, 87, kShadow, "200");
             s.centred(s.size(14), 53, 86, kGreen, "200");
         }},
        {"VERT SPD at +60 is 0 without sign",
         [](RenderRig& r) {
             r.only(1, FIELD_VERT_SPD);
             r.sim.values().vertical_speed = 60.0f;
         },
         [](Scene& s) {
             s.label(35, 180, "VS");
             s.value(s.size(20), 35, 180, kGreen, "0");
         }},
        {"DALT of -450 feet",
         [](RenderRig& r) {
             r.only(1, FIELD_DALT);
             set_altitude(r.sim, *r.in, 0);
             // The result goes down to the hundred below, so -450 becomes -500. The thousands are
             // 0 but keep the minus sign, which would otherwise be lost.
             r.sim.values().density_offset = -450;
         },
         [](Scene& s) {
             s.label(35, 180, "DALT");
             s.right_shadowed(s.size(20), 35 + 5 - 7, 187, kGreen, "-0", kSoft);
             s.right_shadowed(s.size(14), 35 + 5 + 18, 187, kGreen, "500", kSoft);
         }},
        {"DALT of 12345 feet",
         [](RenderRig& r) {
             r.only(1, FIELD_DALT);
             // The simulator's density offset adds 1000 feet, so 11345 becomes 12345 and is shown
             // as 12 and 300.
             set_altitude(r.sim, *r.in, 11345);
         },
         [](Scene& s) {
             s.label(35, 180, "DALT");
             s.right_shadowed(s.size(20), 35 + 5 - 7, 187, kGreen, "12", kSoft);
             s.right_shadowed(s.size(14), 35 + 5 + 18, 187, kGreen, "300", kSoft);
         }},
        {"CLIMB FT/NM without a ground speed", [](RenderRig& r) { r.only(1, FIELD_CLIMB_FT_NM); },
         [](Scene& s) {
             s.label(35, 180, "FT ");
             s.left(FONT_READOUT_SMALL, 47, 178, kShadow, "n");
             s.left(FONT_READOUT_SMALL, 46, 177, kWhite, "n");
             s.value(s.size(20), 35, 180, kMagenta, "---");
         }},
    };
    for (const Case& c : cases)
        check(c);
}

// The "ALT" box: thousands ending at x (x + 5 with five digits), the tens 25 pixels further.
TEST(FieldRender, AltitudeBoxOffTheAttitudePage) {
    const Case cases[] = {
        {"9540 feet",
         [](RenderRig& r) {
             r.in->settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
             // The unit function is set first; then the field goes into the heading page's table,
             // not the attitude page's.
             r.only_on(FIELD_PAGE_HEADING, 5, FIELD_BARO_ALT);
             set_altitude(r.sim, *r.in, 9540);
         },
         [](Scene& s) {
             s.label(295, 140, "ALT");
             s.right_shadowed(s.size(20), 290, 147, kGreen, "9", kSoft);
             // The last three digits are 540: tens of feet are kept here, where the density
             // altitude stops at hundreds.
             s.right_shadowed(s.size(14), 315, 147, kGreen, "540", kSoft);
         }},
        {"no altitude",
         [](RenderRig& r) {
             r.in->settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
             r.only_on(FIELD_PAGE_HEADING, 5, FIELD_BARO_ALT);
             r.sim.values().altitude_valid = false;
         },
         [](Scene& s) {
             s.label(295, 140, "ALT");
             // Without an altitude there is a single white text with no shadow, and it is not
             // placed where the digits end.
             s.right(s.size(14), 309, 143, kWhite, "---");
         }},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Render, FieldsOnTheHeadingPageTakeTheSmallerFont) {
    in->settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
    in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    only_on(FIELD_PAGE_HEADING, 2, FIELD_GPS_BRG);
    Scene want(*in);
    // The label has a nudge of two pixels to the right of the slot at 115; the value stays on 115.
    want.label(117, 70, "BRG");
    want.value(want.size(14), 115, 70, kMagenta, "016");
    EXPECT_TRUE(render() == want.px);
}

TEST_F(Render, BaroTurnsGreyOnlyWhileUntouchedWithoutAnAltitude) {
    only(7, FIELD_BARO);
    // The picture for a given value colour. The shadows of this field are one pixel to the right
    // on the same row, not below, so the scene helpers for labels and values cannot be used.
    auto scene = [this](Pixel colour) {
        Scene s(*in);
        s.centred(s.size(10), 286, 180, kShadow, "BARO");
        s.centred(s.size(10), 285, 180, kWhite, "BARO");
        s.centred(s.size(20), 281, 198, kSoft, "29.92");
        s.centred(s.size(20), 280, 198, colour, "29.92");
        return s.px;
    };
    EXPECT_TRUE(render() == scene(kGreen));
    sim.values().altitude_valid = false;
    EXPECT_TRUE(render() == scene(0xFF808080));
    BaroMode& baro = in->air_instruments.baro();
    baro.enter();
    // One step up and one back leaves the setting at 29.92. The colour turns green because the
    // knob was used, not because the number changed.
    baro.mode_event(EV_KNOB_CW);
    baro.mode_event(EV_KNOB_CCW);
    baro.exit();
    EXPECT_TRUE(render() == scene(kGreen)) << "touched";
}

// With a settled demo wind the arrow replaces the label; without wind the label and "VRB".
TEST_F(Render, WindVectorArrowOrVariable) {
    only(1, FIELD_WIND_VECT);
    in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    in->air.air_data_init();
    Scene calm(*in);
    calm.label(35, 180, "WIND");
    calm.value(calm.size(20), 35, 180, kGreen, "VRB");
    EXPECT_TRUE(render() == calm.px);

    settle_wind(257.0f);
    // A wide tolerance is enough: about 163 plus or minus 40 keeps the speed at three digits,
    // which the text position below relies on.
    ASSERT_NEAR(in->air.wind_speed(), 115.0f * 1.414f, 40.0f);
    const std::vector<Pixel> got = render();
    Scene arrow(*in);
    const Sprite& a = in->sprites.sprite(IMG_WIND_ARROW);
    Matrix m;
    // The wind direction says where it comes from, so half a turn is added to point the arrow
    // where it blows. Taking off the heading makes it relative to the nose: wind from 257 on
    // heading 257 gives 180, straight back.
    const float angle = in->air.wind_direction() + 180.0f - 257.0f;
    gfx_rotate_matrix(&m, -angle * 0.017453292f);
    // Set after the rotation has filled in the matrix; set earlier it would be overwritten.
    m.inv_scale = 1.05f;
    gfx_draw_rotated_centred(arrow.px.data(), kW, kH, a.pixels, a.width, a.height, 35.0f, 184.0f, m,
                             1.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%d KTS", static_cast<int>(in->air.wind_speed() + 0.5f));
    // "163 KTS" has seven characters. Texts longer than six are moved three pixels right, which
    // the next two lines expect.
    ASSERT_GT(std::strlen(text), 6u);
    arrow.centred(arrow.size(10), 35 + 3 + 1, 201, kShadow, text);
    arrow.centred(arrow.size(10), 35 + 3, 200, kGreen, text);
    EXPECT_TRUE(got == arrow.px) << "the arrow instead of the label";

    // The settled wind is still there, but outside the demo the field also needs a ground speed,
    // and none was set.
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    Scene no_data(*in);
    no_data.label(35, 180, "WIND");
    no_data.value(no_data.size(20), 35, 180, kGreen, "---");
    EXPECT_TRUE(render() == no_data.px) << "no ground speed outside the demo";
}

// A settled wind straight from behind: head component 15, no cross component.
TEST_F(Render, WindComponentsInBothFontFamilies) {
    only(1, FIELD_WIND_COMP);
    in->settings.settings_set(CFG_DEMO_MODE, 0x55);
    settle_wind(347.0f);
    Scene arial(*in);
    arial.label(35, 180, "WIND");
    arial.value(arial.size(10), 35, 180, kGreen, "15{ 0 ");
    EXPECT_TRUE(render() == arial.px);

    // With this font the braces and blanks come from another font, so the text is drawn in four
    // pieces, each centred on its own x.
    in->settings.settings_set(CFG_UI_FONT, UI_FONT_LCD);
    Scene lcd(*in);
    lcd.label(35, 180, "WIND");
    const int f = lcd.size(10);
    const struct {
        int font, x;
        const char* text;
    } parts[] = {
        {f, 21, "15"}, {FONT_TEXT_SMALL, 32, "{"}, {f, 45, "0"}, {FONT_TEXT_SMALL, 56, " "}};
    for (const auto& p : parts) {
        // Row 198 is the usual 18 below the slot; each piece has its shadow drawn just before it.
        lcd.centred(p.font, p.x + 1, 199, kShadow, p.text);
        lcd.centred(p.font, p.x, 198, kGreen, p.text);
    }
    EXPECT_TRUE(render() == lcd.px);

    // Without data the single-string dashes return, in the size-20 font of the LCD family.
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    Scene no_data(*in);
    no_data.label(35, 180, "WIND");
    no_data.value(no_data.size(20), 35, 180, kGreen, "---");
    EXPECT_TRUE(render() == no_data.px);
}

}  // namespace
}  // namespace orbis::test
