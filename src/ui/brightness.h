#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/surface.h"

namespace orbis {

class Fonts;
class InputDecoder;
class PromptBox;

// What the brightness mode shows in the prompt box each frame.
struct BrightnessPrompt {
    std::string_view title;
    std::uint32_t title_colour = 0;
    char value[4] = {};  // the level in decimal; empty in automatic mode
    std::uint32_t value_colour = 0;
    bool left_arrow = false;
    bool right_arrow = false;
};

// A soft-key label of the brightness mode: text centred at (x, y) over a shadow at (x+1, y+1).
struct SoftKeyLabel {
    std::string_view text;
    int x;
    int y;
};

// The display brightness adjuster: automatic, or a manual level 0..100 set with the knob.
class Brightness {
  public:
    static constexpr int kMaxLevel = 100;
    static constexpr int kStartLevel = 10;
    static constexpr std::uint32_t kAutoColour = 0xFFFFFFFF;
    static constexpr std::uint32_t kManualColour = 0xFFFF00FF;
    static constexpr std::uint32_t kLabelColour = 0xFF06F4CE;
    static constexpr std::uint32_t kLabelShadow = 0xFF303030;
    static constexpr SoftKeyLabel kDoneLabel{"DONE", 60, 225};
    static constexpr SoftKeyLabel kModeLabel{"MODE", 260, 225};

    Brightness(const Fonts& fonts, InputDecoder& input, PromptBox& prompt)
        : fonts_(fonts), input_(input), prompt_(prompt) {}

    // Start-up: closed, automatic, level 10.
    void brightness_init();
    void brightness_enter() { mode_ = true; }
    void brightness_exit() { mode_ = false; }

    bool mode() const { return mode_; }
    bool automatic() const { return automatic_; }
    int level() const { return level_; }
    void set_automatic(bool a) { automatic_ = a; }
    void set_level(int level) { level_ = level; }

    BrightnessPrompt brightness_prompt() const;
    // Each frame while the mode is open: the prompt into the prompt box, and the "DONE"/"MODE"
    // labels over the buttons.
    void brightness_draw();
    void brightness_soft_keys(Pixel* layer) const;

    bool mode_active() const { return mode_; }
    int mode_event(int e);
    void mode_end() { brightness_exit(); }

  private:
    const Fonts& fonts_;
    InputDecoder& input_;
    PromptBox& prompt_;
    bool mode_ = false;
    bool automatic_ = true;
    int level_ = kStartLevel;
};

}  // namespace orbis
