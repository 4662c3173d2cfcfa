#pragma once

#include <string>
#include <vector>

#include "core/cadence.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/dispatcher.h"
#include "ui/events.h"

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

// A modal editor that records what the dispatcher asks of it. A knob turn while it is open
// changes its value.
struct TestEditor {
    TestEditor(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}

    void begin() {
        open = true;
        log->push_back(name + " begin");
    }
    void end() {
        if (!open) return;
        open = false;
        log->push_back(name + " end");
    }
    bool changed() const { return value_changed; }
    bool offered() const { return is_offered; }

    bool mode_active() const { return open; }
    int mode_event(int e) {
        if (e != 0) events.push_back(e);
        if (is_knob_turn(e)) value_changed = true;
        return pass_on ? e : 0;
    }
    void mode_end() { end(); }

    void attach(Dispatcher& d, HookId b, HookId e, HookId c, HookId o, ModeId mode) {
        d.register_hook(b, Hook::bind<&TestEditor::begin>(*this));
        if (e != HOOK_NONE) d.register_hook(e, Hook::bind<&TestEditor::end>(*this));
        if (c != HOOK_NONE) d.register_hook(c, Hook::bind<&TestEditor::changed>(*this));
        d.register_hook(o, Hook::bind<&TestEditor::offered>(*this));
        d.register_mode(mode, *this);
    }

    std::string name;
    std::vector<std::string>* log;
    std::vector<int> events;
    bool open = false;
    bool is_offered = true;
    bool value_changed = false;
    bool pass_on = false;
};

// Records what reaches a page handler.
struct PageRecorder {
    int handle(int e) {
        events.push_back(e);
        return e;
    }
    std::vector<int> events;
};

}  // namespace orbis::test
