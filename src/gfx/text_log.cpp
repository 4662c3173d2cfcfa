/*
 * Fills the next slot of a fixed table with one text call and counts what does not fit.
 */
#include "gfx/text_log.h"

#include <cstring>

namespace orbis {

void TextLog::record(const Pixel* surface, int font, int x, int y, Pixel colour, TextAlign align,
                     const char* text, std::size_t length) {
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    TextLogEntry& e = entries_[count_++];
    e.surface = surface;
    e.x = x;
    e.y = y;
    e.font = font;
    e.colour = colour;
    e.align = align;
    // A text of 64 characters keeps 63, leaving the last byte for the zero.
    if (length >= TextLogEntry::kChars) {
        length = TextLogEntry::kChars - 1;
        ++cut_;
    }
    std::memcpy(e.text, text, length);
    e.text[length] = '\0';
}

}  // namespace orbis
