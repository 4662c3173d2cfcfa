#include "host/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orbis {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string size_text(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

BoundedRead read_file_bounded(const std::string& path, std::size_t limit, const std::string& what,
                              std::string& out, std::string& error) {
    out.clear();
    const auto fail = [&](int err) {
        error = "cannot read " + what + " " + path + ": " + std::strerror(err);
        out.clear();
        return BoundedRead::kUnreadable;
    };
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    if (S_ISDIR(st.st_mode)) {
        error = "cannot read " + what + " " + path + ": it is a directory";
        return BoundedRead::kUnreadable;
    }
    // A regular file's size is known; anything else grows block by block.
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit)
        out.reserve(static_cast<std::size_t>(st.st_size));
    for (;;) {
        const std::size_t at = out.size();
        const std::size_t want = std::min(kBlock, limit + 1 - at);
        out.resize(at + want);
        const ssize_t got = ::read(fd.get(), out.data() + at, want);
        if (got < 0 && errno == EINTR) {
            out.resize(at);
            continue;
        }
        if (got < 0) return fail(errno);
        out.resize(at + static_cast<std::size_t>(got));
        if (got == 0) return BoundedRead::kOk;
        if (out.size() > limit) {
            error = what + " " + path + " is larger than " + size_text(limit) + ", the limit";
            out.clear();
            out.shrink_to_fit();
            return BoundedRead::kTooLarge;
        }
    }
}

}  // namespace orbis
