#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "traffic/adsb.h"
#include "traffic/traffic_record.h"

namespace orbis::tool {

// One JSON line at a time, written into a buffer kept from line to line (no allocation once it
// has grown to the longest line). The text is that of the nlohmann library's compact dump, which
// the tool printed before: keys are given in sorted order, floating-point numbers use its
// shortest round-trip form, and strings that are not plain printable ASCII go through its
// escaping (bytes that are not UTF-8 replaced, not rejected).
class JsonLine {
  public:
    JsonLine() { grow(kStartRoom); }
    JsonLine(const JsonLine&) = delete;
    JsonLine& operator=(const JsonLine&) = delete;

    // A key as it is written, quotes and colon included (keys are plain ASCII).
    template <std::size_t N>
    struct Key {
        char text[N + 2] = {};
        constexpr Key(const char (&name)[N]) {  // NOLINT: implicit from the literal
            text[0] = '"';
            for (std::size_t i = 0; i + 1 < N; ++i)
                text[i + 1] = name[i];
            text[N] = '"';
            text[N + 1] = ':';
        }
    };

    // A fresh line holding an open object, after the lines kept.
    void start() {
        end_ = text_.get() + kept_;
        put('{');
        member_ = false;
    }
    // Each write takes the end into a local first: a store through a char pointer could be one
    // into the writer itself, so the member would be read again after every character.
    template <Key K>
    void key() {
        char* out = room(sizeof K.text + 1);
        if (member_) *out++ = ',';
        std::memcpy(out, K.text, sizeof K.text);
        end_ = out + sizeof K.text;
        member_ = false;
    }
    void begin_object() {
        put('{');
        member_ = false;
    }
    void end_object() {
        put('}');
        member_ = true;
    }

    template <class T>
    void value(T v) {
        if constexpr (std::is_same_v<T, bool>) {
            v ? append("true", 4) : append("false", 5);
        } else {
            char* out = room(kNumberRoom);
            end_ = std::to_chars(out, out + kNumberRoom, v).ptr;
        }
        member_ = true;
    }
    void number(double v);
    // The quotient `scaled` / 10^`places` (places 1 to 9) as number() writes it, mostly without
    // the general formatting: the nearest double's shortest form is the decimal itself.
    void decimal(std::int64_t scaled, int places);
    void string(const char* text, std::size_t n);
    void string(const char* text) { string(text, std::char_traits<char>::length(text)); }

    // Closes the object; the line's text (valid until the next start).
    std::string_view finish() {
        put('}');
        return {text_.get() + kept_, static_cast<std::size_t>(end_ - text_.get()) - kept_};
    }

    // Keeps the finished line and a line feed, so that a run of lines goes out in one write
    // without being copied; the lines kept (valid until the next start or drop_kept).
    void keep() {
        put('\n');
        kept_ = static_cast<std::size_t>(end_ - text_.get());
    }
    std::string_view kept() const { return {text_.get(), kept_}; }
    void drop_kept() { kept_ = 0; }

  private:
    static constexpr std::size_t kStartRoom = 1024;
    static constexpr std::size_t kNumberRoom = 24;

    // Space for `n` more characters at the end of the line.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - end_) < n) grow(n);
        return end_;
    }
    void grow(std::size_t n);
    void put(char c) {
        char* out = room(1);
        *out = c;
        end_ = out + 1;
    }
    void append(const char* text, std::size_t n) {
        char* out = room(n);
        std::memcpy(out, text, n);
        end_ = out + n;
    }

    std::unique_ptr<char[]> text_;
    char* end_ = nullptr;    // of the line so far
    char* limit_ = nullptr;  // of the storage
    std::size_t kept_ = 0;   // characters of the lines kept
    bool member_ = false;    // a member precedes: the next key needs a comma
};

// The present fields of a traffic record under their record names (`flags` and `source`
// always), as one object value; latitude and longitude as stored, degrees x 10^7.
void write_record(JsonLine& j, const TrafficRecord& r);

// The line `orbis-link adsb` prints for a message: the valid fields of the decoded entry and
// "ok" true, or only "ok" false when the decoder rejected it (no entry).
std::string_view entry_line(JsonLine& j, const AdsbEntry* e);

}  // namespace orbis::tool
