/*
 * Turns random draws into bezel input, one action at a time. Before a tick it counts down the
 * current wait, lets go of a held zone or picks the next action, so its presses never overlap. The
 * draws come from the caller's generator, so their number and order decide what a seed reproduces.
 */
#include "soak/soak_controls.h"

namespace orbis::soak {
namespace {

constexpr BezelZone kPressZones[] = {ZONE_KNOB_PUSH, ZONE_LEFT, ZONE_RIGHT};

void click(SimSession& session, BezelZone zone, bool down) {
    int x = 0, y = 0;
    zone_centre(zone, &x, &y);
    session.mouse_button(down, x, y);
}

}  // namespace

void RandomPilot::before_tick(Random& rng, SimSession& session) {
    // The call that finds 0 acts, so a press given 1 tick is counted down before the next tick and
    // released before the one after: the zone stays down for two.
    if (remaining_ > 0) {
        --remaining_;
        return;
    }
    if (holding_) {
        click(session, held_, false);
        holding_ = false;
        remaining_ = static_cast<int>(rng.between(0, 25));
        return;
    }
    choose(rng, session);
}

void RandomPilot::release(SimSession& session) {
    if (holding_) click(session, held_, false);
    holding_ = false;
    remaining_ = 0;
}

// Weights out of a hundred: turns 40, pushes and clicks 35, holds 10, pauses 15 (one in ten
// of them long).
void RandomPilot::choose(Random& rng, SimSession& session) {
    const std::int64_t pick = rng.between(0, 99);
    if (pick < 40) {
        int x = 0, y = 0;
        const bool cw = rng.between(0, 1) == 1;
        const int steps = static_cast<int>(rng.between(1, 5));
        zone_centre(cw ? ZONE_TURN_CW : ZONE_TURN_CCW, &x, &y);
        ControlLatches& latches = session.hardware().latches();
        bezel_press(latches, x, y);
        // Written after the press so that the drawn size and direction stand in the latch: three
        // counter-clockwise steps give -3.
        latches.knob_steps = cw ? steps : -steps;
        bezel_release(latches, x, y);
        remaining_ = static_cast<int>(rng.between(1, 10));
        ++counts_.turns;
    } else if (pick < 75) {
        // Picks 40 to 54 push the knob and 55 to 74 take entry 1 or 2, left or right: 15 pushes
        // and 20 clicks in a hundred.
        const BezelZone zone = pick < 55 ? ZONE_KNOB_PUSH : kPressZones[rng.between(1, 2)];
        press(session, zone, static_cast<int>(rng.between(1, 10)));
        ++(zone == ZONE_KNOB_PUSH ? counts_.pushes : counts_.clicks);
    } else if (pick < 85) {
        press(session, kPressZones[rng.between(0, 2)], static_cast<int>(rng.between(50, 250)));
        ++counts_.holds;
    } else {
        const bool long_rest = rng.between(0, 9) == 0;
        // At 3000 ticks a minute a long rest lasts 30 to 50 seconds and a short one at most 3.
        remaining_ = static_cast<int>(long_rest ? rng.between(1500, 2500) : rng.between(1, 150));
        ++counts_.rests;
    }
}

void RandomPilot::press(SimSession& session, BezelZone zone, int ticks) {
    click(session, zone, true);
    holding_ = true;
    held_ = zone;
    remaining_ = ticks;
}

}  // namespace orbis::soak
