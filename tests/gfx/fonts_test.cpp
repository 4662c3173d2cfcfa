/*
 * Holds the fonts' tables, text widths and drawn pixels to fixed values and to pictures worked out
 * separately. Each test builds its own InstrumentFixture and reaches the fonts through it; most
 * then draw on a Surface or a plain pixel buffer. The expected pictures are made by reading the
 * glyph strips through nibble and blending pixel by pixel, so they share the font data with the
 * drawing code but not its way of placing and clipping glyphs. Glyph k of a font owns the strip
 * columns from starts[k] up to starts[k + 1], and strip row 0 is the bottom of the glyph.
 */
#include "gfx/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/colour.h"
#include "gfx/primitives.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// Starts with every pixel zero, so anything non-zero after a call was drawn by it. The at method
// does not check its coordinates.
struct Surface {
    std::vector<Pixel> px = std::vector<Pixel>(kW * kH, 0);
    Pixel at(int x, int y) const { return px[y * kW + x]; }
    Pixel* data() { return px.data(); }
};

// Two strip pixels share a byte, the even column in the high half. In a strip 308 wide, column 5
// of row 2 is pixel 621, so it is the low half of byte 310. Choosing the half by the column alone
// relies on an even strip width, which makes every row start on a whole byte; all the widths
// listed below are even.
int nibble(const FontDescriptor& d, int c, int r) {
    const std::uint8_t byte = d.glyphs[(r * d.strip_width + c) / 2];
    return (c & 1) != 0 ? (byte & 0x0F) : (byte >> 4);
}

struct FontShape {
    int font;
    int height;
    int strip_width;
    const char* charset;
};

TEST(Fonts, EachFontHasItsHeightStripAndCharacterSet) {
    // The 94 printable characters from '!' to '~', without the space.
    const std::string ascii = [] {
        std::string s;
        for (char c = '!'; c <= '~'; ++c)
            s += c;
        return s;
    }();
    // Font 6 has the same characters with '|' and '}' in exchanged places. Both strings must
    // outlive the table below, which holds only pointers to their text.
    std::string ascii6 = ascii;
    ascii6.replace(ascii6.find("|}"), 2, "}|");
    const FontShape shapes[] = {
        {0, 13, 308, "0123456789:.-ABCDEFGHIJKLMNOPQRSTUVWXYZ%nm+"},
        {1, 17, 140, "0123456789+-."},
        {2, 17, 312, "0123456789+-.ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {3, 21, 212, "0123456789+-."},
        {4, 29, 324, "0123456789+,-./dkn:cf"},
        {5, 14, 588, ascii.c_str()},
        {6, 18, 756, ascii6.c_str()},
        {7, 20, 224, "0123456789+,-.tdkn:cf"},
        {8, 23, 256, "0123456789+,-./dkn:cf"},
        {9, 29, 324, "0123456789+,-./dkn:cf"},
    };
    InstrumentFixture f;
    for (const FontShape& s : shapes) {
        SCOPED_TRACE(s.font);
        const FontDescriptor& d = f.in->fonts.font(s.font);
        ASSERT_NE(d.glyphs, nullptr);
        EXPECT_EQ(d.height, s.height);
        EXPECT_EQ(d.strip_width, s.strip_width);
        EXPECT_EQ(d.reserved, 0);
        EXPECT_STREQ(d.charset, s.charset);
        // For n characters there are n + 1 starts, the last being the end of the final glyph.
        // Strictly rising starts give every glyph a width of at least one column, and the strip
        // may be wider than its last glyph needs.
        const int n = static_cast<int>(std::strlen(d.charset));
        for (int k = 0; k < n; ++k)
            EXPECT_GT(d.starts[k + 1], d.starts[k]) << "glyph " << d.charset[k];
        EXPECT_LE(d.starts[n], d.strip_width);
    }
}

struct Advance {
    int font;
    const char* chars;
    int advance;
};

TEST(Fonts, FixedAdvances) {
    const Advance table[] = {
        {1, "0123456789+-.", 8}, {3, "0123456789", 12}, {3, ".", 5}, {7, "0123456789", 11},
        {8, "0123456789", 12},   {9, "0123456789", 15}, {9, "k", 8}, {9, "n", 14},
    };
    InstrumentFixture f;
    for (const Advance& a : table) {
        for (const char* c = a.chars; *c != '\0'; ++c)
            EXPECT_EQ(f.in->fonts.font_char_width(a.font, *c), a.advance)
                << "font " << a.font << " '" << *c << "'";
    }
    // The digits of fonts 4 and 0 are held to a range of widths and not to one exact advance.
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_GE(f.in->fonts.font_char_width(4, c), 14);
        EXPECT_LE(f.in->fonts.font_char_width(4, c), 16);
        EXPECT_GE(f.in->fonts.font_char_width(0, c), 4);
        EXPECT_LE(f.in->fonts.font_char_width(0, c), 8);
    }
}

