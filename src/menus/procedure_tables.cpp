/*
 * Turns stored codes and row numbers into the texts the menus show, and steps single characters
 * for call-sign and octal entry. Nothing here keeps state: the functions read constant tables or
 * compute from their argument. The text lookups answer an index outside their table with an empty
 * string rather than null, so a caller can print the result without a check.
 */
#include "menus/procedure_tables.h"

#include <algorithm>
#include <string_view>

namespace orbis {
namespace {

// In list order; the codes are those the magnetometer's mounting understands.
constexpr Orientation kOrientations[kOrientationCount] = {
    {"LUP+WAFT", 0},  {"LUP+WFOR", 1},  {"LUP+WLT", 2},   {"LUP+WRT", 3},   {"LDN+WAFT", 4},
    {"LDN+WFOR", 5},  {"LDN+WLT", 10},  {"LDN+WRT", 11},  {"LRT+WAFT", 6},  {"LRT+WFOR", 7},
    {"LRT+WUP", 12},  {"LRT+WDN", 13},  {"LLT+WAFT", 8},  {"LLT+WFOR", 9},  {"LLT+WUP", 14},
    {"LLT+WDN", 15},  {"LFOR+WUP", 16}, {"LFOR+WDN", 17}, {"LFOR+WLT", 18}, {"LFOR+WRT", 19},
    {"LAFT+WUP", 20}, {"LAFT+WDN", 21}, {"LAFT+WLT", 22}, {"LAFT+WRT", 23},
};

constexpr const char* kInterference[kInterferenceRows] = {"LIGHTS", "AVIONICS", "CONTROLS",
                                                          "OTHER",  "ALL ON",   "REVIEW"};

constexpr const char* kVmaxClasses[] = {"< 75",       "< 75",        "75 to 150", "150 to 300",
                                        "300 to 600", "600 to 1200", ">1200"};
// The index works as two bits, 1 for 1090 and 2 for 978, so 3 is both.
constexpr const char* kAdsbIn[] = {"NONE", "1090 ONLY", "978 ONLY", "1090 & 978"};

struct Emitter {
    const char* name;
    const char* description;
};
// Thirteen rows; both emitter lookups test against a literal 13, which has to change with the
// table.
constexpr Emitter kEmitters[] = {
    {"NOT LISTED", "type not listed"},
    {"LIGHT", "< 15500 lbs"},
    {"SMALL", "15500 to 75000 lbs"},
    {"LARGE", "75000 to 300000 lbs"},
    {"HIGH VORTEX", "high vortex large (ex. 757)"},
    {"HEAVY", "> 300000 lbs"},
    {">5G FAST", "> 5G and high speed"},
    {"ROTORCRAFT", "rotorcraft"},
    {"GLIDER", "glider or sailplane"},
    {"BALLOON", "lighter than air"},
    {"SKY DIVER", "parachutist/sky diver"},
    {"ULTRALIGHT", "ultra light / hang glider"},
    {"UAV", "unmanned aerial vehicle"},
};

constexpr const char* kLateralOffsets[] = {"UNKNOWN", "LEFT 2",  "LEFT 4",  "LEFT 6",
                                           "CENTER",  "RIGHT 2", "RIGHT 4", "RIGHT 6"};

// The ADS-B length and width codes: pairs of codes share a length band and split the widths.
struct SizeCode {
    const char* length;
    const char* width;
};
// Codes 6 and 7 share the length 35 to 45 and divide the width at 39.5; codes 1, 14 and 15 have a
// length band to themselves.
constexpr SizeCode kSizeCodes[16] = {
    {"Unknown", ""},
    {"Length: up to 15", "Width: up to 23"},
    {"Length: 15 to 25", "Width: up to 28.5"},
    {"Length: 15 to 25", "Width: 28.5 to 34"},
    {"Length: 25 to 35", "Width: up to 33"},
    {"Length: 25 to 35", "Width: 33 to 38"},
    {"Length: 35 to 45", "Width: up to 39.5"},
    {"Length: 35 to 45", "Width: 39.5 to 45"},
    {"Length: 45 to 55", "Width: up to 45"},
    {"Length: 45 to 55", "Width: 45 to 52"},
    {"Length: 55 to 65", "Width: up to 59.5"},
    {"Length: 55 to 65", "Width: 59.5 to 67"},
    {"Length: 65 to 75", "Width: up to 72.5"},
    {"Length: 65 to 75", "Width: 72.5 to 80"},
    {"Length: 75 to 85", "Width: up to 80"},
    {"Length: over 85", "Width: over 80"},
};

// The call sign's letters leave out I and O.
constexpr std::string_view kCallSignOrder = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789 ";

// A row's bit is one less than its index: BARO is row 7 and bit 6, so reordering the names would
// relabel masks already stored.
constexpr const char* kStateSyncTitles[kStateSyncRows] = {"SOURCE", "HDG BUG", "OBS",     "SET ALT",
                                                          "SET VS", "AP MODE", "CDI SRC", "BARO",
                                                          "OAT",    "DG",      "ALERTS"};
constexpr const char* kStateSyncSources[] = {"NONE", "KESTREL", "EFIS"};

// N is deduced from the array, so the range test follows a table that grows.
template <std::size_t N>
const char* pick(const char* const (&names)[N], int v) {
    return v >= 0 && v < static_cast<int>(N) ? names[v] : "";
}

}  // namespace

// The argument is a row, not a code: row 6 holds code 10. A row out of range gives row 0, since a
// reference must refer to something.
const Orientation& orientation(int index) {
    return kOrientations[index >= 0 && index < kOrientationCount ? index : 0];
}

// Codes do not follow the row order, hence the search: code 6 is found in row 8 and code 10 in row
// 6.
int orientation_index(int code) {
    for (int i = 0; i < kOrientationCount; ++i) {
        if (kOrientations[i].code == code) return i;
    }
    return 0;
}

const char* interference_row(int row) {
    return pick(kInterference, row);
}

const char* vmax_class_text(int cls) {
    return pick(kVmaxClasses, cls);
}

const char* adsb_in_text(int v) {
    return pick(kAdsbIn, v);
}

const char* emitter_name(int type) {
    return type >= 0 && type < 13 ? kEmitters[type].name : "";
}

const char* emitter_description(int type) {
    return type >= 0 && type < 13 ? kEmitters[type].description : "";
}

const char* lateral_offset_text(int v) {
    return pick(kLateralOffsets, v);
}

const char* size_length_text(int code) {
    return code >= 0 && code < 16 ? kSizeCodes[code].length : "";
}

const char* size_width_text(int code) {
    return code >= 0 && code < 16 ? kSizeCodes[code].width : "";
}

// Z leads to 0, 9 to the space, and the modulo takes the space at index 34 back to A. A character
// outside the order, such as I, O or a lower-case letter, restarts at A.
char call_sign_up(char c) {
    const std::size_t i = kCallSignOrder.find(c);
    if (c == '\0' || i == std::string_view::npos) return 'A';
    return kCallSignOrder[(i + 1) % kCallSignOrder.size()];
}

// Down takes the plain preceding character, so that I and O are reached this way.
char call_sign_down(char c) {
    // The loop runs from A to the space, then 9 down to 0, then Z down to A; these three cases
    // bridge the gaps in the character codes. Lower-case letters and control characters join it at
    // 0.
    if (c == 'A') return ' ';
    if (c == ' ') return '9';
    if (c == '0') return 'Z';
    if (c > 'Z' || c < ' ') return '0';
    return static_cast<char>(c - 1);
}

// 7 wraps to 0, and so does a character that is no octal digit, such as 8; octal_digit_down()
// mirrors this with 7.
char octal_digit_up(char c) {
    return c >= '0' && c < '7' ? static_cast<char>(c + 1) : '0';
}

char octal_digit_down(char c) {
    return c > '0' && c <= '7' ? static_cast<char>(c - 1) : '7';
}

const char* state_sync_title(int row) {
    return pick(kStateSyncTitles, row);
}

const char* state_sync_source_name(int v) {
    return pick(kStateSyncSources, v);
}

}  // namespace orbis
