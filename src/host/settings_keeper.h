#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "host/settings_file.h"

namespace orbis {

class SimSession;

// Where the keeper's news while running goes, one message at a time.
using SettingsReport = std::function<void(const std::string&)>;

// Where a settings text is kept: a file (the desktop hosts) or the browser's storage.
class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    // The whole text; `exists` false (and true returned) when nothing is kept yet.
    virtual bool read(std::string& text, bool& exists, std::string& error) = 0;
    // Replaces the kept text whole, or leaves the old one; false with the reason.
    virtual bool write(const std::string& text, std::string& error) = 0;
    // The name messages give (the file's path).
    virtual const std::string& name() const = 0;
};

// A settings text held in memory for a host that stores it itself (the web page's local
// storage): what the keeper wrote waits here until the host takes it.
class MemorySettingsStorage final : public SettingsStorage {
  public:
    // `text` null: nothing kept yet.
    MemorySettingsStorage(std::string name, const std::string* text)
        : name_(std::move(name)), exists_(text != nullptr), text_(text ? *text : std::string()) {}

    bool read(std::string& text, bool& exists, std::string&) override {
        exists = exists_;
        text = text_;
        return true;
    }
    bool write(const std::string& text, std::string&) override {
        exists_ = fresh_ = true;
        text_ = text;
        return true;
    }
    const std::string& name() const override { return name_; }
    // The text written since the last take; false when there is none.
    bool take(std::string& text) {
        if (!fresh_) return false;
        fresh_ = false;
        text = text_;
        return true;
    }

  private:
    std::string name_;
    bool exists_;
    std::string text_;
    bool fresh_ = false;
};

// The configuration of a run kept in a storage: read and checked before the run, laid over
// the power-on defaults at start-up, written whole whenever the firmware's persistence hook has
// run and the configuration changed, and at the end. A failed write is reported once; the run
// goes on and the storage keeps what it held.
class SettingsKeeper {
  public:
    explicit SettingsKeeper(SettingsStorage& storage) : storage_(storage) {}

    // Reads and checks the kept text. With `reset` the defaults are taken instead, whatever
    // the text holds, unless a newer simulator wrote it. False with the message when the run
    // must not start (an unreadable, malformed or newer text).
    bool load(bool reset, std::string& error);
    // Writes the configuration as loaded (the defaults after a reset).
    bool save(const SettingsReport& report);
    const KeptConfiguration& config() const { return config_; }

    // Before the session starts: the tables to its settings store, the altimeter setting to its
    // hardware layer.
    void attach(SimSession& session);
    // After every tick.
    void after_tick(const SettingsReport& report);
    // At the end of the run: the last write; false when the configuration could not be kept.
    bool finish(const SettingsReport& report);

  private:
    KeptConfiguration capture() const;
    bool write(const KeptConfiguration& c, const SettingsReport& report);

    SettingsStorage& storage_;
    SimSession* session_ = nullptr;
    KeptConfiguration config_ = default_configuration();   // as loaded
    KeptConfiguration written_ = default_configuration();  // as the storage holds it
    bool stored_ = false;   // the storage holds a text of ours (read or written)
    bool failing_ = false;  // the last write failed (and was reported)
    std::uint32_t persist_seen_ = 0;
};

// The lines of --print-settings: every setting, calibration value, layout word and the altimeter
// setting with its number, name, value, default and range.
std::string print_settings_table(const KeptConfiguration& c);

}  // namespace orbis