TEST(Fonts, MeasuringCountsMissingCharactersAsSeven) {
    InstrumentFixture f;
    const Fonts& fonts = f.in->fonts;
    // Two digits of 15, a missing space of 7, a 'k' of 8 and an 'n' of 14 make 59.
    EXPECT_EQ(fonts.font_text_width(9, "12 kn"), 59);
    EXPECT_EQ(fonts.font_text_width(9, ""), 0);
    EXPECT_EQ(fonts.font_char_width(1, 'A'), 7);
    EXPECT_EQ(fonts.font_char_width(5, ' '), 7);
    Surface s;
    // A missing character still returns its advance of 7 but leaves no ink. The loop at the end
    // checks the surface once for both characters and for the empty string.
    EXPECT_EQ(fonts.font_draw_char(s.data(), kW, kH, 9, 10, 10, 0xFFFFFFFF, ' '), 7);
    EXPECT_EQ(fonts.font_draw_char(s.data(), kW, kH, 1, 10, 10, 0xFFFFFFFF, 'Z'), 7);
    fonts.font_draw_text(s.data(), kW, kH, 5, 10, 10, 0xFFFFFFFF, "");
    for (Pixel p : s.px)
        ASSERT_EQ(p, 0u);
}

// Every strip pixel lands at column x + (c - start) and row y + height - r, blended with weight
// 16v/255, and nothing else is touched.
TEST(Fonts, GlyphPixelsLandWhereTheStripPlacesThem) {
    InstrumentFixture f;
    const Pixel bg = 0xFF204060;
    const Pixel colour = 0xFFFFC000;
    for (int font = 0; font < FONT_COUNT; ++font) {
        SCOPED_TRACE(font);
        const FontDescriptor& d = f.in->fonts.font(font);
        for (int k = 0; d.charset[k] != '\0'; ++k) {
            // A new surface for every glyph, so the comparison of the whole picture also catches
            // ink left outside the glyph's own cell.
            Surface s;
            std::fill(s.px.begin(), s.px.end(), bg);
            const int x = 100;
            const int y = 100;
            f.in->fonts.font_draw_char(s.data(), kW, kH, font, x, y, colour, d.charset[k]);
            Surface expected;
            std::fill(expected.px.begin(), expected.px.end(), bg);
            // Row 0 lands on y + height and the last row on y + 1, so row y itself stays
            // untouched. For a font 29 high drawn at 100, the glyph fills rows 101 to 129.
            for (int r = 0; r < d.height; ++r) {
                for (int c = d.starts[k]; c < d.starts[k + 1]; ++c) {
                    // The largest value, 15, gives a weight of 240 / 255, about 0.94, so even full
                    // ink lets a little of the background through.
                    const int v = nibble(d, c, r);
                    if (v != 0)
                        expected.px[(y + d.height - r) * kW + x + c - d.starts[k]] =
                            gfx_blend(bg, colour, static_cast<float>(16 * v) / 255.0f);
                }
            }
            ASSERT_EQ(s.px, expected.px) << "glyph '" << d.charset[k] << "'";
        }
    }
}

