#pragma once

#include <array>
#include <type_traits>

#include "ui/editor_ids.h"
#include "ui/events.h"
#include "ui/modal_handler.h"

namespace orbis {

class Alerts;
class Brightness;
class DemoFlight;
class Fields;
class FlightData;
class HeadingPage;
class HwPanel;
class HwSensorSetup;
class HwTransponder;
class Inactivity;
class InputDecoder;
class Magnetometer;
class Screens;
class SetupMenu;
class Settings;

// The subsystems the dispatcher's stages and sequences drive.
struct DispatcherContext {
    HwPanel& panel_hw;
    HwTransponder& xpdr_hw;
    HwSensorSetup& sensor_setup_hw;
    Settings& settings;
    InputDecoder& input;
    Inactivity& inactivity;
    Screens& screens;
    Alerts& alerts;
    FlightData& flight;
    DemoFlight& demo;
    Fields& fields;
    SetupMenu& menu;
    Magnetometer& mag;
    Brightness& brightness;
    HeadingPage& heading;
};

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

// The only consumer of control events: runs each event through the fixed stages, walks the
// editor sequences of the unit function and changes the unit function on a long knob hold.
class Dispatcher {
  public:
    explicit Dispatcher(const DispatcherContext& c);

    void register_hook(HookId id, Hook hook) { hooks_[id] = hook; }
    void register_mode(ModeId id, ModalHandler& mode) { modes_[id] = &mode; }
    void register_page_handler(PageHandlerId id, PageHandler h) { pages_[id] = h; }
    // What was registered: an unregistered hook, mode or handler is skipped where it is named.
    bool registered(HookId id) const { return hooks_[id].present(); }
    bool registered(ModeId id) const { return modes_[id] != nullptr; }
    bool registered(PageHandlerId id) const { return pages_[id].call != nullptr; }

    // Once per frame pass after the decoder, and once more from the frame composition.
    void dispatch_event();
    // No mode, menu or editor is open.
    bool ui_idle() const;
    // After every pass's dispatch: when the last open mode, menu or editor has closed (by an
    // event, the inactivity time-out or a cancel), what it changed is committed through the
    // settings store's persistence hook.
    void commit_on_close();
    // The registered mode is open.
    bool mode_open(ModeId id) const { return modes_[id] != nullptr && modes_[id]->mode_active(); }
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
    // Opens the setup menu at its title: the INSTALL menu (1) or the SETUP menu (0).
    void open_menu(int install);
    int menu_started() const { return menu_started_; }
    StepTableId seq_table() const { return seq_table_; }
    int seq_pos() const { return seq_pos_; }

    static const StepRow* step_table(StepTableId id);

  private:
    bool stage_system_screen(int e);
    bool stage_alert_acknowledge(int& e);
    bool stage_transponder_pending(int& e);
    bool stage_demo_restart(int& e);
    void stage_sequence_step();
    bool stage_brightness_open(int& e);
    bool stage_brightness_keys(int& e);
    void stage_left_release();
    void stage_left_release_busy();
    void begin_field_editor();
    bool end_field_editor();
    bool compass_calibration_cancel();
    void stage_unit_function(int& e);
    int stage_modal_chain(int e);
    int page_handler(PageHandlerId id, int e);
    void stage_page(int& e);
    void start_turn_table(StepTableId table);

    StepTableId choose_table() const;
    void unit_function_change();
    bool external_mag_in_use() const;
    bool offered(HookId id) const;
    bool call_hook(HookId id) const;
    void clear_sequence();

    DispatcherContext c_;
    std::array<Hook, HOOK_COUNT> hooks_{};
    std::array<ModalHandler*, MODE_COUNT> modes_{};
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
