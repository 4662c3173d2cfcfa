/*
 * Keeps the selected altitude and vertical speed, which change by knob while their mode is open or
 * by values from the link. A new altitude clears the capture, notes whether the aircraft is below
 * it and restarts the alerter. Each frame then compares the current altitude with the selection,
 * first for the capture, which can zero the vertical speed, then for the alerter state, and last
 * fills the prompt. The 500 ms tick runs separately and times the flashing and the life of an
 * alert nobody has taken.
 */
#include "pages/attitude/altitude_select.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "hw/hw_air_data.h"
#include "nav/demo_flight.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_common.h"
#include "pages/fields/field_ids.h"
#include "pages/fields/fields.h"
#include "sensors/altimeter.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr Pixel kPromptColour = 0xFFFF00FF;
constexpr int kStyleSmall = 0;
constexpr int kStyleLarge = 1;
constexpr int kStep = 100;
constexpr int kCaptureBand = 100;
constexpr int kLevelOffBand = 50;
constexpr int kNearFeet = 200;
constexpr int kAtFeet = 100;
constexpr int kAwayFeet = 400;

// Nearest 100 feet per minute, within +-3000.
int round_vs(float v) {
    const int r = round_half_away(v / 100.0f) * kStep;
    // Here r is a multiple of 100, so the first value past the limit is 3100, and 3000 passes
    // unchanged.
    if (r >= AltitudeSelect::kMaxVs + kStep) return AltitudeSelect::kMaxVs;
    if (r <= -AltitudeSelect::kMaxVs - kStep) return -AltitudeSelect::kMaxVs;
    return r;
}

// In 64 bits: near INT_MIN the remainder taken off would overflow.
int floor_to_hundred(int v) {
    const std::int64_t w = v;
    // The second modulo makes the remainder positive, so negative values also round down: -250
    // gives m = 50 and a result of -300.
    const std::int64_t m = ((w % kStep) + kStep) % kStep;
    return static_cast<int>(std::clamp<std::int64_t>(w - m, INT_MIN / kStep * kStep, INT_MAX));
}

std::int64_t distance(int a, int b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return d < 0 ? -d : d;
}

}  // namespace

AltitudeSelect::AltitudeSelect(const AirContext& c) : c_(c) {}

void AltitudeSelect::init() {
    Settings& s = c_.settings;
    selected_ = s.settings_get(CFG_ALT_BUG);
    // The "OFF" marker lies above the altitude limit, so it needs its own exemption or each start
    // would replace it with the default.
    if (selected_ != kOff && (selected_ < 0 || selected_ > kMaxAltitude)) {
        selected_ = kDefaultAltitude;
        s.settings_set(CFG_ALT_BUG, selected_);
    }
    alt_mode_ = false;
    selected_vs_ = 0;
    vs_mode_ = false;
}

void AltitudeSelect::alt_enter() {
    alt_mode_ = true;
    alt_changed_ = false;
}

void AltitudeSelect::alt_exit() {
    // alt_enter clears the flag and a knob turn sets it, so opening and closing the mode without a
    // turn marks nothing.
    if (alt_changed_) c_.sync.sync_mark(SYNC_SELECTED_ALTITUDE);
    alt_mode_ = false;
    alt_changed_ = false;
}

void AltitudeSelect::vs_enter() {
    vs_mode_ = true;
    vs_changed_ = false;
}

void AltitudeSelect::vs_exit() {
    if (vs_changed_) c_.sync.sync_mark(SYNC_SELECTED_VS);
    vs_mode_ = false;
    vs_changed_ = false;
}

bool AltitudeSelect::alt_offered() const {
    return autopilot_takes_altitude(c_) || c_.fields.context().selected_altitude_present;
}

bool AltitudeSelect::vs_offered() const {
    return serial_autopilot_takes_altitude(c_);
}

bool AltitudeSelect::alt_changed_for_sequence() const {
    return alt_changed_ && !autopilot_takes_altitude(c_);
}