// Ink per column (vertical = false) or per row of one glyph, in picture order.
std::vector<int> ink_profile(const FontDescriptor& d, int k, bool rows) {
    const int w = d.starts[k + 1] - d.starts[k];
    // Only values of 8 and above count as ink, which leaves out the faint edge pixels. Strip rows
    // run from the bottom up, so row counts are stored reversed and entry 0 is the top of the
    // picture.
    std::vector<int> counts(rows ? d.height : w, 0);
    for (int r = 0; r < d.height; ++r)
        for (int c = 0; c < w; ++c)
            if (nibble(d, d.starts[k] + c, r) > 7) ++counts[rows ? d.height - 1 - r : c];
    return counts;
}

// The character must be in the font's set, as the result of the search is used without a check.
int index_of(const FontDescriptor& d, char ch) {
    return static_cast<int>(std::strchr(d.charset, ch) - d.charset);
}

// The prompt arrows and wind-component marks are drawn shapes: each grows toward its base.
TEST(Fonts, SymbolGlyphsPointTheirWay) {
    struct Symbol {
        int font;
        char ch;
        bool rows;      // profile over rows (up/down) or columns (left/right)
        bool grows_up;  // counts increase along the profile
    };
    // Columns run left to right and rows top to bottom, and a shape points away from its wide end.
    // Thus '<' in font 5 grows along the columns and points left, while '{' there shrinks down the
    // rows and points down.
    const Symbol symbols[] = {
        {6, '{', false, true},  {6, '}', false, false}, {5, '<', false, true},
        {5, '>', false, false}, {5, '{', true, false},  {5, '|', true, true},
    };
    InstrumentFixture f;
    for (const Symbol& s : symbols) {
        SCOPED_TRACE(std::string(1, s.ch) + " in font " + std::to_string(s.font));
        const FontDescriptor& d = f.in->fonts.font(s.font);
        std::vector<int> p = ink_profile(d, index_of(d, s.ch), s.rows);
        // Blank columns or rows around the shape would count as its narrow end and upset the
        // comparison, so they are dropped first.
        std::erase(p, 0);
        // At least three entries are needed for a trend to mean anything. The two ends must then
        // differ strictly, while neighbours may be equal, since a slanted edge can keep its width
        // for a step.
        ASSERT_GE(p.size(), 3u);
        if (s.grows_up)
            EXPECT_LT(p.front(), p.back());
        else
            EXPECT_GT(p.front(), p.back());
        for (std::size_t i = 1; i < p.size(); ++i)
            EXPECT_TRUE(s.grows_up ? p[i] >= p[i - 1] : p[i] <= p[i - 1]) << i;
    }
}

TEST(Fonts, GlyphAboveTheSurfaceShowsOnlyItsBottomRow) {
    InstrumentFixture f;
    // A glyph with ink in its bottom strip row (data row 0).
    int font = -1;
    char ch = 0;
    for (int i = 0; i < FONT_COUNT && font < 0; ++i) {
        const FontDescriptor& d = f.in->fonts.font(i);
        for (int k = 0; d.charset[k] != '\0' && font < 0; ++k)
            for (int c = d.starts[k]; c < d.starts[k + 1]; ++c)
                if (nibble(d, c, 0) != 0) {
                    font = i;
                    ch = d.charset[k];
                }
    }
    ASSERT_GE(font, 0);
    const int height = f.in->fonts.font(font).height;
    Surface whole;
    f.in->fonts.font_draw_char(whole.data(), kW, kH, font, 20, 0, 0xFFFFFFFF, ch);
    Surface clipped;
    // Strip row r lands on y + height - r, which is -r here, so only row 0 reaches the surface, at
    // the very top. In the drawing made at y = 0 the same strip row lies on row height, which is
    // where the loop looks for it.
    f.in->fonts.font_draw_char(clipped.data(), kW, kH, font, 20, -height, 0xFFFFFFFF, ch);
    // Without this the comparison would also pass if both drawings were empty.
    bool bottom_row_drawn = false;
    for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(clipped.at(x, 0), whole.at(x, height));
        bottom_row_drawn |= clipped.at(x, 0) != 0;
        for (int y = 1; y < kH; ++y)
            ASSERT_EQ(clipped.at(x, y), 0u);
    }
    EXPECT_TRUE(bottom_row_drawn);
}

