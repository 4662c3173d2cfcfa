/*
 * Turns wall time into the run time of a host that can pause, single-step and change speed.
 * Pausing, resuming, stepping and an accepted new speed go through changed(), which bumps the
 * generation and hands the run clock its new rate. That clock is a base plus the scaled wall time
 * since the last change.
 */
#include "host/time_control.h"

#include <algorithm>
#include <cstdio>

namespace orbis {
namespace {

constexpr double kTickMsD = 20.0;

}  // namespace

void ScaledClock::start(Clock::time_point now, double ms, double rate) {
    started_ = true;
    since_ = now;
    base_ms_ = ms;
    rate_ = rate;
}

void ScaledClock::set_rate(Clock::time_point now, double rate) {
    if (started_) {
        // Must come before rate_ changes: 100 ms of wall time at speed 2 is fixed here as 200 ms,
        // and the new rate counts only from now.
        base_ms_ = ms(now);
        since_ = now;
    }
    rate_ = rate;
}

double ScaledClock::ms(Clock::time_point now) const {
    if (!started_) return base_ms_;
    const std::chrono::duration<double, std::milli> wall = now - since_;
    return base_ms_ + std::max(0.0, wall.count()) * rate_;
}

void TimeControl::pause() {
    if (paused_) return;
    paused_ = true;
    changed();
}

void TimeControl::resume() {
    if (!paused_ && steps_ == 0) return;
    paused_ = false;
    steps_ = 0;
    changed();
}

void TimeControl::step(std::uint64_t n) {
    paused_ = true;
    steps_ = std::min(kMaxSteps, steps_ + n);
    changed();
}

bool TimeControl::set_speed(double speed) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(speed >= kMinSpeed && speed <= kMaxSpeed)) return false;
    if (speed == speed_) return true;
    speed_ = speed;
    changed();
    return true;
}

void TimeControl::slower() {
    set_speed(std::max(kMinSpeed, speed_ / 2.0));
}

void TimeControl::faster() {
    set_speed(std::min(kMaxSpeed, speed_ * 2.0));
}

void TimeControl::ticked() {
    if (!paused_) return;
    if (steps_ > 0) --steps_;
    // The rate is 0 while paused, so a step's time has to be added by hand.
    clock_.add(kTickMsD);
}

double TimeControl::run_ms(Clock::time_point now) {
    if (!clock_.started()) clock_.start(now, kTickMsD, paused_ ? 0.0 : speed_);
    return clock_.ms(now);
}

void TimeControl::changed() {
    ++generation_;
    clock_.set_rate(Clock::now(), paused_ ? 0.0 : speed_);
}

std::string TimeControl::status_text() const {
    std::string text = paused_ ? "paused" : "";
    if (speed_ != 1.0) text += (text.empty() ? "speed " : ", speed ") + format_speed(speed_) + "x";
    return text;
}

std::string format_speed(double speed) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", speed);
    return buf;
}

}  // namespace orbis
