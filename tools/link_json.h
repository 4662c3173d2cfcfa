#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    JsonLine() : text_(1024, '\0') {}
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

    // A fresh line holding an open object.
    void start() {
        used_ = 0;
        put('{');
        member_ = false;
    }
    template <Key K>
    void key() {
        char* out = room(sizeof K.text + 1);
        if (member_) *out++ = ',';
        std::memcpy(out, K.text, sizeof K.text);
        used_ = static_cast<std::size_t>(out + sizeof K.text - text_.data());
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
            char* out = room(24);
            used_ = static_cast<std::size_t>(std::to_chars(out, out + 24, v).ptr - text_.data());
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
        return {text_.data(), used_};
    }

  private:
    // Space for `n` more characters at the end of the line.
    char* room(std::size_t n) {
        if (used_ + n > text_.size()) text_.resize(2 * (used_ + n));
        return text_.data() + used_;
    }
    void put(char c) {
        *room(1) = c;
        ++used_;
    }
    void append(const char* text, std::size_t n) {
        std::memcpy(room(n), text, n);
        used_ += n;
    }

    std::string text_;  // storage; the line is its first used_ characters
    std::size_t used_ = 0;
    bool member_ = false;  // a member precedes: the next key needs a comma
};

// The present fields of a traffic record under their record names (`flags` and `source`
// always), as one object value; latitude and longitude as stored, degrees x 10^7.
void write_record(JsonLine& j, const TrafficRecord& r);

// The line `orbis-link adsb` prints for a message: the valid fields of the decoded entry and
// "ok" true, or only "ok" false when the decoder rejected it (no entry).
std::string_view entry_line(JsonLine& j, const AdsbEntry* e);

}  // namespace orbis::tool
