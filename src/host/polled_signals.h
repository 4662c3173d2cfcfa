#pragma once

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <initializer_list>

namespace orbis {

// Signals held back (blocked) while a host runs and collected by polling between ticks, so no
// handler and no process-wide flag are needed. Made before any thread starts, so that every
// thread inherits the mask and none is killed by them.
class PolledSignals {
  public:
    explicit PolledSignals(std::initializer_list<int> signals) {
        sigemptyset(&set_);
        for (const int sig : signals)
            sigaddset(&set_, sig);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    }
    ~PolledSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    PolledSignals(const PolledSignals&) = delete;
    PolledSignals& operator=(const PolledSignals&) = delete;

    // The next pending signal, 0 when none is.
    int take() {
        const timespec no_wait{0, 0};
        const int sig = sigtimedwait(&set_, nullptr, &no_wait);
        return sig > 0 ? sig : 0;
    }

  private:
    sigset_t set_{};
    sigset_t previous_{};
};

}  // namespace orbis
