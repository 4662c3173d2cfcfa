#pragma once

namespace orbis {

class Dispatcher;
class HwPanel;
class Settings;

// Turns the control latches into at most one event per frame pass and holds it until the
// dispatcher has taken it. Also keeps the knob speed for accelerated editors and the one-second
// blink phase.
class InputDecoder {
  public:
    static constexpr int kLongHoldPasses = 100;
    static constexpr int kMaxKnobStep = 40;

    InputDecoder(Dispatcher& dispatch, const Settings& settings, HwPanel& hw_panel)
        : dispatch_(dispatch), settings_(settings), hw_panel_(hw_panel) {}

    // Start-up: everything cleared, controls already held taken as down.
    void input_reset();
    // Once per frame pass, before the dispatcher.
    void input_decode();
    // Acceleration step for value editors: 1 .. 40.
    int knob_step();

    int pending_event() const { return pending_event_; }
    // The dispatcher's hand-over: returns the pending event and leaves none.
    int take_event();
    int knob_speed() const { return knob_speed_; }

    void blink_toggle() { blink_phase_ ^= 1; }
    int blink_on() const { return blink_phase_; }

  private:
    struct Control {
        int down = 0;
        int timing = 0;
        int count = 0;
    };

    bool decode_both(int l, int r);
    bool decode_holds();
    bool decode_knob(int k);
    bool decode_button(Control& c, int latch, int down_event, int up_event);
    void release(Control& c, int up_event);
    void clear_counts();

    Dispatcher& dispatch_;
    const Settings& settings_;
    HwPanel& hw_panel_;
    int pending_event_ = 0;
    Control knob_{};
    Control left_{};
    Control right_{};
    int both_ = 0;
    int swallow_release_ = 0;
    int knob_speed_ = 0;
    int blink_phase_ = 0;
};

}  // namespace orbis
