/*
 * Describes every menu item as a row of constant data and supplies the arithmetic that shows and
 * steps item values. A caller fetches a row by item number with menu_item, and format_item_value
 * turns a raw integer into text by the row's format. The step functions take the current value, a
 * direction and any limits or hardware state they depend on, and return the new value. Nothing
 * here reads or writes a setting: values come in as arguments and go out as results, so loading,
 * storing and the effects named in a row are left to the caller.
 */
#include "menus/menu_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/text_format.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// In these lists the position of a name is the stored value, so inserting or reordering names
// changes what an already stored number means. New names belong at the end.
constexpr const char* kNoYes[] = {"NO", "YES"};
constexpr const char* kOffOn[] = {"OFF", "ON"};
constexpr const char* kDisabledEnabled[] = {"DISABLED", "ENABLED"};
// Shared by the IAS, TAS and wind unit items, so a change here alters all three.
constexpr const char* kSpeedUnits[] = {"KTS", "MPH", "KPH"};
constexpr const char* kBaroUnits[] = {"INHG", "MB", "HPA"};
constexpr const char* kTempUnits[] = {"C", "F"};
constexpr const char* kGpsNavSrc[] = {"NONE", "SERIAL 1", "SERIAL 2"};
constexpr const char* kSerial1[] = {"NONE",      "VX 9600", "NMEA 4800",
                                    "NMEA 9600", "SIG GPS", "KESTREL"};
constexpr const char* kSerial2[] = {"NONE", "SIGNET", "HELMBOX", "AEROCRUZE", "PRO PILOT"};
// The link reader compares this setting with 1 and 3 to detect the link, so these positions must
// agree with its constants.
constexpr const char* kSerial3[] = {"NONE", "TETHER", "EFIS", "EFIS+TETHER"};
constexpr const char* kSerial4[] = {"NONE", "FLUXON"};
// aid_mode_allowed and step_aid_mode work on these positions as bare numbers 0 to 3, and need
// changing together with this list.
constexpr const char* kAidMode[] = {"NONE", "MAG1", "MAG2", "FLUXON"};
constexpr const char* kHelmboxCfg[] = {"NONE", "S-TEC"};
constexpr const char* kHelmboxThru[] = {"NONE", "SIGNET"};
constexpr const char* kUiStyle[] = {"LEGACY", "EFIS", "VINTAGE"};
constexpr const char* kUiFont[] = {"ARIAL", "LCD"};
constexpr const char* kWirelessGps[] = {"DISABLED", "FOREFLIGHT"};
constexpr const char* kTurnCoord[] = {"NONE", "TURN RATE", "BANK ANGLE"};
// Item 0 shows only these two unit functions by name; the others show an empty text.
constexpr const char* kUnitFunctions[] = {"AI", "DG"};

// An empty list for rows whose value is not shown by name.
constexpr std::span<const char* const> kNoNames{};

// Row builders: the common shapes of the table.
constexpr ItemRow option(const char* label, int setting, std::span<const char* const> names,
                         OfferTest offer = OFFER_ALWAYS, ChangeEffect effect = EFFECT_NONE) {
    // The upper limit comes from the list itself: four names give the range 0 to 3, so adding a
    // name widens the range without touching the row.
    return {label,
            KIND_ENUM,
            STORE_SETTING,
            setting,
            FORMAT_NAMES,
            names,
            0,
            static_cast<int>(names.size()) - 1,
            STEP_LINEAR,
            offer,
            effect,
            true,
            nullptr,
            0};
}

// The id is read in the context of the store: a setting number with STORE_SETTING, a calibration
// index with STORE_CALIB. The limits are raw stored units, so a tenths format with -50 to 50 shows
// as -5.0 to +5.0.
constexpr ItemRow number(const char* label, ItemStore store, int id, ValueFormat format, int low,
                         int high, StepRule step = STEP_LINEAR, OfferTest offer = OFFER_ALWAYS,
                         ChangeEffect effect = EFFECT_NONE, bool arrows = true) {
    return {label, KIND_NUMBER, store, id,     format, kNoNames, low,
            high,  step,        offer, effect, arrows, nullptr,  0};
}

// A page count carries the number of the unit function it belongs to and EFFECT_PAGES as its
// change effect. The numbers follow kUnitFunctions where that list reaches: 0 for the AI pages, 1
// for the DG pages.
constexpr ItemRow pages(const char* label, int setting, ValueFormat format, int low, int high,
                        int unit_function, OfferTest offer = OFFER_ALWAYS) {
    return {label, KIND_NUMBER, STORE_SETTING, setting,      format, kNoNames, low,
            high,  STEP_LINEAR, offer,         EFFECT_PAGES, true,   nullptr,  unit_function};
}

