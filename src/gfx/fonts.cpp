#include "gfx/fonts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/embedded.h"
#include "gfx/colour.h"
#include "gfx/damage.h"
#include "gfx/primitives.h"
#include "settings/settings.h"

namespace orbis {
namespace {

struct FontAsset {
    const char* file;
    int height;
    int strip_width;
    const char* charset;
};

constexpr FontAsset kFontAssets[] = {
#define ORBIS_FONT_ASSET(index, name, file, height, width, chars) {file, height, width, chars},
    ORBIS_FONTS(ORBIS_FONT_ASSET)
#undef ORBIS_FONT_ASSET
};

struct SizeRow {
    int size;
    int ui_font_1;
    int other;
};

constexpr SizeRow kSizes[] = {
#define ORBIS_FONT_SIZE_ROW(size, ui1, other) {size, ui1, other},
    ORBIS_FONT_SIZES(ORBIS_FONT_SIZE_ROW)
#undef ORBIS_FONT_SIZE_ROW
};

int read_u16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// The blend weight of each coverage value: 16·v / 255, so the strongest pixels reach 240/255 of
// the colour.
constexpr std::array<float, 16> kCoverageWeight = [] {
    std::array<float, 16> w{};
    for (int v = 0; v < 16; ++v)
        w[static_cast<std::size_t>(v)] = static_cast<float>(16 * v) / 255.0f;
    return w;
}();

// Glyph extents must lie within the strip, in order.
bool starts_valid(const std::array<int, Fonts::kMaxGlyphs + 1>& st, int count, int strip_width) {
    for (int k = 0; k < count; ++k) {
        if (st[k] < 0 || st[k] > st[k + 1]) return false;
    }
    return st[count] <= strip_width;
}

// The asset layout: u16 height, u16 strip width, u16 glyph count, the characters with a zero
// byte (padded to even length), count + 1 u16 start columns, then the strip. A file that does
// not match its table row leaves the font empty, so every character is "missing".
void unpack(const FontAsset& a, FontDescriptor& d, std::array<int, Fonts::kMaxGlyphs + 1>& st) {
    const EmbeddedFile f = embedded_file(a.file);
    if (f.data == nullptr || f.size < 6) return;
    const int count = read_u16(f.data + 4);
    const int name_len = (count + 2) & ~1;
    const std::size_t strip_at = 6 + static_cast<std::size_t>(name_len) + 2 * (count + 1);
    const std::size_t strip_len = static_cast<std::size_t>(a.strip_width) * a.height / 2;
    if (read_u16(f.data) != a.height || read_u16(f.data + 2) != a.strip_width ||
        count != static_cast<int>(std::strlen(a.charset)) || count > Fonts::kMaxGlyphs ||
        f.size < strip_at + strip_len ||
        std::memcmp(f.data + 6, a.charset, static_cast<std::size_t>(count)) != 0)
        return;
    for (int k = 0; k <= count; ++k)
        st[k] = read_u16(f.data + 6 + name_len + 2 * k);
    if (!starts_valid(st, count, a.strip_width)) return;
    d.glyphs = f.data + strip_at;
    d.strip_width = a.strip_width;
    d.height = a.height;
    d.charset = a.charset;
    d.starts = st.data();
}

// Enough of a text's length for the log to tell whether it fits.
std::size_t logged_length(const char* text) {
    std::size_t n = 0;
    while (n < TextLogEntry::kChars && text[n] != '\0')
        ++n;
    return n;
}

}  // namespace

Fonts::Fonts(const Settings& settings) : settings_(settings) {
    int at = 0;
    for (int f = 0; f < FONT_COUNT; ++f) {
        unpack(kFontAssets[f], fonts_[f], starts_[f]);
        coverage_at_[f] = at;
        unpack_coverage(f, at);
        at += kFontAssets[f].height * kFontAssets[f].strip_width;
    }
}

// Strip row height - 1 (the top) first; a character listed twice is its first glyph.
void Fonts::unpack_coverage(int font, int at) {
    glyph_of_[font].fill(-1);
    const FontDescriptor& d = fonts_[font];
    if (d.glyphs == nullptr) return;
    for (int k = static_cast<int>(std::strlen(d.charset)) - 1; k >= 0; --k)
        glyph_of_[font][static_cast<unsigned char>(d.charset[k])] = static_cast<std::int8_t>(k);
    std::uint8_t* out = coverage_.data() + at;
    for (int top = 0; top < d.height; ++top) {
        const int row = (d.height - 1 - top) * d.strip_width;
        for (int c = 0; c < d.strip_width; ++c) {
            const std::uint8_t byte = d.glyphs[(row + c) / 2];
            *out++ = static_cast<std::uint8_t>((c & 1) != 0 ? (byte & 0x0F) : (byte >> 4));
        }
    }
}

int Fonts::glyph_index(int font, char ch) const {
    return glyph_of_[font][static_cast<unsigned char>(ch)];
}

// The colour of one text: the blend toward it, and what each coverage value gives over an
// empty pixel, where most of a text lands (the front layer starts each frame all zero).
struct Fonts::Ink {
    explicit Ink(Pixel colour) : blend(colour) {
        for (std::size_t v = 0; v < over_empty.size(); ++v)
            over_empty[v] = blend(0, kCoverageWeight[v]);
    }
    Pixel over(Pixel p, std::uint8_t v) const {
        return p == 0 ? over_empty[v] : blend(p, kCoverageWeight[v]);
    }
    BlendToward blend;
    std::array<Pixel, 16> over_empty{};
};

void Fonts::log(const Pixel* s, int font, int x, int y, Pixel colour, TextAlign align,
                const char* text, std::size_t length) const {
    if (log_ != nullptr) log_->record(s, font, x, y, colour, align, text, length);
}

int Fonts::font_draw_char(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                          char ch) const {
    log(s, font, x, y, colour, TextAlign::kLeft, &ch, 1);
    return draw_glyph(s, w, h, font, x, y, Ink(colour), ch);
}

namespace {

// One unclipped glyph row. Eight empty coverage values at a time are passed over with one test:
// a glyph's margins and the rows above and below its strokes are mostly empty.
template <typename InkT>
void ink_row(Pixel* row, const std::uint8_t* cov, int width, const InkT& ink) {
    int c = 0;
    for (; c + 8 <= width; c += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, cov + c, sizeof eight);
        if (eight == 0) continue;
        for (int k = c; k < c + 8; ++k) {
            if (cov[k] != 0) row[k] = ink.over(row[k], cov[k]);
        }
    }
    for (; c < width; ++c) {
        if (cov[c] != 0) row[c] = ink.over(row[c], cov[c]);
    }
}

}  // namespace

