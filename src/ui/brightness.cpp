#include "ui/brightness.h"

#include <algorithm>
#include <cstdio>

#include "core/instrument.h"

namespace orbis {

void Brightness::brightness_init() {
    mode_ = false;
    automatic_ = true;
    level_ = kStartLevel;
}

// Every event is used while the mode is open; only the knob turns change the level.
int Brightness::mode_event(int e) {
    const int n = is_knob_turn(e) ? in_.input.knob_step() : 0;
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
    std::snprintf(p.value, sizeof p.value, "%d", std::clamp(level_, 0, kMaxLevel));
    p.left_arrow = level_ != 0;
    p.right_arrow = level_ != kMaxLevel;
    return p;
}

void Brightness::brightness_draw() {
    if (!mode_) return;
    // (The prompt goes into the prompt box and the two labels are drawn here once the prompt box
    // and the fonts are in.)
}

}  // namespace orbis