// Has no stored value; FORMAT_NONE makes the prompt the text shown in the value's place.
constexpr ItemRow procedure(const char* label, const char* prompt, OfferTest offer = OFFER_ALWAYS) {
    return {label, KIND_PROCEDURE, STORE_NONE, 0,           FORMAT_NONE, kNoNames, 0,
            0,     STEP_NONE,      offer,      EFFECT_NONE, false,       prompt,   0};
}

// Without a prompt the row formats as an empty text, so the caller has to supply the real content
// of such an item.
constexpr ItemRow info(const char* label, const char* prompt = nullptr) {
    return {label, KIND_INFO, STORE_NONE,   0,           FORMAT_NONE, kNoNames, 0,
            0,     STEP_NONE, OFFER_ALWAYS, EFFECT_NONE, false,       prompt,   0};
}

constexpr ItemRow submenu(const char* label, OfferTest offer) {
    return {label, KIND_SUBMENU, STORE_NONE, 0,           FORMAT_NONE, kNoNames,      0,
            0,     STEP_NONE,    offer,      EFFECT_NONE, false,       "CONFIG MENU", 0};
}

// Works on a copy, so a row built by option() can replace its linear stepping and keep everything
// else, still within a constant expression.
constexpr ItemRow with_step(ItemRow row, StepRule step) {
    row.step = step;
    return row;
}

// Stands in both for the gap at item 47 and for item numbers outside the table.
constexpr ItemRow kUnused{"", KIND_UNUSED, STORE_NONE,   0,           FORMAT_NONE, kNoNames, 0,
                          0,  STEP_NONE,   OFFER_ALWAYS, EFFECT_NONE, false,       nullptr,  0};

