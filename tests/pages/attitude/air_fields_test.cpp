/*
 * Checks the link between field ids and the draw functions of the air instruments: a renderer is
 * looked up by id in the instrument's field table, then either compared with the expected binding
 * or called on a hand-made context with two blank layers.
 */
#include <gtest/gtest.h>

#include "pages/attitude/air_support.h"
#include "pages/fields/fields.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

struct Fields : ::testing::Test, InstrumentFixture {
    Fields() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
    }
    FieldRenderer renderer(FieldId id) { return in->fields.renderer(id); }
};

// Fields 9 to 14, the baro setting and the selected altitude draw from the air instruments.
TEST_F(Fields, RegistersTheAirInstrumentsFields) {
    AirInstruments& air = in->air_instruments;
    const struct {
        FieldId id;
        FieldRenderer want;
    } rows[] = {
        {FIELD_IAS, FieldRenderer::bind<render_ias>(air)},
        {FIELD_BARO_ALT, FieldRenderer::bind<render_baro_alt>(air)},
        {FIELD_AOA, FieldRenderer::bind<render_aoa>(air)},
        {FIELD_V_TREND, FieldRenderer::bind<render_v_trend>(air)},
        {FIELD_G_LOAD_LEFT, FieldRenderer::bind<render_g_left>(air)},
        {FIELD_G_LOAD_RIGHT, FieldRenderer::bind<render_g_right>(air)},
        {FIELD_BARO, FieldRenderer::bind<render_baro>(air)},
        {FIELD_SET_ALT, FieldRenderer::bind<render_selected_altitude>(air)},
    };
    for (const auto& r : rows)
        EXPECT_TRUE(renderer(r.id) == r.want) << r.id;
    // No renderer is registered for this id, and the lookup then gives one that tests false.
    EXPECT_FALSE(renderer(FIELD_UNUSED_20));
}

// The tape ignores the slot and draws everything on the front layer.
TEST_F(Fields, TapeDrawsOnTheFrontAtFixedPlaces) {
    DisplaySurface front{};
    DisplaySurface back{};
    FieldContext ctx = field_context(front.data(), back.data());
    // This slot lies well away from the tape. If it were honoured, pixels would turn up at x 150
    // or beyond, which the check below rules out.
    ctx.x = 200;
    ctx.y = 30;
    sim.values().ias = 120.0f;
    renderer(FIELD_IAS)(ctx);
    EXPECT_TRUE(empty_in(back.data(), 0, 0, kDisplayWidth, kDisplayHeight));
    // This pixel belongs to the tape's pointer, beside the readout.
    EXPECT_EQ(at(front.data(), 53, 138), 0xFFDFDFDFu);
    EXPECT_TRUE(empty_in(front.data(), 150, 0, kDisplayWidth, kDisplayHeight));
    EXPECT_FALSE(ctx.altitude_readout_present);
}

}  // namespace
}  // namespace orbis::test
