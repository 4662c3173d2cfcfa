#pragma once

namespace orbis {

class Instrument;

// Ends every mode 30 seconds after the last control event.
class Inactivity {
  public:
    static constexpr int kTimeoutSeconds = 30;

    explicit Inactivity(Instrument& in) : in_(in) {}

    void inactivity_reset() { counter_ = kTimeoutSeconds; }
    // Once a second.
    void inactivity_tick();
    int counter() const { return counter_; }

  private:
    Instrument& in_;
    int counter_ = 0;
};

}  // namespace orbis
