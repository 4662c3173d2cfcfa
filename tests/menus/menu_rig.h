#pragma once

#include <string>

#include "menus/setup_menu.h"
#include "ui/control_harness.h"

namespace orbis::test {

// An instrument past its splash, with demo mode off unless a test switches it on, driven as the
// pilot drives it; the menu opened the way the dispatcher opens it.
struct MenuRig : ControlHarness {
    MenuRig() {
        set(CFG_DEMO_MODE, 0);
        in->menu.menu_load();
        pass(10);
    }

    // The SETUP menu (0) or the INSTALL menu (1) at its title, then one composed frame.
    void open(int install);
    // Detents one at a time, each with its own frame.
    void turn_by(int detents) {
        const int one = detents > 0 ? 1 : -1;
        for (int i = 0; i != detents; i += one) {
            turn(one);
            frame();
        }
    }
    // From the title to an item the unit function visits.
    void go_to(int item) {
        turn_by(1);
        for (int guard = 0; guard < 100 && this->item() < item; ++guard)
            turn_by(1);
        for (int guard = 0; guard < 100 && this->item() > item; ++guard)
            turn_by(-1);
    }
    void press() {
        click();
        frame();
    }
    void press_left() {
        left(1);
        left(0);
        frame();
    }
    void press_right() {
        right(1);
        right(0);
        frame();
    }
    // The rest of the passes up to the next composed frame.
    void frame() {
        for (int i = 0; i < 10; ++i)
            pass();
    }
    int item() const { return in->menu.state().item; }
    std::string title() const;
    std::string value() const;
    std::string message(int line) const;
};

}  // namespace orbis::test