TEST(Fonts, TranslucentColourStaysTranslucent) {
    InstrumentFixture f;
    Surface s;
    f.in->fonts.font_draw_text(s.data(), kW, kH, 6, 10, 10, 0x80FFFFFF, "HI");
    unsigned max_alpha = 0;
    for (Pixel p : s.px)
        max_alpha = std::max(max_alpha, alpha_of(p));
    // The strongest ink has value 15 and so weight 240 / 255. Over an empty pixel that scales the
    // colour's alpha of 128 to about 120, and no pixel may exceed it.
    EXPECT_EQ(max_alpha, alpha_of(gfx_blend(0, 0x80FFFFFF, 240.0f / 255.0f)));
}

TEST(Fonts, CentredAndRightAlignedTextRoundHalvesDown) {
    InstrumentFixture f;
    const Fonts& fonts = f.in->fonts;
    // The positions below are worked out from this width, so the test stops here if the font
    // changes.
    ASSERT_EQ(fonts.font_text_width(9, "1"), 15);
    Surface centred;
    fonts.font_draw_text_centred(centred.data(), kW, kH, 9, 100, 100, 0xFFFFFFFF, "1");
    Surface placed;
    // Half of the width 15 is rounded down to 7, giving x = 100 - 7 = 93, and half of the height
    // 29 is rounded down to 14, giving y = 86. The right-aligned call reaches the same place from
    // 108 - 15 = 93, its y being taken as it is.
    fonts.font_draw_text(placed.data(), kW, kH, 9, 93, 100 - 14, 0xFFFFFFFF, "1");
    EXPECT_EQ(centred.px, placed.px);
    Surface right;
    fonts.font_draw_text_right(right.data(), kW, kH, 9, 108, 86, 0xFFFFFFFF, "1");
    EXPECT_EQ(right.px, placed.px);
}

// Text drawn as the algorithm states it: a linear search for each character, then every strip
// pixel through the clipped pixel access with the per-channel blend.
int reference_text(const FontDescriptor& d, Pixel* s, int w, int h, int x, int y, Pixel colour,
                   const std::string& text) {
    for (char ch : text) {
        // A search for the zero character would find the end of the set and pass for a glyph, so
        // it is treated as missing.
        const char* at = ch == '\0' ? nullptr : std::strchr(d.charset, ch);
        if (at == nullptr) {
            x += 7;
            continue;
        }
        const int k = static_cast<int>(at - d.charset);
        for (int r = 0; r < d.height; ++r) {
            for (int c = d.starts[k]; c < d.starts[k + 1]; ++c) {
                const int v = nibble(d, c, r);
                if (v == 0) continue;
                const int px = x + c - d.starts[k];
                const int py = y + d.height - r;
                // Clipping is left to the pixel access, one pixel at a time, so a glyph partly off
                // the surface needs no special case. Each blend reads what the surface holds at
                // that moment.
                gfx_put_pixel(s, w, h, px, py,
                              gfx_blend_scalar(gfx_get_pixel(s, w, h, px, py), colour,
                                               static_cast<float>(16 * v) / 255.0f));
            }
        }
        x += d.starts[k + 1] - d.starts[k];
    }
    return x;
}

