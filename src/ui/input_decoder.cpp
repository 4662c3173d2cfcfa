/*
 * Turns the polled levels of the knob and two buttons into single events held in pending_event_
 * until take_event empties it. Each pass tries both buttons, long holds, the knob, left and right
 * in that order, and looks at knob rotation only if none of them gave an event. A long hold or a
 * press of both sets swallow_release_, so the release that follows is not also reported as a
 * click.
 */
#include "ui/input_decoder.h"

#include <cstdlib>

#include "hw/hw_panel.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"

namespace orbis {

void InputDecoder::input_reset() {
    dispatch_.decoder_reset(settings_.settings_get_byte(CFG_UNIT_FUNCTION));
    knob_ = {};
    left_ = {};
    right_ = {};
    pending_event_ = 0;
    both_ = 0;
    blink_phase_ = 0;
    knob_speed_ = 0;
    // Starting from the present levels keeps a control held alone during the reset from giving a
    // down event.
    knob_.down = hw_panel_.hw_knob_pressed();
    left_.down = hw_panel_.hw_left_pressed();
    right_.down = hw_panel_.hw_right_pressed();
}

int InputDecoder::take_event() {
    const int e = pending_event_;
    pending_event_ = 0;
    return e;
}

// Slow turning moves by 1: one detent step stores speed 2 and returns 1, while two store 4 and
// return 4, or the maximum if that is lower.
int InputDecoder::knob_step() {
    if (knob_speed_ <= 2) return 1;
    if (knob_speed_ > kMaxKnobStep) knob_speed_ = kMaxKnobStep;
    return knob_speed_;
}

void InputDecoder::clear_counts() {
    knob_.count = 0;
    left_.count = 0;
    right_.count = 0;
}

// Both buttons going down together, or both up again; true when an event was produced.
bool InputDecoder::decode_both(int l, int r) {
    if (l == 1 && both_ == 0 && r == 1) {
        pending_event_ = EV_BOTH_DOWN;
        left_ = {1, 1, 0};
        right_ = {1, 1, 0};
        both_ = 1;
        swallow_release_ = 1;
        return true;
    }
    if (l == 0 && both_ == 1 && r == 0) {
        pending_event_ = EV_BOTH_UP;
        left_ = {};
        right_ = {};
        both_ = 0;
        return true;
    }
    return false;
}

// Long holds in knob, left, right order; the first that fires ends the step.
bool InputDecoder::decode_holds() {
    struct Hold {
        Control& c;
        int event;
    };
    const Hold holds[] = {{knob_, EV_KNOB_HOLD}, {left_, EV_LEFT_HOLD}, {right_, EV_RIGHT_HOLD}};
    for (const Hold& h : holds) {
        if (h.c.timing == 0) continue;
        // Testing for equality makes a hold fire once, as the count then runs on past the limit.
        // Passes with an event still waiting are not counted.
        if (++h.c.count != kLongHoldPasses) continue;
        pending_event_ = h.event;
        swallow_release_ = 1;
        return true;
    }
    return false;
}

void InputDecoder::release(Control& c, int up_event) {
    if (swallow_release_ == 0)
        pending_event_ = up_event;
    else
        swallow_release_ = 0;
    c.timing = 0;
    c.down = 0;
    clear_counts();
}

bool InputDecoder::decode_knob(int k) {
    if (k == 1 && knob_.down == 0) {
        pending_event_ = EV_KNOB_DOWN;
        // A mark left by an earlier hold must not swallow the release of this new press.
        swallow_release_ = 0;
        knob_.timing = knob_.down = 1;
        clear_counts();
        return true;
    }
    if (k == 0 && knob_.down == 1) {
        release(knob_, EV_KNOB_UP);
        return true;
    }
    return false;
}

// A button's release while both are down gives no up event (the both-up event follows).
bool InputDecoder::decode_button(Control& c, int latch, int down_event, int up_event) {
    if (latch == 1 && c.down == 0) {
        pending_event_ = down_event;
        swallow_release_ = 0;
        c.timing = c.down = 1;
        clear_counts();
        return true;
    }
    if (latch == 0 && c.down == 1) {
        release(c, both_ == 0 ? up_event : EV_NONE);
        return true;
    }
    return false;
}

void InputDecoder::input_decode() {
    // Nothing is polled until the last event is taken, so it cannot be overwritten.
    if (pending_event_ != 0) return;
    const int k = hw_panel_.hw_knob_pressed();
    const int l = hw_panel_.hw_left_pressed();
    const int r = hw_panel_.hw_right_pressed();

    if (!decode_both(l, r)) {
        if (!decode_holds() && !decode_knob(k) &&
            !decode_button(left_, l, EV_LEFT_DOWN, EV_LEFT_UP))
            decode_button(right_, r, EV_RIGHT_DOWN, EV_RIGHT_UP);
        // (After a right push r is 1, so this never undoes anything the push did.)
        if (r == 0 && l == 0) both_ = 0;
    }
    // Returning before the steps are taken leaves the rotation unread on this pass.
    if (pending_event_ != 0) return;
    const int s = hw_panel_.hw_take_knob_steps();
    if (s > 0) pending_event_ = EV_KNOB_CW;
    if (s < 0) pending_event_ = EV_KNOB_CCW;
    knob_speed_ = std::abs(2 * s);
}

}  // namespace orbis
