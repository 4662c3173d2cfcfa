/*
 * Turns device bytes and words into text fit for JSON, and passes finished text to the atomic file
 * writer.
 */
#include "host/text_file.h"

#include <cstdio>
#include <cstring>

#include "host/atomic_file.h"

namespace orbis {

bool write_text_file(const std::string& path, const std::string& text, std::string& error) {
    return write_file_atomically(path, text, error);
}

std::string json_text(const char* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // Latin-1 codes equal the Unicode code points, so two UTF-8 bytes are enough: 0xE9
            // gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string json_text(const char* text) {
    return json_text(text, std::strlen(text));
}

// unsigned long has 64 bits on some platforms; the mask keeps the result at exactly eight digits.
std::string hex_word(unsigned long word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", word & 0xFFFFFFFFul);
    return text;
}

}  // namespace orbis
