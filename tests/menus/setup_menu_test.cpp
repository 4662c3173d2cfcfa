#include "menus/setup_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "menu_rig.h"
#include "pages/fields/fields.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/inactivity.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

struct Menu : MenuRig, ::testing::Test {};

// The items a unit function visits clockwise from the title, and back.
std::vector<int> walk(int unit_function, int install, int first, int steps, int direction) {
    MenuRig r;
    r.set(CFG_UNIT_FUNCTION, unit_function);
    r.frame();
    r.open(install);
    r.go_to(first);
    std::vector<int> seen{r.item()};
    for (int i = 0; i < steps; ++i) {
        r.turn_by(direction);
        seen.push_back(r.item());
    }
    return seen;
}

TEST_F(Menu, SetupTitleThenUiStyleAndNoFurtherBack) {
    open(0);
    EXPECT_EQ(title(), "SETUP");
    EXPECT_EQ(value(), "ROT TO SEL");
    EXPECT_EQ(in->prompt.title_colour(), kMenuSetupColour);
    EXPECT_TRUE(in->prompt.right_arrow());
    EXPECT_FALSE(in->prompt.left_arrow());
    turn_by(1);
    EXPECT_EQ(item(), 68);
    EXPECT_EQ(title(), "UI STYLE");
    EXPECT_EQ(value(), "LEGACY");
    EXPECT_FALSE(in->prompt.left_arrow());  // first of the range
    EXPECT_TRUE(in->prompt.right_arrow());
    turn_by(-1);
    EXPECT_EQ(item(), 68);
    EXPECT_EQ(title(), "UI STYLE");
    turn_by(30);
    EXPECT_EQ(item(), 87);
    EXPECT_EQ(title(), "HOURS");
    EXPECT_EQ(value(), "0.0");
    EXPECT_TRUE(in->prompt.left_arrow());
    EXPECT_FALSE(in->prompt.right_arrow());
}

TEST(MenuWalk, SkipRulesOfTheUnitFunctions) {
    // The DG unit: INSTALL 0..5, 9, 14, 15, 26 onwards, and back the same way.
    EXPECT_EQ(walk(UF_DG, 1, 5, 4, +1), (std::vector<int>{5, 9, 14, 15, 26}));
    EXPECT_EQ(walk(UF_DG, 1, 14, 2, -1), (std::vector<int>{14, 9, 5}));
    // The CDI unit starts at 14 and does not go below it.
    EXPECT_EQ(walk(UF_CDI, 1, 14, 2, -1), (std::vector<int>{14, 14, 14}));
    // Item 47 is passed over in both directions.
    EXPECT_EQ(walk(UF_AI, 1, 46, 1, +1), (std::vector<int>{46, 48}));
    EXPECT_EQ(walk(UF_AI, 1, 48, 1, -1), (std::vector<int>{48, 46}));
    // The AI unit keeps every item.
    EXPECT_EQ(walk(UF_AI, 1, 5, 2, +1), (std::vector<int>{5, 6, 7}));
    // SETUP on the DG unit: 72..83 are skipped.
    EXPECT_EQ(walk(UF_DG, 0, 70, 2, +1), (std::vector<int>{70, 71, 84}));
    EXPECT_EQ(walk(UF_DG, 0, 84, 1, -1), (std::vector<int>{84, 71}));
    // ...and on the AI unit they are not.
    EXPECT_EQ(walk(UF_AI, 0, 71, 1, +1), (std::vector<int>{71, 72}));
}

TEST(MenuWalk, CdiInstallMenuStartsAt14) {
    MenuRig r;
    r.set(CFG_UNIT_FUNCTION, UF_CDI);
    r.frame();
    r.open(1);
    r.turn_by(1);
    EXPECT_EQ(r.item(), 14);
    EXPECT_EQ(r.title(), "ALT TRIM LO");
    EXPECT_FALSE(r.in->prompt.left_arrow());
}

// The left button: the field editor, the SETUP title, the INSTALL title, closed; once the knob
// has moved in the SETUP menu it closes at once.
TEST_F(Menu, LeftButtonWalksFromTheFieldEditorToInstallThenCloses) {
    press_left();
    EXPECT_TRUE(in->fields.edit().active());
    EXPECT_FALSE(in->menu.state().open);
    press_left();
    EXPECT_FALSE(in->fields.edit().active());
    EXPECT_TRUE(in->menu.state().open);
    EXPECT_EQ(in->dispatch.menu_install(), 0);
    EXPECT_EQ(title(), "SETUP");
    press_left();
    EXPECT_TRUE(in->menu.state().open);
    EXPECT_EQ(in->dispatch.menu_install(), 1);
    EXPECT_EQ(title(), "INSTALL");
    EXPECT_EQ(in->prompt.title_colour(), kMenuInstallColour);
    press_left();
    EXPECT_FALSE(in->menu.state().open);
    EXPECT_TRUE(in->dispatch.ui_idle());

    open(0);
    turn_by(1);
    press_left();
    EXPECT_FALSE(in->menu.state().open);
}