// Whatever path a glyph takes (wholly inside, or clipped at any edge of a small surface; over
// empty pixels or not), the pixels come out as the reference gives them.
TEST(Fonts, TextMatchesThePerPixelReferenceOnAnySurface) {
    InstrumentFixture f;
    std::mt19937 rng(2718);
    // Includes the space, which no font has, and characters that only some fonts have, so missing
    // characters turn up among drawn ones.
    const std::string chars = "0123456789-+.:ABCZkn fd%~|}{ ";
    const int sizes[][2] = {{16, 16}, {40, 30}, {320, 240}, {7, 50}};
    for (int n = 0; n < 3000; ++n) {
        const int font = static_cast<int>(rng() % FONT_COUNT);
        // The remainder that picks the size also decides the starting pixels: 16 x 16 and 320 x
        // 240 start busy, 40 x 30 starts empty, and 7 x 50 starts with a mixture.
        const int w = sizes[n % 4][0];
        const int h = sizes[n % 4][1];
        std::string text;
        for (int k = 1 + static_cast<int>(rng() % 5); k > 0; --k)
            text += chars[rng() % chars.size()];
        // x runs from -40 to w + 19 and y from -40 to h + 29. With glyphs at most 29 high, text at
        // y = -40 ends on row -11, so positions wholly off the surface occur as well as cut and
        // whole ones.
        const int x = static_cast<int>(rng() % static_cast<unsigned>(w + 60)) - 40;
        const int y = static_cast<int>(rng() % static_cast<unsigned>(h + 70)) - 40;
        // Every third text has an alpha of at most 127; the others are opaque.
        const Pixel colour = n % 3 == 0 ? (rng() & 0x7FFFFFFFu) : (rng() | 0xFF000000u);
        // Two guard rows and a few guard pixels either side of the surface stay untouched.
        const std::size_t guard = 2 * static_cast<std::size_t>(w) + 3;
        std::vector<Pixel> got(static_cast<std::size_t>(w) * h + 2 * guard), want;
        // Busy, empty, or empty pixels among busy ones (the over-empty shortcut pixel by pixel).
        for (Pixel& p : got)
            p = n % 2 == 0 ? rng() : n % 4 == 3 && rng() % 2 == 0 ? rng() : 0u;
        // Copied before anything is drawn, so both drawings start from the same pixels. The final
        // comparison takes in the guards too, where a write outside the surface would show.
        want = got;
        f.in->fonts.font_draw_text(got.data() + guard, w, h, font, x, y, colour, text.c_str());
        reference_text(f.in->fonts.font(font), want.data() + guard, w, h, x, y, colour, text);
        ASSERT_EQ(got, want) << "font " << font << " '" << text << "' at " << x << "," << y
                             << " on " << w << " x " << h;
    }
}

// Each size is looked up under three values of the setting: 1 chooses from the first list, 0 and 2
// both from the second. Only the sizes 10, 14, 17, 20 and 25 have an entry of their own. The
// others give font 0 under every setting, even 15, which lies between two known sizes, so there is
// no rounding to the nearest.
TEST(Fonts, FontForSizeFollowsTheUiFontSetting) {
    const int sizes[] = {10, 14, 17, 20, 25, 9, 26, 0, 15};
    const int ui1[] = {0, 2, 2, 3, 4, 0, 0, 0, 0};
    const int other[] = {5, 6, 7, 8, 9, 0, 0, 0, 0};
    InstrumentFixture f;
    for (int i = 0; i < 9; ++i) {
        // The setting changes between calls on one fixture, so the font must be chosen from its
        // current value at each call.
        f.in->settings.settings_set(CFG_UI_FONT, 1);
        EXPECT_EQ(f.in->fonts.font_for_size(sizes[i]), ui1[i]) << sizes[i];
        f.in->settings.settings_set(CFG_UI_FONT, 0);
        EXPECT_EQ(f.in->fonts.font_for_size(sizes[i]), other[i]) << sizes[i];
        f.in->settings.settings_set(CFG_UI_FONT, 2);
        EXPECT_EQ(f.in->fonts.font_for_size(sizes[i]), other[i]) << sizes[i];
    }
}

}  // namespace
}  // namespace orbis::test
