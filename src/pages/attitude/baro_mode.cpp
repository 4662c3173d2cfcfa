/*
 * Opens on a knob turn, changes the altimeter setting while open, and formats that setting for
 * display. attitude_knob() opens the mode; after that mode_event() changes the setting in the
 * hardware layer and prompt() reads it back from there. The flags kept here record whether the
 * mode is open, whether the standard setting is selected and whether anything changed; exit() uses
 * the last one to decide on a sync.
 */
#include "pages/attitude/baro_mode.h"

#include <cstdio>

#include "gfx/fonts.h"
#include "hw/hw_air_data.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_common.h"
#include "pages/fields/field_ids.h"
#include "pages/fields/fields.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr int kBaroUnitsInhg = 0;
constexpr int kTitleStyle = 0;
constexpr int kValueStyle = 1;
constexpr int kKeyFontSize = 10;

// At the low limit only the right arrow shows, at the high limit only the left, and between them
// both: 2810 gives right, 2992 both, 3100 left.
void set_arrows(BaroText& t, int value, BaroLimits limits) {
    const bool inside = value > limits.low && value < limits.high;
    t.left_arrow = inside || value != limits.low;
    t.right_arrow = inside || value == limits.low;
}

}  // namespace

BaroText baro_text(float setting, bool hpa) {
    BaroText t;
    if (hpa) {
        const int v = round_half_away(setting);
        std::snprintf(t.text, sizeof t.text, "%04d", v);
        set_arrows(t, v, kBaroLimitsHpa);
        return t;
    }
    // Whole hundredths serve both the text and the limit test: 29.92 becomes 2992, which splits
    // into 2992 / 100 = 29 and 2992 % 100 = 92.
    const int e = round_half_away(setting * 100.0f);
    std::snprintf(t.text, sizeof t.text, "%02d.%02d", e / 100, e % 100);
    set_arrows(t, e, kBaroLimitsInhg100);
    return t;
}

bool BaroMode::hpa_shown() const {
    return c_.settings.settings_get_byte(CFG_BARO_UNITS) != kBaroUnitsInhg;
}

void BaroMode::enter() {
    mode_ = true;
    changed_ = false;
}

void BaroMode::exit() {
    // Has to come before the flags are cleared. A second exit() finds mode_ false and marks
    // nothing.
    if (mode_ && changed_) c_.sync.sync_mark(SYNC_BARO);
    mode_ = false;
    changed_ = false;
}

bool BaroMode::changed_for_sequence() const {
    return changed_ && !autopilot_takes_altitude(c_);
}

bool BaroMode::offered() const {
    const FieldContext& page = c_.fields.context();
    return page.altitude_readout_present || page.baro_present || autopilot_takes_altitude(c_);
}

// The turn that opens the mode leaves the setting as it is.
int BaroMode::attitude_knob(int e) {
    if (is_knob_turn(e) && !mode_ && offered()) enter();
    return e;
}

void BaroMode::mark_changed() {
    changed_ = true;
    touched_ = true;
}

// Every event is used while the mode is open.
int BaroMode::mode_event(int e) {
    HwAirData& hw = c_.air_hw;
    switch (e) {
        case EV_KNOB_CW:
        case EV_KNOB_CCW: {
            const int n = c_.input.knob_step();
            hw.baro_setting_step(e == EV_KNOB_CW ? n : -n);
            std_ = false;
            mark_changed();
            break;
        }
        case EV_KNOB_HOLD:
            hw.baro_setting_remember();
            hw.baro_setting_standard();
            // A hold while the standard setting is already selected does not count as a change.
            if (!std_) mark_changed();
            std_ = true;
            break;
        case EV_RIGHT_UP:
            if (std_) {
                hw.baro_setting_recall();
            } else {
                // Remember comes before standard, so that what a later recall brings back is the
                // setting in use before the swap.
                hw.baro_setting_remember();
                hw.baro_setting_standard();
            }
            std_ = !std_;
            mark_changed();
            break;
        default:
            break;
    }
    return EV_NONE;
}

void BaroMode::prompt() {
    if (!mode_) return;
    const BaroText t = baro_text(c_.air_hw.baro_setting_display(), hpa_shown());
    PromptBox& box = c_.prompt;
    box.set_title("SET BARO", kTitleStyle, kPromptColour);
    box.set_value(t.text, kValueStyle, kPromptColour);
    box.set_left_arrow(t.left_arrow);
    box.set_right_arrow(t.right_arrow);
}

void BaroMode::key_label(Pixel* layer) const {
    if (!mode_) return;
    text_centred_shadowed(c_.fonts, layer, kKeyFontSize, kKeyX, kKeyY, kKeyColour, key_text());
}

}  // namespace orbis