// The position in this array is the item number, and the numbers in the row comments are only a
// reading aid that the compiler does not check. Removing or inserting a row shifts all later
// items, so a retired item should become kUnused, as item 47 is. The rows must stay in step with
// kMenuItemCount: too many fail to compile, while too few leave value-initialised rows at the end.
constexpr ItemRow kItems[kMenuItemCount] = {
    // INSTALL
    /* 0 */ with_step(option("UNIT FUNCTION", CFG_UNIT_FUNCTION, kUnitFunctions),
                      STEP_UNIT_FUNCTION),
    /* 1 */ option("FUNCTION LOCK", CFG_FUNCTION_LOCK, kNoYes),
    /* 2 */ pages("AI PAGES", CFG_AI_PAGES, FORMAT_DECIMAL, 1, 3, 0),
    /* 3 */ pages("DG PAGES", CFG_DG_PAGES, FORMAT_DECIMAL, 1, 3, 1),
    /* 4 */ pages("MFD PAGES", CFG_MFD_PAGES, FORMAT_OFF_DECIMAL, 0, 1, 4, OFFER_BRIDGE),
    /* 5 */ pages("CDI PAGES", CFG_CDI_PAGES, FORMAT_OFF_DECIMAL, 0, 2, 5, OFFER_SERIAL_1_KESTREL),
    /* 6 */ number("PITCH TRIM", STORE_SETTING, CFG_PITCH_TRIM, FORMAT_SIGNED, -27, 27),
    /* 7 */ number("ROLL TRIM", STORE_SETTING, CFG_ROLL_TRIM, FORMAT_TENTHS, -50, 50),
    /* 8 */ number("SLIP TRIM", STORE_SETTING, CFG_SLIP_TRIM, FORMAT_TENTHS, -50, 50),
    /* 9 */ number("OAT TRIM", STORE_SETTING, CFG_OAT_TRIM, FORMAT_SIGNED, -200, 200),
    /* 10 */ option("SPD ASST", CFG_SPD_ASST, kOffOn),
    /* 11 */ procedure("PITOT ZERO", "PRESS TO ZERO"),
    /* 12 */
    number("IAS TRIM LO", STORE_CALIB, 32, FORMAT_SIGNED, -100, 100, STEP_LINEAR, OFFER_ALWAYS,
           EFFECT_IAS_LO),
    /* 13 */
    number("IAS TRIM HI", STORE_CALIB, 33, FORMAT_TRIM, -100, 100, STEP_TRIM_HI, OFFER_IAS_HI,
           EFFECT_IAS_HI),
    /* 14 */
    number("ALT TRIM LO", STORE_CALIB, 0, FORMAT_SIGNED, -500, 500, STEP_LINEAR, OFFER_ALWAYS,
           EFFECT_ALT_LO),
    /* 15 */
    number("ALT TRIM HI", STORE_CALIB, 28, FORMAT_TRIM, -500, 500, STEP_ALT_TRIM_HI, OFFER_ALT_HI,
           EFFECT_ALT_HI),
    /* 16 */ option("AOA FUNC", CFG_AOA_FUNC, kDisabledEnabled, OFFER_ALWAYS, EFFECT_AOA_FUNC),
    /* 17 */ option("IAS UNITS", CFG_IAS_UNITS, kSpeedUnits),
    /* 18 */ option("TAS UNITS", CFG_TAS_UNITS, kSpeedUnits),
    /* 19 */
    number("IAS VSO", STORE_SETTING, CFG_IAS_VSO, FORMAT_DECIMAL, 40, 555, STEP_ACCELERATED),
    /* 20 */
    number("IAS VS1", STORE_SETTING, CFG_IAS_VS1, FORMAT_DECIMAL, 40, 555, STEP_ACCELERATED),
    /* 21 */
    number("IAS VFE", STORE_SETTING, CFG_IAS_VFE, FORMAT_DECIMAL, 40, 555, STEP_ACCELERATED),
    /* 22 */
    number("IAS VNO", STORE_SETTING, CFG_IAS_VNO, FORMAT_DECIMAL, 40, 555, STEP_ACCELERATED),
    /* 23 */
    number("IAS VNE", STORE_SETTING, CFG_IAS_VNE, FORMAT_DECIMAL, 40, 555, STEP_ACCELERATED),
    /* 24 */
    number("IAS VMC", STORE_SETTING, CFG_IAS_VMC, FORMAT_OFF_DECIMAL, 40, 555, STEP_OFF_OR_RANGE),
    /* 25 */
    number("IAS VYSE", STORE_SETTING, CFG_IAS_VYSE, FORMAT_OFF_DECIMAL, 40, 555, STEP_OFF_OR_RANGE),
    /* 26 */ option("BARO UNITS", CFG_BARO_UNITS, kBaroUnits),
    /* 27 */ option("TEMP UNITS", CFG_TEMP_UNITS, kTempUnits),
    /* 28 */ option("WIND UNITS", CFG_WIND_UNITS, kSpeedUnits),
    /* 29 */ with_step(option("GPS NAV SRC", CFG_GPS_NAV_SRC, kGpsNavSrc), STEP_PORT_GPS_SRC),
    /* 30 */ with_step(option("SERIAL 1", CFG_SERIAL_1, kSerial1), STEP_PORT_SERIAL_1),
    /* 31 */ with_step(option("SERIAL 2", CFG_SERIAL_2, kSerial2), STEP_PORT_SERIAL_2),
    /* 32 */ option("SERIAL 3", CFG_SERIAL_3, kSerial3, OFFER_ALWAYS, EFFECT_SERIAL_3),
    /* 33 */ option("SERIAL 4", CFG_SERIAL_4, kSerial4, OFFER_ALWAYS, EFFECT_SERIAL_4),
    /* 34 */ submenu("KESTREL CFG", OFFER_KESTREL_CONFIGURED),
    /* 35 */ submenu("STATE SYNC", OFFER_ALWAYS),
    /* 36 */
    with_step(option("AID MODE", CFG_AID_MODE, kAidMode, OFFER_SERIAL_4_NOT_REMOTE), STEP_AID_MODE),
    /* 37 */ procedure("FLUXON INSTL", "INSTALL MENU", OFFER_REMOTE_MAG),
    /* 38 */ procedure("FLUXON CAL", "PRESS TO CAL", OFFER_REMOTE_MAG),
    /* 39 */
    number("FLUXON YAW", STORE_CALIB, 17, FORMAT_TENTHS, -150, 150, STEP_LINEAR, OFFER_REMOTE_MAG,
           EFFECT_FLUXON_YAW),
    /* 40 */ procedure("MAG MONITOR", "PRESS TO VIEW", OFFER_MAG_MONITOR),
    /* 41 */ procedure("VIBE MONITOR", "PRESS TO VIEW"),
    /* 42 */ procedure("GYRO CAL", "PRESS TO CAL"),
    /* 43 */ procedure("INT MAG CAL", "PRESS TO CAL", OFFER_INT_MAG),
    /* 44 */ option("HELMBOX CFG", CFG_HELMBOX_CFG, kHelmboxCfg, OFFER_HELMBOX),
    /* 45 */ option("HELMBOX THRU", CFG_HELMBOX_THRU, kHelmboxThru, OFFER_HELMBOX),
    /* 46 */
    number("GPSS GAIN", STORE_SETTING, CFG_GPSS_GAIN, FORMAT_GAIN, 5, 30, STEP_LINEAR,
           OFFER_HELMBOX),
    /* 47 */ kUnused,
    /* 48 */
    {"DEMO MODE", KIND_ENUM, STORE_SETTING, CFG_DEMO_MODE, FORMAT_DEMO, kNoNames, 0, 170, STEP_DEMO,
     OFFER_ALWAYS, EFFECT_DEMO_RESTART, true, nullptr, 0},
    /* 49 */ procedure("RESET TETHER", "PRESS TO RST", OFFER_BRIDGE),
    /* 50 */ procedure("SIGNET CFG", "CONFIG MENU", OFFER_SIGNET),
    /* 51 */ procedure("SIGNET GTM", " PRESS TO SET ", OFFER_SIGNET),
    /* 52 */ procedure("GET CONFIG", "PRESS KNOB"),
    /* 53 */ info("SW PART NUM"),
    /* 54 */ info("SW VERSION"),
    /* 55 */ info("SW CHECKSUM"),
    /* 56 */ info("BL VERSION"),
    /* 57 */ info("DEVICE ID"),
    /* 58 */ info("FLUXON SW PN"),
    /* 59 */ info("FLUXON SW VER"),
    /* 60 */ info("HELMBOX SW PN"),
    /* 61 */ info("HELMBOX SW VER"),
    /* 62 */ info("TETHER SW PN"),
    /* 63 */ info("TETHER SW VER"),
    /* 64 */ info("KESTREL SW PN"),
    /* 65 */ info("KESTREL SW VER"),
    /* 66 */ info("BATTERY"),
    /* 67 */ info("SW CERT", "NONE"),
    // SETUP
    /* 68 */ option("UI STYLE", CFG_UI_STYLE, kUiStyle),
    /* 69 */ option("UI FONT", CFG_UI_FONT, kUiFont),
    /* 70 */ procedure("G RESET", "PUSH TO RST"),
    /* 71 */
    option("WIRELESS GPS", CFG_WIRELESS_GPS, kWirelessGps, OFFER_BRIDGE, EFFECT_WIRELESS_GPS),
    /* 72 */ option("COURSE DEV", CFG_COURSE_DEV, kDisabledEnabled),
    /* 73 */ option("GLIDESLOPE", CFG_GLIDESLOPE, kDisabledEnabled, OFFER_SERIAL_1_KESTREL),
    /* 74 */ number("AUDIO VOL", STORE_SETTING, CFG_AUDIO_VOL, FORMAT_DECIMAL, 0, 10),
    /* 75 */ option("AOA ALERT", CFG_AOA_ALERT, kDisabledEnabled, OFFER_AOA_FUNC),
    /* 76 */
    number("AOA HIGH LIM", STORE_SETTING, CFG_AOA_HIGH_LIM, FORMAT_TENTHS_BARE, -79, 300,
           STEP_AOA_HIGH, OFFER_AOA_LIMITS),
    /* 77 */
    number("AOA LOW LIM", STORE_SETTING, CFG_AOA_LOW_LIM, FORMAT_TENTHS_BARE, -99, 280,
           STEP_AOA_LOW, OFFER_AOA_LIMITS),
    /* 78 */ option("G ALERT", CFG_G_ALERT, kDisabledEnabled),
    /* 79 */
    number("G POS LIM", STORE_SETTING, CFG_G_POS_LIM, FORMAT_DECIMAL, 2, 8, STEP_LINEAR,
           OFFER_G_ALERT, EFFECT_NONE, false),
    /* 80 */
    number("G NEG LIM", STORE_SETTING, CFG_G_NEG_LIM, FORMAT_DECIMAL, -8, -1, STEP_REVERSED,
           OFFER_G_ALERT, EFFECT_NONE, false),
    /* 81 */ option("ROLL ALERT", CFG_ROLL_ALERT, kDisabledEnabled),
    /* 82 */
    number("ROLL LIM", STORE_SETTING, CFG_ROLL_LIM, FORMAT_DECIMAL, 30, 80, STEP_LINEAR,
           OFFER_ROLL_ALERT, EFFECT_NONE, false),
    /* 83 */ with_step(option("TURN COORD", CFG_TURN_COORD, kTurnCoord), STEP_TURN_COORD),
    /* 84 */
    number("MIN VOLT", STORE_SETTING, CFG_MIN_VOLT, FORMAT_UTENTHS, 100, 320, STEP_VOLT,
           OFFER_ALWAYS, EFFECT_NONE, false),
    /* 85 */
    number("MAX VOLT", STORE_SETTING, CFG_MAX_VOLT, FORMAT_UTENTHS, 100, 320, STEP_VOLT,
           OFFER_ALWAYS, EFFECT_NONE, false),
    /* 86 */ option("TRAK STAB", CFG_TRAK_STAB, kDisabledEnabled),
    /* 87 */ info("HOURS"),
};

