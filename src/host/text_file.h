#pragma once

#include <cstddef>
#include <string>

namespace orbis {

// Writes the whole text to the file, replacing it only once all of it is written (the old
// content stays on failure); false with the system's reason.
bool write_text_file(const std::string& path, const std::string& text, std::string& error);

// A firmware text (bytes) as a UTF-8 JSON string value: bytes above 0x7F are read as Latin-1,
// so no byte makes the JSON writer fail and every text can be told apart.
std::string json_text(const char* text, std::size_t length);
std::string json_text(const char* text);

// A 32-bit word as "0xAARRGGBB".
std::string hex_word(unsigned long word);

}  // namespace orbis
