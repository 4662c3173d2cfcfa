#pragma once

#include <array>
#include <cstddef>

#include "gfx/surface.h"

namespace orbis {

enum class TextAlign : unsigned char { kLeft, kCentre, kRight };

// One text drawing call as it was made: the anchor given to the call, not where the glyphs
// landed. `surface` only identifies the target; it is never read through.
struct TextLogEntry {
    static constexpr std::size_t kChars = 64;  // with the terminating zero

    const Pixel* surface = nullptr;
    int x = 0;
    int y = 0;
    int font = 0;
    Pixel colour = 0;
    TextAlign align = TextAlign::kLeft;
    char text[kChars] = {};
};

// The texts drawn since the last clear, in drawing order, in a table of fixed size: recording
// allocates nothing. Calls beyond the capacity are counted, not kept; longer texts are cut and
// counted.
class TextLog {
  public:
    static constexpr int kCapacity = 512;

    void clear() {
        count_ = 0;
        dropped_ = 0;
        cut_ = 0;
    }
    // `length` characters of `text` (not necessarily zero-terminated).
    void record(const Pixel* surface, int font, int x, int y, Pixel colour, TextAlign align,
                const char* text, std::size_t length);

    int size() const { return count_; }
    const TextLogEntry& operator[](int i) const { return entries_[i]; }
    // Calls not kept because the table was full, and texts cut to fit an entry.
    int dropped() const { return dropped_; }
    int cut() const { return cut_; }

  private:
    std::array<TextLogEntry, kCapacity> entries_{};
    int count_ = 0;
    int dropped_ = 0;
    int cut_ = 0;
};

}  // namespace orbis
