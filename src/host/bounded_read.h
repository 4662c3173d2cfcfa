#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbis {

// Whether PATH names a pipe, a device or a socket (following links): what can be read through
// once only, unlike a file. False for a regular file, a directory or nothing.
bool reads_once(const std::string& path);

// "16 MiB", "64 KiB" or "100 bytes": a limit as the messages give it.
std::string size_text(std::size_t bytes);

// Reads the whole of a file of at most LIMIT bytes. The reading stops as soon as it passes the
// limit, so a device without end (/dev/zero) costs no more than the limit. On failure ERROR says
// why: "cannot read WHAT PATH: REASON" (a directory among them) or "WHAT PATH is larger than
// LIMIT".
enum class BoundedRead { kOk, kUnreadable, kTooLarge };

BoundedRead read_file_bounded(const std::string& path, std::size_t limit, const std::string& what,
                              std::string& out, std::string& error);

// A file (or a text) read a line at a time in blocks, holding one line at most whatever the
// input: a line longer than the limit is an error at its number, even one that never ends.
class BoundedLines {
  public:
    enum class Line {
        kWhole,    // `line` holds the next line, without its line feed
        kUnended,  // `line` holds the last line, which has no line feed
        kEnd,      // no more lines
        kFailed,   // a read failed or a line was too long: `error` says which
    };

    explicit BoundedLines(std::size_t max_line) : max_line_(max_line) {}
    ~BoundedLines();
    BoundedLines(const BoundedLines&) = delete;
    BoundedLines& operator=(const BoundedLines&) = delete;

    // Opens PATH (no directory); messages read "cannot read WHAT PATH: REASON".
    bool open(const std::string& path, const std::string& what, std::string& error);
    // TEXT (which must outlive the reading) under NAME.
    void read_text(const std::string& name, std::string_view text);
    Line next(std::string& line, std::string& error);
    // The number of the line last returned, from 1.
    long number() const { return number_; }
    // The bytes read from the file so far.
    std::uint64_t bytes_read() const { return bytes_read_; }
    const std::string& name() const { return name_; }

  private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    void restart(const std::string& name);
    void close();
    bool refill(std::string& error);

    std::size_t max_line_;
    std::string name_, what_;
    int fd_ = -1;
    std::vector<char> block_;
    std::string_view text_;  // what is left of the block (or of the text)
    long number_ = 0;
    std::uint64_t bytes_read_ = 0;
};

}  // namespace orbis
