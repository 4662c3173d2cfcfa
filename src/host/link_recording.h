#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/atomic_file.h"
#include "host/bounded_read.h"

namespace orbis {

// A recording of what the bridge link received: text, one chunk (a datagram or a serial read) a
// line as `MILLISECONDS HEX...`, the bytes in hexadecimal with or without spaces between them;
// '#' starts a comment, blank lines are ignored. The times never go backwards. Shared by
// orbis-sim --record/--replay and orbis-link record/replay.
inline constexpr const char* kRecordingMagic = "# orbis link recording v1";
inline constexpr std::size_t kRecordingMaxLine = 64 * 1024;
// The most bytes a written line carries: spaced hexadecimal stays well within a line.
inline constexpr std::size_t kRecordingMaxChunk = 16 * 1024;
// Times beyond any run (about 31 years), still exact in a double.
inline constexpr std::uint64_t kRecordingMaxMs = 1000000000000ull;

struct RecordedChunk {
    std::uint64_t ms = 0;  // since the start of the recording
    std::vector<std::uint8_t> bytes;
};

struct LinkRecording {
    std::string name;  // the file name, for messages
    std::vector<RecordedChunk> chunks;
    std::string warning;  // a last line cut short, which is left out; else empty
};

enum class RecordingLine { kBlank, kChunk, kBad };

// One line (without its line feed): kBlank for a blank or comment line, kChunk with `out`
// filled, kBad with the reason in `why`.
RecordingLine parse_recording_line(std::string_view line, RecordedChunk& out, std::string& why);

// Reads a recording one chunk at a time from a file (in blocks, holding one line at most) or
// from text. A last line without its line feed is taken when it is a whole line; when it is
// not, the writer was stopped short (a full disk, a crash): the recording ends before it, with
// a warning.
class RecordingReader {
  public:
    enum class Status {
        kChunk,     // `out` holds the next chunk
        kEnd,       // no more chunks
        kCutShort,  // no more chunks: the last line was cut short (`error` holds the warning)
        kBad,       // a bad line or a failed read: `error` names the file and the line
    };

    bool open(const std::string& path, std::string& error);
    // TEXT (which must outlive the reading) under NAME.
    void read_text(const std::string& name, std::string_view text);
    Status next(RecordedChunk& out, std::string& error);

  private:
    BoundedLines lines_{kRecordingMaxLine};
    std::string line_;
    std::optional<std::uint64_t> previous_ms_;
    bool ended_ = false;
};

// A whole recording in memory; on failure the message names the file and the line.
bool parse_recording(const std::string& name, std::string_view text, LinkRecording& out,
                     std::string& error);
bool load_recording(const std::string& path, LinkRecording& out, std::string& error);

// What a recording holds, read through without keeping it: the number of chunks and the
// warning of a cut-short last line.
struct RecordingSummary {
    std::size_t chunks = 0;
    std::string warning;
};
bool scan_recording(const std::string& path, RecordingSummary& out, std::string& error);

// The comment lines that open a recording: the magic line, then "# transport: ..." and
// "# time: ...", each with its line feed.
std::string recording_header(const std::string& transport, const std::string& time);

// The time of a wall-clock recording's start: "2024-05-01T12:34:56Z"; now, or SECONDS since
// the epoch.
std::string recording_utc_now();
std::string recording_utc(std::int64_t seconds);

// One chunk's line, without its line feed: the time, then each byte as two upper-case digits
// after a space.
std::string recording_line(std::uint64_t ms, const std::uint8_t* data, std::size_t n);

// Writes a recording to a file or standard output ("-"), keeping its first failure: after it
// nothing more is written. A file is written beside its target and takes its place at finish();
// when a write failed (a full disk), the lines flushed before the failure take its place, so
// what was recorded up to then stays replayable. A writer dropped before finish() leaves the
// target as it was.
class RecordingWriter {
  public:
    RecordingWriter() = default;
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Starts the file (its old content stays until finish()); false with a message on failure.
    bool open(const std::string& path, std::string& error);
    // The text as it is (whole lines: a header) or one chunk's line; false once any write has
    // failed.
    bool text(std::string_view text);
    bool chunk(std::uint64_t ms, const std::uint8_t* data, std::size_t n);
    // Hands the lines written so far to the system: from here on they are kept.
    bool flush();
    // The end: the file takes the target's place. False when any write failed (error() holds
    // the reason; the lines flushed before it are kept) or the file could not be put in place
    // (`error` says why; the old content stays).
    bool finish(std::string& error);
    bool failed() const { return failed_; }
    int error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    void fail(int err);

    AtomicFile file_;
    bool to_stdout_ = false;
    bool failed_ = false;
    bool finished_ = false;
    int error_ = 0;
    std::size_t written_ = 0;  // bytes handed to the file
    std::size_t kept_ = 0;     // of which flushed whole, up to the last successful flush
    std::string path_;
};

}  // namespace orbis
