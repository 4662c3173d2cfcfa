#pragma once

#include <array>

#include "ui/editor_ids.h"
#include "ui/hook.h"
#include "ui/modal_handler.h"
#include "ui/ui_status.h"

namespace orbis {

class Settings;

// One step of an editor sequence; a row without begin ends its table.
struct StepRow {
    HookId begin = HOOK_NONE;
    HookId end = HOOK_NONE;
    HookId changed = HOOK_NONE;
    HookId offered = HOOK_NONE;
};

// What the pages, editors and menus see of the dispatcher: the registry of hooks, modes and
// page handlers, the editor sequence's position and the queries on the open modes. The stages
// that consume the control events are DispatchStages (ui/dispatch_stages.h).
class Dispatcher : public UiStatus {
  public:
    explicit Dispatcher(Settings& settings);

    // The event stages (DispatchStages): once per frame pass after the decoder, and once more
    // from the frame composition.
    virtual void dispatch_event() = 0;
    // Opens the setup menu at its title: the INSTALL menu (1) or the SETUP menu (0).
    virtual void open_menu(int install) = 0;

    void register_hook(HookId id, Hook hook) { hooks_[id] = hook; }
    // Any object with mode_active, mode_event and mode_end.
    template <class Mode>
    void register_mode(ModeId id, Mode& mode) {
        modes_[id] = ModalHandler::bind(mode);
    }
    void register_page_handler(PageHandlerId id, PageHandler h) { pages_[id] = h; }
    // What was registered: an unregistered hook, mode or handler is skipped where it is named.
    bool registered(HookId id) const { return hooks_[id].present(); }
    bool registered(ModeId id) const { return modes_[id].bound(); }
    bool registered(PageHandlerId id) const { return pages_[id].call != nullptr; }

    bool ui_idle() const final;
    // After every pass's dispatch: when the last open mode, menu or editor has closed (by an
    // event, the inactivity time-out or a cancel), what it changed is committed through the
    // settings store's persistence hook.
    void commit_on_close();
    // The registered mode is open.
    bool mode_open(ModeId id) const { return modes_[id].bound() && modes_[id].mode_active(); }
    bool on_transponder_page() const final;
    void seq_reset() final;
    void exit_all_modes() final;

    // The decoder reset's share: flags cleared, the start-up flag set, the unit function cached.
    void decoder_reset(int unit_function);

    StepTableId seq_table() const { return seq_table_; }

    static const StepRow* step_table(StepTableId id);

  protected:
    ~Dispatcher() = default;

    bool offered(HookId id) const;
    bool call_hook(HookId id) const;
    void clear_sequence();
    int page_handler(PageHandlerId id, int e);
    void start_turn_table(StepTableId table);
    // The registered mode, or null.
    const ModalHandler* mode(ModeId id) const { return modes_[id].bound() ? &modes_[id] : nullptr; }

    Settings& settings_;
    std::array<Hook, HOOK_COUNT> hooks_{};
    std::array<ModalHandler, MODE_COUNT> modes_{};
    std::array<PageHandler, PAGE_HANDLER_COUNT> pages_{};

    StepTableId seq_table_ = STEPS_NONE;
    HookId seq_end_ = HOOK_NONE;
    HookId seq_changed_ = HOOK_NONE;
    bool was_idle_ = true;
};

}  // namespace orbis
