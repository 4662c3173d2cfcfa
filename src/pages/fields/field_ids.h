/*
 * Holds the single list of data fields from which both the id enum and the editor names are
 * generated, so a new row supplies the two together. Ids double as bit positions in 64-bit sets
 * and must stay within 0 to 63. kLayoutWords has to cover the page tables in kFieldPages: 9 slots
 * by 4 profiles, 7 by 4 and 6 by 3 give 36 + 28 + 18 = 82.
 */
#pragma once

// The data-field catalogue: X(id, name, editor name). Ids 20 and 41 to 62 draw nothing.
#define ORBIS_FIELDS(X)                     \
    X(0, FIELD_NONE, "-NONE-")              \
    X(1, FIELD_GPS_TRK_TAPE, "GPS TRK")     \
    X(2, FIELD_DG_HDG_TAPE, "DG HDG")       \
    X(3, FIELD_HDG_ROSE, "HDG ROSE")        \
    X(4, FIELD_GPS_ROSE, "GPS ROSE")        \
    X(5, FIELD_HDG_HSI, "HDG HSI")          \
    X(6, FIELD_GPS_HSI, "GPS HSI")          \
    X(7, FIELD_HDG_ARC, "HDG ARC")          \
    X(8, FIELD_GPS_ARC, "GPS ARC")          \
    X(9, FIELD_IAS, "IAS")                  \
    X(10, FIELD_BARO_ALT, "BARO ALT")       \
    X(11, FIELD_AOA, "AOA")                 \
    X(12, FIELD_V_TREND, "V TREND")         \
    X(13, FIELD_G_LOAD_LEFT, "G LOAD")      \
    X(14, FIELD_G_LOAD_RIGHT, "G LOAD")     \
    X(15, FIELD_HDG, "HDG")                 \
    X(16, FIELD_BUS_VOLTS, "BUS VOLTS")     \
    X(17, FIELD_SET_ALT, "SET ALT")         \
    X(18, FIELD_VERT_SPD, "VERT SPD")       \
    X(19, FIELD_GLOAD, "GLOAD")             \
    X(20, FIELD_UNUSED_20, "")              \
    X(21, FIELD_OAT, "OAT")                 \
    X(22, FIELD_TAS, "TAS")                 \
    X(23, FIELD_DALT, "DALT")               \
    X(24, FIELD_GPS_WPT, "GPS WPT")         \
    X(25, FIELD_GPS_DIST, "GPS DIST")       \
    X(26, FIELD_GPS_GS, "GPS GS")           \
    X(27, FIELD_GPS_TRK, "GPS TRK")         \
    X(28, FIELD_GPS_XTE, "GPS XTE")         \
    X(29, FIELD_GPS_DTRK, "GPS DTRK")       \
    X(30, FIELD_GPS_BRG, "GPS BRG")         \
    X(31, FIELD_SQUAWK, "SQUAWK")           \
    X(32, FIELD_NAV_MODE, "NAV MODE")       \
    X(33, FIELD_AP_MODE, "AP MODE")         \
    X(34, FIELD_OBS, "OBS")                 \
    X(35, FIELD_CLIMB_FT_NM, "CLIMB FT/NM") \
    X(36, FIELD_CO, "CO")                   \
    X(37, FIELD_G_MAX, "G MAX")             \
    X(38, FIELD_G_MIN, "G MIN")             \
    X(39, FIELD_WIND_COMP, "WIND COMP")     \
    X(40, FIELD_WIND_VECT, "WIND VECT")     \
    X(63, FIELD_BARO, "BARO")

namespace orbis {

// Treat the numbers as fixed: the default layouts spell them out as plain integers, the layout
// settings store them, and field_range depends on neighbours such as FIELD_GPS_WPT to
// FIELD_GPS_BRG staying in sequence.
enum FieldId : int {
#define ORBIS_FIELD_ENUM(id, name, editor) name = id,
    ORBIS_FIELDS(ORBIS_FIELD_ENUM)
#undef ORBIS_FIELD_ENUM
        FIELD_TABLE_SIZE = 64,
};

// The field-layout settings words that hold every page's profile tables.
inline constexpr int kLayoutWords = 82;

// The name the field editor shows for a field id; ids outside the catalogue have none.
constexpr const char* field_editor_name(int id) {
    // Names are not unique: ids 1 and 27 both give "GPS TRK", and 13 and 14 both give "G LOAD", so
    // a name cannot be turned back into an id. Two rows with the same id would fail to compile
    // here as duplicate cases.
    switch (id) {
#define ORBIS_FIELD_NAME(id, name, editor) \
    case id:                               \
        return editor;
        ORBIS_FIELDS(ORBIS_FIELD_NAME)
#undef ORBIS_FIELD_NAME
        default:
            // An empty string rather than nullptr, so the prompt gets a valid string even for an
            // id from a damaged layout word.
            return "";
    }
}

}  // namespace orbis
