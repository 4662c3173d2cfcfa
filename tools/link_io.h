#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orbis::tool {

inline constexpr int kFailure = 1;     // unreadable input, unwritable output
inline constexpr int kUsageError = 2;  // bad command line

// Writes "orbis-link: TEXT" and a line feed to standard error.
void report(const std::string& text);

// The input of a command: the named file, or standard input for "-" or no name.
class InputFile {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False, with the reason reported, when the file cannot be opened.
    bool open(const std::optional<std::string>& path);
    int fd() const { return fd_; }
    // The file's name for messages.
    const std::string& name() const { return name_; }

  private:
    int fd_ = -1;
    bool owned_ = false;
    std::string name_;
};

// Reads up to N bytes as soon as any are available (a pipe's lines are not held back); the
// count, 0 at the end, or -1 with errno set.
long read_some(int fd, char* buf, std::size_t n);

// Reads lines of at most kMaxLine bytes, holding no more than that whatever the input: a longer
// line is skipped to its end, and one that has no end within kMaxSkip bytes stops the reading.
class LineReader {
  public:
    static constexpr std::size_t kMaxLine = 64 * 1024;
    static constexpr std::size_t kMaxSkip = 16u << 20;

    enum class Status {
        kLine,       // `line` holds the next line, without its line feed
        kTooLong,    // the next line was longer than kMaxLine and has been skipped
        kEnd,        // no more input
        kReadError,  // reading failed: error() holds the errno value
        kEndless,    // no line feed within kMaxSkip bytes; nothing more is read
    };

    explicit LineReader(int fd) : fd_(fd) {}

    Status next(std::string& line);
    // Whether the next line can come without reading more input.
    bool buffered() const { return pos_ < len_; }
    // The number of the line last returned, from 1.
    long number() const { return number_; }
    int error() const { return error_; }

  private:
    bool refill();

    int fd_;
    std::array<char, 16 * 1024> chunk_{};
    std::size_t pos_ = 0, len_ = 0;
    long number_ = 0;
    int error_ = 0;
    bool stopped_ = false;
};

// Standard output with its write failures kept: after the first failed write nothing more is
// written, and finish() says whether everything reached the output.
class Output {
  public:
    explicit Output(std::FILE* out) : out_(out) {}

    // Writes TEXT and a line feed; false once any write has failed.
    bool line(std::string_view text);
    // Writes TEXT as it is (lines with their line feeds); false once any write has failed.
    bool text(std::string_view text);
    // Flushes; false when any write failed, with the errno value in error().
    bool finish();
    int error() const { return error_; }

  private:
    void fail();

    std::FILE* out_;
    bool failed_ = false;
    int error_ = 0;
};

// Flushes OUT and reports a failed write; the command's exit status.
int finish_output(Output& out, int status);

}  // namespace orbis::tool