TEST_F(Menu, EnteredItemStepsAndStoresAtOnce) {
    open(1);
    go_to(7);  // ROLL TRIM
    EXPECT_EQ(value(), "0.0");
    press();
    EXPECT_TRUE(in->menu.state().entered);
    EXPECT_EQ(in->prompt.title_colour(), kMenuEnteredColour);
    turn_by(-5);
    EXPECT_EQ(value(), "-0.5");
    EXPECT_EQ(in->settings.settings_get(CFG_ROLL_TRIM), -5);
    turn_by(55);
    EXPECT_EQ(value(), "+5.0");
    EXPECT_TRUE(in->prompt.left_arrow());
    EXPECT_FALSE(in->prompt.right_arrow());
    press();
    EXPECT_FALSE(in->menu.state().entered);
    // Browsing again: the knob moves to the next item.
    turn_by(1);
    EXPECT_EQ(item(), 8);
}

TEST_F(Menu, MinimumControlSpeedOffAndOn) {
    set(CFG_IAS_VMC, 40);
    in->menu.menu_load();
    open(1);
    go_to(24);
    press();
    turn_by(-1);
    EXPECT_EQ(value(), "DISABLED");
    EXPECT_EQ(in->settings.settings_get(CFG_IAS_VMC), 0);
    turn_by(1);
    EXPECT_EQ(value(), "40");
    EXPECT_EQ(in->settings.settings_get(CFG_IAS_VMC), 40);
}

TEST_F(Menu, AngleOfAttackLimitsKeepApart) {
    set(CFG_AOA_FUNC, 1);
    set(CFG_AOA_ALERT, 1);
    set(CFG_AOA_LOW_LIM, 135);
    sim.values().aoa_valid = false;  // no alert to take the knob click
    in->menu.menu_load();
    open(0);
    go_to(76);
    press();
    turn_by(1);
    EXPECT_EQ(value(), "15.5");
    EXPECT_EQ(in->settings.settings_get(CFG_AOA_HIGH_LIM), 155);
    EXPECT_FALSE(in->prompt.left_arrow());
    turn_by(-1);
    EXPECT_EQ(in->settings.settings_get(CFG_AOA_HIGH_LIM), 155);
}

// Limits stored in whole degrees are edited in tenths; the settings are not touched by the load.
TEST_F(Menu, WholeDegreeLimitsAreLoadedAsTenths) {
    set(CFG_AOA_HIGH_LIM, 15);
    set(CFG_AOA_LOW_LIM, 5);
    in->menu.menu_load();
    EXPECT_EQ(in->menu.state().copies[76], 150);
    EXPECT_EQ(in->menu.state().copies[77], 50);
    EXPECT_EQ(in->settings.settings_get(CFG_AOA_HIGH_LIM), 15);
}

TEST_F(Menu, NegativeLoadLimitTurnsTheOtherWayWithoutArrows) {
    set(CFG_G_ALERT, 1);
    in->menu.menu_load();
    open(0);
    go_to(80);
    press();
    turn_by(1);
    EXPECT_EQ(in->settings.settings_get(CFG_G_NEG_LIM), -3);
    EXPECT_FALSE(in->prompt.left_arrow());
    EXPECT_FALSE(in->prompt.right_arrow());
}

TEST_F(Menu, DemoModeOddValueWrittenBackAsZero) {
    set(CFG_DEMO_MODE, 7);
    in->menu.menu_load();
    open(1);
    go_to(48);
    EXPECT_EQ(value(), "DISABLED");
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 0);
    press();
    turn_by(1);
    EXPECT_EQ(value(), "MODE 1");
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 85);
    EXPECT_TRUE(in->flight.demo_active());
}

// The fix-up reads the stored setting, not the working copy loaded before it changed.
TEST_F(Menu, DemoModeOddValueStoredAfterTheMenuLoadedIsWrittenBackAsZero) {
    set(CFG_DEMO_MODE, 85);
    in->menu.menu_load();
    set(CFG_DEMO_MODE, 7);
    open(1);
    go_to(48);
    EXPECT_EQ(value(), "DISABLED");
    EXPECT_EQ(in->settings.settings_get(CFG_DEMO_MODE), 0);
}

