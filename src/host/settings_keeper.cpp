/*
 * Moves a run's configuration between a settings storage and a simulator session. load() fills
 * config_ from the kept text and attach() hands it to the session; after that, after_tick() and
 * finish() capture the session's current values and write them if they differ from written_.
 * written_ and stored_ describe what the storage holds, so they change only after a successful
 * read or write.
 */
#include "host/settings_keeper.h"

#include <cstdio>

#include "host/session.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"

namespace orbis {

bool SettingsKeeper::load(bool reset, std::string& error) {
    std::string text;
    bool exists = false;
    if (!storage_.read(text, exists, error)) return false;
    if (!exists) return true;
    SettingsParse parse;
    if (parse_settings(text, storage_.name(), parse)) {
        // After a reset config_ stays at the defaults while written_ takes the old text's values,
        // so a later comparison sees the difference and writes.
        if (!reset) config_ = parse.config;
        written_ = parse.config;
        stored_ = true;
        return true;
    }
    // A reset replaces a damaged text, but not one a newer simulator wrote.
    if (reset && !parse.newer) return true;
    error = parse.error;
    return false;
}

bool SettingsKeeper::save(const SettingsReport& report) {
    return write(config_, report);
}

void SettingsKeeper::attach(SimSession& session) {
    session_ = &session;
    session.settings().keep_tables(&config_.tables);
    AltimeterSetting baro;
    baro.setting_inhg100 = config_.baro_inhg100;
    baro.setting_hpa = config_.baro_hpa;
    session.hardware().restore_altimeter(baro);
    // Read last, so that only persistence after this point counts as a change in after_tick().
    persist_seen_ = session.settings().persist_count();
}

// Needs an attached session: session_ is dereferenced unchecked, and both callers return early
// while it is null.
KeptConfiguration SettingsKeeper::capture() const {
    KeptConfiguration c;
    const SimSession& session = *session_;
    c.tables = session.settings().tables();
    // A run that ends during a compass calibration keeps the pilot's "SPD ASST", not the 0
    // the calibration holds it at.
    c.tables.settings[CFG_SPD_ASST] = session.magnetometer().speed_assist_kept();
    const AltimeterSetting& baro = session_->hardware().altimeter();
    c.baro_inhg100 = baro.setting_inhg100;
    c.baro_hpa = baro.setting_hpa;
    return c;
}

void SettingsKeeper::after_tick(const SettingsReport& report) {
    if (session_ == nullptr) return;
    const std::uint32_t count = session_->settings().persist_count();
    if (count == persist_seen_) return;
    // Marked as seen before the write, so a failed write is not repeated every tick; the next try
    // comes with a new count or in finish().
    persist_seen_ = count;
    const KeptConfiguration now = capture();
    if (stored_ && now == written_) return;
    write(now, report);
}

bool SettingsKeeper::finish(const SettingsReport& report) {
    if (session_ == nullptr) return true;
    const KeptConfiguration now = capture();
    // After a failed write finish() tries once more, even if the values are back to what the
    // storage holds.
    if (stored_ && now == written_ && !failing_) return true;
    return write(now, report);
}

bool SettingsKeeper::write(const KeptConfiguration& c, const SettingsReport& report) {
    std::string error;
    if (storage_.write(format_settings(c), error)) {
        if (failing_) report("the settings are written to " + storage_.name() + " again");
        failing_ = false;
        written_ = c;
        stored_ = true;
        return true;
    }
    // Only the first failure in a row is reported; a success clears failing_, so a later failure
    // is reported anew.
    if (!failing_)
        report("the settings were not saved (" + error + "); " + storage_.name() +
               " keeps what it held, the run goes on");
    failing_ = true;
    return false;
}

namespace {

const char* kind_label(EntryKind kind) {
    switch (kind) {
        case EntryKind::kSetting:
            return "setting";
        case EntryKind::kCalib:
            return "calibration";
        case EntryKind::kLayout:
            return "layout";
        default:
            return "altimeter";
    }
}

}  // namespace

std::string print_settings_table(const KeptConfiguration& c) {
    const KeptConfiguration d = default_configuration();
    std::string out;
    // The columns before the range take at least 83 characters, which leaves at most 107 for the
    // range, the newline and terminator included in 192; snprintf cuts a longer row and its
    // newline.
    char line[192];
    const char* format = "%-12s %4s  %-36s %12s %12s  %s\n";
    std::snprintf(line, sizeof line, format, "TABLE", "NUM", "NAME", "VALUE", "DEFAULT", "RANGE");
    out += line;
    for (const SettingsEntry& e : settings_entries()) {
        // The altimeter entries carry index 0 only as a filler, so they show "-" instead of a
        // number.
        const bool numbered = e.kind != EntryKind::kBaroInhg && e.kind != EntryKind::kBaroHpa;
        std::snprintf(line, sizeof line, format, kind_label(e.kind),
                      numbered ? std::to_string(e.index).c_str() : "-", e.name.c_str(),
                      entry_value_text(c, e).c_str(), entry_value_text(d, e).c_str(),
                      entry_range_text(e).c_str());
        out += line;
    }
    return out;
}

}  // namespace orbis
