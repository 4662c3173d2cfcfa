/*
 * Bounded input in two forms: a whole file into one string, or line by line from blocks.
 * read_file_bounded() reads until the end or until it holds one byte more than the limit.
 * BoundedLines keeps the unread rest of its block in text_; next() cuts lines from it and calls
 * refill() when it is empty. Text given to read_text() takes the same path with no descriptor
 * open, so the first refill ends it.
 */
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

bool reads_once(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string size_text(std::size_t bytes) {
    // Only exact multiples get the larger unit, so the text is never rounded: 1536 gives "1536
    // bytes" and 1049600 gives "1025 KiB".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

BoundedRead read_file_bounded(const std::string& path, std::size_t limit, const std::string& what,
                              std::string& out, std::string& error) {
    out.clear();
    // The error number comes in by value, before the string building below can change errno.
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
        // One byte past the limit is asked for, to tell a file of exactly that size from a longer
        // one. With a limit of 100, a 100-byte file fills 100 of the 101 bytes wanted; the next
        // read wants 1, gets 0 and ends with kOk. A want of 0 cannot occur here, as more than
        // LIMIT bytes end the loop below.
        const std::size_t want = std::min(kBlock, limit + 1 - at);
        // Grown by doubling, but never beyond the limit: /dev/zero costs the limit, not twice.
        if (at + want > out.capacity())
            out.reserve(std::min(limit + 1, std::max(2 * out.capacity(), at + want)));
        out.resize(at + want);
        const ssize_t got = ::read(fd.get(), out.data() + at, want);
        if (got < 0 && errno == EINTR) {
            // A signal interrupted the read: the room just added holds no data and is taken back
            // before the next try.
            out.resize(at);
            continue;
        }
        if (got < 0) return fail(errno);
        out.resize(at + static_cast<std::size_t>(got));
        if (got == 0) return BoundedRead::kOk;
        if (out.size() > limit) {
            error = what + " " + path + " is larger than " + size_text(limit) + ", the limit";
            out.clear();
            // clear() alone would keep the memory, which may be as large as the limit.
            out.shrink_to_fit();
            return BoundedRead::kTooLarge;
        }
    }
}

BoundedLines::~BoundedLines() {
    close();
}

void BoundedLines::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void BoundedLines::restart(const std::string& name) {
    close();
    name_ = name;
    text_ = {};
    number_ = 0;
    bytes_read_ = 0;
}

void BoundedLines::read_text(const std::string& name, std::string_view text) {
    restart(name);
    text_ = text;
}

bool BoundedLines::open(const std::string& path, const std::string& what, std::string& error) {
    restart(path);
    what_ = what;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot read " + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a directory for reading succeeds and only read() would fail, so it is turned down
    // here with a clear message.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        close();
        error = "cannot read " + what + " " + path + ": it is a directory";
        return false;
    }
    block_.resize(kBlockBytes);
    return true;
}

// The next block of the file into text_; false at its end or on a read error (ERROR set).
bool BoundedLines::refill(std::string& error) {
    // Called only when text_ is empty, since the read overwrites the block it points into. At the
    // end the descriptor is closed, so later calls return false at once.
    while (fd_ >= 0) {
        const ssize_t got = ::read(fd_, block_.data(), block_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = "cannot read " + what_ + " " + name_ + ": " + std::strerror(errno);
        if (got <= 0) break;
        text_ = std::string_view(block_.data(), static_cast<std::size_t>(got));
        bytes_read_ += static_cast<std::uint64_t>(got);
        return true;
    }
    close();
    return false;
}

BoundedLines::Line BoundedLines::next(std::string& line, std::string& error) {
    line.clear();
    for (;;) {
        if (text_.empty() && !refill(error)) {
            // A non-empty ERROR is what tells a failed read from the end, so callers must pass it
            // in empty.
            if (!error.empty()) return Line::kFailed;
            // "a\nb" gives "a" as kWhole, "b" as kUnended, then kEnd. "a\n" gives "a" and then
            // kEnd, with no empty last line.
            if (line.empty()) return Line::kEnd;
            ++number_;
            return Line::kUnended;
        }
        const std::size_t feed = text_.find('\n');
        const std::size_t n = feed == std::string_view::npos ? text_.size() : feed;
        // Checked before appending, so LINE never outgrows the limit; the line feed is not
        // counted. With a limit of 10, 8 characters held and 3 more to come fail. Closing the
        // input keeps the rest of the long line from being returned as a line of its own.
        if (line.size() + n > max_line_) {
            ++number_;
            error = name_ + ":" + std::to_string(number_) + ": line longer than " +
                    size_text(max_line_);
            close();
            text_ = {};
            return Line::kFailed;
        }
        line.append(text_.substr(0, n));
        text_.remove_prefix(feed == std::string_view::npos ? n : n + 1);
        if (feed != std::string_view::npos) {
            ++number_;
            return Line::kWhole;
        }
    }
}

}  // namespace orbis
