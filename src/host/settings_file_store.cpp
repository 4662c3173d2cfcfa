#include "host/settings_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/atomic_file.h"

namespace orbis {
namespace {

namespace fs = std::filesystem;

// A symbolic link is followed, as the AtomicFile does: the lock sits beside the real file.
std::string lock_path_for(const std::string& path) {
    std::error_code ec;
    const fs::path target = fs::is_symlink(path, ec) ? fs::canonical(path, ec) : fs::path(path);
    return (ec ? fs::path(path) : target).string() + ".lock";
}

// The file itself when no lock file can be made beside it (a read-only directory, where
// nothing is written anyway).
int open_lock(const std::string& path, const std::string& lock_path) {
    const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

SettingsFileStore::~SettingsFileStore() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool SettingsFileStore::open(const std::string& path, bool lock, std::string& error) {
    path_ = path;
    std::error_code ec;
    const fs::path p(path);
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (path.empty() || fs::is_directory(p, ec)) {
        error = "--settings: " + path + " is a directory, not a settings file";
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "--settings: directory " + dir.string() + " does not exist";
        return false;
    }
    if (!lock) return true;
    lock_fd_ = open_lock(path, lock_path_for(path));
    if (lock_fd_ < 0) return true;  // neither a lock file nor the file: nothing to guard yet
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "--settings: " + path +
                          " is in use by another orbis-sim (it holds the lock on " +
                          lock_path_for(path) + "); give each simulator its own settings file"
                    : "--settings: cannot lock " + path + ": " + std::strerror(errno);
        ::close(lock_fd_);
        lock_fd_ = -1;
        return false;
    }
    return true;
}

bool SettingsFileStore::read(std::string& text, bool& exists, std::string& error) {
    std::error_code ec;
    exists = fs::exists(path_, ec);
    if (!exists) return true;
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    if (in) s << in.rdbuf();
    if (!in || in.bad()) {
        error = "--settings: cannot read " + path_ + ": " + std::strerror(errno);
        return false;
    }
    text = s.str();
    return true;
}

// A file its owner made read-only is not replaced (a rename over it would be allowed).
bool SettingsFileStore::write(const std::string& text, std::string& error) {
    if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0) {
        error = "cannot write " + path_ + ": the file is not writable";
        return false;
    }
    return write_file_atomically(path_, text, error);
}

}  // namespace orbis
