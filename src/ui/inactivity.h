#pragma once

namespace orbis {

class UiStatus;
class PromptBox;

// Ends every mode 30 seconds after the last control event.
class Inactivity {
  public:
    static constexpr int kTimeoutSeconds = 30;

    Inactivity(PromptBox& prompt, UiStatus& dispatch) : prompt_(prompt), dispatch_(dispatch) {}

    void inactivity_reset() { counter_ = kTimeoutSeconds; }
    // Once a second.
    void inactivity_tick();
    int counter() const { return counter_; }

  private:
    PromptBox& prompt_;
    UiStatus& dispatch_;
    int counter_ = 0;
};

}  // namespace orbis
