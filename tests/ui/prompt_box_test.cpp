/*
 * Checks the prompt box by drawing it into an empty display-sized layer and looking at the pixels.
 * Exact positions are tested for the frame, the message panel and the cursor box, while texts and
 * arrows are located by comparing two drawings that differ in one element. The last test reads the
 * stored strings back instead, to check their bounds and what each way of clearing keeps. Every
 * box lives in its own instrument, so nothing carries over between drawings.
 */
#include "ui/prompt_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/sprites.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kMagenta = 0xFFFF00FF;

struct Box {
    // Clearing first gives each test an empty prompt, whatever the instrument's fixture left in
    // it.
    Box() { f.in->prompt.clear(); }
    std::vector<Pixel> draw() {
        // The layer starts at zero, so a pixel that is still 0 after drawing is one the prompt did
        // not touch.
        std::vector<Pixel> layer(kW * kH, 0);
        f.in->prompt.draw(layer.data());
        return layer;
    }
    PromptBox& p() { return f.in->prompt; }
    InstrumentFixture f;
};

// Inclusive bounds that start inside out, so the first pixel found sets all four. If none is
// found, x0 stays at kW and x1 at -1.
struct Extent {
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
};

// Where two drawings differ.
Extent difference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    Extent e;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (a[y * kW + x] == b[y * kW + x]) continue;
            e.x0 = std::min(e.x0, x);
            e.x1 = std::max(e.x1, x);
            e.y0 = std::min(e.y0, y);
            e.y1 = std::max(e.y1, y);
        }
    }
    return e;
}

TEST(PromptBox, EmptyBoxDrawsNothing) {
    Box b;
    const std::vector<Pixel> layer = b.draw();
    EXPECT_TRUE(std::all_of(layer.begin(), layer.end(), [](Pixel p) { return p == 0; }));
}

TEST(PromptBox, FrameIsCopiedUnderTheTitle) {
    Box b;
    b.p().set_title("SET ALT", 0, kMagenta);
    const std::vector<Pixel> layer = b.draw();
    const Sprite& frame = b.f.in->sprites.sprite(IMG_PROMPT_BOX);
    // The frame's top left corner belongs at (94, 194). Only its columns 0 and 131, at x 94 and
    // 225, are compared, because the title covers part of the middle.
    for (int y = 0; y < frame.height; ++y) {
        EXPECT_EQ(layer[(194 + y) * kW + 94], frame.pixels[y * frame.width]) << y;
        EXPECT_EQ(layer[(194 + y) * kW + 225], frame.pixels[y * frame.width + 131]) << y;
    }
    // One pixel above the frame and one to its left must stay untouched, which pins the corner
    // from outside.
    EXPECT_EQ(layer[193 * kW + 160], 0u);
    EXPECT_EQ(layer[194 * kW + 93], 0u);
}

// The title sits on row 214 alone and on row 204 above a value; the value on row 222.
TEST(PromptBox, TitleMovesUpWhenThereIsAValue) {
    Box frame_only;
    frame_only.p().set_title(" ", 0, kMagenta);  // a missing character: the frame alone
    const std::vector<Pixel> base = frame_only.draw();

    Box alone;
    alone.p().set_title("SET BARO", 0, kMagenta);
    Extent t = difference(base, alone.draw());
    // A title centred on row 214 may use 14 rows, 208 to 221.
    EXPECT_GE(t.y0, 214 - 7 + 1);
    EXPECT_LE(t.y1, 214 - 7 + 14);

    Box both;
    both.p().set_title("SET BARO", 0, kMagenta);
    both.p().set_value("29.92", 1, kMagenta);
    Extent v = difference(base, both.draw());
    // The difference now spans both texts: the title may start at row 198 and the value may reach
    // row 232. A start above row 208 shows that the title has moved up.
    EXPECT_GE(v.y0, 204 - 7 + 1);
    EXPECT_LE(v.y1, 222 - 10 + 20);
    EXPECT_LT(v.y0, 214 - 7 + 1) << "title above its lone position";
}

TEST(PromptBox, ArrowsFlankTheValue) {
    // The baseline already holds the same value, so each difference below consists of the arrow
    // alone. The two column ranges, 100 to 110 and 210 to 220, mirror each other about x 160.
    Box base;
    base.p().set_value("5", 0, kMagenta);
    const std::vector<Pixel> plain = base.draw();
    Box left;
    left.p().set_value("5", 0, kMagenta);
    left.p().set_left_arrow(true);
    const Extent l = difference(plain, left.draw());
    EXPECT_GE(l.x0, 100);
    EXPECT_LE(l.x1, 110);
    EXPECT_GE(l.y0, 214);
    EXPECT_LE(l.y1, 231);
    Box right;
    right.p().set_value("5", 0, kMagenta);
    right.p().set_right_arrow(true);
    const Extent r = difference(plain, right.draw());
    EXPECT_GE(r.x0, 210);
    EXPECT_LE(r.x1, 220);
}

