/*
 * Checks the transponder's status page, soft keys, editor prompt and squawk field, largely by
 * comparing pixels. Expected texts are drawn with the instrument's own fonts, so the tests settle
 * position, size and colour without storing glyph shapes. One helper looks for a text within a
 * fuller picture, another builds a complete picture for an exact match, and two more examine
 * rectangles. Many tests set simulated hardware values and render one part directly; others let
 * the instrument run and read the composed frame or the prompt.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "support/golden.h"
#include "ui/brightness.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"
#include "xpdr/transponder.h"
#include "xpdr_rig.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kGrey = 0xFF808080;
constexpr Pixel kRed = 0xFFFF0000;

// A text as the page draws it: centred on (x, y), or with its right edge at x and its top at y,
// over a 0xFF303030 copy one pixel right and down.
struct Text {
    const char* text;
    int size;
    int x, y;
    Pixel colour;
    bool right_aligned = false;
};

using Layer = std::vector<Pixel>;

struct Point {
    int x, y;
};
// Centres of the two integrity readout boxes; the figures are centred on the same points.
constexpr Point kNicBox{30, 145};
constexpr Point kNacpBox{291, 145};

// Adds rendering and comparison to the rig. It is not a gtest fixture itself, so a test can build
// a fresh one for each case inside a loop; XpdrPage combines it with ::testing::Test for the rest.
struct PageRig : XpdrRig {
    using XpdrRig::XpdrRig;

    void draw(const Fonts& f, Pixel* s, const Text& t) {
        const int font = f.font_for_size(t.size);
        // The shadow is drawn first, at offset 1, so that the text proper covers it where the two
        // overlap.
        for (const auto& [dx, colour] : {std::pair{1, Pixel{0xFF303030}}, std::pair{0, t.colour}}) {
            if (t.right_aligned)
                f.font_draw_text_right(s, kW, kH, font, t.x + dx, t.y + dx, colour, t.text);
            else
                f.font_draw_text_centred(s, kW, kH, font, t.x + dx, t.y + dx, colour, t.text);
        }
    }
    // Builds a whole layer that is zero wherever no text falls. An empty list therefore stands for
    // a layer with nothing drawn on it.
    Layer expected(std::initializer_list<Text> texts) {
        Layer s(kDisplayPixels, 0);
        for (const Text& t : texts)
            draw(in->fonts, s.data(), t);
        return s;
    }
    // The text is in the layer as drawn over nothing, or over a figure's readout box centred on
    // box: every pixel it changes has the value drawing it gives.
    ::testing::AssertionResult shows(const Layer& layer, const Text& t,
                                     const Point* box = nullptr) {
        // The base matters because a text pixel that blends with its background takes a different
        // value over the box than over nothing.
        Layer base(kDisplayPixels, 0);
        if (box != nullptr) {
            const Sprite& b = in->sprites.sprite(IMG_READOUT_BOX);
            gfx_composite(base.data(), b.pixels, base.data(), kW, kH, box->x - b.width / 2,
                          box->y - b.height / 2, b.width, b.height);
        }
        Layer drawn = base;
        draw(in->fonts, drawn.data(), t);
        int changed = 0;
        for (int i = 0; i < kDisplayPixels; ++i) {
            // Pixels the text does not touch are skipped, so other items on the page do not
            // disturb the result, and extra paint elsewhere is not noticed either.
            if (drawn[i] == base[i]) continue;
            ++changed;
            if (layer[i] != drawn[i])
                return ::testing::AssertionFailure()
                       << "\"" << t.text << "\" not at (" << i % kW << ", " << i / kW << ")";
        }
        // Without this, a text that draws nothing would pass with no pixel compared.
        if (changed == 0) return ::testing::AssertionFailure() << "\"" << t.text << "\" is empty";
        return ::testing::AssertionSuccess();
    }
    // Both corners are included, so the whole layer runs from (0, 0) to (kW - 1, kH - 1). The same
    // holds for empty().
    static int count(const Layer& layer, Pixel colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += layer[y * kW + x] == colour ? 1 : 0;
        return n;
    }
    static bool empty(const Layer& layer, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (layer[y * kW + x] != 0) return false;
        return true;
    }

    // Clears the front layer first, since drawing goes over what is there, and returns a copy, so
    // a page kept by a test is not altered by later drawing.
    Layer status_page() {
        gfx_clear(in->layers.front());
        in->xpdr.status_page(in->layers.front());
        return {in->layers.front(), in->layers.front() + kDisplayPixels};
    }
    Layer soft_keys() {
        gfx_clear(in->layers.front());
        in->xpdr.soft_keys(in->layers.front());
        return {in->layers.front(), in->layers.front() + kDisplayPixels};
    }
};

struct XpdrPage : PageRig, ::testing::Test {};

TEST_F(XpdrPage, StatusPageOfAWorkingTransponder) {
    // The readout is cut down to tens: 8197 must appear as 8190, where rounding to the nearest ten
    // would give 8200.
    sim.values().pressure_altitude_base = 8197;
    const Layer page = status_page();
    for (const Text& t : {Text{"N123", 10, 160, 60, kWhite}, Text{"SQWK", 10, 42, 70, kWhite},
                          Text{"1200", 20, 40, 88, kGreen}, Text{"MODE", 10, 270, 70, kWhite},
                          Text{"ALT", 14, 280, 90, kGreen}, Text{"PALT", 10, 35, 180, kWhite},
                          Text{"8190", 14, 40, 200, kGreen}, Text{"STAT", 10, 280, 180, kWhite},
                          Text{"OK", 14, 275, 200, kGreen}})
        EXPECT_TRUE(shows(page, t));
    EXPECT_TRUE(shows(page, {"NIC", 10, 30, 122, kWhite}, &kNicBox));
    EXPECT_TRUE(shows(page, {"8", 17, 30, 145, kGreen}, &kNicBox));
    EXPECT_TRUE(shows(page, {"NACp", 10, 291, 122, kWhite}, &kNacpBox));
    EXPECT_TRUE(shows(page, {"10", 17, 291, 145, kGreen}, &kNacpBox));
    // The crosses over the integrity figures are red, so no red pixel means that neither figure is
    // crossed out.
    EXPECT_EQ(count(page, kRed, 0, 0, kW - 1, kH - 1), 0);
}

TEST_F(XpdrPage, TimedOutOrInStandbyTheFiguresGo) {
    struct Case {
        int status;
        int mode;
        std::initializer_list<Text> texts;
    };
    // A timeout replaces both code and mode with white dashes, while standby keeps them in green.
    // The integrity figures and the lower left readout are absent in both.
    const Case cases[] = {
        {XPDR_STATUS_TIMEOUT,
         XPDR_MODE_ALTITUDE,
         {{"---", 20, 40, 88, kWhite},
          {"---", 20, 280, 90, kWhite},
          {"TMOUT", 14, 275, 200, kGreen}}},
        {0, XPDR_MODE_STANDBY, {{"1200", 20, 40, 88, kGreen}, {"STBY", 14, 280, 90, kGreen}}},
    };
    for (const Case& c : cases) {
        PageRig r;
        r.sim.values().xpdr_status = c.status;
        r.sim.hw_xpdr_set_mode(static_cast<std::uint8_t>(c.mode));
        const Layer page = r.status_page();
        for (const Text& t : c.texts)
            EXPECT_TRUE(r.shows(page, t)) << c.status << " " << c.mode;
        // This rectangle takes in the NIC label and box as well as the altitude or ident readout
        // below them.
        EXPECT_TRUE(empty(page, 0, 110, 60, 215)) << "no NIC, PALT or ident";
        EXPECT_TRUE(empty(page, 262, 110, 319, 165)) << "no NACp";
    }
}

TEST_F(XpdrPage, UnknownSquawkShowsDashesExceptInDemo) {
    sim.hw_xpdr_set_squawk(-1);
    EXPECT_TRUE(shows(status_page(), {"---", 20, 40, 88, kWhite}));
    set(CFG_DEMO_MODE, 0x55);
    // With no code from the hardware, demo mode falls back on the editor's digits, which are still
    // the initial 1200.
    EXPECT_TRUE(shows(status_page(), {"1200", 20, 40, 88, kGreen})) << "the editor's code";
    sim.hw_xpdr_set_squawk(4521);
    // Outside demo mode a timeout puts dashes in place of the code; here the hardware's 4521 must
    // survive it.
    sim.values().xpdr_status = XPDR_STATUS_TIMEOUT;
    EXPECT_TRUE(shows(status_page(), {"4521", 20, 40, 88, kGreen})) << "demo shows it anyway";
}

TEST_F(XpdrPage, IdentOrPressureAltitude) {
    sim.hw_xpdr_ident();
    Layer page = status_page();
    EXPECT_TRUE(shows(page, {"IDT", 14, 40, 200, kGreen}));
    EXPECT_FALSE(shows(page, {"PALT", 10, 35, 180, kWhite}));
    // Runs the ident out, because while it is active IDT takes the place of the altitude readout.
    for (int s = 0; s < SimHardware::kIdentSeconds; ++s)
        sim.hw_xpdr_tick();
    sim.values().pressure_altitude_base = -15;
    // -15 cut to tens is -10; rounding down would give -20.
    EXPECT_TRUE(shows(status_page(), {"-10", 14, 40, 200, kGreen})) << "truncated toward zero";
    // An invalid altitude keeps the PALT label and puts dashes for the value, unlike mode ON,
    // which removes both.
    sim.values().altitude_valid = false;
    page = status_page();
    EXPECT_TRUE(shows(page, {"PALT", 10, 35, 180, kWhite}));
    EXPECT_TRUE(shows(page, {"---", 20, 40, 200, kWhite}));
    sim.hw_xpdr_set_mode(XPDR_MODE_ON);
    EXPECT_TRUE(empty(status_page(), 0, 170, 80, 215)) << "mode ON reports no altitude";
}

// Until the interface has once reported a connection, ident and altitude are white.
TEST(XpdrPageConnection, GreenOnceSeenConnected) {
    PageRig r(false);
    r.sim.values().pressure_altitude_base = 8201;  // 8200 on the standard datum
    EXPECT_TRUE(r.shows(r.status_page(), {"8200", 14, 40, 200, kWhite}));
    r.sim.values().xpdr_connected = true;
    // Drawn for its effect alone: the connection is seen during this call, and the colour must
    // stay green after it is lost again.
    r.status_page();
    r.sim.values().xpdr_connected = false;
    EXPECT_TRUE(r.shows(r.status_page(), {"8200", 14, 40, 200, kGreen}));
}

TEST_F(XpdrPage, DeviceNameIsTheFlightIdentificationOnceSet) {
    sim.hw_xpdr_set_flight_id("N12A");
    EXPECT_TRUE(shows(status_page(), {"N12A", 10, 160, 60, kWhite}));
}

// NOPOS and MAINT take turns once a second on the composed page, and NOPOS crosses out both
// integrity figures.
TEST_F(XpdrPage, NoPositionAndMaintenanceAlternateWithTheFiguresCrossedOut) {
    // The status is a set of bits, so both conditions can hold at once and have to share the one
    // status word.
    sim.values().xpdr_status = XPDR_STATUS_NOPOS | XPDR_STATUS_MAINT;
    std::vector<std::string> words;
    for (int second = 0; second < 3; ++second) {
        run_ticks(Cadence::kTicksPerSecond);
        words.push_back(xpdr().status_word());
        // The front layer of the frame just composed.
        const Layer front(in->layers.front(), in->layers.front() + kDisplayPixels);
        // Ties the painted text to status_word() at the same moment; the comparison after the loop
        // then checks the order of the words.
        EXPECT_TRUE(shows(front, {words.back().c_str(), 14, 275, 200, kGreen}));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"NOPOS", "MAINT", "NOPOS"}));
    Layer page = status_page();
    // The rectangle reaches 26 pixels to either side and 16 above and below the box centre (30,
    // 145); the NACp one does the same around (291, 145). More than 60 red pixels asks for a real
    // cross, not a stray mark.
    EXPECT_GT(count(page, kRed, 4, 129, 56, 161), 60) << "NIC crossed out";
    EXPECT_GT(count(page, kRed, 265, 129, 317, 161), 60) << "NACp crossed out";
    sim.values().xpdr_status = XPDR_STATUS_MAINT;
    EXPECT_EQ(count(status_page(), kRed, 0, 0, kW - 1, kH - 1), 0);
}

TEST_F(XpdrPage, SoftKeys) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each prepares
        // the rig before the keys are drawn.
        void (*setup)(PageRig&);
        std::initializer_list<Text> texts;
    };
    const Case cases[] = {
        {"closed", [](PageRig&) {}, {{"IDENT", 10, 60, 225, kWhite}}},
        {"standby", [](PageRig& r) { r.sim.hw_xpdr_set_mode(XPDR_MODE_STANDBY); }, {}},
        {"waiting", [](PageRig& r) { r.sim.values().xpdr_status = XPDR_STATUS_WAIT; }, {}},
        {"timed out", [](PageRig& r) { r.sim.values().xpdr_status = XPDR_STATUS_TIMEOUT; }, {}},
        {"no position",
         [](PageRig& r) { r.sim.values().xpdr_status = XPDR_STATUS_NOPOS; },
         {{"IDENT", 10, 60, 225, kWhite}}},
        {"not fitted", [](PageRig& r) { r.set(CFG_SERIAL_2, 0); }, {}},
        {"brightness open", [](PageRig& r) { r.in->brightness.brightness_enter(); }, {}},
        {"squawk",
         [](PageRig& r) { r.click(); },
         {{"DONE", 10, 60, 225, kWhite},
          {"VFR ", 10, 260, 218, kWhite, true},
          {" MODE", 10, 297, 218, kGrey, true}}},
        {"squawk, mode focus",
         [](PageRig& r) {
             r.click();
             // Holding the right button moves the focus from VFR to MODE, so white and grey change
             // places.
             r.hold_right();
         },
         {{"DONE", 10, 60, 225, kWhite},
          {"VFR ", 10, 260, 218, kGrey, true},
          {" MODE", 10, 297, 218, kWhite, true}}},
        {"flight id",
         [](PageRig& r) {
             r.click();
             // The knob hold goes on to the flight identification, where the right key becomes
             // CLEAR.
             r.hold_knob();
         },
         {{"DONE", 10, 60, 225, kWhite}, {"CLEAR", 10, 260, 225, kWhite}}},
        {"off the page",
         [](PageRig& r) {
             r.set(CFG_FIELD_SET, 0);
             // Field set 0 leaves the transponder page, so a squawk field has to be placed in a
             // slot before the editor can be reached.
             r.in->fields.set_field(0, 1, FIELD_SQUAWK);
             r.pass(10);
             r.click_to_editor();
         },
         {{"DONE", 10, 60, 225, kWhite}, {"IDENT", 10, 260, 225, kWhite}}},
        {"off the page, identing",
         [](PageRig& r) {
             r.set(CFG_FIELD_SET, 0);
             r.in->fields.set_field(0, 1, FIELD_SQUAWK);
             r.pass(10);
             r.click_to_editor();
             // Off the page the right button idents without closing the editor, so DONE stays and
             // IDENT turns green.
             r.right_click();
         },
         {{"DONE", 10, 60, 225, kWhite}, {"IDENT", 10, 260, 225, kGreen}}},
        {"off the page, closed",
         [](PageRig& r) {
             r.set(CFG_FIELD_SET, 0);
             r.pass(10);
         },
         {}},
    };
    for (const Case& c : cases) {
        PageRig r;
        c.setup(r);
        // Whole layers are compared, so a key that should be absent fails the case as surely as a
        // missing one.
        EXPECT_EQ(r.soft_keys(), r.expected(c.texts)) << c.name;
    }
}

TEST_F(XpdrPage, EditorTitleInThePromptBox) {
    click();
    pass(10);
    EXPECT_STREQ(in->prompt.title(), "SQUAWK");
    EXPECT_STREQ(in->prompt.value(), "1200");
    hold_knob();
    // From a blank, A is one step and N fourteen. The value keeps its full eight characters, hence
    // the seven trailing blanks.
    dial(14);
    pass(10);
    EXPECT_STREQ(in->prompt.title(), "FLIGHT ID");
    EXPECT_STREQ(in->prompt.value(), "N       ");
    left_click();
    pass(10);
    EXPECT_STREQ(in->prompt.title(), "");
}

// Field 31 in an attitude slot: the code and the squawk presence flag.
TEST_F(XpdrPage, SquawkField) {
    set(CFG_FIELD_SET, 0);
    ASSERT_TRUE(in->fields.set_field(0, 1, FIELD_SQUAWK));
    pass(10);
    EXPECT_TRUE(in->fields.squawk_present());
    struct Case {
        int squawk;
        const char* text;
    };
    // Codes are padded with zeros to four digits, so 7 reads 0007; -1 stands for an unknown code.
    for (const Case c : {Case{1200, "1200"}, Case{7, "0007"}, Case{-1, "---"}}) {
        sim.hw_xpdr_set_squawk(c.squawk);
        FieldContext ctx = in->fields.context();
        ctx.front = in->layers.front();
        ctx.x = 35;
        ctx.y = 180;
        ctx.slot_colour = 0xFF00FF00;
        // Cleared beforehand so that finding it true afterwards can only be the renderer's doing.
        ctx.squawk_present = false;
        gfx_clear(ctx.front);
        in->xpdr.render_squawk_field(ctx);
        EXPECT_TRUE(ctx.squawk_present);
        const Layer shown(ctx.front, ctx.front + kDisplayPixels);
        // The code alone, centred 18 pixels below the slot's y: 180 + 18 = 198, with its shadow at
        // (36, 199). Comparing just the pixels set here ignores whatever else the field draws.
        Layer alone(kDisplayPixels, 0);
        in->fonts.font_draw_text_centred(alone.data(), kW, kH, ctx.font, 36, 199, 0xFF303030,
                                         c.text);
        in->fonts.font_draw_text_centred(alone.data(), kW, kH, ctx.font, 35, 198, kGreen, c.text);
        int covered = 0;
        for (int i = 0; i < kDisplayPixels; ++i) {
            if (alone[i] == 0) continue;
            ++covered;
            EXPECT_EQ(shown[i], alone[i]) << c.text << " at " << i;
        }
        EXPECT_GT(covered, 0);
    }
}

// Every unit function's transponder page carries the status page.
TEST(XpdrPageUnits, EachUnitFunctionsTransponderPage) {
    struct Case {
        int unit_function;
        int field_set;
    };
    // The transponder page has a different field set number by unit function: 3 for UF_AI and
    // UF_DG, 1 for UF_MFD and 2 for UF_CDI.
    for (const Case c : {Case{UF_AI, 3}, Case{UF_DG, 3}, Case{UF_MFD, 1}, Case{UF_CDI, 2}}) {
        PageRig r;
        r.set(CFG_UNIT_FUNCTION, c.unit_function);
        r.set(CFG_FIELD_SET, c.field_set);
        r.run_ticks(2);
        const Layer front(r.in->layers.front(), r.in->layers.front() + kDisplayPixels);
        EXPECT_TRUE(r.shows(front, {"SQWK", 10, 42, 70, kWhite})) << c.unit_function;
        // One tick after the transponder is configured away, the composed frame must no longer
        // carry the page.
        r.set(CFG_SERIAL_2, 0);
        r.run_ticks(1);
        const Layer unfitted(r.in->layers.front(), r.in->layers.front() + kDisplayPixels);
        EXPECT_FALSE(r.shows(unfitted, {"SQWK", 10, 42, 70, kWhite})) << c.unit_function;
    }
}

// A "SQWK" field on the heading page opens the editor there; that frame shows its prompt and
// soft keys too.
TEST(XpdrPageUnits, EditorOverTheHeadingPage) {
    PageRig r;
    constexpr int kHeadingProfile0Slot1 = 37;
    r.in->settings.layout_set(kHeadingProfile0Slot1, FIELD_SQUAWK);
    // Loads the fields again after the layout entry has been written, so that the squawk field is
    // in place before the page is shown.
    r.in->fields.fields_load();
    r.set(CFG_UNIT_FUNCTION, UF_DG);
    r.set(CFG_FIELD_SET, 0);
    r.pass(10);
    // A copy of the composed frame with the editor closed, the baseline for what opening it
    // changes.
    const Layer closed(r.sink.surface.px.begin(), r.sink.surface.px.end());
    ASSERT_TRUE(r.click_to_editor());
    r.pass(10);
    EXPECT_STREQ(r.in->prompt.title(), "SQUAWK");
    const Layer open(r.sink.surface.px.begin(), r.sink.surface.px.end());
    // Counts changed pixels in rows 219 to 232 between two columns, both included. The keys lie
    // over the heading page here, so their texts cannot be compared as if drawn over nothing.
    auto differs = [&](int x0, int x1) {
        int n = 0;
        for (int y = 219; y <= 232; ++y)
            for (int x = x0; x <= x1; ++x)
                n += open[y * kW + x] != closed[y * kW + x] ? 1 : 0;
        return n;
    };
    EXPECT_GT(differs(40, 80), 20) << "DONE";
    EXPECT_GT(differs(240, 280), 20) << "IDENT";
}

// The whole transponder page of the attitude unit, demo off.
TEST(XpdrPageGolden, AttitudeTransponderPage) {
    XpdrRig r;
    // Level, still flight is set explicitly, so the stored picture does not depend on the
    // simulator's starting attitude.
    r.sim.values().roll = 0.0f;
    r.sim.values().pitch = 0.0f;
    r.sim.values().slip = 0.0f;
    r.sim.values().turn_rate = 0.0f;
    r.run_ticks(60);
    EXPECT_TRUE(matches_golden("xpdr_status_page", r.sink.surface));
}

}  // namespace
}  // namespace orbis::test
