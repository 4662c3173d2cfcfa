/*
 * Turns the text of a link recording into chunks and chunks back into text. On the way in, the
 * line parser judges one line by itself and the reader adds what depends on earlier lines: the
 * order of the times and whether the recording has ended. Loading, parsing from memory and
 * scanning all drive that reader through one loop, so they accept and refuse the same input. On
 * the way out, the writer counts the bytes written and the bytes flushed, so that after a failure
 * it can keep exactly the flushed part.
 */
#include "host/link_recording.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/hex_digit.h"

namespace orbis {
namespace {

constexpr std::size_t kMaxQuotedChars = 40;
// As many digits as kRecordingMaxMs has. Thirteen nines fit easily in 64 bits, so parse_ms needs
// no overflow test while it adds digits up. Leading zeros count towards the limit.
constexpr std::size_t kMaxMsDigits = 13;

// The carriage return is among the blanks so that lines ending in CR LF read like those ending in
// LF.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A word of the file inside a message: control and non-ASCII bytes become '?' and a long word is
// cut, so that a binary file gives a readable one-line message.
std::string quoted(std::string_view word) {
    std::string out = "'";
    for (const char c : word.substr(0, kMaxQuotedChars)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7F) ? '?' : c;
    }
    return out + (word.size() > kMaxQuotedChars ? "...'" : "'");
}

// The next blank-separated word from `at` on; empty at the end of the line.
std::string_view next_word(std::string_view line, std::size_t& at) {
    while (at < line.size() && is_blank(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_blank(line[at]))
        ++at;
    // `at` is left just behind the word, so repeated calls walk along the line. At the end `start`
    // equals the size, which substr accepts and answers with an empty word.
    return line.substr(start, at - start);
}

bool parse_ms(std::string_view word, std::uint64_t& out) {
    if (word.empty() || word.size() > kMaxMsDigits) return false;
    std::uint64_t v = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > kRecordingMaxMs) return false;
    out = v;
    return true;
}

// Each word is decoded by itself and needs an even number of digits: "0A1B" and "0A 1B" give the
// same two bytes, while "0A1 B" is refused. On failure the bytes decoded before the bad pair stay
// in `bytes`.
bool append_hex(std::string_view word, std::vector<std::uint8_t>& bytes, std::string& why) {
    if (word.size() % 2 != 0) {
        why = quoted(word) + " is not whole bytes (two hexadecimal digits each)";
        return false;
    }
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const int hi = hex_digit(word[i]), lo = hex_digit(word[i + 1]);
        if (hi < 0 || lo < 0) {
            why = quoted(word) + " is not hexadecimal";
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

RecordingLine parse_recording_line(std::string_view line, RecordedChunk& out, std::string& why) {
    // The comment goes first, so a '#' ends the line even inside a word: "20 0A#x" is one byte at
    // 20 ms, and a line of comment alone becomes blank.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::size_t at = 0;
    const std::string_view time = next_word(line, at);
    if (time.empty()) return RecordingLine::kBlank;
    // append_hex only adds to the bytes, so a chunk object used again must be emptied here. A
    // blank line returns before this and leaves `out` alone.
    out = RecordedChunk{};
    if (!parse_ms(time, out.ms)) {
        why = quoted(time) + " is not a time in milliseconds (0 to 1000000000000)";
        return RecordingLine::kBad;
    }
    for (std::string_view word = next_word(line, at); !word.empty(); word = next_word(line, at))
        if (!append_hex(word, out.bytes, why)) return RecordingLine::kBad;
    if (out.bytes.empty()) {
        why = "no bytes after the time";
        return RecordingLine::kBad;
    }
    return RecordingLine::kChunk;
}

bool RecordingReader::open(const std::string& path, std::string& error) {
    previous_ms_.reset();
    ended_ = false;
    return lines_.open(path, "recording", error);
}

void RecordingReader::read_text(const std::string& name, std::string_view text) {
    previous_ms_.reset();
    ended_ = false;
    lines_.read_text(name, text);
}

// Once the recording has ended, for whatever reason, further calls skip the loop and return kEnd
// with an empty `error`. The caller must therefore act on kBad or kCutShort when it first gets it.
RecordingReader::Status RecordingReader::next(RecordedChunk& out, std::string& error) {
    error.clear();
    while (!ended_) {
        const BoundedLines::Line got = lines_.next(line_, error);
        if (got == BoundedLines::Line::kEnd || got == BoundedLines::Line::kFailed) break;
        std::string why;
        const RecordingLine kind = parse_recording_line(line_, out, why);
        if (kind == RecordingLine::kBlank) continue;
        // Equal times are fine, only a smaller one is refused: after 40 another 40 passes and 20
        // does not. Filling `why` sends the chunk down the same path as a line that did not parse.
        if (kind == RecordingLine::kChunk && previous_ms_ && out.ms < *previous_ms_)
            why = "time " + std::to_string(out.ms) + " comes before the previous line's " +
                  std::to_string(*previous_ms_);
        const std::string where = lines_.name() + ":" + std::to_string(lines_.number()) + ": ";
        if (!why.empty() && got == BoundedLines::Line::kUnended) {
            // A writer that was stopped short (a full disk, a crash) leaves half a line.
            ended_ = true;
            error =
                where + "the last line is cut short (" + why + "): the recording ends before it";
            return Status::kCutShort;
        }
        if (!why.empty()) {
            ended_ = true;
            error = where + why;
            return Status::kBad;
        }
        previous_ms_ = out.ms;
        return Status::kChunk;
    }
    ended_ = true;
    // The end of the input and a failed read both leave the loop by the same break, and only the
    // message tells them apart. That is why `error` is cleared on entry.
    return error.empty() ? Status::kEnd : Status::kBad;
}

namespace {

// Hands every chunk of READER to TAKE; a cut-short last line becomes WARNING.
template <typename Take>
bool each_chunk(RecordingReader& reader, std::string& warning, std::string& error, Take take) {
    for (;;) {
        RecordedChunk chunk;
        switch (reader.next(chunk, error)) {
            case RecordingReader::Status::kChunk:
                take(std::move(chunk));
                continue;
            case RecordingReader::Status::kCutShort:
                // The cut-short message arrives in `error`, but the result is a success, so it
                // moves to the warning and `error` is emptied.
                warning = error;
                error.clear();
                return true;
            case RecordingReader::Status::kEnd:
                return true;
            case RecordingReader::Status::kBad:
                return false;
        }
    }
}

bool read_all(RecordingReader& reader, LinkRecording& out, std::string& error) {
    return each_chunk(reader, out.warning, error,
                      [&](RecordedChunk&& c) { out.chunks.push_back(std::move(c)); });
}

}  // namespace

bool parse_recording(const std::string& name, std::string_view text, LinkRecording& out,
                     std::string& error) {
    out = LinkRecording{};
    out.name = name;
    RecordingReader reader;
    reader.read_text(name, text);
    return read_all(reader, out, error);
}

// When a line is bad, the chunks before it are already in `out`; only a true result makes them a
// whole recording.
bool load_recording(const std::string& path, LinkRecording& out, std::string& error) {
    out = LinkRecording{};
    out.name = path;
    RecordingReader reader;
    return reader.open(path, error) && read_all(reader, out, error);
}

bool scan_recording(const std::string& path, RecordingSummary& out, std::string& error) {
    out = RecordingSummary{};
    RecordingReader reader;
    return reader.open(path, error) &&
           each_chunk(reader, out.warning, error, [&](RecordedChunk&&) { ++out.chunks; });
}

std::string recording_header(const std::string& transport, const std::string& time) {
    return std::string(kRecordingMagic) + "\n# transport: " + transport + "\n# time: " + time +
           "\n";
}

std::string recording_utc(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::string recording_utc_now() {
    return recording_utc(std::time(nullptr));
}

std::string recording_line(std::uint64_t ms, const std::uint8_t* data, std::size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line = std::to_string(ms);
    // Three characters a byte, a space and two digits: 0A FF at 40 ms gives "40 0A FF", 2 + 2 * 3
    // = 8 characters.
    line.reserve(line.size() + 3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        line += ' ';
        line += kDigits[data[i] >> 4];
        line += kDigits[data[i] & 15];
    }
    return line;
}

bool RecordingWriter::open(const std::string& path, std::string& error) {
    path_ = path;
    to_stdout_ = path == "-";
    return to_stdout_ || file_.open(path, error);
}

void RecordingWriter::fail(int err) {
    failed_ = true;
    // A short write need not set errno. EIO then stands in, so that error_ is never zero after a
    // failure.
    error_ = err != 0 ? err : EIO;
}

bool RecordingWriter::text(std::string_view text) {
    if (failed_ || finished_) return false;
    // Successful calls do not reset errno, so a leftover value would otherwise be reported as this
    // write's reason.
    errno = 0;
    if (to_stdout_) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::ferror(stdout))
            fail(errno);
    } else if (!file_.write(text)) {
        fail(errno);
    }
    if (!failed_) written_ += text.size();
    return !failed_;
}

bool RecordingWriter::chunk(std::uint64_t ms, const std::uint8_t* data, std::size_t n) {
    return text(recording_line(ms, data, n) + "\n");
}

bool RecordingWriter::flush() {
    if (failed_ || finished_) return false;
    errno = 0;
    if (to_stdout_ ? std::fflush(stdout) != 0 || std::ferror(stdout) : !file_.flush()) fail(errno);
    // Only a flush moves kept_ up. With 100 bytes flushed and 50 more written, a failure leaves
    // kept_ at 100, and finish() keeps those 100 bytes.
    if (!failed_) kept_ = written_;
    return !failed_;
}

bool RecordingWriter::finish(std::string& error) {
    if (finished_) return !failed_;
    // Must come before finished_ is set, since flush() refuses to work afterwards. It can itself
    // discover the failure that the lines below deal with.
    flush();
    finished_ = true;
    if (to_stdout_) return !failed_;
    if (!failed_) return file_.commit(error);
    // The lines before the failure are a recording of their own: better than none.
    if (!file_.commit_first(kept_, error)) return false;
    // The kept lines are in place by now, yet the result is false, because the recording is not
    // complete.
    error = "cannot write " + path_ + ": " + std::strerror(error_);
    return false;
}

}  // namespace orbis