// The row for DEMO MODE gives 170 as its upper limit and FORMAT_DEMO tests for 85 and 170, so
// those places depend on these values too. The list must stay in ascending order, because a step
// up moves to the next entry.
constexpr int kDemoValues[] = {0, 85, 170};

}  // namespace

// Never fails: a negative or too large number yields the unused row. Both results are static
// constants, so the reference can be kept.
const ItemRow& menu_item(int n) {
    if (n < 0 || n >= kMenuItemCount) return kUnused;
    return kItems[n];
}

bool item_is_info(int n) {
    return menu_item(n).kind == KIND_INFO;
}

// The fixed bound of 2 is the length of kUnitFunctions; other values give an empty text, never
// null.
const char* unit_function_name(int value) {
    return value >= 0 && value < 2 ? kUnitFunctions[value] : "";
}

void format_signed(char* out, std::size_t size, int v) {
    // Zero has no sign: 5 gives "+5", 0 gives "0" and -5 gives "-5".
    text_format(out, size, v > 0 ? "+%d" : "%d", v);
}

void format_tenths(char* out, std::size_t size, int v, bool plus) {
    // The sign is written separately because the whole part can be zero: -5 / 10 is 0, which would
    // lose the minus. Here -5 gives "-0.5", and 5 gives "+0.5" with plus set or "0.5" without.
    const char* sign = v < 0 ? "-" : (v > 0 && plus ? "+" : "");
    const int a = std::abs(v);
    text_format(out, size, "%s%d.%d", sign, a / 10, a % 10);
}

