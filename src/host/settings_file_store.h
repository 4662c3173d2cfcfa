#pragma once

#include <string>

#include "host/settings_keeper.h"

namespace orbis {

// A settings file for one simulator at a time: an exclusive lock on FILE.lock beside it (the
// file itself is replaced by every write, so it cannot carry the lock) is held from open() to
// the end; the kernel drops it when the process ends, however it ends. Writes go through an
// AtomicFile: a temporary file beside the target, synced and renamed over it.
class SettingsFileStore final : public SettingsStorage {
  public:
    SettingsFileStore() = default;
    ~SettingsFileStore() override;
    SettingsFileStore(const SettingsFileStore&) = delete;
    SettingsFileStore& operator=(const SettingsFileStore&) = delete;

    // Takes the lock unless only reading (`lock` false: the file is replaced whole by its
    // writer, so a reader sees the old or the new text). False with the message when the
    // directory is missing, the path is a directory or another simulator holds the lock.
    bool open(const std::string& path, bool lock, std::string& error);

    bool read(std::string& text, bool& exists, std::string& error) override;
    bool write(const std::string& text, std::string& error) override;
    const std::string& name() const override { return path_; }

  private:
    std::string path_;
    int lock_fd_ = -1;
};

}  // namespace orbis
