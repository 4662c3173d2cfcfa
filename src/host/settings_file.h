#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sensors/altimeter.h"
#include "settings/settings.h"

namespace orbis {

// What a settings file keeps between runs: the settings store's three tables and the altimeter
// setting that the sensor side holds (its current setting in both units).
struct KeptConfiguration {
    SettingsTables tables;
    float baro_inhg100 = AltimeterSetting{}.setting_inhg100;
    float baro_hpa = AltimeterSetting{}.setting_hpa;

    bool operator==(const KeptConfiguration&) const = default;
};

// Where every run starts: the power-on defaults, the default data-field layouts, the altimeter
// setting of the simulated sensor side.
KeptConfiguration default_configuration();

// The format this simulator writes and the newest it reads.
inline constexpr int kSettingsFormatVersion = 1;
inline constexpr std::string_view kSettingsHeader = "orbis-settings";

// One value a settings file can name.
enum class EntryKind { kSetting, kCalib, kLayout, kBaroInhg, kBaroHpa };

struct SettingsEntry {
    std::string name;
    EntryKind kind;
    int index;  // the id or layout word; 0 for the altimeter setting
};

// Every named value in the file's order: settings, calibration, layouts, altimeter setting.
const std::vector<SettingsEntry>& settings_entries();

// The value of an entry, as the file writes it.
std::string entry_value_text(const KeptConfiguration& c, const SettingsEntry& e);
// The values the entry may hold, as a person reads them ("0 to 5", "0 to 25000 or 65535").
std::string entry_range_text(const SettingsEntry& e);

// The file's text: the header with the format version, a comment, one line per value that
// differs from default_configuration(), and the closing "end" line.
std::string format_settings(const KeptConfiguration& c);

// A settings file read back: the values it names over default_configuration(). On failure
// returns false with "FILE:LINE: what is wrong"; `newer` tells a file of a newer format.
struct SettingsParse {
    KeptConfiguration config;
    std::string error;
    bool newer = false;
};
bool parse_settings(std::string_view text, const std::string& file, SettingsParse& out);

}  // namespace orbis
