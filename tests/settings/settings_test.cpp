/*
 * Checks how Settings stores and resets its three tables: settings, calibration items and layout
 * slots. Each test builds its own Settings, which starts at the power-on defaults without a
 * further call, so no test depends on another's writes. The two resets are told apart by filling
 * the settings with a marker value first: the power-on step replaces all three tables, while the
 * factory reset touches part of the settings and nothing else. Kept tables are handed over before
 * the power-on step, which then applies them.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace orbis {
namespace {

TEST(Settings, ByteWritesKeepTheLowEightBitsZeroExtended) {
    Settings s;
    // 300 is 0x12C, so the low byte 0x2C is stored, which is 44. The -2 below has the low byte
    // 0xFE and reads back as 254, not -2, because the byte is not sign-extended.
    s.settings_set_byte(CFG_UNIT_FUNCTION, 300);
    EXPECT_EQ(s.settings_get(CFG_UNIT_FUNCTION), 44);
    s.settings_set_byte(CFG_UNIT_FUNCTION, -2);
    EXPECT_EQ(s.settings_get(CFG_UNIT_FUNCTION), 254);
    // A negative default keeps its sign through the full-width read; the byte read of the same
    // item gives its low eight bits, 0xFE.
    EXPECT_EQ(s.settings_get(CFG_G_NEG_LIM), -2);
    EXPECT_EQ(s.settings_get_byte(CFG_G_NEG_LIM), 254);

    s.calib_set_byte(13, 0x1FF);
    EXPECT_EQ(s.calib_get(13), 0xFF);
    // A full-width write of -7 followed by a byte read yields 0xF9, or 249, so the calibration
    // table follows the same byte rule as the settings.
    s.calib_set(13, -7);
    EXPECT_EQ(s.calib_get_byte(13), 0xF9);
}

// The limit is applied when reading through unit_function(): the stored 7 stays visible to
// settings_get, and 5 is the highest value passed on unchanged.
TEST(Settings, UnitFunctionOfSixOrMoreReadsAsZero) {
    Settings s;
    s.settings_set_byte(CFG_UNIT_FUNCTION, 7);
    EXPECT_EQ(s.settings_get(CFG_UNIT_FUNCTION), 7);
    EXPECT_EQ(s.unit_function(), 0);
    s.settings_set_byte(CFG_UNIT_FUNCTION, 5);
    EXPECT_EQ(s.unit_function(), 5);
}

TEST(Settings, PowerOnDefaults) {
    Settings s;
    struct Case {
        int id;
        int value;
    };
    const Case cases[] = {
        {CFG_MARKER_A, 27},
        {CFG_MARKER_B, 69},
        {CFG_ALT_BUG, 5000},
        {CFG_DEMO_MODE, 85},
        {CFG_SERIAL_2, 1},
        {CFG_IAS_VMC, 60},
        {CFG_IAS_VYSE, 90},
        {CFG_IAS_VNE, 175},
        {CFG_SERIAL_1, 5},
        {CFG_AUDIO_VOL, 5},
        {CFG_AOA_HIGH_LIM, 150},
        {CFG_G_NEG_LIM, -2},
        {CFG_ROLL_LIM, 35},
        {CFG_AID_MODE, 1},
        {CFG_MARKER_C, 533},
        {CFG_GPSS_GAIN, 10},
        {CFG_MIN_VOLT, 120},
        {CFG_MAX_VOLT, 150},
        {CFG_AI_PAGES, 3},
        {CFG_CDI_PAGES, 2},
        {CFG_WIRELESS_GPS, 1},
        {4, 0},
        {41, 0},
        {100, 0},
        {199, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.settings_get(c.id), c.value) << "id " << c.id;
    for (int id = 0; id < kCalibCount; ++id)
        EXPECT_EQ(s.calib_get(id), 0);
    for (int slot = 0; slot < kLayoutCount; ++slot)
        EXPECT_EQ(s.layout_get(slot), 0);
}

TEST(Settings, PowerOnDefaultsOverwriteEverything) {
    Settings s;
    // 1234 differs from the defaults checked below, so an entry the reset skipped would show up.
    for (int id = 0; id < kSettingCount; ++id)
        s.settings_set(id, 1234);
    s.calib_set(5, 9);
    s.layout_set(3, 9);
    s.settings_power_on_defaults();
    EXPECT_EQ(s.settings_get(150), 0);
    EXPECT_EQ(s.settings_get(CFG_DEMO_MODE), 85);
    EXPECT_EQ(s.calib_get(5), 0);
    EXPECT_EQ(s.layout_get(3), 0);
}

// The marker 1234 separates the entries the reset writes, even those it sets to 0, from the ones
// it leaves. Several results differ from the power-on defaults: CFG_AUDIO_VOL becomes 10 rather
// than 5, and CFG_ROLL_LIM 45 rather than 35.
TEST(Settings, FactoryResetWritesOnlyTheResetColumn) {
    Settings s;
    for (int id = 0; id < kSettingCount; ++id)
        s.settings_set(id, 1234);
    s.calib_set(0, 77);
    s.layout_set(0, 77);
    s.settings_factory_reset();

    struct Case {
        int id;
        int value;
    };
    const Case cases[] = {
        {CFG_MARKER_A, 27},
        {CFG_DEMO_MODE, 0},
        {CFG_SERIAL_2, 0},
        {CFG_IAS_VMC, 0},
        {CFG_IAS_VSO, 50},
        {CFG_SERIAL_1, 1},
        {CFG_AUDIO_VOL, 10},
        {CFG_AOA_ALERT, 1},
        {CFG_G_ALERT, 1},
        {CFG_ROLL_ALERT, 1},
        {CFG_ROLL_LIM, 45},
        {CFG_GPS_NAV_SRC, 1},
        {CFG_TAS_UNITS, 0},
        {4, 0},
        {18, 0},
        {24, 0},
        // Left alone:
        {CFG_TRAFFIC_A, 1234},
        {41, 1234},
        {CFG_NAV_IDENT, 1234},
        {CFG_AID_MODE, 1234},
        {76, 1234},
        {79, 1234},
        {CFG_WIRELESS_GPS, 1234},
        {150, 1234},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.settings_get(c.id), c.value) << "id " << c.id;
    EXPECT_EQ(s.calib_get(0), 77);
    EXPECT_EQ(s.layout_get(0), 77);
}

TEST(Settings, NamesAndRangesOfTheTables) {
    EXPECT_STREQ(setting_name(CFG_UNIT_FUNCTION), "CFG_UNIT_FUNCTION");
    EXPECT_EQ(setting_id("CFG_UNIT_FUNCTION"), 12);
    // An id without a name gives a null pointer, so callers must test it before using it as a
    // string; an unknown name gives -1, since 0 is a real id.
    EXPECT_EQ(setting_name(4), nullptr);
    EXPECT_EQ(setting_id("CFG_NOTHING"), -1);
    EXPECT_EQ(calib_id("CAL_ALT_TRIM_LO"), 0);
    EXPECT_STREQ(calib_name(CAL_FLUXON_YAW), "CAL_FLUXON_YAW");
    EXPECT_EQ(calib_id("CFG_UNIT_FUNCTION"), -1);

    // The value is a long long so that the cases can go one past the int limits, as 2147483648
    // does. Some ranges also accept a single value outside their span: 25001 is refused for
    // CFG_ALT_BUG, yet 0xFFFF is accepted.
    struct Case {
        ValueRange range;
        long long value;
        bool in;
    };
    const Case cases[] = {
        {setting_range(CFG_UNIT_FUNCTION), 5, true},
        {setting_range(CFG_UNIT_FUNCTION), 6, false},
        {setting_range(CFG_G_NEG_LIM), -8, true},
        {setting_range(CFG_G_NEG_LIM), 1, false},
        {setting_range(CFG_ALT_BUG), 25000, true},
        {setting_range(CFG_ALT_BUG), 25001, false},
        {setting_range(CFG_ALT_BUG), 0xFFFF, true},  // "OFF"
        {setting_range(4), 0, true},                 // an id without a row holds only 0
        {setting_range(4), 1, false},
        {calib_range(CAL_ALT_TRIM_HI), 0x7FFFFFFF, true},  // never entered
        {calib_range(CAL_ALT_TRIM_HI), 501, false},
        {calib_range(CAL_MAG_OFFSET_X), -2147483648LL, true},
        {calib_range(CAL_MAG_OFFSET_X), 2147483648LL, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.range.contains(c.value), c.in) << c.value;
}

TEST(Settings, KeptTablesAreLaidOverThePowerOnDefaults) {
    Settings s;
    // This copy is taken while CFG_AUDIO_VOL is still 5, so the later 9 is absent from it and must
    // be gone after the power-on step.
    SettingsTables kept = s.tables();
    kept.settings[CFG_UNIT_FUNCTION] = 1;
    kept.calib[CAL_ALT_TRIM_LO] = -20;
    kept.layout[5] = 15;
    s.settings_set(CFG_AUDIO_VOL, 9);  // a change of this run, before the power-on step
    EXPECT_FALSE(s.tables_kept());
    s.keep_tables(&kept);
    s.settings_power_on_defaults();
    EXPECT_TRUE(s.tables_kept());
    EXPECT_EQ(s.tables(), kept);
    EXPECT_EQ(s.settings_get(CFG_AUDIO_VOL), 5);

    // A null pointer withdraws the kept tables, and the next power-on step yields the plain
    // defaults again.
    s.keep_tables(nullptr);
    s.settings_power_on_defaults();
    EXPECT_FALSE(s.tables_kept());
    EXPECT_EQ(s.settings_get(CFG_UNIT_FUNCTION), 0);
    EXPECT_EQ(s.layout_get(5), 0);
}

}  // namespace
}  // namespace orbis