void format_unsigned_tenths(char* out, std::size_t size, int v) {
    // Expects a value of zero or more, since a negative remainder would put a minus sign after the
    // point. The voltage rows that use it start at 100, and 138 gives "13.8".
    text_format(out, size, "%d.%d", v / 10, v % 10);
}

void format_hours(char* out, std::size_t size, int minutes) {
    // Six minutes make a tenth of an hour, and the rest is dropped: 90 gives "1.5" and 59 gives
    // "0.9".
    text_format(out, size, "%d.%d", minutes / 60, (minutes % 60) / 6);
}

// Only the format, the names and the prompt of the row are used. The value is not held to the
// row's limits, so an out-of-range number is still printed as it stands.
void format_item_value(char* out, std::size_t size, const ItemRow& row, int v) {
    switch (row.format) {
        case FORMAT_NAMES: {
            // A stored value beyond the list shows as an empty text and does not index past its
            // end.
            const bool known = v >= 0 && v < static_cast<int>(row.names.size());
            text_format(out, size, "%s", known ? row.names[v] : "");
            return;
        }
        case FORMAT_DECIMAL:
            text_format(out, size, "%d", v);
            return;
        case FORMAT_OFF_DECIMAL:
            // Zero is the off state and lies below the normal range of the speed items;
            // step_off_or_range is what moves a value into and out of it.
            if (v == 0) {
                text_format(out, size, "DISABLED");
            } else {
                text_format(out, size, "%d", v);
            }
            return;
        case FORMAT_SIGNED:
            format_signed(out, size, v);
            return;
        case FORMAT_TENTHS:
            format_tenths(out, size, v, true);
            return;
        case FORMAT_TENTHS_BARE:
            format_tenths(out, size, v, false);
            return;
        case FORMAT_UTENTHS:
            format_unsigned_tenths(out, size, v);
            return;
        case FORMAT_GAIN:
            // Raw tenths again: the gain row's 5 to 30 shows as "0.5" to "3.0".
            text_format(out, size, "%2.1f", static_cast<double>(static_cast<float>(v) / 10.0f));
            return;
        case FORMAT_TRIM:
            // The unset marker is tested before the number is formatted, so it never appears as a
            // trim value.
            if (v == kTrimUnset) {
                text_format(out, size, "---");
            } else {
                format_signed(out, size, v);
            }
            return;
        case FORMAT_DEMO:
            // Any value other than the two modes reads as disabled, which matches step_demo
            // treating an unknown value as the first entry.
            text_format(out, size, "%s", v == 85 ? "MODE 1" : (v == 170 ? "MODE 2" : "DISABLED"));
            return;
        case FORMAT_NONE:
            break;
    }
    // Reached only by FORMAT_NONE, or by a format value outside the cases above. The prompt goes
    // through "%s" so that its characters are never taken as format directives.
    text_format(out, size, "%s", row.prompt != nullptr ? row.prompt : "");
}

