#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

#include "settings/calib_table.h"
#include "settings/settings_table.h"

namespace orbis {

inline constexpr int SETTING_KEEP = INT_MIN;
inline constexpr std::int32_t SETTING_NONE = INT32_MIN;

enum SettingId : int {
#define ORBIS_SETTING_ENUM(id, name, def, reset, lo, hi, also) name = id,
    ORBIS_SETTINGS(ORBIS_SETTING_ENUM)
#undef ORBIS_SETTING_ENUM
};

enum CalibId : int {
#define ORBIS_CALIB_ENUM(id, name, lo, hi, also) name = id,
    ORBIS_CALIBRATIONS(ORBIS_CALIB_ENUM)
#undef ORBIS_CALIB_ENUM
};

// Values of "UI STYLE" and "UI FONT" that the drawing code tests.
enum UiStyle : int { UI_STYLE_LEGACY = 0, UI_STYLE_EFIS = 1, UI_STYLE_VINTAGE = 2 };
enum UiFont : int { UI_FONT_ARIAL = 0, UI_FONT_LCD = 1 };

inline constexpr int kSettingCount = 200;
inline constexpr int kCalibCount = 200;
inline constexpr int kLayoutCount = 128;

// The three tables as one value, for a host that keeps them between runs.
struct SettingsTables {
    std::array<std::int32_t, kSettingCount> settings{};
    std::array<std::int32_t, kCalibCount> calib{};
    std::array<std::int32_t, kLayoutCount> layout{};

    bool operator==(const SettingsTables&) const = default;
};

// The numbered settings, calibration and field-layout tables. Plain memory that starts from the
// power-on defaults, over which the power-on step lays the tables a host kept from an earlier
// run, when it gave any. No operation checks its index (callers use the ids).
class Settings {
  public:
    Settings() { settings_power_on_defaults(); }

    std::int32_t settings_get(int id) const { return t_.settings[id]; }
    std::int32_t settings_get_byte(int id) const { return t_.settings[id] & 0xFF; }
    void settings_set(int id, std::int32_t value) { t_.settings[id] = value; }
    void settings_set_byte(int id, std::int32_t value) { t_.settings[id] = value & 0xFF; }

    std::int32_t calib_get(int id) const { return t_.calib[id]; }
    std::int32_t calib_get_byte(int id) const { return t_.calib[id] & 0xFF; }
    void calib_set(int id, std::int32_t value) { t_.calib[id] = value; }
    void calib_set_byte(int id, std::int32_t value) { t_.calib[id] = value & 0xFF; }

    std::int32_t layout_get(int slot) const { return t_.layout[slot]; }
    void layout_set(int slot, std::int32_t value) { t_.layout[slot] = value; }

    // The defaults; then the kept tables, when a host gave them.
    void settings_power_on_defaults();
    void settings_factory_reset();

    // The tables a host kept from an earlier run (null: none, every run starts from the
    // defaults). Taken by the next power-on step; the pointer must stay valid until then.
    void keep_tables(const SettingsTables* kept) { kept_ = kept; }
    // The power-on step laid kept tables over the defaults.
    bool tables_kept() const { return tables_kept_; }
    const SettingsTables& tables() const { return t_; }

    // The persistence hook: the firmware has finished a change worth keeping (a menu, editor or
    // mode closed, a page or unit function chosen). The instrument writes its non-volatile
    // memory here; the simulator's host may write its settings file when the count moves.
    void settings_persist() { ++persist_count_; }
    std::uint32_t persist_count() const { return persist_count_; }

    // The unit function as every reader takes it: values of 6 and above read as 0.
    int unit_function() const;

    // True when the id is a valid index of the settings table.
    static bool valid_id(long id) { return id >= 0 && id < kSettingCount; }

  private:
    SettingsTables t_{};
    const SettingsTables* kept_ = nullptr;
    bool tables_kept_ = false;
    std::uint32_t persist_count_ = 0;
};

// The values a table entry may hold: lo to hi, and `also` (SETTING_NONE: nothing more).
struct ValueRange {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::int32_t also = SETTING_NONE;

    constexpr bool contains(long long v) const {
        return (v >= lo && v <= hi) || (also != SETTING_NONE && v == also);
    }
};

// Power-on default and factory-reset value of one id (SETTING_KEEP: left alone by the reset).
std::int32_t setting_default(int id);
std::int32_t setting_reset_value(int id);
// The name of a settings or calibration id of the tables above; null for ids without a row.
const char* setting_name(int id);
const char* calib_name(int id);
// The id of a name; -1 when no row has it.
int setting_id(std::string_view name);
int calib_id(std::string_view name);
// The values the id may hold; an id without a row holds only 0.
ValueRange setting_range(int id);
ValueRange calib_range(int id);

}  // namespace orbis
