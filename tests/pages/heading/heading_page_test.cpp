/*
 * Drives the heading page, its "DG ADJ" page and the heading tape inside a simulated instrument,
 * and checks the pixels, the state and the events that come out. The two fixtures differ in demo
 * mode: off for the page, on for the tape, though single tests switch it over. Their draw helpers
 * first set the simulated heading and the smoothed angle to the same value, then clear both
 * layers, so a pixel check sees one settled frame. Event tests read the returned event: EV_NONE
 * means it was used up, the event itself means it is passed on to whoever comes next.
 */
#include "pages/heading/heading_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_draw.h"
#include "ui/bug_editor.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

// A heading unit past the splash with demo mode off.
struct Heading : ::testing::Test, ControlHarness {
    // The settings are written before the passes run, so the instrument is already a heading unit
    // without the demo when it comes past the splash.
    Heading() {
        set(CFG_DEMO_MODE, 0);
        set(CFG_UNIT_FUNCTION, UF_DG);
        pass(10);
    }
    HeadingPage& page() { return in->heading; }
    // One page frame into cleared layers with the card at the up angle.
    void draw_at(float up) {
        // Source and shown angle must agree. A frame moves the shown angle a tenth of the way to
        // the source, so a difference would turn the card away from the angle the pixel checks
        // expect.
        sim.set_heading(up);
        page().state().up = up;
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        page().heading_page_frame(in->layers.front(), in->layers.back());
    }
    Pixel back(int x, int y) { return in->layers.back()[y * kW + x]; }
    Pixel front(int x, int y) { return in->layers.front()[y * kW + x]; }

    // Centre of the drawn pixels of the back layer within a box around (x, y).
    struct Centre {
        float x;
        float y;
    };
    // Takes the middle of the ink's bounding box, not a weighted mean, and ignores pixels at half
    // alpha or less so that soft edges don't shift it. The box must lie inside the layer, as
    // nothing is clipped here. Without ink the start values remain and give (kW - 1) / 2 and
    // (kDisplayHeight - 1) / 2 instead of an error.
    Centre ink_centre(int x, int y, int r) {
        int x0 = kW, x1 = -1, y0 = kDisplayHeight, y1 = -1;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i)
                if (alpha_of(back(i, j)) > 128) {
                    x0 = std::min(x0, i), x1 = std::max(x1, i);
                    y0 = std::min(y0, j), y1 = std::max(y1, j);
                }
        return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f};
    }
    // The card label as the rose renders it, unturned: compared with the back layer's 16 x 16
    // box centred on (x, y).
    bool label_at(const char* text, int x, int y) {
        // The comparison is exact, empty pixels included, so nothing else may reach into the box.
        // At (160, 25) it covers rows 17 to 32, clear of the ticks, whose inner end at radius 105
        // is row 15.
        std::array<Pixel, 256> cell{};
        const int w = in->fonts.font_text_width(6, text);
        in->fonts.font_draw_text(cell.data(), 16, 16, 6, 8 - w / 2, -1, page().state().card, text);
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                if (back(x - 8 + i, y - 8 + j) != cell[j * 16 + i]) return false;
        return true;
    }
};

TEST_F(Heading, NorthUpRoseHasItsLettersAtTheCardPoints) {
    draw_at(0.0f);
    EXPECT_TRUE(label_at("N", 160, 25));
    EXPECT_FALSE(label_at("E", 160, 25));
    // Labels sit at radius 95: 120 - 25 at the top, 160 + 95 = 255 at the right. Here the centre
    // of the ink is measured, since label_at matches unturned letters alone. A reach of 9 ends at
    // column 264, radius 104, just short of the ticks.
    const Centre e = ink_centre(255, 120, 9);
    EXPECT_NEAR(e.x, 255.0f, 1.0f);
    EXPECT_NEAR(e.y, 120.0f, 1.0f);
    // 10-degree ticks from radius 105, 5-degree ticks only from 110, both to 115.
    EXPECT_GT(alpha_of(back(160, 7)), 128u);   // 0 degrees, radius 113
    EXPECT_GT(alpha_of(back(160, 13)), 128u);  // radius 107
    const PointF half_in = polar(160, 120, 107, 5);
    const PointF half_out = polar(160, 120, 113, 5);
    // The casts drop the fraction, so the sample can land on a tick's soft edge; the outer point
    // therefore asks for some ink, not for a strong alpha.
    EXPECT_EQ(alpha_of(back(static_cast<int>(half_in.x), static_cast<int>(half_in.y))), 0u);
    EXPECT_GT(alpha_of(back(static_cast<int>(half_out.x), static_cast<int>(half_out.y))), 0u);
}

