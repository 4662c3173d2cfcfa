#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace orbis {

// Milliseconds of run time: the wall clock scaled by a rate (the speed, 0 while paused), plus
// whatever is added by hand (a single step). Every rate change folds the time so far in.
class ScaledClock {
  public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now, double ms, double rate);
    bool started() const { return started_; }
    void set_rate(Clock::time_point now, double rate);
    void add(double ms) { base_ms_ += ms; }
    double ms(Clock::time_point now) const;

  private:
    bool started_ = false;
    Clock::time_point since_{};
    double base_ms_ = 0.0;
    double rate_ = 1.0;
};

// Pause, single steps and the speed factor of a real-time run. The firmware's clock advances
// with ticks only, so none of this changes what a tick does: only when ticks run.
class TimeControl {
  public:
    using Clock = ScaledClock::Clock;
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 8.0;
    static constexpr std::uint64_t kMaxSteps = 1000000;

    bool paused() const { return paused_; }
    double speed() const { return speed_; }
    std::uint64_t steps_pending() const { return steps_; }

    void pause();
    void resume();
    void toggle_pause() { paused_ ? resume() : pause(); }
    // Queues n single ticks (up to kMaxSteps); a running clock is paused first.
    void step(std::uint64_t n);
    // Within kMinSpeed to kMaxSpeed; false (nothing changes) otherwise.
    bool set_speed(double speed);
    // Halves or doubles the speed, within the limits.
    void slower();
    void faster();

    // A tick may run now: running, or paused with a step queued.
    bool may_tick() const { return !paused_ || steps_ > 0; }
    // A tick ran: a step is used up, and its 20 ms count on the run clock.
    void ticked();
    // Bumped by every change, so a host can see that its schedule or title is out of date.
    std::uint64_t generation() const { return generation_; }

    // The run clock (recordings' times): started by the first tick at 20 ms.
    double run_ms(Clock::time_point now);

    // "paused", "speed 2x", "paused, speed 0.5x", or "" at speed 1 while running.
    std::string status_text() const;

  private:
    void changed();

    bool paused_ = false;
    double speed_ = 1.0;
    std::uint64_t steps_ = 0;
    std::uint64_t generation_ = 0;
    ScaledClock clock_;
};

// A speed factor for people: "0.25", "0.5", "2", "8".
std::string format_speed(double speed);

}  // namespace orbis
