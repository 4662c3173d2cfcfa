/*
 * Runs the heading adjustment from enter() to exit(). Knob turns go to the attitude hardware at
 * once and are also added to a local copy, which the prompt shows; other units are told through
 * the sync mark only when the adjustment ends.
 */
#include "pages/heading/dg_adjust.h"

#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "hw/hw_attitude.h"
#include "hw/hw_magnetometer.h"
#include "nav/state_sync.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr int kTitleStyle = 0;
constexpr int kValueStyle = 1;

}  // namespace

void dg_adjust_text(float heading, char* out, int size) {
    int v = 0;
    // Rounding can reach 360 again, so 359.6 becomes 360, then 0, and shows as "360". A non-finite
    // heading also shows as "360".
    if (std::isfinite(heading)) v = static_cast<int>(std::round(wrap360(heading))) % 360;
    if (v == 0) v = 360;
    std::snprintf(out, static_cast<std::size_t>(size), "%03d", v);
}

void DgAdjust::enter() {
    active_ = true;
    changed_ = false;
    adjusted_ = c_.flight.heading().value;
}

void DgAdjust::exit() {
    // Marks once for the whole adjustment, and only if something changed. A second exit() does
    // nothing, as active_ is already false.
    if (active_ && changed_) c_.sync.sync_mark(SYNC_HEADING);
    active_ = false;
}

// The remote magnetometer on serial port 4, or an internal one the unit can use.
bool DgAdjust::magnetic_reference() const {
    return c_.settings.settings_get(CFG_SERIAL_4) == 1 || c_.mag_hw.hw_int_mag_available();
}

int DgAdjust::mode_event(int e) {
    if (!active_) return e;
    switch (e) {
        case EV_KNOB_CW:
        case EV_KNOB_CCW: {
            const int n = c_.input.knob_step();
            const int step = e == EV_KNOB_CW ? n : -n;
            // The sum is not folded and may pass 360 or go below 0; dg_adjust_text folds it for
            // display.
            adjusted_ += static_cast<float>(step);
            c_.attitude_hw.hw_heading_adjust(step);
            changed_ = true;
            return EV_NONE;
        }
        case EV_KNOB_HOLD:
            // Without a magnetic reference the hold counts as unused: the tape still swallows it,
            // the page passes it on.
            if (!magnetic_reference()) break;
            c_.attitude_hw.hw_heading_set_offset(0);
            adjusted_ = c_.flight.heading().value;
            changed_ = true;
            return EV_NONE;
        default:
            break;
    }
    return variant_ == VARIANT_TAPE ? EV_NONE : e;
}

void DgAdjust::prompt() {
    if (!active_) return;
    char text[8];
    dg_adjust_text(adjusted_, text, sizeof text);
    PromptBox& box = c_.prompt;
    box.set_title("DG ADJ", kTitleStyle, kPromptColour);
    box.set_value(text, kValueStyle, kPromptColour);
    box.set_left_arrow(true);
    box.set_right_arrow(true);
}

}  // namespace orbis
