/*
 * Checks the field tables of the attitude, heading and course pages, and the pass that draws them.
 * The tables are the working copy: set_field() changes them, fields_save() writes them to the
 * layout words in the settings, fields_load() reads them back and fields_reset() restores the
 * defaults in both. render_fields() takes the profile from the settings, calls the renderer
 * registered for each occupied slot and refreshes the presence flags. The tests watch that pass
 * through recording renderers, or by counting coloured pixels in the front layer.
 */
#include "pages/fields/fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "attitude_fixture.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "pages/fields/small_fields.h"
#include "settings/settings.h"
#include "ui/page_ids.h"

namespace orbis::test {
namespace {

struct FieldPass : AttitudeFixture, ::testing::Test {
    Fields& fields() { return in->fields; }
    // Clears both layers so that pixel counts see this pass only. The presence flags are also
    // renewed here, so a test that changes a profile or slot must render before reading them.
    void render() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        fields().render_fields();
    }
};

TEST_F(FieldPass, DefaultsLoadedAtStartUpAndWrittenToTheLayoutWords) {
    const int attitude0[] = {0, 16, 9, 0, 2, 0, 10, 63, 0};
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(fields().get_field(0, slot), attitude0[slot]) << slot;
        // Attitude words are laid out nine to a profile from word 0, so profile 0 fills words 0 to
        // 8 and slot 1 of profile 1 is word 10.
        EXPECT_EQ(in->settings.layout_get(slot), attitude0[slot]) << slot;
    }
    EXPECT_EQ(fields().get_field(2, 5), FIELD_SET_ALT);
    EXPECT_EQ(fields().field_at(FIELD_PAGE_HEADING, 1, 3), FIELD_GPS_HSI);
    // Heading profiles take seven words each: profile 1, slot 3 is 36 + 7 + 3 = 46. Course
    // profiles take six, which gives 64 + 6 + 3 = 73.
    EXPECT_EQ(in->settings.layout_get(36 + 7 + 3), FIELD_GPS_HSI) << "heading words from 36";
    EXPECT_EQ(fields().field_at(FIELD_PAGE_CDI, 1, 3), FIELD_VERT_SPD);
    EXPECT_EQ(in->settings.layout_get(64 + 6 + 3), FIELD_VERT_SPD) << "course words from 64";
    EXPECT_EQ(fields().field_at(FIELD_PAGE_CDI, 3, 0), Fields::kNoField) << "three profiles";
}

TEST_F(FieldPass, SetAndGetOfTheAttitudeTable) {
    struct Case {
        int profile, slot, id;
        bool accepted;
    };
    // The refusals cover a profile or slot out of range, an id past the table, an unused id, and
    // real fields offered to a slot that doesn't take them: the airspeed is refused in slots 1 and
    // 6, the baro setting in slot 1.
    for (const Case c : {Case{0, 1, FIELD_IAS, false}, Case{3, 1, FIELD_BUS_VOLTS, false},
                         Case{-1, 1, FIELD_BUS_VOLTS, false}, Case{0, 9, FIELD_NONE, false},
                         Case{0, 1, 64, false}, Case{0, 1, FIELD_BARO, false},
                         Case{0, 1, FIELD_UNUSED_20, false}, Case{0, 0, FIELD_AOA, true},
                         Case{1, 8, FIELD_G_LOAD_RIGHT, true}, Case{2, 3, FIELD_WIND_VECT, true},
                         Case{0, 4, FIELD_GPS_TRK_TAPE, true}, Case{0, 6, FIELD_IAS, false}}) {
        // Read before the call so that a refusal can be shown to change nothing. For a profile or
        // slot out of range both reads give kNoField, so the same check holds.
        const int before = fields().get_field(c.profile, c.slot);
        EXPECT_EQ(fields().set_field(c.profile, c.slot, c.id), c.accepted)
            << c.profile << " " << c.slot << " " << c.id;
        EXPECT_EQ(fields().get_field(c.profile, c.slot), c.accepted ? c.id : before);
    }
    EXPECT_EQ(fields().get_field(3, 0), Fields::kNoField);
    EXPECT_EQ(fields().get_field(0, 9), Fields::kNoField);
}

TEST_F(FieldPass, BaroFollowsTheAltitudeReadout) {
    // The call reports success, yet slot 7 still reads as the baro setting: while slot 6 shows the
    // baro altitude, the setting it depends on can't be replaced.
    ASSERT_TRUE(fields().set_field(1, 7, FIELD_OAT));
    EXPECT_EQ(fields().get_field(1, 7), FIELD_BARO) << "slot 6 holds the readout";
    ASSERT_TRUE(fields().set_field(1, 6, FIELD_NONE));
    ASSERT_TRUE(fields().set_field(1, 7, FIELD_OAT));
    EXPECT_EQ(fields().get_field(1, 7), FIELD_OAT);
    // Bringing the readout back takes slot 7 over again and replaces the OAT field just stored
    // there.
    ASSERT_TRUE(fields().set_field(1, 6, FIELD_BARO_ALT));
    EXPECT_EQ(fields().get_field(1, 7), FIELD_BARO);
}