// Rows y + 1 to y + height. A glyph wholly inside the surface is drawn without the clipped
// pixel access.
int Fonts::draw_glyph(Pixel* s, int w, int h, int font, int x, int y, const Ink& ink,
                      char ch) const {
    const int k = glyph_index(font, ch);
    if (k < 0) return kMissingAdvance;
    const FontDescriptor& d = fonts_[font];
    const int g = d.starts[k];
    const int width = d.starts[k + 1] - g;
    const std::uint8_t* cov = coverage_.data() + coverage_at_[font] + g;
    const bool inside = x >= 0 && x <= w - width && y >= -1 && y + d.height < h;
    gfx_mark_rows(s, w, h, y + 1, y + 1 + d.height);
    for (int r = 0; r < d.height; ++r, cov += d.strip_width) {
        const int py = y + 1 + r;
        if (inside) {
            ink_row(s + static_cast<std::ptrdiff_t>(py) * w + x, cov, width, ink);
            continue;
        }
        for (int c = 0; c < width; ++c) {
            if (cov[c] == 0) continue;
            const int px = x + c;
            if (px < 0 || px >= w || py < 0 || py >= h) continue;
            Pixel& p = s[static_cast<std::ptrdiff_t>(py) * w + px];
            p = ink.over(p, cov[c]);
        }
    }
    return width;
}

// The glyphs of a text, recorded by the caller as one text.
void Fonts::draw_run(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                     const char* text) const {
    const Ink ink(colour);
    for (const char* p = text; *p != '\0'; ++p)
        x += draw_glyph(s, w, h, font, x, y, ink, *p);
}

void Fonts::font_draw_text(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                           const char* text) const {
    log(s, font, x, y, colour, TextAlign::kLeft, text, logged_length(text));
    draw_run(s, w, h, font, x, y, colour, text);
}

void Fonts::font_draw_text_centred(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                                   const char* text) const {
    log(s, font, x, y, colour, TextAlign::kCentre, text, logged_length(text));
    draw_run(s, w, h, font, x - font_text_width(font, text) / 2, y - fonts_[font].height / 2,
             colour, text);
}

void Fonts::font_draw_text_right(Pixel* s, int w, int h, int font, int x, int y, Pixel colour,
                                 const char* text) const {
    log(s, font, x, y, colour, TextAlign::kRight, text, logged_length(text));
    draw_run(s, w, h, font, x - font_text_width(font, text), y, colour, text);
}

int Fonts::font_char_width(int font, char ch) const {
    const int k = glyph_index(font, ch);
    if (k < 0) return kMissingAdvance;
    return fonts_[font].starts[k + 1] - fonts_[font].starts[k];
}

int Fonts::font_text_width(int font, const char* text) const {
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p)
        width += font_char_width(font, *p);
    return width;
}

int Fonts::font_for_size(int size, int ui_font) {
    for (const SizeRow& row : kSizes) {
        if (row.size == size) return ui_font == 1 ? row.ui_font_1 : row.other;
    }
    return 0;
}

int Fonts::font_for_size(int size) const {
    return font_for_size(size, settings_.settings_get(CFG_UI_FONT));
}

}  // namespace orbis