// While entered, the trim is followed by the temperature it gives, in the selected unit.
TEST_F(Menu, OutsideAirTrimShowsTheTemperature) {
    open(1);
    go_to(ITEM_OAT_TRIM);
    EXPECT_EQ(value(), "0");
    press();
    EXPECT_EQ(value(), "0=+20.0*C");
    set(CFG_TEMP_UNITS, 1);
    sim.values().oat = -20.05f;
    frame();
    EXPECT_EQ(value(), "0=-4.0*F");
    sim.values().oat = -17.8f;  // -0.04 F
    frame();
    EXPECT_EQ(value(), "0=0.0*F");
    sim.values().oat_valid = false;
    frame();
    EXPECT_EQ(value(), "0");
}

TEST_F(Menu, HourMeter) {
    sim.values().hour_meter = 125;
    open(0);
    go_to(87);
    EXPECT_EQ(value(), "2.0");
    sim.values().hour_meter = 59;
    frame();
    EXPECT_EQ(value(), "0.9");
    press();  // information items are never entered
    EXPECT_FALSE(in->menu.state().entered);
}

// SIG GPS on serial port 1 cannot coexist with the SIGNET on port 2: shown dark grey, not
// stored, and the item holds the menu until a storable value is chosen.
TEST_F(Menu, SerialOneConflictHoldsTheMenu) {
    ASSERT_EQ(in->settings.settings_get(CFG_SERIAL_2), 1);
    open(1);
    go_to(30);
    press();
    EXPECT_EQ(value(), "KESTREL");
    turn_by(-1);
    EXPECT_EQ(value(), "SIG GPS");
    EXPECT_EQ(in->prompt.value_colour(), kMenuConflictColour);
    EXPECT_EQ(in->settings.settings_get(CFG_SERIAL_1), 5);
    EXPECT_TRUE(in->menu.menu_conflict_get());
    press();
    EXPECT_TRUE(in->menu.state().entered);
    press_left();
    EXPECT_TRUE(in->menu.state().open);
    EXPECT_TRUE(in->menu.state().entered);
    turn_by(-1);
    EXPECT_EQ(value(), "NMEA 9600");
    EXPECT_FALSE(in->menu.menu_conflict_get());
    EXPECT_EQ(in->settings.settings_get(CFG_SERIAL_1), 3);
    EXPECT_EQ(in->prompt.value_colour(), kMenuEnteredColour);
    press();
    EXPECT_FALSE(in->menu.state().entered);
}