bool AltitudeSelect::vs_changed_for_sequence() const {
    return vs_changed_ && !autopilot_takes_altitude(c_);
}

// Both demo settings fly the demo altitude here, not only the full demo.
int AltitudeSelect::current_altitude() const {
    if (c_.flight.demo_active()) return c_.flight.demo_altitude();
    return c_.air_hw.hw_altitude();
}

int AltitudeSelect::current_vs() {
    if (c_.flight.demo_full()) return static_cast<int>(c_.flight.vertical_speed().value);
    return c_.demo.read_vertical_speed();
}

// The vertical speed that the new selection is to be flown with.
void AltitudeSelect::rederive_vs() {
    // The sources are tried in order: the demo, then a speed dialled by hand and not yet used up
    // by a capture, then the measured speed if it is valid and the old selection was a number.
    // Otherwise zero remains.
    float v = 0.0f;
    if (c_.flight.demo_active())
        v = static_cast<float>(current_vs());
    else if (vs_changed_ && !captured_)
        v = static_cast<float>(selected_vs_);
    else if (c_.air_hw.hw_vs_valid() && altitude_set())
        v = c_.air_hw.hw_vertical_speed();
    selected_vs_ = round_vs(v);
}

// Cyclic: 0 .. 25000, "OFF", 0 ..
void AltitudeSelect::step_altitude(int delta) {
    if (altitude_set() || delta == 0) {
        // From 24900 a step of +200 gives 25100 and so "OFF"; from 100 a step of -200 does the
        // same. A zero step keeps "OFF", since 65535 becomes 65500, still above the limit.
        const int v = (selected_ + delta) / kStep * kStep;
        selected_ = v > kMaxAltitude || v < 0 ? kOff : v;
        return;
    }
    selected_ = delta > 0 ? 0 : kMaxAltitude;
}

void AltitudeSelect::selection_made() {
    captured_ = false;
    // The side is fixed at selection time and tells update_capture from which direction to expect
    // the altitude.
    below_ = current_altitude() < selected_;
    c_.settings.settings_set(CFG_ALT_BUG, selected_);
}

int AltitudeSelect::alt_event(int e) {
    if (!is_knob_turn(e)) return EV_NONE;
    // Must come before the selection changes: it reads captured_ and altitude_set() as they stood
    // for the old altitude.
    rederive_vs();
    alt_changed_ = true;
    state_ = AWAY;
    const int n = c_.input.knob_step();
    step_altitude(e == EV_KNOB_CW ? kStep * n : -kStep * n);
    selection_made();
    return EV_NONE;
}

int AltitudeSelect::vs_event(int e) {
    if (!is_knob_turn(e)) return EV_NONE;
    vs_changed_ = true;
    const int v = (selected_vs_ + (e == EV_KNOB_CW ? kStep : -kStep)) / kStep * kStep;
    selected_vs_ = v >= kMaxVs ? kMaxVs : v < -kMaxVs ? -kMaxVs : v;
    return EV_NONE;
}

// "OFF" arrives as itself: rounding it down would leave a number that is neither a selection
// nor the "OFF" marker.
void AltitudeSelect::set_selected_altitude(int feet) {
    selected_ = feet == kOff ? kOff : floor_to_hundred(feet);
    captured_ = false;
    state_ = AWAY;
    below_ = current_altitude() < selected_;
    c_.settings.settings_set(CFG_ALT_BUG, selected_);
}

void AltitudeSelect::set_selected_vs(int fpm) {
    selected_vs_ = round_vs(static_cast<float>(fpm));
}

