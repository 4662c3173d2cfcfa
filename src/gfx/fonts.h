#pragma once

#include <array>
#include <cstdint>

#include "gfx/font_table.h"
#include "gfx/surface.h"
#include "gfx/text_log.h"

namespace orbis {

class Settings;

enum FontId : int {
#define ORBIS_FONT_ENUM(index, name, file, height, width, chars) name = index,
    ORBIS_FONTS(ORBIS_FONT_ENUM)
#undef ORBIS_FONT_ENUM
        FONT_COUNT
};

// One font: a strip of 4-bit coverage glyphs (two pixels a byte, left pixel high, data row 0
// at the bottom), the characters in strip order, and where each glyph starts; glyph k spans
// starts[k] up to starts[k + 1].
struct FontDescriptor {
    const std::uint8_t* glyphs = nullptr;
    int strip_width = 0;
    int height = 0;
    int reserved = 0;
    const char* charset = "";
    const int* starts = nullptr;
};

// Bytes of every font's glyph strip unpacked one coverage value a byte.
inline constexpr int kFontCoverageBytes = 0
#define ORBIS_FONT_BYTES(index, name, file, height, width, chars) +(height) * (width)
    ORBIS_FONTS(ORBIS_FONT_BYTES)
#undef ORBIS_FONT_BYTES
    ;

// The built-in fonts and the text operations. The glyph strips stay in the binary; when the
// instrument is built each is unpacked once into one coverage byte a pixel, top row first, with
// a table from character to glyph.
class Fonts {
  public:
    static constexpr int kMissingAdvance = 7;
    static constexpr int kMaxGlyphs = 94;

    // The fonts read the UI FONT setting when a size is resolved.
    explicit Fonts(const Settings& settings);

    const FontDescriptor& font(int f) const { return fonts_[f]; }

    // Every later text and lone-character call is recorded there (none when null).
    void set_text_log(TextLog* log) { log_ = log; }

    // Draws one character with its left edge at x and its top row at y + 1; returns the advance.
    int font_draw_char(Pixel* s, int w, int h, int font, int x, int y, Pixel colour, char ch) const;
    void font_draw_text(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                        const char* text) const;
    void font_draw_text_centred(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                                const char* text) const;
    void font_draw_text_right(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                              const char* text) const;
    int font_text_width(int font, const char* text) const;
    int font_char_width(int font, char ch) const;

    // The font for a nominal size under the current UI FONT setting.
    int font_for_size(int size) const;
    static int font_for_size(int size, int ui_font);

  private:
    struct Ink;
    int glyph_index(int font, char ch) const;
    int draw_glyph(Pixel* s, int w, int h, int font, int x, int y, const Ink& ink, char ch) const;
    void draw_run(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                  const char* text) const;
    void log(const Pixel* s, int font, int x, int y, Pixel colour, TextAlign align,
             const char* text, std::size_t length) const;

    void unpack_coverage(int font, int at);

    const Settings& settings_;
    TextLog* log_ = nullptr;
    std::array<FontDescriptor, FONT_COUNT> fonts_{};
    std::array<std::array<int, kMaxGlyphs + 1>, FONT_COUNT> starts_{};
    // Glyph index by character (unsigned), -1 when the font lacks it.
    std::array<std::array<std::int8_t, 256>, FONT_COUNT> glyph_of_{};
    // Where each font's coverage starts in coverage_.
    std::array<int, FONT_COUNT> coverage_at_{};
    std::array<std::uint8_t, kFontCoverageBytes> coverage_{};
};

}  // namespace orbis
