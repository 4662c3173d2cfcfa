#pragma once

#include <cstddef>
#include <span>

namespace orbis {

// The configuration items that the setup menus show one at a time: their numbers, labels, where
// each value is stored, how it is written as text, how the knob steps it, when it is offered
// and what else a change does. The table is data only; the menu engine applies it.

inline constexpr int kMenuItemCount = 88;
inline constexpr int kInstallFirst = 0;
inline constexpr int kInstallLast = 67;
inline constexpr int kSetupFirst = 68;
inline constexpr int kSetupLast = 87;
inline constexpr int kUnusedItem = 47;
// The INSTALL menu of the course-deviation unit starts here.
inline constexpr int kCdiInstallFirst = 14;
// A trim point that has never been entered.
inline constexpr int kTrimUnset = 0x7FFFFFFF;

// The items the engine and the procedures address by number.
enum MenuItemId : int {
    ITEM_UNIT_FUNCTION = 0,
    ITEM_AI_PAGES = 2,
    ITEM_OAT_TRIM = 9,
    ITEM_PITOT_ZERO = 11,
    ITEM_IAS_TRIM_LO = 12,
    ITEM_IAS_TRIM_HI = 13,
    ITEM_ALT_TRIM_LO = 14,
    ITEM_ALT_TRIM_HI = 15,
    ITEM_IAS_VSO = 19,
    ITEM_IAS_VMC = 24,
    ITEM_IAS_VYSE = 25,
    ITEM_GPS_NAV_SRC = 29,
    ITEM_SERIAL_1 = 30,
    ITEM_SERIAL_2 = 31,
    ITEM_SERIAL_3 = 32,
    ITEM_SERIAL_4 = 33,
    ITEM_KESTREL_CFG = 34,
    ITEM_STATE_SYNC = 35,
    ITEM_AID_MODE = 36,
    ITEM_FLUXON_INSTL = 37,
    ITEM_FLUXON_CAL = 38,
    ITEM_FLUXON_YAW = 39,
    ITEM_MAG_MONITOR = 40,
    ITEM_VIBE_MONITOR = 41,
    ITEM_GYRO_CAL = 42,
    ITEM_INT_MAG_CAL = 43,
    ITEM_GPSS_GAIN = 46,
    ITEM_DEMO_MODE = 48,
    ITEM_RESET_TETHER = 49,
    ITEM_SIGNET_CFG = 50,
    ITEM_SIGNET_GTM = 51,
    ITEM_GET_CONFIG = 52,
    ITEM_SW_PART_NUM = 53,
    ITEM_SW_CHECKSUM = 55,
    ITEM_HOURS = 87,
    ITEM_G_RESET = 70,
    ITEM_WIRELESS_GPS = 71,
    ITEM_AUDIO_VOL = 74,
    ITEM_AOA_HIGH_LIM = 76,
    ITEM_AOA_LOW_LIM = 77,
    ITEM_TURN_COORD = 83,
};

enum ItemKind : int {
    KIND_UNUSED,
    KIND_ENUM,       // a value from its name table, stepped by 1 between the bounds
    KIND_NUMBER,     // a number, its text by the item's format
    KIND_PROCEDURE,  // an action prompt; entering starts a procedure
    KIND_SUBMENU,    // "KESTREL CFG", "STATE SYNC"
    KIND_INFO,       // read-only, never entered
};

enum ItemStore : int { STORE_NONE, STORE_SETTING, STORE_CALIB };

// How a value is written as text.
enum ValueFormat : int {
    FORMAT_NONE,
    FORMAT_NAMES,        // the name table; a value outside it shows an empty text
    FORMAT_DECIMAL,      // 12
    FORMAT_OFF_DECIMAL,  // 0 as "DISABLED", else decimal
    FORMAT_SIGNED,       // +12, 0, -12
    FORMAT_TENTHS,       // +2.5, 0.0, -0.7
    FORMAT_TENTHS_BARE,  // 2.5, 0.0, -0.7: tenths without "+"
    FORMAT_UTENTHS,      // 12.0
    FORMAT_GAIN,         // "%2.1f" of value / 10
    FORMAT_TRIM,         // signed, "---" while unset
    FORMAT_DEMO,         // 0 "DISABLED", 85 "MODE 1", 170 "MODE 2"
};

// How the knob steps a value while the item is entered.
enum StepRule : int {
    STEP_NONE,
    STEP_LINEAR,         // by 1 between the bounds
    STEP_ACCELERATED,    // by the knob's acceleration step, clamped to the bounds
    STEP_OFF_OR_RANGE,   // 0 or the bounds: up from 0 to the low bound, down from it to 0
    STEP_UNIT_FUNCTION,  // up only from 0 to 1, down by 1 while above 0
    STEP_DEMO,           // 0, 85, 170
    STEP_AID_MODE,       // to the next allowed value
    STEP_AOA_HIGH,       // fives, above the low limit + 20
    STEP_AOA_LOW,        // fives, below the high limit - 20
    STEP_REVERSED,       // the knob clockwise lowers the value
    STEP_VOLT,           // by 1, an out-of-range value first brought into the bounds
    STEP_TURN_COORD,     // the top value only with a temperature
    STEP_TRIM_HI,        // an unset point starts at the low point's value
    STEP_ALT_TRIM_HI,    // as STEP_TRIM_HI, refused below 10000 ft above the low point
    STEP_PORT_GPS_SRC,   // the port rules
    STEP_PORT_SERIAL_1,
    STEP_PORT_SERIAL_2,
};

// When an item is offered (otherwise drawn grey and not enterable).
enum OfferTest : int {
    OFFER_ALWAYS,
    OFFER_BRIDGE,               // a bridge link is configured
    OFFER_SERIAL_1_KESTREL,     // CFG_SERIAL_1 is 5
    OFFER_IAS_HI,               // measured airspeed at least 70 above the low point's
    OFFER_ALT_HI,               // measured altitude at least 10000 above the low point's
    OFFER_KESTREL_CONFIGURED,   // a configuration came from the second display
    OFFER_SERIAL_4_NOT_REMOTE,  // CFG_SERIAL_4 is not 1
    OFFER_REMOTE_MAG,           // hw_mag_remote_selected
    OFFER_MAG_MONITOR,          // a magnetometer to look at
    OFFER_INT_MAG,              // internal magnetometer calibration possible
    OFFER_HELMBOX,              // CFG_SERIAL_2 is 2
    OFFER_SIGNET,               // CFG_SERIAL_2 is 1
    OFFER_AOA_FUNC,             // CFG_AOA_FUNC is 1
    OFFER_AOA_LIMITS,           // CFG_AOA_ALERT and CFG_AOA_FUNC are 1
    OFFER_G_ALERT,              // CFG_G_ALERT is 1
    OFFER_ROLL_ALERT,           // CFG_ROLL_ALERT is 1
};

// What else a stored change does.
enum ChangeEffect : int {
    EFFECT_NONE,
    EFFECT_PAGES,         // a page count lowered: that unit function's page stepping restarts
    EFFECT_IAS_LO,        // calibration 34 := measured airspeed
    EFFECT_IAS_HI,        // calibration 35 := measured airspeed
    EFFECT_ALT_LO,        // calibration 29 := measured altitude
    EFFECT_ALT_HI,        // calibration 30 := measured altitude
    EFFECT_AOA_FUNC,      // switched off: field 0 into slot 0 of the attitude profiles
    EFFECT_SERIAL_3,      // navigation source again; no bridge any more: wireless GPS off
    EFFECT_SERIAL_4,      // aiding source follows; magnetometer re-initialised
    EFFECT_FLUXON_YAW,    // the yaw mounting rebuilt
    EFFECT_DEMO_RESTART,  // the demo flight restarts
    EFFECT_WIRELESS_GPS,  // navigation record and source, flight plan, autopilot source
};

struct ItemRow {
    const char* label;
    ItemKind kind;
    ItemStore store;
    int id;  // setting or calibration id
    ValueFormat format;
    std::span<const char* const> names;
    int low;
    int high;
    StepRule step;
    OfferTest offer;
    ChangeEffect effect;
    bool arrows;         // false: neither arrow while entered
    const char* prompt;  // the value line of procedures and fixed texts
    int unit_function;   // EFFECT_PAGES: whose page stepping restarts
};

// Row of item n (0..87); item 47 and numbers outside the table give the unused row.
const ItemRow& menu_item(int n);
// Information items can never be entered.
bool item_is_info(int n);
// The label of the value of item 0 for the two unit functions that have one.
const char* unit_function_name(int value);

// Number texts of the catalogue, at most size - 1 characters.
void format_signed(char* out, std::size_t size, int v);
void format_tenths(char* out, std::size_t size, int v, bool plus);
void format_unsigned_tenths(char* out, std::size_t size, int v);
// The hour meter's minutes as hours "." tenths.
void format_hours(char* out, std::size_t size, int minutes);
// A value as its item's format writes it (names and fixed forms included).
void format_item_value(char* out, std::size_t size, const ItemRow& row, int v);

// The steps of the items with their own rules, as pure functions of the values.
// "IAS VMC"/"IAS VYSE": 0 or low..high; step is the signed accelerated step.
int step_off_or_range(int v, int step, int low, int high);
// "DEMO MODE": 0, 85, 170 (a value outside them is taken as 0).
int step_demo(int v, int direction);
bool demo_value_known(int v);
// "AOA HIGH LIM" and "AOA LOW LIM": the new value, or v when the step is refused.
int step_aoa_high(int v, int direction, int low_limit);
int step_aoa_low(int v, int direction, int high_limit);
// "AID MODE": the next allowed value in the direction, or v when there is none.
int step_aid_mode(int v, int direction, bool remote_mag, bool int_mag);
bool aid_mode_allowed(int v, bool remote_mag, bool int_mag);
// "MIN VOLT"/"MAX VOLT".
int step_volt(int v, int direction);

}  // namespace orbis
