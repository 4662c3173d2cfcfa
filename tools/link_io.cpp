/*
 * Gives the commands their input and output, with failures kept as state rather than thrown.
 * LineReader cuts fixed-size chunks into lines: next() consumes the chunk and calls refill() when
 * it is empty, and an end, an error or an endless line stops it for good. Output latches its first
 * failure, so a caller can learn the outcome once, from finish_output().
 */
#include "link_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbis::tool {

void report(const std::string& text) {
    std::fprintf(stderr, "orbis-link: %s\n", text.c_str());
}

// owned_ is set only after a successful open of a named file, so standard input is left open.
InputFile::~InputFile() {
    if (owned_) ::close(fd_);
}

bool InputFile::open(const std::optional<std::string>& path) {
    if (!path || *path == "-") {
        fd_ = STDIN_FILENO;
        name_ = "standard input";
        return true;
    }
    name_ = *path;
    fd_ = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        report("cannot open " + name_ + ": " + std::strerror(errno));
        return false;
    }
    owned_ = true;
    return true;
}

long read_some(int fd, char* buf, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, buf, n);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

bool LineReader::refill() {
    pos_ = len_ = 0;
    const long got = read_some(fd_, chunk_.data(), chunk_.size());
    // Set only on failure, so next() can tell an error from a plain end, where error_ stays 0.
    if (got < 0) error_ = errno;
    if (got <= 0) return false;
    len_ = static_cast<std::size_t>(got);
    return true;
}

LineReader::Status LineReader::next(std::string& line) {
    line.clear();
    if (stopped_) return Status::kEnd;
    bool started = false, too_long = false;
    std::size_t skipped = 0;
    for (;;) {
        if (pos_ == len_ && !refill()) {
            stopped_ = true;
            if (error_ != 0) return Status::kReadError;
            if (!started) return Status::kEnd;
            ++number_;  // a last line without its line feed
            return too_long ? Status::kTooLong : Status::kLine;
        }
        started = true;
        const char* begin = chunk_.data() + pos_;
        const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', len_ - pos_));
        const std::size_t n = feed ? static_cast<std::size_t>(feed - begin) : len_ - pos_;
        pos_ += feed ? n + 1 : n;
        // A line of exactly 65536 bytes still passes; one byte more drops the text, and skipped
        // takes over the count from what had been gathered.
        if (!too_long && line.size() + n > kMaxLine) {
            too_long = true;
            skipped = line.size();
            line.clear();
        }
        if (too_long) {
            skipped += n;
        } else {
            line.append(begin, n);
        }
        if (feed) {
            ++number_;
            return too_long ? Status::kTooLong : Status::kLine;
        }
        // Reached only when the chunk held no line feed. 1024 full chunks make exactly 16 MiB and
        // pass; the next one without a feed ends the reading.
        if (skipped > kMaxSkip) {
            ++number_;
            stopped_ = true;
            return Status::kEndless;
        }
    }
}

void Output::fail() {
    failed_ = true;
    // Callers clear errno first, so a stale value is not blamed; EIO stands in when the library
    // set none.
    error_ = errno != 0 ? errno : EIO;
}

bool Output::line(std::string_view text) {
    if (failed_) return false;
    errno = 0;
    // Unlocked: the tools write from one thread.
    if (fwrite_unlocked(text.data(), 1, text.size(), out_) != text.size() ||
        putc_unlocked('\n', out_) == EOF || ferror_unlocked(out_))
        fail();
    return !failed_;
}

bool Output::text(std::string_view text) {
    if (failed_) return false;
    errno = 0;
    if (fwrite_unlocked(text.data(), 1, text.size(), out_) != text.size() || ferror_unlocked(out_))
        fail();
    return !failed_;
}

bool Output::finish() {
    if (failed_) return false;
    errno = 0;
    // Text still in the stdio buffer may fail only here, for example on a full disk.
    if (std::fflush(out_) != 0 || std::ferror(out_)) fail();
    return !failed_;
}

int finish_output(Output& out, int status) {
    if (out.finish()) return status;
    report(std::string("cannot write output: ") + std::strerror(out.error()));
    return kFailure;
}

}  // namespace orbis::tool
