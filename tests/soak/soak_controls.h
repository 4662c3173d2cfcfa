#pragma once

#include <cstdint>

#include "host/bezel_input.h"
#include "host/session.h"
#include "soak/soak_random.h"

namespace orbis::soak {

// What the soak's pilot did, for the summary.
struct ControlCounts {
    std::uint64_t turns = 0, pushes = 0, holds = 0, clicks = 0, rests = 0;
};

// A random pilot on the bezel, through the same mouse zones and latches as the window: knob
// turns of a few detents either way, short pushes of the knob and the buttons, holds of one to
// five seconds, and pauses, some longer than the modes' 30-second time-out.
class RandomPilot {
  public:
    // Before every tick.
    void before_tick(Random& rng, SimSession& session);
    // Lets go of whatever is held.
    void release(SimSession& session);
    const ControlCounts& counts() const { return counts_; }

  private:
    void choose(Random& rng, SimSession& session);
    void press(SimSession& session, BezelZone zone, int ticks);

    bool holding_ = false;
    BezelZone held_ = ZONE_KNOB_PUSH;
    int remaining_ = 0;  // ticks until the release, or of the pause
    ControlCounts counts_;
};

}  // namespace orbis::soak