void AltitudeSelect::update_capture(int a) {
    const std::int64_t s = selected_;
    const std::int64_t h = a;
    // With 5000 selected from below, capture comes at 4900 and levelling at 4950; from above, at
    // 5100 and 5050. The tests are one-sided, so an altitude that jumps past the target between
    // frames still captures. An open altitude mode holds off a new capture.
    if (!alt_mode_ && !captured_) {
        captured_ = below_ ? h + kCaptureBand >= s : s >= h - kCaptureBand;
        return;
    }
    const bool levelling = below_ ? h + kLevelOffBand >= s : s >= h - kLevelOffBand;
    if (!vs_mode_ && captured_ && levelling) {
        // Marked only on the change to zero, not again on each later frame inside the band.
        if (selected_vs_ != 0) c_.sync.sync_mark(SYNC_SELECTED_VS);
        selected_vs_ = 0;
    }
}

void AltitudeSelect::update_state(int a) {
    const std::int64_t d = distance(a, selected_);
    const int before = state_;
    // One transition per frame, so a jump from AWAY to 50 feet off still passes through NEAR and
    // raises its alert. Leaving NEAR outwards takes 400 feet against 200 to enter, which stops
    // flicker at the edge.
    switch (state_) {
        case AWAY:
            if (d <= kNearFeet) state_ = NEAR;
            break;
        case NEAR:
            if (d <= kAtFeet)
                state_ = AT;
            else if (d >= kAwayFeet)
                state_ = AWAY;
            break;
        case AT:
            if (d > kAtFeet) state_ = DRIFTING;
            break;
        case DRIFTING:
            if (d >= kNearFeet)
                state_ = NEAR;
            else if (d <= kAtFeet)
                state_ = AT;
            break;
        default:
            state_ = AWAY;
            break;
    }
    // Reaching NEAR while the altitude mode is open stays silent, and closing the mode does not
    // raise the alert later, because the state is then already NEAR.
    if (state_ == NEAR && before != NEAR && !alt_mode_) {
        alert_pending_ = true;
        flash_count_ = kFlashTicks;
    }
}

void AltitudeSelect::prompt() const {
    PromptBox& box = c_.prompt;
    char text[12];
    if (alt_mode_) {
        box.set_title("SET ALT", kStyleSmall, kPromptColour);
        if (altitude_set()) {
            std::snprintf(text, sizeof text, "%d", selected_);
            box.set_value(text, kStyleLarge, kPromptColour);
        } else {
            box.set_value("OFF", kStyleSmall, kPromptColour);
        }
        box.set_left_arrow(true);
        box.set_right_arrow(true);
        return;
    }
    if (!vs_mode_) return;
    box.set_title("SET VS", kStyleSmall, kPromptColour);
    std::snprintf(text, sizeof text, "%d", selected_vs_);
    box.set_value(text, kStyleLarge, kPromptColour);
    // At 3000 only the left arrow remains, at -3000 only the right one.
    const bool inside = selected_vs_ > -kMaxVs && selected_vs_ < kMaxVs;
    box.set_left_arrow(inside || selected_vs_ != -kMaxVs);
    box.set_right_arrow(inside || selected_vs_ == -kMaxVs);
}

void AltitudeSelect::frame() {
    const int a = current_altitude();
    update_capture(a);
    update_state(a);
    prompt();
}

void AltitudeSelect::tick_500ms() {
    flash_phase_ = !flash_phase_;
    // Ten ticks count the flashing down over about five seconds; the next tick drops an alert
    // still waiting.
    if (flash_count_ != 0)
        --flash_count_;
    else
        alert_pending_ = false;
}

AlerterDisplay AltitudeSelect::display_state() const {
    switch (state_) {
        case NEAR:
        case DRIFTING:
            return flash_phase_ && flash_count_ != 0 ? ALERTER_SHOW_FLASH : ALERTER_SHOW_NEAR;
        case AT:
            return ALERTER_SHOW_AT;
        default:
            return ALERTER_SHOW_AWAY;
    }
}

bool AltitudeSelect::take_alert() {
    const bool a = alert_pending_;
    // Leaves flash_count_ running, so the field goes on flashing after the alert is taken.
    alert_pending_ = false;
    return a;
}

}  // namespace orbis
