#pragma once

#include <array>
#include <type_traits>

#include "ui/editor_ids.h"
#include "ui/modal_handler.h"

namespace orbis {

class Settings;

// A registered editor hook: a member function of the object that registered it. Hooks without
// a result report false.
struct Hook {
    void* self = nullptr;
    bool (*call)(void*) = nullptr;

    bool present() const { return call != nullptr; }
    bool operator()() const { return call(self); }

    template <auto Method, class T>
    static Hook bind(T& obj) {
        return {&obj, [](void* p) -> bool {
                    T& o = *static_cast<T*>(p);
                    if constexpr (std::is_void_v<decltype((o.*Method)())>) {
                        (o.*Method)();
                        return false;
                    } else {
                        return (o.*Method)();
                    }
                }};
    }
};

// A registered page handler: takes an event, returns what it leaves of it (0 when used).
struct PageHandler {
    void* self = nullptr;
    int (*call)(void*, int) = nullptr;

    template <auto Method, class T>
    static PageHandler bind(T& obj) {
        return {&obj, [](void* p, int e) { return (static_cast<T*>(p)->*Method)(e); }};
    }
};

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
class Dispatcher {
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

    // No mode, menu or editor is open.
    bool ui_idle() const;
    // After every pass's dispatch: when the last open mode, menu or editor has closed (by an
    // event, the inactivity time-out or a cancel), what it changed is committed through the
    // settings store's persistence hook.
    void commit_on_close();
    // The registered mode is open.
    bool mode_open(ModeId id) const { return modes_[id].bound() && modes_[id].mode_active(); }
    // The data-field set in use is the transponder page of the unit function.
    bool on_transponder_page() const;
    void seq_reset();
    // Ends every mode (each ignores the call when it is not open).
    void exit_all_modes();

    // The decoder reset's share: flags cleared, the start-up flag set, the unit function cached.
    void decoder_reset(int unit_function);

    int unit_function_cache() const { return unit_function_cache_; }
    void set_unit_function_cache(int u) { unit_function_cache_ = u; }
    int menu_install() const { return menu_install_; }
    int menu_started() const { return menu_started_; }
    StepTableId seq_table() const { return seq_table_; }
    int seq_pos() const { return seq_pos_; }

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
    int seq_pos_ = 0;
    HookId seq_end_ = HOOK_NONE;
    HookId seq_changed_ = HOOK_NONE;
    int menu_install_ = 0;
    int menu_started_ = 0;
    int unit_function_cache_ = 0;
    bool was_idle_ = true;
};

}  // namespace orbis