TEST_F(FieldPass, SaveWritesTheTablesAndLoadReadsThem) {
    ASSERT_TRUE(fields().set_field(0, 1, FIELD_TAS));
    EXPECT_EQ(in->settings.layout_get(1), FIELD_BUS_VOLTS) << "not before the save";
    fields().fields_save();
    EXPECT_EQ(in->settings.layout_get(1), FIELD_TAS);
    // Word 10 is changed behind the tables' back, so FIELD_CO can reach profile 1, slot 1 only
    // through the load.
    in->settings.layout_set(9 + 1, FIELD_CO);
    // Both page settings are put above their range; the load brings 5 down to 3 and 3 down to 2.
    in->settings.settings_set(CFG_AI_PAGES, 5);
    in->settings.settings_set(CFG_CDI_PAGES, 3);
    fields().fields_load();
    EXPECT_EQ(fields().get_field(1, 1), FIELD_CO);
    EXPECT_EQ(in->settings.settings_get(CFG_AI_PAGES), 3);
    EXPECT_EQ(in->settings.settings_get(CFG_CDI_PAGES), 2);
    // The reset also writes the layout words, with no separate save.
    fields().fields_reset();
    EXPECT_EQ(fields().get_field(0, 1), FIELD_BUS_VOLTS);
    EXPECT_EQ(in->settings.layout_get(1), FIELD_BUS_VOLTS);
}

// What a recording renderer saw of each call.
struct Call {
    int x, y;
    Pixel slot_colour;
    int font;
};
// Global because record() is bound as a plain function with no object to keep results in. It
// outlives each test, so clear it before a render whose calls are to be counted.
std::vector<Call> g_calls;
void record(FieldContext& ctx) {
    g_calls.push_back({ctx.x, ctx.y, ctx.slot_colour, ctx.font});
}

TEST_F(FieldPass, RenderPassDrawsTheSlotsInOrderAtTheirPlaces) {
    for (FieldId id : {FIELD_IAS, FIELD_BARO_ALT, FIELD_BUS_VOLTS, FIELD_BARO})
        fields().register_renderer(id, FieldRenderer::of<record>());
    g_calls.clear();
    render();
    // Order 4, 1, 0, 2, 3, 5, 6, 7, 8: slot 1 (BUSV), 2 (IAS), 6 (BARO ALT), 7 (BARO).
    ASSERT_EQ(g_calls.size(), 4u);
    const int font20 = in->fonts.font_for_size(20);
    // Entries follow the drawing order, so they belong to slots 1, 2, 6 and 7. The heading tape in
    // slot 4 is drawn too, but its renderer isn't replaced and leaves no entry.
    const Call want[] = {{35, 180, 0xFF00FF00, font20},
                         {30, 119, 0xFFD0B04E, font20},
                         {288, 118, 0xFFD0B04E, font20},
                         {280, 180, 0xFF00FF00, font20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g_calls[k].x, want[k].x) << k;
        EXPECT_EQ(g_calls[k].y, want[k].y) << k;
        EXPECT_EQ(g_calls[k].slot_colour, want[k].slot_colour) << k;
        EXPECT_EQ(g_calls[k].font, want[k].font) << k;
    }
    // Both values are needed: the flag says a change is under way, the slot says where. Slot 7 is
    // drawn last of the four, hence entry 3, and magenta replaces its usual green.
    fields().edit().change_active = true;
    fields().edit().selected_slot = 7;
    g_calls.clear();
    render();
    EXPECT_EQ(g_calls[3].slot_colour, 0xFFFF00FFu) << "the slot being changed";
}

TEST_F(FieldPass, PresenceFlagsOfThePass) {
    render();
    EXPECT_TRUE(fields().baro_present());
    EXPECT_FALSE(fields().squawk_present());
    EXPECT_FALSE(fields().selected_altitude_present());
    EXPECT_TRUE(fields().heading_display_present()) << "slot 4 holds the heading tape";
    in->settings.settings_set(CFG_FIELD_SET, 2);
    // This OAT doesn't take hold, because slot 6 of profile 2 holds the altitude readout and keeps
    // the baro setting in slot 7.
    fields().set_field(2, 7, FIELD_OAT);
    render();
    EXPECT_TRUE(fields().baro_present()) << "slot 7 stays tied to the readout";
    // The flags must drop to false on a page without fields, not keep the values of the last pass.
    in->settings.settings_set(CFG_FIELD_SET, 3);
    render();
    EXPECT_FALSE(fields().baro_present()) << "the transponder page has no fields";
    EXPECT_FALSE(fields().heading_display_present());
}