TEST_F(Heading, HeadingNinetyPutsEastAtTheTopAndNorthLeft) {
    draw_at(90.0f);
    EXPECT_TRUE(label_at("E", 160, 25));
    // North is 90 degrees left of the up angle, at 160 - 95 = 65.
    const Centre n = ink_centre(65, 120, 9);
    EXPECT_NEAR(n.x, 65.0f, 1.0f);
    EXPECT_NEAR(n.y, 120.0f, 1.0f);
}

TEST_F(Heading, StyleFieldsSetStyleReferenceAndFlags) {
    struct Case {
        int field;
        int style;
        int reference;
        bool bug_shown;
    };
    const Case cases[] = {
        {FIELD_HDG_ROSE, HEADING_STYLE_ROSE, HEADING_REF_HDG, true},
        {FIELD_GPS_ROSE, HEADING_STYLE_ROSE, HEADING_REF_GPS, false},
        {FIELD_HDG_HSI, HEADING_STYLE_HSI, HEADING_REF_HDG, true},
        {FIELD_GPS_HSI, HEADING_STYLE_HSI, HEADING_REF_GPS, false},
        {FIELD_HDG_ARC, HEADING_STYLE_ARC, HEADING_REF_HDG, true},
        {FIELD_GPS_ARC, HEADING_STYLE_ARC, HEADING_REF_GPS, false},
    };
    for (const Case& c : cases) {
        FieldContext ctx;
        // Both flags start opposite to what is expected, so a renderer that leaves one untouched
        // fails.
        ctx.heading_display_present = false;
        ctx.heading_bug_shown = !c.bug_shown;
        in->fields.renderer(c.field)(ctx);
        EXPECT_EQ(page().style(), c.style) << c.field;
        EXPECT_EQ(page().reference(), c.reference) << c.field;
        EXPECT_TRUE(ctx.heading_display_present) << c.field;
        EXPECT_EQ(ctx.heading_bug_shown, c.bug_shown) << c.field;
    }
    // The layout's slot 3 decides before the frame: profile 1 holds "GPS HSI".
    in->fields.set_profile(UF_DG, 1);
    // The last case left the arc style behind, so HSI can come from nothing but the layout. The
    // reference was GPS already and proves less.
    page().apply_layout_style();
    EXPECT_EQ(page().style(), HEADING_STYLE_HSI);
    EXPECT_EQ(page().reference(), HEADING_REF_GPS);
}

TEST_F(Heading, RangeStepsWithinItsTableAndPassesTheRest) {
    struct Case {
        int from;
        int event;
        int to;
        int left;
    };
    // Counter-clockwise raises the index and clockwise lowers it, between 0 and 6. At either end
    // the turn comes back unused and the index stays, as it does for events that are not turns.
    const Case cases[] = {{2, EV_KNOB_CCW, 3, EV_NONE},   {2, EV_KNOB_CW, 1, EV_NONE},
                          {0, EV_KNOB_CW, 0, EV_KNOB_CW}, {6, EV_KNOB_CCW, 6, EV_KNOB_CCW},
                          {3, EV_KNOB_UP, 3, EV_KNOB_UP}, {3, EV_RIGHT_UP, 3, EV_RIGHT_UP}};
    for (const Case& c : cases) {
        page().state().range_index = c.from;
        EXPECT_EQ(page().range_event(c.event), c.left) << c.from << " " << c.event;
        EXPECT_EQ(page().state().range_index, c.to) << c.from << " " << c.event;
    }
    page().state().range_index = 2;
    EXPECT_EQ(page().range_nm(), 5);
    // The open adjust page needs the knob for itself, so a turn that would step the range from
    // index 2 to 3 must come back unused.
    page().dg_adjust_page().enter();
    EXPECT_EQ(page().range_event(EV_KNOB_CCW), EV_KNOB_CCW);  // not while "DG ADJ" is open
    EXPECT_EQ(page().state().range_index, 2);
}

