/*
 * Holds the choice between automatic brightness and a manual level from 0 to 100, and shows it in
 * the prompt box. Events change the state in mode_event, brightness_prompt turns that state into
 * text, colours and arrows, and the drawing methods put it on screen. Both drawing methods return
 * at once while the mode is closed.
 */
#include "ui/brightness.h"

#include <algorithm>
#include <cstdio>

#include "gfx/fonts.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"

namespace orbis {

void Brightness::brightness_init() {
    mode_ = false;
    automatic_ = true;
    level_ = kStartLevel;
}

// Every event is used while the mode is open; only the knob turns change the level.
int Brightness::mode_event(int e) {
    const int n = is_knob_turn(e) ? input_.knob_step() : 0;
    // A clockwise step that would pass 100 is dropped whole, while an anticlockwise one may pass 0
    // and is pulled back by the clamp: from 98 a step of 5 leaves 98, from 3 it gives -2 and then
    // 0.
    if (e == EV_KNOB_CW && level_ + n <= kMaxLevel) level_ += n;
    if (e == EV_KNOB_CCW && level_ >= 0) level_ -= n;
    if (e == EV_RIGHT_UP) automatic_ = !automatic_;
    level_ = std::clamp(level_, 0, kMaxLevel);
    return EV_NONE;
}

BrightnessPrompt Brightness::brightness_prompt() const {
    BrightnessPrompt p;
    if (automatic_) {
        p.title = "AUTO BRT";
        p.title_colour = kAutoColour;
        p.value_colour = kAutoColour;
        return p;
    }
    p.title = "MANUAL BRT";
    p.title_colour = kManualColour;
    p.value_colour = kManualColour;
    // set_level stores its argument unchecked, so the clamp here keeps the text within three
    // digits and the terminator.
    std::snprintf(p.value, sizeof p.value, "%d", std::clamp(level_, 0, kMaxLevel));
    p.left_arrow = level_ != 0;
    p.right_arrow = level_ != kMaxLevel;
    return p;
}

void Brightness::brightness_draw() {
    if (!mode_) return;
    const BrightnessPrompt p = brightness_prompt();
    char title[PromptBox::kTextChars + 1];
    std::snprintf(title, sizeof title, "%.*s", static_cast<int>(p.title.size()), p.title.data());
    constexpr int kTitleFont5 = 0;
    prompt_.set_title(title, kTitleFont5, p.title_colour);
    prompt_.set_value(p.value, PROMPT_VALUE_FONT6, p.value_colour);
    prompt_.set_left_arrow(p.left_arrow);
    prompt_.set_right_arrow(p.right_arrow);
}

void Brightness::brightness_soft_keys(Pixel* layer) const {
    if (!mode_) return;
    constexpr int kLabelSize = 10;
    const Fonts& f = fonts_;
    const int font = f.font_for_size(kLabelSize);
    for (const SoftKeyLabel& l : {kDoneLabel, kModeLabel}) {
        char text[8];
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(l.text.size()), l.text.data());
        // The shadow goes first so that the label covers it.
        f.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, l.x + 1, l.y + 1,
                                 kLabelShadow, text);
        f.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, l.x, l.y, kLabelColour,
                                 text);
    }
}

}  // namespace orbis
