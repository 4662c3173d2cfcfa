/*
 * Checks the text format that keeps the configuration between runs, in both directions.
 * format_settings writes only what differs from the defaults, and parse_settings starts from the
 * defaults and applies the lines it reads, so a short file still gives a whole configuration. A
 * file opens with its format version and closes with "end", which lets the reader tell a cut file
 * from a complete one. Faults are expected as one message starting with file and line.
 */
#include "host/settings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace orbis::test {
namespace {

std::string file_of(const std::string& lines) {
    return "orbis-settings 1\n" + lines + "end\n";
}

TEST(SettingsFile, DefaultsWriteNoValuesAndChangesReadBackExactly) {
    const KeptConfiguration d = default_configuration();
    EXPECT_EQ(format_settings(d),
              "orbis-settings 1\n"
              "# orbis-sim settings: the values that differ from the power-on defaults\n"
              "end\n");

    // Picks negative, large and hexadecimal values, up to the largest signed 32-bit number. The
    // layout is one flat table that the file names by profile and slot: index 39 is heading slot
    // 3, so that profile starts at 36.
    KeptConfiguration c = d;
    c.tables.settings[CFG_UNIT_FUNCTION] = 1;
    c.tables.settings[CFG_G_NEG_LIM] = -5;
    c.tables.settings[CFG_NAV_IDENT] = 0xABCDEF;
    c.tables.calib[CAL_ALT_TRIM_LO] = -20;
    c.tables.calib[CAL_ALT_TRIM_HI] = 0x7FFFFFFF;
    c.tables.layout[5] = 15;   // attitude profile 0 slot 5
    c.tables.layout[39] = 8;   // heading profile 0 slot 3: "GPS ARC"
    c.tables.layout[64] = 17;  // course deviation profile 0 slot 0
    c.baro_inhg100 = 2998.0f;
    // The product is not a round decimal, so the file must carry enough digits for the same float
    // to come back.
    c.baro_hpa = static_cast<float>(2998.0 / 100.0 * AltimeterSetting::kHpaPerInhg);
    const std::string text = format_settings(c);
    // The line feeds on both sides make each search match a whole line and not part of a longer
    // one.
    EXPECT_NE(text.find("\nCFG_UNIT_FUNCTION = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCAL_ALT_TRIM_LO = -20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLAYOUT_ATTITUDE_PROFILE_0_SLOT_5 = 15\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLAYOUT_HEADING_PROFILE_0_SLOT_3 = 8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBARO_SETTING_INHG100 = 2998\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("CFG_DEMO_MODE"), std::string::npos) << "a default is not written";

    SettingsParse parse;
    ASSERT_TRUE(parse_settings(text, "s.txt", parse)) << parse.error;
    EXPECT_EQ(parse.config, c);  // the hectopascals to the last bit of the float
}

TEST(SettingsFile, CommentsBlankLinesSpacingAndHexAreRead) {
    SettingsParse parse;
    ASSERT_TRUE(
        parse_settings("orbis-settings 1  # written by hand\r\n"
                       "\n"
                       "# the installation\n"
                       "  CFG_UNIT_FUNCTION=1   # DG\r\n"
                       "CFG_NAV_IDENT = 0xA1B2C3\n"
                       "CAL_FLUXON_YAW = -150\n"
                       "end\n"
                       "# after the end: comments only\n",
                       "s.txt", parse))
        << parse.error;
    // The hexadecimal value and the negative one come out as plain integers, and neither the CR
    // before a line feed nor a trailing comment becomes part of a value.
    EXPECT_EQ(parse.config.tables.settings[CFG_UNIT_FUNCTION], 1);
    EXPECT_EQ(parse.config.tables.settings[CFG_NAV_IDENT], 0xA1B2C3);
    EXPECT_EQ(parse.config.tables.calib[CAL_FLUXON_YAW], -150);
    EXPECT_EQ(parse.config.tables.settings[CFG_DEMO_MODE], 85) << "the rest stay at the defaults";
}

TEST(SettingsFile, EveryFaultNamesTheFileAndLine) {
    // The expected error is only the beginning of the message. newer is set apart so that a caller
    // can tell a file of a later format from a damaged one.
    struct Case {
        std::string text;
        std::string error;
        bool newer;
    };
    // The version is checked before the names, so the format 2 file is not blamed for its unknown
    // setting. A repeated name is refused at its second line, even with another value. CFG_ALT_BUG
    // accepts 65535 beside its normal range, but not 25001. In the NUL case the length 43 is 17 +
    // 22 + 4 bytes; without it the string would stop at the NUL.
    const Case cases[] = {
        {"", "s.txt:1: the file is empty", false},
        {"CFG_UNIT_FUNCTION = 1\nend\n", "s.txt:1: not an orbis-sim settings file", false},
        {"orbis-settings one\nend\n", "s.txt:1: not an orbis-sim settings file", false},
        {"orbis-settings 2\nCFG_NEW_THING = 1\nend\n", "s.txt:1: the file is of format version 2",
         true},
        {file_of("CFG_UNIT_FUNCTION = 6\n"),
         "s.txt:2: CFG_UNIT_FUNCTION = 6 is out of range (0 to 5)", false},
        {file_of("CFG_ALT_BUG = 25001\n"),
         "s.txt:2: CFG_ALT_BUG = 25001 is out of range (0 to 25000 or 65535)", false},
        {file_of("# a comment\nCAL_ALT_TRIM_LO = 501\n"), "s.txt:3: CAL_ALT_TRIM_LO = 501", false},
        {file_of("CAL_MAG_OFFSET_X = 2147483648\n"), "s.txt:2: CAL_MAG_OFFSET_X = 2147483648",
         false},
        {file_of("LAYOUT_ATTITUDE_PROFILE_0_SLOT_2 = 16\n"),
         "s.txt:2: LAYOUT_ATTITUDE_PROFILE_0_SLOT_2 = 16 is out of range (a field its slot allows)",
         false},
        {file_of("BARO_SETTING_INHG100 = 3200\n"), "s.txt:2: BARO_SETTING_INHG100 = 3200", false},
        {file_of("BARO_SETTING_HPA = nan\n"), "s.txt:2: BARO_SETTING_HPA = nan", false},
        {file_of("CFG_UNIT_FUNKTION = 1\n"), "s.txt:2: unknown name 'CFG_UNIT_FUNKTION'", false},
        {file_of("CFG_UNIT_FUNCTION = 1\nCFG_UNIT_FUNCTION = 0\n"),
         "s.txt:3: CFG_UNIT_FUNCTION is given twice (first on line 2)", false},
        {file_of("CFG_UNIT_FUNCTION 1\n"), "s.txt:2: expected NAME = VALUE", false},
        {file_of("CFG_UNIT_FUNCTION = 1x\n"), "s.txt:2: CFG_UNIT_FUNCTION: '1x' is not a whole",
         false},
        {file_of("CFG_UNIT_FUNCTION = \n"), "s.txt:2: CFG_UNIT_FUNCTION: '' is not a whole", false},
        {file_of("CFG_UNIT_FUNCTION = --1\n"), "s.txt:2: CFG_UNIT_FUNCTION: '--1'", false},
        {std::string("orbis-settings 1\nCFG_UNIT\0FUNCTION = 1\nend\n", 43), "s.txt:2: a NUL byte",
         false},
        // Cut short: mid-line, and at a line's end (only the missing "end" shows it).
        {"orbis-settings 1\nCFG_UNIT_FUNCTION = 1\nCFG_IAS_UNI",
         "s.txt:3: expected NAME = VALUE, found 'CFG_IAS_UNI' (the last line has no line feed",
         false},
        {"orbis-settings 1\nCFG_UNIT_FUNCTION = 1\n", "s.txt:2: the file ends before its 'end'",
         false},
        {"orbis-settings 1\nend\nCFG_UNIT_FUNCTION = 1\n", "s.txt:3: a line after the 'end'",
         false},
    };
    for (const Case& c : cases) {
        SettingsParse parse;
        EXPECT_FALSE(parse_settings(c.text, "s.txt", parse)) << c.text;
        // On a mismatch both texts are printed, as the table's rows have no names.
        EXPECT_EQ(parse.error.rfind(c.error, 0), 0u) << parse.error << "\n  expected " << c.error;
        EXPECT_EQ(parse.newer, c.newer) << c.text;
    }
}

// A script can write any word; the file keeps it for a person to see, and still loads.
TEST(SettingsFile, AValueNoRunCouldLoadIsWrittenAsAComment) {
    KeptConfiguration c = default_configuration();
    // Just beyond the accepted 0 to 5 lies 6; 9 is further out. Writing it as a normal line would
    // make the whole file fail to load.
    c.tables.settings[CFG_UNIT_FUNCTION] = 9;
    c.tables.settings[CFG_IAS_UNITS] = 1;
    const std::string text = format_settings(c);
    EXPECT_NE(text.find("# out of range, not loaded: CFG_UNIT_FUNCTION = 9\n"), std::string::npos)
        << text;
    SettingsParse parse;
    ASSERT_TRUE(parse_settings(text, "s.txt", parse)) << parse.error;
    // The commented value is skipped, which leaves the default 0, while the valid change beside it
    // survives.
    EXPECT_EQ(parse.config.tables.settings[CFG_UNIT_FUNCTION], 0);
    EXPECT_EQ(parse.config.tables.settings[CFG_IAS_UNITS], 1);
}

}  // namespace
}  // namespace orbis::test
