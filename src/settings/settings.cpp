/*
 * Builds two id-indexed arrays at compile time from the settings and calibration row macros, so an
 * id leads to its default, reset value, name and range by a plain array read. Static assertions
 * stop the build when a settings row contradicts the reset ranges or its own limits. The Settings
 * methods fill their run-time tables from the same rows, and name lookups scan the rows for the
 * id.
 */
#include "settings/settings.h"

namespace orbis {
namespace {

struct Row {
    bool listed = false;
    std::int32_t def = 0;
    std::int32_t reset = SETTING_KEEP;
    const char* name = nullptr;
    ValueRange range{};
};

// Factory reset covers ids 0 to 8, 10 to 40, 77 and 78; ids there without a row go to 0.
constexpr bool in_reset_range(int id) {
    return (id >= 0 && id <= 8) || (id >= 10 && id <= 40) || id == 77 || id == 78;
}

// Ids in a reset range get reset value 0 first, then each listed row replaces its whole entry.
// Without a row, id 4 therefore resets to 0 while id 41 stays SETTING_KEEP.
constexpr std::array<Row, kSettingCount> make_rows() {
    std::array<Row, kSettingCount> rows{};
    for (int id = 0; id < kSettingCount; ++id) {
        if (in_reset_range(id)) rows[id].reset = 0;
    }
#define ORBIS_SETTING_ROW(id, name, d, r, lo, hi, also) \
    rows[id] = Row{true, d, r, #name, ValueRange{lo, hi, also}};
    ORBIS_SETTINGS(ORBIS_SETTING_ROW)
#undef ORBIS_SETTING_ROW
    return rows;
}
constexpr std::array<Row, kSettingCount> kRows = make_rows();

// The comparison works both ways: SETTING_KEEP on a row inside the ranges fails too.
constexpr bool rows_agree_with_reset_ranges() {
    for (int id = 0; id < kSettingCount; ++id) {
        if ((kRows[id].reset != SETTING_KEEP) != in_reset_range(id)) return false;
    }
    return true;
}
static_assert(rows_agree_with_reset_ranges(), "a reset value lies outside the reset ranges");

// Every listed setting's default and reset value lie within its range.
constexpr bool rows_hold_their_values() {
    for (const Row& r : kRows) {
        if (!r.listed) continue;
        if (!r.range.contains(r.def)) return false;
        if (r.reset != SETTING_KEEP && !r.range.contains(r.reset)) return false;
    }
    return true;
}
static_assert(rows_hold_their_values(), "a default or reset value lies outside its range");

struct CalibRow {
    const char* name = nullptr;
    ValueRange range{};
};

constexpr std::array<CalibRow, kCalibCount> make_calib_rows() {
    std::array<CalibRow, kCalibCount> rows{};
#define ORBIS_CALIB_ROW(id, name, lo, hi, also) \
    rows[id] = CalibRow{#name, ValueRange{lo, hi, also}};
    ORBIS_CALIBRATIONS(ORBIS_CALIB_ROW)
#undef ORBIS_CALIB_ROW
    return rows;
}
constexpr std::array<CalibRow, kCalibCount> kCalibRows = make_calib_rows();

template <typename Rows>
int id_of(const Rows& rows, std::string_view name) {
    for (std::size_t id = 0; id < rows.size(); ++id) {
        // The null test must come first, because comparing a string_view with a null pointer is
        // undefined.
        if (rows[id].name != nullptr && name == rows[id].name) return static_cast<int>(id);
    }
    return -1;
}

}  // namespace

// Neither this nor setting_reset_value checks the index; callers must pass 0 to 199.
std::int32_t setting_default(int id) {
    return kRows[id].def;
}
std::int32_t setting_reset_value(int id) {
    return kRows[id].reset;
}
const char* setting_name(int id) {
    return id >= 0 && id < kSettingCount ? kRows[id].name : nullptr;
}
const char* calib_name(int id) {
    return id >= 0 && id < kCalibCount ? kCalibRows[id].name : nullptr;
}
int setting_id(std::string_view name) {
    return id_of(kRows, name);
}
int calib_id(std::string_view name) {
    return id_of(kCalibRows, name);
}
ValueRange setting_range(int id) {
    return id >= 0 && id < kSettingCount ? kRows[id].range : ValueRange{};
}
ValueRange calib_range(int id) {
    return id >= 0 && id < kCalibCount ? kCalibRows[id].range : ValueRange{};
}

// The constructor runs this before a host can call keep_tables, so kept tables take effect only
// when it is called again.
void Settings::settings_power_on_defaults() {
    for (int id = 0; id < kSettingCount; ++id)
        t_.settings[id] = kRows[id].def;
    t_.calib.fill(0);
    t_.layout.fill(0);
    tables_kept_ = kept_ != nullptr;
    if (kept_ != nullptr) t_ = *kept_;
}

// Calibration and layout stay as they are. Reset values can differ from defaults: CFG_AUDIO_VOL
// starts at 5 but resets to 10.
void Settings::settings_factory_reset() {
    for (int id = 0; id < kSettingCount; ++id) {
        if (kRows[id].reset != SETTING_KEEP) t_.settings[id] = kRows[id].reset;
    }
}

int Settings::unit_function() const {
    // Only the low byte counts, so a stored -1 reads as 255 and gives 0.
    const int uf = settings_get_byte(CFG_UNIT_FUNCTION);
    return uf >= 6 ? 0 : uf;
}

}  // namespace orbis
