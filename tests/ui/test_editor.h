/*
 * Gives dispatcher tests an editor and a page handler that do no real work but keep a record. The
 * dispatcher calls the editor through the hooks and the mode that attach() registers, and the test
 * sets its flags to decide what it answers.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/dispatcher.h"
#include "ui/events.h"

namespace orbis::test {

// A modal editor that records what the dispatcher asks of it. A knob turn while it is open
// changes its value.
struct TestEditor {
    TestEditor(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}

    void begin() {
        open = true;
        log->push_back(name + " begin");
    }
    void end() {
        // Both the end hook and mode_end() lead here, so a repeated call must not log a second
        // end.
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
        // Returning 0 swallows the event; with pass_on set it is handed back unchanged.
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
    // Not owned, so the list must outlive the editor. Editors sharing one list leave their begins
    // and ends in a common order.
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
