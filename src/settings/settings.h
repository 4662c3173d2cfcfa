#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "settings/settings_table.h"

namespace orbis {

inline constexpr int SETTING_KEEP = INT_MIN;

enum SettingId : int {
#define ORBIS_SETTING_ENUM(id, name, def, reset) name = id,
    ORBIS_SETTINGS(ORBIS_SETTING_ENUM)
#undef ORBIS_SETTING_ENUM
};

// Values of "UI STYLE" and "UI FONT" that the drawing code tests.
enum UiStyle : int { UI_STYLE_LEGACY = 0, UI_STYLE_EFIS = 1, UI_STYLE_VINTAGE = 2 };
enum UiFont : int { UI_FONT_ARIAL = 0, UI_FONT_LCD = 1 };

inline constexpr int kSettingCount = 200;
inline constexpr int kCalibCount = 200;
inline constexpr int kLayoutCount = 128;

// The numbered settings, calibration and field-layout tables. Plain memory that starts from the
// power-on defaults; nothing is persisted. No operation checks its index (callers use the ids).
class Settings {
  public:
    Settings() { settings_power_on_defaults(); }

    std::int32_t settings_get(int id) const { return settings_[id]; }
    std::int32_t settings_get_byte(int id) const { return settings_[id] & 0xFF; }
    void settings_set(int id, std::int32_t value) { settings_[id] = value; }
    void settings_set_byte(int id, std::int32_t value) { settings_[id] = value & 0xFF; }

    std::int32_t calib_get(int id) const { return calib_[id]; }
    std::int32_t calib_get_byte(int id) const { return calib_[id] & 0xFF; }
    void calib_set(int id, std::int32_t value) { calib_[id] = value; }
    void calib_set_byte(int id, std::int32_t value) { calib_[id] = value & 0xFF; }

    std::int32_t layout_get(int slot) const { return layout_[slot]; }
    void layout_set(int slot, std::int32_t value) { layout_[slot] = value; }

    void settings_power_on_defaults();
    void settings_factory_reset();

    // The unit function as every reader takes it: values of 6 and above read as 0.
    int unit_function() const;

    // True when the id is a valid index of the settings table.
    static bool valid_id(long id) { return id >= 0 && id < kSettingCount; }

  private:
    std::array<std::int32_t, kSettingCount> settings_{};
    std::array<std::int32_t, kCalibCount> calib_{};
    std::array<std::int32_t, kLayoutCount> layout_{};
};

// Power-on default and factory-reset value of one id (SETTING_KEEP: left alone by the reset).
std::int32_t setting_default(int id);
std::int32_t setting_reset_value(int id);

}  // namespace orbis
