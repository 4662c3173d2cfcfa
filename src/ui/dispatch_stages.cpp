#include "ui/dispatch_stages.h"

#include "alerts/alerts.h"
#include "hw/hw_panel.h"
#include "hw/hw_sensor_setup.h"
#include "hw/hw_transponder.h"
#include "menus/setup_menu.h"
#include "nav/demo_flight.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/brightness.h"
#include "ui/events.h"
#include "ui/inactivity.h"
#include "ui/input_decoder.h"
#include "ui/page_table.h"

namespace orbis {
namespace {

constexpr ModeId kModalChain[] = {
    MODE_SET_BARO,   MODE_DG_ADJ_AI,    MODE_DG_ADJ_DG, MODE_HDG_BUG, MODE_OBS,
    MODE_SRC_SEL,    MODE_AUTOPILOT,    MODE_SET_ALT,   MODE_SET_VS,  MODE_SETUP_MENU,
    MODE_BRIGHTNESS, MODE_XPDR_CONTROL, MODE_TRAFFIC};

constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;
constexpr int kSerial1SecondDisplay = 5;
constexpr int kXpdrStatusNoControl = 0x09;  // bits 0 and 3
constexpr int kGyroCalBusy = 2;

}  // namespace

DispatchStages::DispatchStages(const DispatcherContext& c) : Dispatcher(c.settings), c_(c) {}

void DispatchStages::dispatch_event() {
    int e = c_.input.take_event();
    if (e == EV_NONE) return;
    c_.inactivity.inactivity_reset();
    if (stage_system_screen(e)) return;
    stage_alert_acknowledge(e);
    stage_transponder_pending(e);
    stage_demo_restart(e);
    if (e == EV_KNOB_UP) stage_sequence_step();
    stage_brightness_open(e);
    stage_brightness_keys(e);
    if (e == EV_LEFT_UP) stage_left_release();
    stage_unit_function(e);
    e = stage_modal_chain(e);
    if (e != EV_NONE) e = page_handler(PAGE_DATA_FIELDS, e);
    if (unit_function_cache_ == UF_MFD) {
        if (e == EV_NONE) return;
        e = page_handler(PAGE_TRAFFIC, e);
    }
    if (e != EV_NONE && !on_transponder_page()) stage_page(e);
}

// While a system screen shows it takes every event; any release ends it.
bool DispatchStages::stage_system_screen(int e) {
    if (!c_.screens.screen_active()) return false;
    if (e == EV_KNOB_UP || e == EV_LEFT_UP || e == EV_RIGHT_UP) c_.screens.screen_end();
    return true;
}

// A knob release while an alert is active acknowledges it and goes no further.
bool DispatchStages::stage_alert_acknowledge(int& e) {
    if (e != EV_KNOB_UP || !c_.alerts.alerts_any_active()) return false;
    c_.alerts.alerts_acknowledge();
    e = EV_NONE;
    return true;
}

bool DispatchStages::stage_transponder_pending(int& e) {
    if (e != EV_KNOB_UP || !ui_idle() || !on_transponder_page() || !c_.xpdr_hw.hw_xpdr_pending())
        return false;
    c_.xpdr_hw.hw_xpdr_pending_clear();
    e = EV_NONE;
    return true;
}

// Both button latches held in demo mode restart the demo flight, once per event.
bool DispatchStages::stage_demo_restart(int& e) {
    if (!c_.flight.demo_active()) return false;
    if (c_.panel_hw.hw_left_pressed() != 1 || c_.panel_hw.hw_right_pressed() != 1) return false;
    c_.fields.fields_reset();
    c_.demo.demo_init();
    c_.settings.settings_set(CFG_DEMO_MODE, c_.settings.settings_get(CFG_DEMO_MODE));
    c_.menu.menu_load();
    e = EV_NONE;
    return true;
}

StepTableId DispatchStages::choose_table() const {
    const PageRow* row = page_row(unit_function_cache_);
    if (row == nullptr) return STEPS_NONE;
    return shown_steps(*row, on_transponder_page(), c_.xpdr_hw.hw_xpdr_fitted(),
                       external_mag_in_use());
}

bool DispatchStages::external_mag_in_use() const {
    return c_.mag.external_mag_in_use();
}

// One knob click: close the open editor and, unless its value changed, open the next offered.
void DispatchStages::stage_sequence_step() {
    if (seq_table_ == STEPS_NONE && ui_idle()) {
        // (The navigation-source and autopilot state is refreshed here.)
        seq_pos_ = 0;
        seq_table_ = choose_table();
    }
    if (seq_table_ == STEPS_NONE) return;
    const StepRow* table = step_table(seq_table_);
    while (table[seq_pos_].begin != HOOK_NONE && !offered(table[seq_pos_].offered))
        ++seq_pos_;
    if (seq_end_ != HOOK_NONE) {
        const bool changed = call_hook(seq_changed_);
        call_hook(seq_end_);
        if (changed) {
            clear_sequence();
            if (c_.heading.dg_adjust_any_change()) call_hook(HOOK_HEADING_SNAPSHOT);
        }
    }
    if (seq_table_ == STEPS_NONE) return;
    const StepRow& row = table[seq_pos_];
    if (row.begin == HOOK_NONE) {
        clear_sequence();
        return;
    }
    call_hook(row.begin);
    seq_end_ = row.end;
    seq_changed_ = row.changed;
    ++seq_pos_;
}

bool DispatchStages::stage_brightness_open(int& e) {
    if (e != EV_RIGHT_HOLD || !ui_idle()) return false;
    c_.brightness.brightness_enter();
    e = EV_NONE;
    return true;
}

bool DispatchStages::stage_brightness_keys(int& e) {
    if (!c_.brightness.mode()) return false;
    if (e == EV_KNOB_UP || e == EV_LEFT_UP) {
        c_.brightness.brightness_exit();
    } else if (e == EV_RIGHT_UP) {
        c_.brightness.set_automatic(!c_.brightness.automatic());
    } else {
        return false;
    }
    e = EV_NONE;
    return true;
}

// The left button's cancel and back role; the event goes on to the modes.
void DispatchStages::stage_left_release() {
    HwTransponder& hw = c_.xpdr_hw;
    if (ui_idle()) {
        begin_field_editor();
        if (ui_idle() && on_transponder_page() && hw.hw_xpdr_fitted() && hw.hw_xpdr_mode() != 0 &&
            (hw.hw_xpdr_status() & kXpdrStatusNoControl) == 0)
            hw.hw_xpdr_ident();
        return;
    }
    stage_left_release_busy();
}

// On a page with data fields; the multi-function unit opens its traffic menu first (the key
// is labelled "MENU" there).
void DispatchStages::begin_field_editor() {
    const int u = unit_function_cache_;
    if (on_transponder_page() || page_row(u) == nullptr) return;
    if (u == UF_MFD) call_hook(HOOK_TRAFFIC_MENU_BEGIN);
    call_hook(HOOK_FIELD_EDIT_BEGIN);
    menu_install_ = 0;
}

// The field editor's select step hands over to the SETUP menu; its change step is left to the
// general cancel below.
bool DispatchStages::end_field_editor() {
    const ModalHandler* editor = mode(MODE_FIELD_EDITOR);
    if (editor == nullptr || !editor->mode_active() || menu_install_ != 0 ||
        call_hook(HOOK_FIELD_EDIT_CHANGING))
        return false;
    editor->mode_end();
    open_menu(0);
    return true;
}

void DispatchStages::stage_left_release_busy() {
    const ModalHandler* traffic = mode(MODE_TRAFFIC);
    if (traffic != nullptr && traffic->mode_active()) {
        traffic->mode_end();
        seq_reset();
        exit_all_modes();
        return;
    }
    if (end_field_editor()) return;
    SetupMenu& menu = c_.menu;
    if (menu.state().open && menu_install_ == 0 && menu_started_ != 0 && !menu.menu_moved_get()) {
        open_menu(1);
        return;
    }
    if (c_.sensor_setup_hw.hw_gyro_cal_state() == kGyroCalBusy) return;
    if (compass_calibration_cancel()) return;
    const ModalHandler* xpdr = mode(MODE_XPDR_CONTROL);
    if (xpdr != nullptr && xpdr->mode_active()) {
        xpdr->mode_end();
        seq_reset();
        return;
    }
    if (menu.signet_dialog_open()) {
        menu.signet_dialog_close();
        exit_all_modes();
        seq_reset();
        return;
    }
    if (menu.state().open && menu_install_ == 1 && menu.menu_conflict_get()) return;
    // (The autopilot menu takes its turn here.)
    exit_all_modes();
    seq_reset();
}

// A compass calibration still collecting is abandoned and gives "SPD ASST" back; a levelling
// dialog at one of its steps closes with the menus.
bool DispatchStages::compass_calibration_cancel() {
    Magnetometer& mag = c_.mag;
    if (mag.mag_cal_state() == MAG_CAL_COLLECTING) {
        mag.mag_cal_reset();
        mag.restore_speed_assist();
        return true;
    }
    const int step = mag.level_state();
    if (step < 1 || step > 9) return false;
    mag.level_set_state(0);
    exit_all_modes();
    seq_reset();
    return true;
}

void DispatchStages::open_menu(int install) {
    menu_install_ = install;
    c_.menu.menu_open();
}

void DispatchStages::stage_unit_function(int& e) {
    if (e != EV_KNOB_HOLD || !ui_idle()) return;
    unit_function_change();
    exit_all_modes();
    e = EV_NONE;
}

void DispatchStages::unit_function_change() {
    const Settings& s = c_.settings;
    const int serial3 = s.settings_get(CFG_SERIAL_3);
    const bool bridge = serial3 == kSerial3Tether || serial3 == kSerial3EfisTether;
    const bool mfd = bridge && s.settings_get(CFG_MFD_PAGES) != 0;
    const bool cdi =
        s.settings_get(CFG_SERIAL_1) == kSerial1SecondDisplay && s.settings_get(CFG_CDI_PAGES) != 0;
    const bool locked = s.settings_get(CFG_FUNCTION_LOCK) != 0;
    int u = unit_function_cache_;
    if (const PageRow* row = page_row(u)) {
        for (const ChangeChoice& c : locked ? row->locked : row->unlocked) {
            if (c.when == WHEN_ALWAYS || (c.when == WHEN_MFD && mfd) ||
                (c.when == WHEN_CDI && cdi)) {
                u = c.to;
                break;
            }
        }
    }
    unit_function_cache_ = u;
    c_.settings.settings_set(CFG_FIELD_SET, c_.fields.profile(u));
    c_.settings.settings_set(CFG_UNIT_FUNCTION, u);
    c_.settings.settings_persist();
}

int DispatchStages::stage_modal_chain(int e) {
    for (ModeId id : kModalChain) {
        const ModalHandler* m = mode(id);
        if (m != nullptr && m->mode_active()) return m->mode_event(e);
    }
    // With none open, the heading page's ARC style lets the heading "DG ADJ" see the event on
    // its way to the range handler; the event itself goes on unchanged.
    if (unit_function_cache_ == UF_DG && c_.heading.style() == HEADING_STYLE_ARC &&
        !c_.fields.edit().active()) {
        const ModalHandler* dg = mode(MODE_DG_ADJ_DG);
        page_handler(PAGE_HEADING_RANGE, dg != nullptr ? dg->mode_event(e) : e);
    }
    return e;
}

// What is left reaches the page itself; the event is consumed afterwards in every case.
void DispatchStages::stage_page(int& e) {
    const bool turn = is_knob_turn(e);
    const PageRow* row = page_row(unit_function_cache_);
    switch (row != nullptr ? row->unit_function : -1) {
        case UF_AI:
            page_handler(PAGE_ATTITUDE_KNOB, e);
            if (turn && offered(HOOK_BARO_OFFERED)) start_turn_table(row->turn_steps);
            break;
        case UF_DG:
            // In the ARC style the knob belongs to the range.
            if (c_.heading.style() == HEADING_STYLE_ARC) break;
            if (turn) {
                call_hook(HOOK_HDG_BUG_BEGIN);
                start_turn_table(row->turn_steps);
            }
            if (modes_[MODE_HDG_BUG].bound()) modes_[MODE_HDG_BUG].mode_event(e);
            break;
        case UF_CDI:
            if (turn) {
                call_hook(HOOK_OBS_BEGIN);
                start_turn_table(row->turn_steps);
            }
            if (modes_[MODE_OBS].bound()) modes_[MODE_OBS].mode_event(e);
            break;
        default:
            break;
    }
    e = EV_NONE;
}

}  // namespace orbis
