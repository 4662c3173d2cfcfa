/*
 * Pins down the menu tables and the pure functions around them: item rows, value texts, the step
 * rules for one turn of the knob, and the character and orientation tables of the procedures. The
 * step functions take a value and a direction and return the new value, so no instrument is needed
 * and the tests share no state. The last test ties the menu rows to the ranges that settings and
 * calibration values are checked against.
 */
#include "menus/menu_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/procedure_tables.h"
#include "settings/settings.h"

namespace orbis::test {
namespace {

std::string text_of(int item, int v) {
    char out[32];
    format_item_value(out, sizeof out, menu_item(item), v);
    return out;
}

TEST(MenuCatalogue, EightyEightItemsInTwoMenus) {
    int install = 0;
    int setup = 0;
    for (int n = 0; n < kMenuItemCount; ++n) {
        const ItemRow& row = menu_item(n);
        // The unused number has no label and counts for neither menu: 67 + 20 named items and this
        // one make 88.
        if (n == kUnusedItem) {
            EXPECT_EQ(row.kind, KIND_UNUSED);
            continue;
        }
        EXPECT_STRNE(row.label, "") << n;
        (n <= kInstallLast ? install : setup) += 1;
    }
    EXPECT_EQ(install, 67);
    EXPECT_EQ(setup, 20);
    EXPECT_STREQ(menu_item(0).label, "UNIT FUNCTION");
    EXPECT_STREQ(menu_item(30).label, "SERIAL 1");
    EXPECT_STREQ(menu_item(68).label, "UI STYLE");
    EXPECT_STREQ(menu_item(87).label, "HOURS");
    // Numbers just outside the table, -1 and 88, yield an unused row, so callers need not check
    // the range first.
    EXPECT_EQ(menu_item(-1).kind, KIND_UNUSED);
    EXPECT_EQ(menu_item(88).kind, KIND_UNUSED);
    for (int n = 53; n <= 67; ++n)
        EXPECT_TRUE(item_is_info(n)) << n;
    EXPECT_TRUE(item_is_info(87));
    EXPECT_FALSE(item_is_info(52));
}

TEST(MenuCatalogue, ValueTexts) {
    struct Case {
        int item;
        int value;
        const char* text;
    };
    // The same number reads differently by item: 4 is "SIG GPS" on item 30 and "PRO PILOT" on item
    // 31. Signed tenths must keep the minus when the whole part is 0, as in -5 to "-0.5". A number
    // past the end of the names gives an empty text, and an unknown demo value reads "DISABLED".
    // Items that act on a press show a fixed prompt.
    const Case cases[] = {
        {7, 0, "0.0"},
        {7, -5, "-0.5"},
        {7, 25, "+2.5"},
        {7, -7, "-0.7"},
        {7, 50, "+5.0"},
        {6, 0, "0"},
        {6, 12, "+12"},
        {6, -3, "-3"},
        {24, 0, "DISABLED"},
        {24, 40, "40"},
        {5, 0, "DISABLED"},
        {2, 3, "3"},
        {84, 120, "12.0"},
        {85, 320, "32.0"},
        {46, 10, "1.0"},
        {46, 5, "0.5"},
        {76, 155, "15.5"},
        {77, -5, "-0.5"},
        {13, kTrimUnset, "---"},
        {13, 7, "+7"},
        {48, 85, "MODE 1"},
        {48, 170, "MODE 2"},
        {48, 0, "DISABLED"},
        {48, 7, "DISABLED"},
        {30, 5, "KESTREL"},
        {30, 4, "SIG GPS"},
        {31, 4, "PRO PILOT"},
        {32, 3, "EFIS+TETHER"},
        {36, 3, "FLUXON"},
        {68, 2, "VINTAGE"},
        {83, 2, "BANK ANGLE"},
        {30, 9, ""},
        {11, 0, "PRESS TO ZERO"},
        {51, 0, " PRESS TO SET "},
        {52, 0, "PRESS KNOB"},
        {70, 0, "PUSH TO RST"},
        {34, 0, "CONFIG MENU"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_of(c.item, c.value), c.text) << c.item << " " << c.value;
}

TEST(MenuCatalogue, HoursAndTenths) {
    char out[16];
    // Minutes become hours cut to tenths, not rounded: 125 is 2.08 and prints 2.0, 59 is 0.98 and
    // prints 0.9.
    format_hours(out, sizeof out, 125);
    EXPECT_STREQ(out, "2.0");
    format_hours(out, sizeof out, 59);
    EXPECT_STREQ(out, "0.9");
    format_hours(out, sizeof out, 0);
    EXPECT_STREQ(out, "0.0");
    // With false as the last argument a positive value gets no plus sign.
    format_tenths(out, sizeof out, 150, false);
    EXPECT_STREQ(out, "15.0");
}

// "IAS VMC" and "IAS VYSE": 0 or 40..555.
TEST(MenuCatalogue, OffOrRangeSteps) {
    // Off is reached only from the lower limit itself. A larger step from inside the range stops
    // at the limit first: 60 - 40 = 20 gives 40, not 0.
    EXPECT_EQ(step_off_or_range(40, -1, 40, 555), 0);
    EXPECT_EQ(step_off_or_range(0, 1, 40, 555), 40);
    EXPECT_EQ(step_off_or_range(0, -1, 40, 555), 0);
    EXPECT_EQ(step_off_or_range(60, -40, 40, 555), 40);
    EXPECT_EQ(step_off_or_range(550, 40, 40, 555), 555);
    EXPECT_EQ(step_off_or_range(100, 7, 40, 555), 107);
}

// The quotients truncate towards zero; the limits keep 20 (2.0 degrees) apart.
TEST(MenuCatalogue, AngleOfAttackLimitSteps) {
    // One step is 5, half a degree, and lands on a multiple of 5. The third argument is the other
    // limit, here the low one.
    EXPECT_EQ(step_aoa_high(150, +1, 0), 155);
    EXPECT_EQ(step_aoa_high(155, -1, 135), 155);  // not more than 135 + 20
    // 156 is above 155, so it may move: 156 - 5 = 151, and 151 / 5 = 30 gives 150.
    EXPECT_EQ(step_aoa_high(156, -1, 135), 150);
    EXPECT_EQ(step_aoa_high(300, +1, 0), 300);
    // The low limit of -200 is far away, so it is the end of the range at -80 that holds the
    // value.
    EXPECT_EQ(step_aoa_high(-80, -1, -200), -80);
    // The 5 is added before dividing: (-3 + 5) / 5 = 0 gives 0, and (-3 - 5) / 5 = -1 gives -5.
    // Dividing first would make the upward step 5.
    EXPECT_EQ(step_aoa_low(-3, +1, 150), 0);
    EXPECT_EQ(step_aoa_low(-3, -1, 150), -5);
    EXPECT_EQ(step_aoa_low(130, +1, 150), 130);  // not below 150 - 20
    EXPECT_EQ(step_aoa_low(129, +1, 150), 130);
    // With the high limit at 400 the gap would allow more; 280 is the item's own upper end.
    EXPECT_EQ(step_aoa_low(280, +1, 400), 280);
    EXPECT_EQ(step_aoa_low(-100, -1, 150), -100);
    EXPECT_EQ(step_aoa_low(-99, -1, 150), -100);
}

TEST(MenuCatalogue, DemoAidModeAndVoltSteps) {
    EXPECT_EQ(step_demo(0, +1), 85);
    EXPECT_EQ(step_demo(85, +1), 170);
    EXPECT_EQ(step_demo(170, +1), 170);
    EXPECT_EQ(step_demo(170, -1), 85);
    EXPECT_EQ(step_demo(0, -1), 0);
    // An unknown value counts as 0, so the step up leads to 85.
    EXPECT_EQ(step_demo(7, +1), 85);
    EXPECT_FALSE(demo_value_known(7));
    // Remote magnetometer: only 0 and 3.
    EXPECT_EQ(step_aid_mode(0, +1, true, false), 3);
    EXPECT_EQ(step_aid_mode(3, -1, true, false), 0);
    EXPECT_EQ(step_aid_mode(3, +1, true, false), 3);
    // Internal one: 0, 1, 2.
    EXPECT_EQ(step_aid_mode(0, +1, false, true), 1);
    EXPECT_EQ(step_aid_mode(2, +1, false, true), 2);
    EXPECT_EQ(step_aid_mode(1, -1, false, true), 0);
    // Neither: 0 alone.
    EXPECT_EQ(step_aid_mode(0, +1, false, false), 0);
    EXPECT_EQ(step_volt(320, +1), 320);
    // A value already outside 100 to 320 is brought back to the nearer end, whatever the direction
    // of the turn.
    EXPECT_EQ(step_volt(400, +1), 320);
    EXPECT_EQ(step_volt(100, -1), 100);
    EXPECT_EQ(step_volt(50, -1), 100);
    EXPECT_EQ(step_volt(120, -1), 119);
}

TEST(ProcedureTables, CallSignCharacters) {
    EXPECT_EQ(call_sign_up('H'), 'J');
    EXPECT_EQ(call_sign_up('N'), 'P');
    EXPECT_EQ(call_sign_up('Z'), '0');
    EXPECT_EQ(call_sign_up('9'), ' ');
    EXPECT_EQ(call_sign_up(' '), 'A');
    EXPECT_EQ(call_sign_up('I'), 'A');
    EXPECT_EQ(call_sign_up('#'), 'A');
    EXPECT_EQ(call_sign_down('J'), 'I');
    EXPECT_EQ(call_sign_down('P'), 'O');
    EXPECT_EQ(call_sign_down('A'), ' ');
    EXPECT_EQ(call_sign_down(' '), '9');
    EXPECT_EQ(call_sign_down('0'), 'Z');
    EXPECT_EQ(call_sign_down('a'), '0');
    EXPECT_EQ(call_sign_down('\0'), '0');
    EXPECT_EQ(octal_digit_up('7'), '0');
    EXPECT_EQ(octal_digit_down('0'), '7');
    EXPECT_EQ(octal_digit_up('3'), '4');
}

TEST(ProcedureTables, OrientationsAndSubMenuRows) {
    EXPECT_STREQ(orientation(6).name, "LDN+WLT");
    EXPECT_EQ(orientation(6).code, 10);
    // The index is the place in the table and the code is the stored number; they may differ (6
    // and 10) or agree (23). An unknown code falls back to index 0.
    EXPECT_EQ(orientation_index(10), 6);
    EXPECT_EQ(orientation_index(23), 23);
    EXPECT_EQ(orientation_index(99), 0);
    EXPECT_STREQ(orientation(24).name, "LUP+WAFT");
    EXPECT_STREQ(state_sync_title(10), "ALERTS");
    EXPECT_STREQ(size_length_text(0), "Unknown");
    EXPECT_STREQ(size_width_text(0), "");
    EXPECT_STREQ(vmax_class_text(0), "< 75");
    EXPECT_STREQ(vmax_class_text(6), ">1200");
}

// A settings file is checked against the tables' ranges: every value the menus can store must
// pass, or a file the simulator wrote would be refused by the next run.
TEST(MenuCatalogue, EveryStoredValueLiesWithinItsTableRange) {
    for (int n = 0; n < kMenuItemCount; ++n) {
        const ItemRow& row = menu_item(n);
        // Rows that store nothing, and kinds other than lists and numbers, have no value to
        // compare with a range.
        if (row.store == STORE_NONE || (row.kind != KIND_ENUM && row.kind != KIND_NUMBER)) continue;
        const ValueRange range =
            row.store == STORE_SETTING ? setting_range(row.id) : calib_range(row.id);
        std::vector<int> values{row.low, row.high};
        // A list stores the index of the chosen name, so its last choice is the number of names
        // less one.
        if (!row.names.empty()) values.push_back(static_cast<int>(row.names.size()) - 1);
        // Some step rules also store a value that low and high need not cover: 0 for off, or
        // kTrimUnset for a trim not yet set.
        if (row.step == STEP_OFF_OR_RANGE || row.step == STEP_DEMO) values.push_back(0);
        if (row.step == STEP_TRIM_HI || row.step == STEP_ALT_TRIM_HI) values.push_back(kTrimUnset);
        for (int v : values)
            EXPECT_TRUE(range.contains(v)) << row.label << " stores " << v;
    }
}

}  // namespace
}  // namespace orbis::test
