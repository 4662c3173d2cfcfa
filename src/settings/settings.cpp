/*
 * Expands the ORBIS_SETTINGS list at compile time into one table, indexed by id, of power-on and
 * factory-reset values. Both resets and the lookup functions read that table, and a static_assert
 * stops the build if it disagrees with the reset ranges. Power-on defaults also zero calibration
 * and layout, which factory reset leaves untouched.
 */
#include "settings/settings.h"

namespace orbis {
namespace {

struct Row {
    bool listed = false;
    std::int32_t def = 0;
    std::int32_t reset = SETTING_KEEP;
};

// Factory reset covers ids 0 to 8, 10 to 40, 77 and 78; ids there without a row go to 0.
constexpr bool in_reset_range(int id) {
    return (id >= 0 && id <= 8) || (id >= 10 && id <= 40) || id == 77 || id == 78;
}

constexpr std::array<Row, kSettingCount> make_rows() {
    std::array<Row, kSettingCount> rows{};
    for (int id = 0; id < kSettingCount; ++id) {
        // Runs before the listed rows are written, so a listed value wins: unlisted id 4 resets to
        // 0, id 5 to 5000.
        if (in_reset_range(id)) rows[id].reset = 0;
    }
#define ORBIS_SETTING_ROW(id, name, d, r) rows[id] = Row{true, d, r};
    ORBIS_SETTINGS(ORBIS_SETTING_ROW)
#undef ORBIS_SETTING_ROW
    return rows;
}
constexpr std::array<Row, kSettingCount> kRows = make_rows();

constexpr bool rows_agree_with_reset_ranges() {
    for (int id = 0; id < kSettingCount; ++id) {
        if ((kRows[id].reset != SETTING_KEEP) != in_reset_range(id)) return false;
    }
    return true;
}
static_assert(rows_agree_with_reset_ranges(), "a reset value lies outside the reset ranges");

}  // namespace

std::int32_t setting_default(int id) {
    return kRows[id].def;
}
std::int32_t setting_reset_value(int id) {
    return kRows[id].reset;
}

void Settings::settings_power_on_defaults() {
    for (int id = 0; id < kSettingCount; ++id)
        settings_[id] = kRows[id].def;
    calib_.fill(0);
    layout_.fill(0);
}

void Settings::settings_factory_reset() {
    for (int id = 0; id < kSettingCount; ++id) {
        if (kRows[id].reset != SETTING_KEEP) settings_[id] = kRows[id].reset;
    }
}

int Settings::unit_function() const {
    // Only the low byte counts, so a stored 256 reads as 0, as does 7.
    const int uf = settings_get_byte(CFG_UNIT_FUNCTION);
    return uf >= 6 ? 0 : uf;
}

}  // namespace orbis
