#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "traffic/adsb.h"
#include "traffic/traffic_record.h"

namespace orbis::tool {

// One JSON line at a time, streamed through RapidJSON's Writer into a buffer kept from line to
// line. The text is that of the nlohmann library's compact dump, which the tool printed before:
// keys are given in sorted order, floating-point numbers use its shortest round-trip form, and
// strings that are not plain printable ASCII go through its escaping (bytes that are not UTF-8
// replaced, not rejected).
class JsonLine {
  public:
    JsonLine() : writer_(buffer_) {}
    JsonLine(const JsonLine&) = delete;
    JsonLine& operator=(const JsonLine&) = delete;

    // A key written as it stands, quotes included (keys are plain ASCII): the writer takes a
    // string in a key's place as the key.
    template <std::size_t N>
    struct Key {
        char text[N + 1] = {};
        constexpr Key(const char (&name)[N]) {  // NOLINT: implicit from the literal
            text[0] = '"';
            for (std::size_t i = 0; i + 1 < N; ++i)
                text[i + 1] = name[i];
            text[N] = '"';
        }
    };

    // A fresh line holding an open object.
    void start();
    template <Key K>
    void key() {
        raw(K.text, sizeof K.text, rapidjson::kStringType);
    }
    void begin_object() { writer_.StartObject(); }
    void end_object() { writer_.EndObject(); }

    template <class T>
    void value(T v) {
        if constexpr (std::is_same_v<T, bool>) {
            writer_.Bool(v);
        } else {
            char text[24];
            const auto r = std::to_chars(text, text + sizeof text, v);
            raw(text, static_cast<std::size_t>(r.ptr - text), rapidjson::kNumberType);
        }
    }
    void number(double v);
    void string(const char* text, std::size_t n);
    void string(const char* text) { string(text, std::char_traits<char>::length(text)); }

    // Closes the object; the line's text (valid until the next start).
    std::string_view finish();

  private:
    // A value's text appended as it stands: the writer places the separator before it and
    // counts it, and the text goes to its buffer in one copy.
    void raw(const char* text, std::size_t n, rapidjson::Type type) {
        writer_.RawValue(text, 0, type);
        std::memcpy(buffer_.Push(n), text, n);
    }

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// The present fields of a traffic record under their record names (`flags` and `source`
// always), as one object value; latitude and longitude as stored, degrees x 10^7.
void write_record(JsonLine& j, const TrafficRecord& r);

// The line `orbis-link adsb` prints for a message: the valid fields of the decoded entry and
// "ok" true, or only "ok" false when the decoder rejected it (no entry).
std::string_view entry_line(JsonLine& j, const AdsbEntry* e);

}  // namespace orbis::tool