// Handles a range with a separate off value of 0 below it. With limits 40 and 555, a step up from
// 0 gives 40 and a step down from 40 gives 0.
int step_off_or_range(int v, int step, int low, int high) {
    if (step > 0 && v == 0) return low;
    // Tests the value before the step, so a large step cannot jump straight to off: 45 with a step
    // of -10 is first held at 40, and the next step down gives 0.
    if (step < 0 && v <= low) return 0;
    // Only a step of zero gets here with the value off; without this line the clamp would raise it
    // to the low limit.
    if (v == 0) return 0;
    return std::clamp(v + step, low, high);
}

// Lets a caller test a stored number for being one of the three real modes.
bool demo_value_known(int v) {
    return std::find(std::begin(kDemoValues), std::end(kDemoValues), v) != std::end(kDemoValues);
}

int step_demo(int v, int direction) {
    int i = 0;
    while (i < 3 && kDemoValues[i] != v)
        ++i;
    // An unknown value counts as the first entry, so 50 steps up to 85 and down to 0.
    if (i == 3) i = 0;
    // The ends hold and do not wrap: 170 stepped up stays 170. A direction of zero counts as down.
    return kDemoValues[std::clamp(i + (direction > 0 ? 1 : -1), 0, 2)];
}

// The quotients truncate towards zero, as the integer division does.
int step_aoa_high(int v, int direction, int low_limit) {
    // Moves on a grid of 5 in raw tenths, and a value off the grid lands on it: 10 and 12 both
    // step up to 15. Raising the high limit only widens the gap, so low_limit does not matter
    // here.
    if (direction > 0) return v < 300 ? (v + 5) / 5 * 5 : v;
    // Stepping down stops while the limits are still 20, or 2.0 displayed, apart on the grid: with
    // a low limit of 100, 125 goes to 120 and then stays.
    return v >= -79 && v > low_limit + 20 ? (v - 5) / 5 * 5 : v;
}

int step_aoa_low(int v, int direction, int high_limit) {
    // Mirrors the gap rule of step_aoa_high: with a high limit of 150, 125 goes up to 130 and then
    // stays. Both functions need the same 20.
    if (direction > 0) return v < 280 && v < high_limit - 20 ? (v + 5) / 5 * 5 : v;
    return v >= -99 ? (v - 5) / 5 * 5 : v;
}

// 0 always; 3 with the remote magnetometer; 1 and 2 without it, when the internal one can be
// calibrated.
bool aid_mode_allowed(int v, bool remote_mag, bool int_mag) {
    if (v == 0) return true;
    if (v == 3) return remote_mag;
    // The internal modes need both conditions, so a remote magnetometer rules them out even when
    // the internal one could be calibrated.
    return (v == 1 || v == 2) && !remote_mag && int_mag;
}

int step_aid_mode(int v, int direction, bool remote_mag, bool int_mag) {
    const int d = direction > 0 ? 1 : -1;
    // Skips modes that are not allowed: with the remote magnetometer, a step up from 0 passes 1
    // and 2 and returns 3. The starting value need not be allowed itself, so a 3 left over without
    // that magnetometer can still be stepped down.
    for (int c = v + d; c >= 0 && c <= 3; c += d) {
        if (aid_mode_allowed(c, remote_mag, int_mag)) return c;
    }
    // No allowed mode lies in that direction, so the value stays and does not wrap round.
    return v;
}

int step_volt(int v, int direction) {
    // Steps by one raw tenth and holds at the ends, 32.0 and 10.0 as displayed. These limits
    // repeat those of the two voltage rows and must be changed together with them.
    if (direction > 0) return v > 319 ? 320 : v + 1;
    return v <= 100 ? 100 : v - 1;
}

}  // namespace orbis
