/*
 * Output files that replace their target in one rename. open() picks between a temporary file
 * beside the target and, for a device or pipe, the target itself; temp_ is non-empty only in the
 * first case, and commit() and discard() go by that. Writes go through a stdio stream, and the
 * first failure is kept in write_errno_, which stops further writing until commit() reports it.
 * After commit() or discard() the object holds no stream and no temporary file, so it can be
 * opened again or destroyed without further effect.
 */
#include "host/atomic_file.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace orbis {

namespace {

std::string reason(const std::string& path, int err) {
    return "cannot write " + path + ": " + std::strerror(err);
}

// A link is replaced by nothing: the file it names is the one rewritten.
std::string resolved_target(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) {
        return path;
    }
    return buffer;
}

std::string directory_of(const std::string& path) {
    // "out/a.png" gives "out", "/a.png" gives "/", and a bare "a.png" gives ".", so the result can
    // be opened as a directory in each case.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file keeps the old one's permissions, or gets those a plain create would give.
mode_t mode_for(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    // umask() tells the current mask only by setting another, hence the second call that puts it
    // back. A mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A rename survives a crash for certain only once its directory is synced too. Failures are
// ignored: by then the new content already stands under the target's name.
void sync_directory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    target_ = resolved_target(path);
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = reason(path, EISDIR);
        return false;
    }
    // A device, pipe or socket cannot be replaced, only written: a rename would put a plain
    // file in place of /dev/null.
    if (exists && !S_ISREG(st.st_mode)) return open_direct(path, error);
    // Beside the target, so that the rename stays within one file system; across two it would
    // fail. mkostemp() writes the name it chose over the X's, so pattern is the real path from
    // here on.
    std::string pattern = target_ + ".tmp-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reason(path, errno);
        return false;
    }
    ::fchmod(fd, mode_for(target_));
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        error = reason(path, errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    // Set only once the stream exists: the failures above clean up for themselves and leave
    // nothing for discard().
    temp_ = pattern;
    write_errno_ = 0;
    return true;
}

bool AtomicFile::open_direct(const std::string& path, std::string& error) {
    file_ = std::fopen(target_.c_str(), "wbe");
    if (file_ == nullptr) {
        error = reason(path, errno);
        return false;
    }
    write_errno_ = 0;
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (file_ == nullptr || write_errno_ != 0) {
        return false;
    }
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
        // Kept because errno will have changed by the time commit() reports it; EIO stands in when
        // the library gave no reason.
        write_errno_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool AtomicFile::flush() {
    if (file_ == nullptr || write_errno_ != 0) return false;
    if (std::fflush(file_) != 0) write_errno_ = errno != 0 ? errno : EIO;
    return write_errno_ == 0;
}

// SIZE must count only bytes that have reached the file, by flush() for instance: what is still
// buffered is dropped, and ftruncate() would fill a gap with zeros. The earlier write error is
// cleared, since commit() would otherwise refuse the part worth keeping.
bool AtomicFile::commit_first(std::size_t size, std::string& error) {
    if (file_ == nullptr) {
        error = reason(target_, EBADF);
        return false;
    }
    // Whatever the stream still holds lies beyond SIZE: it is dropped, not written at close.
    __fpurge(file_);
    std::clearerr(file_);
    write_errno_ = 0;
    if (temp_.empty()) return commit(error);  // a device keeps what reached it
    if (::ftruncate(::fileno(file_), static_cast<off_t>(size)) != 0) write_errno_ = errno;
    return commit(error);
}

bool AtomicFile::commit(std::string& error) {
    if (file_ == nullptr) {
        error = reason(target_, EBADF);
        return false;
    }
    // The first failure is the one reported; each later step runs only while err is 0, except the
    // close, which must release the stream in any case.
    int err = write_errno_;
    if (err == 0 && std::ferror(file_) != 0) {
        err = EIO;
    }
    if (err == 0 && std::fflush(file_) != 0) {
        err = errno;
    }
    // Before the rename: otherwise a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (err == 0 && !temp_.empty() && ::fsync(::fileno(file_)) != 0) {
        err = errno;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (err == 0 && closed != 0) {
        err = errno;
    }
    const bool direct = temp_.empty();
    if (err == 0 && !direct && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        if (!direct) ::unlink(temp_.c_str());
        temp_.clear();
        error = reason(target_, err);
        return false;
    }
    temp_.clear();
    if (!direct) sync_directory(directory_of(target_));
    return true;
}

// Closing may still write out buffered bytes. They land in the temporary file, which is removed
// next; a target written in place receives them.
void AtomicFile::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) {
        return false;
    }
    // The result can be ignored: a failed write is remembered, and commit() then returns false
    // with its reason.
    file.write(bytes);
    return file.commit(error);
}

}  // namespace orbis