TEST_F(Heading, DemoTargetsFollowTheReference) {
    set(CFG_DEMO_MODE, 0x55);
    sim.set_heading(200.0f);
    page().state().reference = HEADING_REF_GPS;
    // With the GPS reference the demo's track, 347, is the up angle and the simulated heading of
    // 200 is ignored. With the heading reference 200 is up, while the track stays 347.
    HeadingTargets t = page().targets();
    EXPECT_EQ(t.up, 347.0f);
    EXPECT_EQ(t.ground_track, 347.0f);
    EXPECT_EQ(t.course, 24.0f);
    EXPECT_EQ(t.bearing, 16.0f);
    EXPECT_EQ(t.cross_track, -0.5f);
    page().state().reference = HEADING_REF_HDG;
    t = page().targets();
    EXPECT_EQ(t.up, 200.0f);
    EXPECT_EQ(t.ground_track, 347.0f);
    // Without the demo and without navigation data: heading (or 0 when not valid), no track.
    set(CFG_DEMO_MODE, 0);
    // The reference is still the heading from the step above. kNoTrack marks the missing track, so
    // it can't be taken for a track of 0 degrees.
    t = page().targets();
    EXPECT_EQ(t.up, 200.0f);
    EXPECT_EQ(t.ground_track, kNoTrack);
    sim.values().ahrs_valid = false;
    EXPECT_EQ(page().targets().up, 0.0f);
}

TEST_F(Heading, UpAngleClosesATenthOfTheShortWayEachFrame) {
    draw_at(0.0f);
    sim.set_heading(350.0f);
    // Called directly, because draw_at would set the shown angle too and leave nothing to close.
    // From 0 to 350 the short way is -10, a tenth of it is -1, and -1 folds to 359.
    page().heading_page_frame(in->layers.front(), in->layers.back());
    EXPECT_NEAR(page().state().up, 359.0f, 1e-4f);
    sim.set_heading(10.0f);
    // Across north the other way: 350 to 10 is +20, so one frame gives 352. A plain difference of
    // -340 would give 316.
    page().state().up = 350.0f;
    page().heading_page_frame(in->layers.front(), in->layers.back());
    EXPECT_NEAR(page().state().up, 352.0f, 1e-4f);
}

