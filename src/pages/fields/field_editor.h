#pragma once

#include <cstdint>

namespace orbis {

class Dispatcher;
class UiStatus;
class Fields;
class PromptBox;
struct FieldSources;

// The fields the installed equipment can feed now, and of those the ones a slot allows.
std::uint64_t fitted_fields(const FieldSources& s);
std::uint64_t available_fields(const FieldSources& s, int page, int slot);

// The field editor and the page stepping. The left button opens the editor on a page with
// fields; the knob then moves a selection frame from slot to slot, a click switches to the change
// step, where the knob steps through the fields that slot allows and the equipment can feed, and
// a further click returns to the selection. The tables are saved when the editor ends. Outside
// the editor the right button steps through the pages of the unit function.
class FieldEditor {
  public:
    static constexpr int kEditCountdown = 30;

    FieldEditor(const FieldSources& sources, Fields& fields, PromptBox& prompt, UiStatus& dispatch)
        : src_(sources), fields_(fields), prompt_(prompt), dispatch_(dispatch) {}

    // The editor as a mode (ended with every mode; never in the modal chain), the data-field page
    // handler, and the hooks of the left button's role: begin, and whether the change step runs.
    void wire(Dispatcher& d);

    void enter();
    // Saves the tables when the editor was open.
    void exit();
    bool change_step() const;

    // The data-field page handler: the editor's events, or the page stepping.
    int page_event(int e);
    // Each frame while the editor runs.
    void prompt();

    // Whether the selected slot could hold a lower or a higher field than it does.
    bool lower_available() const;
    bool higher_available() const;

    bool mode_active() const;
    int mode_event(int e) { return page_event(e); }
    void mode_end() { exit(); }

  private:
    int page() const;
    int current_field() const;
    bool slot_tied() const;
    void select_step(int delta);
    void change_field(int direction);
    void step_page();

    const FieldSources& src_;
    Fields& fields_;
    PromptBox& prompt_;
    UiStatus& dispatch_;
};

}  // namespace orbis
