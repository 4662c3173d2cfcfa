#pragma once

#include <string>

#include "ui/control_harness.h"
#include "xpdr/transponder.h"

namespace orbis::test {

// The instrument on the attitude unit's transponder page, demo off, driven through the
// controls. The transponder reports its connection unless told otherwise before any page shows.
struct XpdrRig : ControlHarness {
    explicit XpdrRig(bool connected = true) {
        sim.values().xpdr_connected = connected;
        set(CFG_DEMO_MODE, 0);
        set(CFG_FIELD_SET, 3);
        pass(10);
    }

    Transponder& xpdr() { return in->xpdr; }
    // n knob detents, one event each.
    void dial(int n) {
        for (int i = 0; i < (n < 0 ? -n : n); ++i)
            turn(n < 0 ? -1 : 1);
    }
    void left_click() {
        left(1);
        left(0);
    }
    void right_click() {
        right(1);
        right(0);
    }
    std::string digits() { return {xpdr().digits().begin(), xpdr().digits().end()}; }
    std::string flight_id() { return {xpdr().flight_id().begin(), xpdr().flight_id().end()}; }
    // Knob clicks until the step sequence opens the transponder; false if it never does.
    bool click_to_editor(int most = 12) {
        for (int i = 0; i < most && xpdr().editor_state() == XPDR_EDITOR_CLOSED; ++i)
            click();
        return xpdr().editor_state() == XPDR_EDITOR_SQUAWK;
    }
};

}  // namespace orbis::test