TEST_F(Heading, DgAdjustTextFoldsAndPads) {
    struct Case {
        float heading;
        const char* text;
    };
    // North reads 360, not 000. Rounding comes into it as well: 359.6 becomes 360, and 725.2 loses
    // two turns and reads 005.
    const Case cases[] = {{0.0f, "360"},  {7.0f, "007"},   {359.6f, "360"},
                          {-1.0f, "359"}, {360.0f, "360"}, {725.2f, "005"}};
    for (const Case& c : cases) {
        char text[8];
        dg_adjust_text(c.heading, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.heading;
    }
}

TEST_F(Heading, DgAdjustShiftsTheHeadingSourceAndHoldRemovesTheShift) {
    sim.set_heading(100.0f);
    DgAdjust& dg = page().dg_adjust_page();
    dg.enter();
    // One degree a detent: two up and one down leave +1, so 100 becomes 101. The source itself
    // must report 101 too, since the shift is applied there and not just in the text.
    EXPECT_EQ(dg.mode_event(EV_KNOB_CW), EV_NONE);
    EXPECT_EQ(dg.mode_event(EV_KNOB_CW), EV_NONE);
    EXPECT_EQ(dg.mode_event(EV_KNOB_CCW), EV_NONE);
    EXPECT_EQ(dg.adjusted_heading(), 101.0f);
    EXPECT_EQ(sim.hw_heading(), 101.0f);
    EXPECT_TRUE(dg.changed());
    in->prompt.clear_texts();
    page().dg_adjust_prompt();
    EXPECT_STREQ(in->prompt.title(), "DG ADJ");
    EXPECT_STREQ(in->prompt.value(), "101");

    // A magnetic reference (the remote magnetometer) lets the hold take the shift away.
    set(CFG_SERIAL_4, 1);
    EXPECT_EQ(dg.mode_event(EV_KNOB_HOLD), EV_NONE);
    EXPECT_EQ(sim.hw_heading(), 100.0f);
    EXPECT_EQ(dg.adjusted_heading(), 100.0f);
    // Without one the page's instance passes the hold on; the tape's uses it up.
    set(CFG_SERIAL_4, 0);
    // With no magnetic reference there is nothing to align to, so the hold is left for others. The
    // tape's instance has its own open state and needs its own enter().
    EXPECT_EQ(dg.mode_event(EV_KNOB_HOLD), EV_KNOB_HOLD);
    EXPECT_EQ(dg.mode_event(EV_RIGHT_UP), EV_RIGHT_UP);
    DgAdjust& tape = page().dg_adjust_tape();
    tape.enter();
    EXPECT_EQ(tape.mode_event(EV_KNOB_HOLD), EV_NONE);
    EXPECT_EQ(tape.mode_event(EV_RIGHT_UP), EV_NONE);
}

struct SnapshotCounter {
    void take() { ++taken; }
    int taken = 0;
};

TEST_F(Heading, DgAdjustChangeEndsTheSequenceWithAHeadingSnapshot) {
    SnapshotCounter snapshot;
    in->dispatch.register_hook(HOOK_HEADING_SNAPSHOT, Hook::bind<&SnapshotCounter::take>(snapshot));
    set(CFG_SERIAL_4, 0);  // "DG ADJ" first in the heading unit's sequence
    pass(10);
    // The first click opens "DG ADJ", the turn changes the heading, and the second click closes
    // the page and ends the sequence, so the bug editor is not reached.
    click();
    ASSERT_TRUE(page().dg_adjust_page().active());
    turn(1);
    click();
    EXPECT_FALSE(page().dg_adjust_page().active());
    EXPECT_FALSE(in->bug.editing());
    EXPECT_EQ(in->dispatch.seq_table(), STEPS_NONE);
    EXPECT_EQ(snapshot.taken, 1);
    // Unchanged, the next click moves on to the bug editor.
    click();
    // The earlier turn no longer counts after reopening. Left without a change, the page lets the
    // sequence go on and takes no second snapshot.
    ASSERT_TRUE(page().dg_adjust_page().active());
    click();
    EXPECT_FALSE(page().dg_adjust_page().active());
    EXPECT_TRUE(in->bug.editing());
    EXPECT_EQ(snapshot.taken, 1);
}

// ---- Heading tape ---------------------------------------------------------------------------

TEST_F(Heading, TapePointerOffsetsArePinnedAtTheirLimits) {
    struct Case {
        float angle;
        float shown;
        int limit;
        int x;
        int side;
    };
    // The offset is angle minus shown, folded to the short way, at one pixel a degree with the
    // fraction dropped. 350 against 10 is 340, so -20; 200 against 10 is 190, so -170, held at
    // -68. The side is set just past the limit: 73 at limit 73 still has side 0.
    const Case cases[] = {{120, 0, 73, 73, 1},   {-120, 0, 73, -73, -1}, {10.9f, 0, 73, 10, 0},
                          {350, 10, 68, -20, 0}, {200, 10, 68, -68, -1}, {73, 0, 73, 73, 0}};
    for (const Case& c : cases) {
        const HeadingTape::Offset o = HeadingTape::pointer_offset(c.angle, c.shown, c.limit);
        EXPECT_EQ(o.x, c.x) << c.angle << " " << c.shown;
        EXPECT_EQ(o.side, c.side) << c.angle << " " << c.shown;
    }
}

// The attitude page's tape, drawn by its field renderer with the shown angle preset.
struct HeadingTapeField : ::testing::Test, ControlHarness {
    HeadingTapeField() {
        set(CFG_DEMO_MODE, 0x55);
        pass(10);
    }
    void draw(int field, float shown) {
        // Presetting the smoothing puts the tape at the angle in the first frame; otherwise it
        // would still be on its way there from the angle of the previous draw.
        in->smooth.smooth_preset(SMOOTH_HEADING_A, shown);
        sim.set_heading(shown);
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        FieldContext ctx = in->fields.context();
        ctx.front = in->layers.front();
        ctx.back = in->layers.back();
        in->fields.renderer(field)(ctx);
    }
    bool magenta_near(int x, int y) {
        for (int j = y - 6; j <= y + 6; ++j)
            for (int i = x - 6; i <= x + 6; ++i) {
                const Pixel p = in->layers.front()[j * kW + i];
                // The limits leave room for blended edge pixels, and the alpha test keeps out
                // faint ones.
                if (alpha_of(p) > 200 && red_of(p) > 200 && green_of(p) < 80 && blue_of(p) > 200)
                    return true;
            }
        return false;
    }
};

TEST_F(HeadingTapeField, BearingFarRightIsPinnedWithAMark) {
    // The demo bearing is 16: 120 degrees right of a shown 256.
    draw(FIELD_DG_HDG_TAPE, 256.0f);
    // 16 - 256 is -240, the short way +120, so the mark is pinned right. With 136 shown it is -120
    // and pinned left. The reach of 6 pixels covers a pin at 68 or 73 from column 160.
    EXPECT_EQ(in->heading.tape().shown_degrees(), 256);
    EXPECT_TRUE(magenta_near(230, 78));
    EXPECT_FALSE(magenta_near(90, 78));
    draw(FIELD_DG_HDG_TAPE, 136.0f);
    EXPECT_TRUE(magenta_near(90, 78));
    EXPECT_FALSE(magenta_near(230, 78));
}

TEST_F(HeadingTapeField, StripIsCentredOnTheShownAngle) {
    draw(FIELD_DG_HDG_TAPE, 90.0f);
    const Pixel* strip = in->heading.tape().strip(0);
    for (int r = 0; r < HeadingTape::kStripRows; r += 7) {
        // Outside the cut corners the tape is the strip, one column per degree.
        for (int x : {84, 160, 235}) {
            // Column 160 shows the shown angle itself, so x 84 takes strip column 14 and x 235
            // column 165. The strip's first row lies on row 55.
            const int column = 90 + x - 160;
            EXPECT_EQ(in->layers.back()[(55 + r) * kW + x],
                      strip[r * HeadingTape::kStripWidth + column])
                << x << " " << r;
        }
    }
    // Through north the strip wraps round.
    draw(FIELD_DG_HDG_TAPE, 10.0f);
    // 10 + 100 - 160 is -50, which wraps to column 310; row 60 is strip row 5.
    EXPECT_EQ(in->layers.back()[60 * kW + 100], strip[5 * HeadingTape::kStripWidth + 310]);
}

TEST_F(HeadingTapeField, TrackTapeWithoutGpsShowsOnlyTheReason) {
    set(CFG_DEMO_MODE, 0);
    draw(FIELD_GPS_TRK_TAPE, 0.0f);
    EXPECT_EQ(in->heading.tape_reference(), 1);
    bool yellow = false;
    for (int y = 50; y < 72; ++y)
        for (int x = 130; x < 190; ++x)
            yellow = yellow || (red_of(in->layers.front()[y * kW + x]) > 200 &&
                                blue_of(in->layers.front()[y * kW + x]) < 60);
    EXPECT_TRUE(yellow);
    // Row 65 crosses the area where the strip would be, so one stray pixel shows that it was
    // drawn.
    for (int x = 80; x < 240; ++x)
        ASSERT_EQ(in->layers.back()[65 * kW + x], 0u) << x;  // no strip
    // Each draw sets the reference anew, so the track tape must not leave its 1 behind.
    draw(FIELD_DG_HDG_TAPE, 0.0f);
    EXPECT_EQ(in->heading.tape_reference(), 0);
}

}  // namespace
}  // namespace orbis::test
