// The settings the menus change reach the pages at the next frame.
#include <gtest/gtest.h>

#include "menu_rig.h"
#include "menus/setup_menu.h"
#include "nav/demo_flight.h"
#include "pages/attitude/attitude_display.h"
#include "pages/fields/fields.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

struct Effects : MenuRig, ::testing::Test {
    int count(Pixel colour) const {
        int n = 0;
        for (Pixel p : sink.surface.px)
            n += p == colour ? 1 : 0;
        return n;
    }
    // Yellowish pixels where the aircraft symbol sits.
    int yellow_in_symbol() const {
        int n = 0;
        for (int y = 135; y < 160; ++y) {
            for (int x = 94; x < 228; ++x) {
                const Pixel p = sink.surface.px[static_cast<std::size_t>(y) * kDisplayWidth + x];
                const int r = (p >> 16) & 0xFF;
                const int g = (p >> 8) & 0xFF;
                const int b = p & 0xFF;
                n += r > 200 && g > 150 && b < 80 ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(Effects, VintageStyleRedrawsTheAttitudePageAtTheNextFrame) {
    constexpr Pixel kVintageSky = 0xFF505060;
    open(0);
    go_to(68);
    press();
    EXPECT_EQ(count(kVintageSky), 0);
    EXPECT_GT(yellow_in_symbol(), 50);
    turn_by(2);  // the frame composed right after the turn
    EXPECT_EQ(value(), "VINTAGE");
    EXPECT_EQ(in->settings.settings_get(CFG_UI_STYLE), UI_STYLE_VINTAGE);
    EXPECT_EQ(in->attitude.colours().sky, kVintageSky);
    EXPECT_GT(count(kVintageSky), 5000);
    EXPECT_EQ(yellow_in_symbol(), 0);
}

TEST_F(Effects, TrimsAndUnitsReachThePages) {
    open(1);
    go_to(6);  // PITCH TRIM
    press();
    const float pitch = in->attitude.pitch();
    turn_by(3);
    EXPECT_FLOAT_EQ(in->attitude.pitch(), pitch + 3.0f);
    press();
    go_to(26);  // BARO UNITS
    press();
    turn_by(1);
    EXPECT_EQ(in->settings.settings_get(CFG_BARO_UNITS), 1);
    EXPECT_EQ(value(), "MB");
}

// A lowered page count sends that unit function back to its first page.
TEST_F(Effects, FewerPagesRestartThePageStepping) {
    in->fields.set_profile(UF_AI, 2);
    open(1);
    go_to(2);  // AI PAGES
    press();
    turn_by(-1);
    EXPECT_EQ(in->settings.settings_get(CFG_AI_PAGES), 2);
    EXPECT_EQ(in->fields.profile(UF_AI), 0);
    EXPECT_EQ(in->settings.settings_get(CFG_FIELD_SET), 0);
}

TEST_F(Effects, SerialFourTakesTheAidingSourceAlong) {
    open(1);
    go_to(33);
    press();
    turn_by(-1);
    EXPECT_EQ(in->settings.settings_get(CFG_SERIAL_4), 0);
    EXPECT_EQ(in->settings.settings_get(CFG_AID_MODE), 0);
    turn_by(1);
    EXPECT_EQ(in->settings.settings_get(CFG_AID_MODE), 3);
}

TEST_F(Effects, SerialThreeWithoutTheBridgeSwitchesWirelessGpsOff) {
    ASSERT_EQ(in->settings.settings_get(CFG_WIRELESS_GPS), 1);
    open(1);
    go_to(32);
    press();
    turn_by(1);  // EFIS: no bridge
    EXPECT_EQ(in->settings.settings_get(CFG_SERIAL_3), 2);
    EXPECT_EQ(in->settings.settings_get(CFG_WIRELESS_GPS), 0);
}

// Switching the angle-of-attack function off takes the indicator off the attitude pages.
TEST_F(Effects, AngleOfAttackOffClearsTheFirstSlot) {
    set(CFG_AOA_FUNC, 1);
    in->menu.menu_load();
    ASSERT_TRUE(in->fields.set_field(1, 0, FIELD_AOA));
    open(1);
    go_to(16);
    press();
    turn_by(-1);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(in->fields.get_field(p, 0), 0) << p;
}

TEST_F(Effects, DemoModeRestartsTheDemoFlight) {
    set(CFG_DEMO_MODE, 85);
    run_ticks(100);
    const DemoState flown = in->demo.state();
    ASSERT_NE(flown.pitch, DemoState{}.pitch);
    set(CFG_DEMO_MODE, 0);
    in->menu.menu_load();
    open(1);
    go_to(48);
    press();
    in->menu.item_step(48, +1);  // without a frame: the state as the restart left it
    EXPECT_TRUE(in->flight.demo_active());
    EXPECT_EQ(in->demo.state().pitch, DemoState{}.pitch);
    EXPECT_EQ(in->demo.state().altitude, DemoState{}.altitude);
}

}  // namespace
}  // namespace orbis::test
