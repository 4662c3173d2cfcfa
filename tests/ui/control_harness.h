#pragma once

#include "core/cadence.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {

// Drives the controls as the host does: latches written between frame passes.
// The splash is dismissed first, so that events reach the pages.
struct ControlHarness : InstrumentFixture {
    ControlHarness() { in->screens.screen_end(); }

    void pass(int n = 1) {
        for (int i = 0; i < n; ++i)
            in->cadence.frame_pass(sink);
    }
    void knob(int down) {
        sim.latches().knob_pressed = down;
        pass();
    }
    void left(int down) {
        sim.latches().left_pressed = down;
        pass();
    }
    void right(int down) {
        sim.latches().right_pressed = down;
        pass();
    }
    void click() {
        knob(1);
        knob(0);
    }
    void turn(int steps) {
        sim.latches().knob_steps = steps;
        pass();
    }
    // Pushed for the long-hold time, then released.
    void hold_knob() {
        knob(1);
        pass(100);
        knob(0);
    }
    void hold_right() {
        right(1);
        pass(100);
        right(0);
    }
    void set(int id, int value) { in->settings.settings_set(id, value); }
};

}  // namespace orbis::test
