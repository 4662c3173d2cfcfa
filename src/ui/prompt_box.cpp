/*
 * Keeps the texts, styles and cursor of the prompt box and paints them on request. The setters
 * only store; draw() reads that state without changing it, so it must follow the setters within a
 * frame. Title and value share the box at the bottom, while the message lines have a panel of
 * their own above it and survive clear_texts(). Entry values take a separate path, character by
 * character, because the cursor box needs the position of a single character.
 */
#include "ui/prompt_box.h"

#include <cstdio>
#include <cstring>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kBoxTop = 194;
constexpr int kEntryTop = 213;
constexpr int kEntryBoxHeight = 20;
constexpr Pixel kMessagePanel = 0xBB444444;
constexpr Pixel kBlack = 0xFF000000;

// Longer text is cut to N - 1 characters and the result is always terminated; null gives an empty
// text. As the text is copied, the caller's buffer may be reused at once.
template <std::size_t N>
void copy_text(std::array<char, N>& dst, const char* src) {
    std::snprintf(dst.data(), N, "%s", src != nullptr ? src : "");
}

// The value fonts of the plain styles; entry styles are drawn character by character.
int value_font(int style) {
    switch (style) {
        case PROMPT_VALUE_FONT7:
        case PROMPT_VALUE_DIGIT_ENTRY:
            return 7;
        case PROMPT_VALUE_FONT5:
            return 5;
        default:
            return 6;
    }
}

}  // namespace

void PromptBox::set_title(const char* text, int style, Pixel colour) {
    copy_text(title_, text);
    title_style_ = style;
    title_colour_ = colour;
}

void PromptBox::set_value(const char* text, int style, Pixel colour) {
    copy_text(value_, text);
    value_style_ = style;
    value_colour_ = colour;
}

void PromptBox::set_message(const char* line1, const char* line2, const char* line3, Pixel colour) {
    copy_text(message_[0], line1);
    copy_text(message_[1], line2);
    copy_text(message_[2], line3);
    message_colour_ = colour;
}

// An empty first character is what draw() tests, so clearing it is enough. Styles and colours keep
// their last values until the next set_title() or set_value().
void PromptBox::clear_texts() {
    title_[0] = '\0';
    value_[0] = '\0';
    left_arrow_ = false;
    right_arrow_ = false;
    cursor_position_ = 0;
    cursor_style_ = 0;
}

void PromptBox::clear() {
    clear_texts();
    for (auto& line : message_)
        line[0] = '\0';
}

void PromptBox::draw(Pixel* layer) const {
    if (title_[0] != '\0' || value_[0] != '\0') {
        draw_box(layer);
        draw_value(layer);
    }
    // The first line decides for the whole panel: when it is empty, the other two are not drawn
    // either.
    if (message_[0][0] != '\0') draw_message(layer);
}

void PromptBox::draw_box(Pixel* layer) const {
    const Fonts& f = fonts_;
    const Sprite& box = sprites_.sprite(IMG_PROMPT_BOX);
    if (box.pixels != nullptr)
        gfx_copy_image(layer, box.pixels, kW, kH, 160 - box.width / 2, kBoxTop, box.width,
                       box.height);
    if (left_arrow_) f.font_draw_text_centred(layer, kW, kH, 6, 105, 223, value_colour_, "{");
    if (right_arrow_) f.font_draw_text_centred(layer, kW, kH, 6, 215, 223, value_colour_, "}");
    const int title_font = title_style_ == 1 ? 6 : 5;
    // Without a value the title moves down 10 pixels, to the middle of the space the two lines
    // would share.
    const int title_y = value_[0] != '\0' ? 204 : 214;
    f.font_draw_text_centred(layer, kW, kH, title_font, 160, title_y, title_colour_, title_.data());
}

void PromptBox::draw_value(Pixel* layer) const {
    const Fonts& f = fonts_;
    const int len = static_cast<int>(std::strlen(value_.data()));
    switch (value_style_) {
        case PROMPT_VALUE_DIGIT_ENTRY: {
            const int w = f.font_text_width(7, value_.data());
            // Centres the text with its gaps on x 160. Four digits with a text width of 40 have
            // three gaps of 5 and so take 55 pixels: -7 - 20 + 160 starts them at 133.
            draw_entry(layer, 7, (5 - 5 * len) / 2 - w / 2 + 160, 5);
            return;
        }
        case PROMPT_VALUE_TEXT_ENTRY_WIDE:
        case PROMPT_VALUE_TEXT_ENTRY: {
            const int spacing = value_style_ == PROMPT_VALUE_TEXT_ENTRY_WIDE ? 5 : 2;
            const int w = f.font_text_width(6, value_.data());
            // The same centring with a variable gap: three characters of total width 30 at spacing
            // 5 take 40 pixels and start at 160 - 15 - 5 = 140.
            draw_entry(layer, 6, 160 - w / 2 + (len * -spacing + spacing) / 2, spacing);
            return;
        }
        default:
            f.font_draw_text_centred(layer, kW, kH, value_font(value_style_), 160, 222,
                                     value_colour_, value_.data());
    }
}

