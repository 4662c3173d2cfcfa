#pragma once

#include <chrono>

namespace orbis {

// When a real-time host runs its ticks: one per period from a monotonic clock. After a stall
// (window dragged, machine loaded) it runs at most `max_catch_up` ticks back to back and then
// restarts the schedule from now, rather than running a burst.
class TickSchedule {
  public:
    using Clock = std::chrono::steady_clock;

    TickSchedule(Clock::time_point start, Clock::duration period, int max_catch_up)
        : next_(start + period), period_(period), max_catch_up_(max_catch_up) {}

    // The number of ticks to run at `now`; the schedule moves past them.
    int take_due(Clock::time_point now) {
        int due = 0;
        while (now >= next_ && due < max_catch_up_) {
            next_ += period_;
            ++due;
        }
        if (now >= next_) next_ = now + period_;
        return due;
    }

    Clock::time_point next() const { return next_; }
    Clock::duration period() const { return period_; }

    // A new period from `now` on (a new speed, the end of a pause): no catching up.
    void restart(Clock::time_point now, Clock::duration period) {
        period_ = period;
        next_ = now + period;
    }

    // Whole milliseconds from `now` until the next tick, rounded up, at least 1: sleeping that
    // long never wakes before the tick is due and never spins.
    int wait_ms(Clock::time_point now) const {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next_ - now).count();
        return ms < 1 ? 1 : static_cast<int>(ms);
    }

  private:
    Clock::time_point next_;
    Clock::duration period_;
    int max_catch_up_;
};

// The schedule of every real-time host (the window, the web page): 20 ms ticks, and after a
// stall (window dragged, tab hidden, machine loaded) at most five of them back to back.
inline constexpr auto kRealTimeTickPeriod = std::chrono::milliseconds(20);
inline constexpr int kMaxCatchUpTicks = 5;

// The real-time period at a speed factor: 20 ms at speed 1, 10 ms at speed 2.
inline TickSchedule::Clock::duration tick_period(double speed) {
    return std::chrono::duration_cast<TickSchedule::Clock::duration>(
        std::chrono::duration<double, std::milli>(20.0 / speed));
}

}  // namespace orbis
