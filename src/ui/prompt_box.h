#pragma once

#include <array>

#include "gfx/surface.h"

namespace orbis {

class Fonts;
class Sprites;

// How the value line is drawn.
enum PromptValueStyle : int {
    PROMPT_VALUE_FONT6 = 0,
    PROMPT_VALUE_FONT7 = 1,
    PROMPT_VALUE_DIGIT_ENTRY = 2,
    PROMPT_VALUE_FONT5 = 3,
    PROMPT_VALUE_TEXT_ENTRY_WIDE = 4,
    PROMPT_VALUE_TEXT_ENTRY = 5,
};

enum PromptCursorStyle : int {
    PROMPT_CURSOR_NONE = 0,
    PROMPT_CURSOR_OUTLINE = 1,
    PROMPT_CURSOR_FILLED = 2,
};

// The box at the bottom of the display through which every knob-driven mode shows its title,
// value, arrows, entry cursor and a three-line message panel. Modes fill it every frame.
class PromptBox {
  public:
    static constexpr int kTextChars = 15;
    // One more than the 31 the message lines are meant to hold: some of the system's own
    // notices are 32 characters long and must not lose their last character.
    static constexpr int kMessageChars = 32;
    static constexpr int kMessageLines = 3;

    PromptBox(const Fonts& fonts, const Sprites& sprites) : fonts_(fonts), sprites_(sprites) {}

    void set_title(const char* text, int style, Pixel colour);
    void set_value(const char* text, int style, Pixel colour);
    void set_left_arrow(bool on) { left_arrow_ = on; }
    void set_right_arrow(bool on) { right_arrow_ = on; }
    void set_cursor_position(int position) { cursor_position_ = position; }
    void set_cursor_style(int style) { cursor_style_ = style; }
    void set_message(const char* line1, const char* line2, const char* line3, Pixel colour);
    // Title, value, arrows and cursor; the message lines stay.
    void clear_texts();
    // Everything, message lines included.
    void clear();
    Pixel title_colour() const { return title_colour_; }
    int value_style() const { return value_style_; }
    int cursor_position() const { return cursor_position_; }

    void draw(Pixel* layer) const;

    const char* title() const { return title_.data(); }
    const char* value() const { return value_.data(); }
    Pixel value_colour() const { return value_colour_; }
    bool left_arrow() const { return left_arrow_; }
    bool right_arrow() const { return right_arrow_; }
    const char* message(int line) const { return message_[line].data(); }
    Pixel message_colour() const { return message_colour_; }

  private:
    void draw_box(Pixel* layer) const;
    void draw_value(Pixel* layer) const;
    void draw_entry(Pixel* layer, int font, int x0, int spacing) const;
    void draw_cursor_box(Pixel* layer, int left, int right) const;
    void draw_message(Pixel* layer) const;

    const Fonts& fonts_;
    const Sprites& sprites_;
    std::array<char, kTextChars + 1> title_{};
    int title_style_ = 0;
    Pixel title_colour_ = 0;
    std::array<char, kTextChars + 1> value_{};
    int value_style_ = 0;
    Pixel value_colour_ = 0;
    bool left_arrow_ = false;
    bool right_arrow_ = false;
    int cursor_position_ = 0;
    int cursor_style_ = 0;
    std::array<std::array<char, kMessageChars + 1>, kMessageLines> message_{};
    Pixel message_colour_ = 0;
};

}  // namespace orbis