// Entry values: one character at a time, spaced apart, with a box on the cursor character.
// Digit entry places the box on a fixed pitch (the width of "1" plus the spacing); text entry
// boxes exactly the cursor character.
void PromptBox::draw_entry(Pixel* layer, int font, int x0, int spacing) const {
    const Fonts& f = fonts_;
    bool boxed = cursor_style_ == PROMPT_CURSOR_OUTLINE || cursor_style_ == PROMPT_CURSOR_FILLED;
    int left = 0;
    int right = 0;
    // If "1" is 11 wide, the pitch is 16; with x0 at 133, cursor position 2 gives a box from 162
    // to 178 around the digit starting at 165. The position is not compared with the text length
    // here, so a cursor just past the last digit still gets its box.
    if (font == 7) {
        const int pitch = f.font_char_width(7, '1') + 5;
        left = cursor_position_ * pitch + x0 - 3;
        right = left + pitch;
    } else if (cursor_position_ < 0 ||
               cursor_position_ >= static_cast<int>(std::strlen(value_.data()))) {
        boxed = false;  // no character to box
    } else {
        left = x0;
        // Character widths differ in text entry, so the left edge is the sum of the characters
        // before the cursor, each with its gap.
        for (int i = 0; i < cursor_position_; ++i)
            left += f.font_char_width(font, value_[i]) + spacing;
        right = left + f.font_char_width(font, value_[cursor_position_]);
    }
    // The box goes first, since a filled one would otherwise cover its character.
    if (boxed) draw_cursor_box(layer, left, right);
    int x = x0;
    for (int i = 0; value_[i] != '\0'; ++i) {
        // On a filled box, which has the title colour, the character turns black to stay readable.
        // Entry characters otherwise use the title colour, not the value colour.
        const bool inverse = cursor_style_ == PROMPT_CURSOR_FILLED && i == cursor_position_;
        f.font_draw_char(layer, kW, kH, font, x, kEntryTop, inverse ? kBlack : title_colour_,
                         value_[i]);
        x += f.font_char_width(font, value_[i]) + spacing;
    }
}

void PromptBox::draw_cursor_box(Pixel* layer, int left, int right) const {
    const int bottom = kEntryTop + kEntryBoxHeight;
    if (cursor_style_ == PROMPT_CURSOR_FILLED) {
        gfx_fill_box(layer, kW, kH, left, kEntryTop, right, bottom, title_colour_);
        return;
    }
    const auto l = static_cast<float>(left);
    const auto r = static_cast<float>(right);
    const auto t = static_cast<float>(kEntryTop);
    const auto b = static_cast<float>(bottom);
    gfx_line_aa(layer, kW, kH, l, t, r, t, title_colour_);
    gfx_line_aa(layer, kW, kH, r, t, r, b, title_colour_);
    gfx_line_aa(layer, kW, kH, r, b, l, b, title_colour_);
    gfx_line_aa(layer, kW, kH, l, b, l, t, title_colour_);
}

void PromptBox::draw_message(Pixel* layer) const {
    int empty = 0;
    for (const auto& line : message_)
        empty += line[0] == '\0' ? 1 : 0;
    // The panel grows upwards from a fixed bottom at 130, 20 pixels a line. Three lines give r =
    // 60, a top at 50 and text at 70, 90 and 110; a first line alone gives r = 20, a top at 90 and
    // text at 110.
    const int r = 60 - 20 * empty;
    gfx_fill_box(layer, kW, kH, 60, 110 - r, 260, 130, kMessagePanel);
    for (int k = 0; k < kMessageLines; ++k) {
        if (message_[k][0] == '\0') continue;
        fonts_.font_draw_text_centred(layer, kW, kH, 5, 160, 130 - r + 20 * k, message_colour_,
                                      message_[k].data());
    }
}

}  // namespace orbis