TEST_F(FieldPass, HeadingArcStyleMovesSlots2And4) {
    fields().register_renderer(FIELD_HDG, FieldRenderer::of<record>());
    // Switches to the heading page, where FIELD_HDG sits in a single slot of the profile shown, so
    // one call is expected.
    in->settings.settings_set(CFG_UNIT_FUNCTION, 1);
    g_calls.clear();
    render();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].x, 115);
    EXPECT_EQ(g_calls[0].font, in->fonts.font_for_size(14));
    // Word 39 is slot 3 of heading profile 0. Writing it alone changes nothing on screen; the load
    // after it brings the arc into the table, and the heading slot then moves from x 115 to 75.
    in->settings.layout_set(36 + 3, FIELD_HDG_ARC);
    fields().fields_load();
    g_calls.clear();
    render();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].x, 75);
    EXPECT_EQ(g_calls[0].y, 100);
}

// Two objects of one kind bound to two fields: each call reaches its own object, and a field
// registered again draws from the later one only.
struct Recorder {
    std::vector<int> slots;
    void draw(FieldContext& ctx) { slots.push_back(ctx.slot); }
};

TEST_F(FieldPass, RenderersDrawFromTheObjectTheyAreBoundTo) {
    Recorder bus;
    Recorder readout;
    // The renderers draw into these local objects, so the objects must live until the last render
    // of the test.
    fields().register_renderer(FIELD_BUS_VOLTS, FieldRenderer::bind<&Recorder::draw>(bus));
    fields().register_renderer(FIELD_BARO_ALT, FieldRenderer::bind<&Recorder::draw>(readout));
    render();
    EXPECT_EQ(bus.slots, std::vector<int>{1});
    EXPECT_EQ(readout.slots, std::vector<int>{6});
    Recorder later;
    fields().register_renderer(FIELD_BUS_VOLTS, FieldRenderer::bind<&Recorder::draw>(later));
    render();
    // Still one entry after two renders: the second went to the later object alone.
    EXPECT_EQ(bus.slots, std::vector<int>{1});
    EXPECT_EQ(later.slots, std::vector<int>{1});
    EXPECT_FALSE(fields().renderer(FIELD_TABLE_SIZE)) << "ids of 64 and above have none";
}
TEST(FieldLabels, NudgeByQuadrant) {
    struct Case {
        int x, y, n;
    };
    // The nudge is added to a label's x: at (280, 70) it is -2, so the label is centred on 278.
    // Slots near mid-height or mid-width get none, and neither does the lower left one.
    for (const Case c : {Case{35, 180, 0}, Case{40, 70, 2}, Case{160, 50, 0}, Case{280, 70, -2},
                         Case{288, 120, 0}, Case{280, 180, 5}, Case{30, 120, 0}})
        EXPECT_EQ(label_nudge(c.x, c.y), c.n) << c.x << "," << c.y;
}

// Pixels of the value line of attitude slot 1, by kind.
struct Ink {
    int red = 0;
    int grey = 0;
    int green = 0;
};
// Counts ink in a window 60 wide and 25 high around the centre; for (35, 198) that is x 5 to 64
// and y 186 to 210. There is no bounds check, so the window must lie inside the layer.
Ink value_ink(const Pixel* layer, int cx, int cy) {
    Ink ink;
    for (int y = cy - 12; y < cy + 13; ++y)
        for (int x = cx - 30; x < cx + 30; ++x) {
            const Pixel p = layer[y * kDisplayWidth + x];
            // Cleared pixels have three equal channels and would otherwise count as grey.
            if (alpha_of(p) == 0) continue;
            if (red_of(p) > 100 && green_of(p) == 0) ++ink.red;
            // Any neutral colour counts, black included, which is how a translucent black shadow
            // is found.
            if (red_of(p) == green_of(p) && green_of(p) == blue_of(p)) ++ink.grey;
            if (green_of(p) > 100 && red_of(p) == 0) ++ink.green;
        }
    return ink;
}

TEST_F(FieldPass, BusVoltsTurnRedWithoutShadowOutsideTheLimits) {
    ASSERT_TRUE(in->fields.set_field(0, 2, FIELD_NONE));  // the airspeed tape reaches this corner
    render();
    // The value line lies 18 pixels below the slot's own y of 180.
    Ink ok = value_ink(in->layers.front(), 35, 198);
    EXPECT_GT(ok.green, 20);
    EXPECT_GT(ok.grey, 5) << "shadowed";
    EXPECT_EQ(ok.red, 0);
    // Just under the lower limit; the upper one isn't tried here.
    sim.values().bus_voltage = 11.9f;
    render();
    Ink low = value_ink(in->layers.front(), 35, 198);
    EXPECT_GT(low.red, 20);
    EXPECT_EQ(low.grey, 0);
}

TEST_F(FieldPass, BaroGreyWithoutAnAltitude) {
    render();
    EXPECT_GT(value_ink(in->layers.front(), 280, 198).green, 20);
    // Only the validity flag changes. The value must still be drawn, in grey and with no green
    // left, so a blank field would fail the last check.
    sim.values().altitude_valid = false;
    render();
    const Ink grey = value_ink(in->layers.front(), 280, 198);
    EXPECT_EQ(grey.green, 0);
    EXPECT_GT(grey.grey, 20);
}

}  // namespace
}  // namespace orbis::test
