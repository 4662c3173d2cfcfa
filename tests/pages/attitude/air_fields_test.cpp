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

TEST_F(Fields, RegistersFieldsNineToFourteen) {
    EXPECT_EQ(renderer(FIELD_IAS), &render_ias);
    EXPECT_EQ(renderer(FIELD_BARO_ALT), &render_baro_alt);
    EXPECT_EQ(renderer(FIELD_AOA), &render_aoa);
    EXPECT_EQ(renderer(FIELD_V_TREND), &render_v_trend);
    EXPECT_EQ(renderer(FIELD_G_LOAD_LEFT), &render_g_left);
    EXPECT_EQ(renderer(FIELD_G_LOAD_RIGHT), &render_g_right);
    EXPECT_EQ(renderer(FIELD_UNUSED_20), nullptr);
}

// The tape ignores the slot and draws everything on the front layer.
TEST_F(Fields, TapeDrawsOnTheFrontAtFixedPlaces) {
    DisplaySurface front{};
    DisplaySurface back{};
    FieldContext ctx = field_context(front.data(), back.data());
    ctx.x = 200;
    ctx.y = 30;
    sim.values().ias = 120.0f;
    renderer(FIELD_IAS)(*in, ctx);
    EXPECT_TRUE(empty_in(back.data(), 0, 0, kDisplayWidth, kDisplayHeight));
    EXPECT_EQ(at(front.data(), 53, 138), 0xFFDFDFDFu);
    EXPECT_TRUE(empty_in(front.data(), 150, 0, kDisplayWidth, kDisplayHeight));
    EXPECT_FALSE(ctx.altitude_readout_present);
}

}  // namespace
}  // namespace orbis::test