TEST(PromptBox, MessagePanelGrowsWithItsLines) {
    struct Case {
        const char* lines[3];
        int top;
    };
    // The panel covers x 60 to 259 and its bottom stays at row 129, so each further line raises
    // the top by 20 rows: 90, 70, then 50.
    for (const Case& c : {Case{{"ONE", "", ""}, 90}, Case{{"ONE", "TWO", ""}, 70},
                          Case{{"ONE", "TWO", "THREE"}, 50}}) {
        Box b;
        b.p().set_message(c.lines[0], c.lines[1], c.lines[2], 0xFFFFFF00);
        const std::vector<Pixel> layer = b.draw();
        EXPECT_EQ(layer[c.top * kW + 60], 0xBB444444u);
        EXPECT_EQ(layer[129 * kW + 259], 0xBB444444u);
        // The pixels just outside each edge must still be empty, so a panel one pixel too large
        // fails.
        EXPECT_EQ(layer[(c.top - 1) * kW + 60], 0u);
        EXPECT_EQ(layer[130 * kW + 60], 0u);
        EXPECT_EQ(layer[c.top * kW + 59], 0u);
        EXPECT_EQ(layer[c.top * kW + 260], 0u);
    }
    // A lone line is centred on row 110: font 5 rows 104 to 117.
    Box one;
    one.p().set_message("CALIBRATING", "", "", 0xFFFFFF00);
    const std::vector<Pixel> layer = one.draw();
    // Inside the panel, each pixel that is not the background colour counts as text.
    Extent text;
    for (int y = 90; y < 130; ++y)
        for (int x = 60; x < 260; ++x)
            if (layer[y * kW + x] != 0xBB444444u) {
                text.y0 = std::min(text.y0, y);
                text.y1 = std::max(text.y1, y);
            }
    EXPECT_GE(text.y0, 104);
    EXPECT_LE(text.y1, 117);
    // If no text were drawn, y0 would still be 240 and y1 -1, which this check rejects.
    EXPECT_GE(text.y1, text.y0 + 6) << "the capitals are drawn";
}

TEST(PromptBox, DigitEntryFillsTheCursorBox) {
    Box b;
    b.p().set_title("SQUAWK", 0, kMagenta);
    b.p().set_value("1234", PROMPT_VALUE_DIGIT_ENTRY, kMagenta);
    // Positions count from 0, so this selects the "2".
    b.p().set_cursor_position(1);
    b.p().set_cursor_style(PROMPT_CURSOR_FILLED);
    const Fonts& fonts = b.f.in->fonts;
    const int pitch = fonts.font_char_width(7, '1') + 5;
    const int w = fonts.font_text_width(7, "1234");
    // Four digits have three gaps of 5, 15 pixels in all, so the start moves left by 7 after
    // integer division, besides half the text width. With digits 10 wide and w 40, x0 is -7 - 20 +
    // 160 = 133.
    const int x0 = (5 - 5 * 4) / 2 - w / 2 + 160;
    // The box starts 3 pixels left of its digit and is one pitch wide. In the same example pitch
    // is 15, so it covers x 145 to 159, on rows 213 to 232.
    const int left = pitch + x0 - 3;
    const std::vector<Pixel> layer = b.draw();
    EXPECT_EQ(layer[213 * kW + left], kMagenta);
    EXPECT_EQ(layer[232 * kW + left + pitch - 1], kMagenta) << "or black under the digit";
    EXPECT_NE(layer[213 * kW + left - 1], kMagenta);
    EXPECT_NE(layer[213 * kW + left + pitch], kMagenta);
    EXPECT_NE(layer[233 * kW + left], kMagenta);
    // The cursor digit is drawn in black over the box; the others in the title colour.
    std::vector<Pixel> digit(kW * kH, kMagenta);
    // The expected picture is a black "2" on solid magenta at the same origin, so the comparison
    // covers the fill and the glyph together.
    fonts.font_draw_char(digit.data(), kW, kH, 7, x0 + fonts.font_char_width(7, '1') + 5, 213,
                         0xFF000000, '2');
    for (int y = 214; y < 233; ++y)
        for (int x = left; x < left + pitch; ++x)
            ASSERT_EQ(layer[y * kW + x], digit[y * kW + x]) << x << "," << y;
}

TEST(PromptBox, TextsAreBoundedAndClearKeepsOrDropsTheMessage) {
    Box b;
    b.p().set_title("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, kMagenta);
    // The 26 letters are cut to 15, whereas the 32 characters of the message below are kept whole.
    EXPECT_EQ(std::strlen(b.p().title()), 15u);
    b.p().set_message("check failure. Service required.", "", "", 0xFFFFFF00);
    EXPECT_STREQ(b.p().message(0), "check failure. Service required.");
    // This empties the title but leaves the message standing; clear() is needed to remove the
    // message too.
    b.p().clear_texts();
    EXPECT_STREQ(b.p().title(), "");
    EXPECT_STREQ(b.p().message(0), "check failure. Service required.");
    b.p().clear();
    EXPECT_STREQ(b.p().message(0), "");
}

}  // namespace
}  // namespace orbis::test