TEST_F(Menu, PortRulesMoveTheGpsSource) {
    struct Case {
        int serial_1;
        int serial_2;
        int gps_src;
        int item;
        int direction;
        int serial_1_after;
        int serial_2_after;
        int gps_src_after;
        bool conflict;
    };
    const Case cases[] = {
        // SERIAL 1 down to NONE: the source follows the SIGNET on port 2.
        {1, 1, 1, 30, -1, 0, 1, 2, false},
        {1, 0, 1, 30, -1, 0, 0, 0, false},
        // SERIAL 1 up from NONE picks serial 1 as the source.
        {0, 0, 0, 30, +1, 1, 0, 1, false},
        // SERIAL 2 to SIGNET while SERIAL 1 is SIG GPS: refused.
        {4, 0, 1, 31, +1, 4, 0, 1, true},
        // SERIAL 2 to SIGNET picks serial 2 when no source was set.
        {0, 0, 0, 31, +1, 0, 1, 2, false},
        // SERIAL 2 to AEROCRUZE: back to serial 1 (or none).
        {2, 2, 2, 31, +1, 2, 3, 1, false},
        // GPS NAV SRC: serial 2 only with the SIGNET there.
        {5, 0, 1, 29, +1, 5, 0, 1, true},
        {5, 1, 1, 29, +1, 5, 1, 2, false},
        {0, 0, 0, 29, +1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        MenuRig r;
        r.set(CFG_SERIAL_1, c.serial_1);
        r.set(CFG_SERIAL_2, c.serial_2);
        r.set(CFG_GPS_NAV_SRC, c.gps_src);
        r.in->menu.menu_load();
        r.open(1);
        r.go_to(c.item);
        r.press();
        r.turn_by(c.direction);
        const Settings& s = r.in->settings;
        EXPECT_EQ(s.settings_get(CFG_SERIAL_1), c.serial_1_after) << c.item << " " << c.serial_1;
        EXPECT_EQ(s.settings_get(CFG_SERIAL_2), c.serial_2_after) << c.item << " " << c.serial_2;
        EXPECT_EQ(s.settings_get(CFG_GPS_NAV_SRC), c.gps_src_after) << c.item << " " << c.gps_src;
        EXPECT_EQ(r.in->menu.menu_conflict_get(), c.conflict) << c.item;
    }
}

TEST_F(Menu, ItemsNotOfferedAreGreyAndCannotBeEntered) {
    set(CFG_SERIAL_2, 0);
    open(1);
    go_to(44);  // HELMBOX CFG needs the HELMBOX on port 2
    EXPECT_EQ(in->prompt.title_colour(), kMenuGreyColour);
    press();
    EXPECT_FALSE(in->menu.state().entered);
    turn_by(1);  // browsing, not stepping
    EXPECT_EQ(item(), 45);
    EXPECT_EQ(in->settings.settings_get(CFG_HELMBOX_CFG), 0);
    // An entered item that stops being offered is left at once.
    set(CFG_SERIAL_2, 2);
    go_to(44);
    press();
    EXPECT_TRUE(in->menu.state().entered);
    set(CFG_SERIAL_2, 0);
    frame();
    EXPECT_FALSE(in->menu.state().entered);
}

TEST_F(Menu, StateSyncClicksToggleRowChoiceAndChange) {
    open(1);
    go_to(35);
    EXPECT_EQ(value(), "CONFIG MENU");
    press();
    EXPECT_EQ(title(), "SOURCE");
    EXPECT_EQ(value(), "NONE");
    EXPECT_EQ(in->prompt.title_colour(), kMenuWhite);
    turn_by(2);  // row 2, "OBS"
    EXPECT_EQ(title(), "OBS");
    EXPECT_EQ(value(), "NO");
    press();  // change the row
    EXPECT_TRUE(in->menu.state().sub_edit);
    EXPECT_EQ(in->prompt.title_colour(), kMenuEnteredColour);
    EXPECT_TRUE(in->prompt.right_arrow());
    turn_by(1);
    EXPECT_EQ(value(), "YES");
    EXPECT_EQ(in->settings.settings_get(CFG_STATE_SYNC_BITS), 0x002);
    EXPECT_FALSE(in->prompt.right_arrow());
    EXPECT_TRUE(in->prompt.left_arrow());
    press();  // back to choosing rows: the item is not left
    EXPECT_TRUE(in->menu.state().entered);
    EXPECT_FALSE(in->menu.state().sub_edit);
    turn_by(-2);
    press();
    turn_by(2);
    EXPECT_EQ(value(), "EFIS");
    EXPECT_EQ(in->settings.settings_get(CFG_STATE_SYNC), 2);
}

// The last label drawn by the menu's soft keys.
std::string last_label(MenuRig& r) {
    r.in->text_log.clear();
    r.in->menu.menu_soft_keys(r.in->layers.front());
    const TextLog& log = r.in->text_log;
    return log.size() > 0 ? log[log.size() - 1].text : "";
}

TEST_F(Menu, SoftKeysFollowTheMenu) {
    open(0);
    EXPECT_EQ(last_label(*this), "NEXT");
    EXPECT_EQ(in->text_log[1].colour, 0xFF00FFFFu);
    EXPECT_EQ(in->text_log[0].colour, kMenuShadow);
    EXPECT_EQ(in->text_log[1].x, 60);
    EXPECT_EQ(in->text_log[1].y, 225);
    press_left();
    EXPECT_EQ(last_label(*this), "NEXT");
    EXPECT_EQ(in->text_log[1].colour, kMenuWhite);
    turn_by(1);
    EXPECT_EQ(last_label(*this), "DONE");
}

// The demo restart (both buttons held in demo mode) reloads the working copies.
TEST_F(Menu, DemoRestartReloadsTheWorkingCopies) {
    set(CFG_DEMO_MODE, 85);
    set(CFG_ROLL_TRIM, 12);
    EXPECT_EQ(in->menu.state().copies[7], 0);
    sim.latches().left_pressed = 1;
    sim.latches().right_pressed = 1;
    pass(5);
    sim.latches().left_pressed = 0;
    sim.latches().right_pressed = 0;
    pass(5);
    EXPECT_EQ(in->menu.state().copies[7], 12);
}

TEST_F(Menu, InactivityClosesTheMenu) {
    open(1);
    go_to(2);
    press();
    for (int s = 0; s <= Inactivity::kTimeoutSeconds; ++s)
        in->inactivity.inactivity_tick();
    EXPECT_FALSE(in->menu.state().open);
    EXPECT_FALSE(in->menu.state().entered);
    EXPECT_TRUE(in->dispatch.ui_idle());
}

}  // namespace
}  // namespace orbis::test
