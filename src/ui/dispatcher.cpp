/*
 * Holds the order in which knob clicks offer the editors, and the registries through which
 * editors, modes and pages are reached by id. The derived stages walk the table in seq_table_ from
 * seq_pos_, with seq_end_ and seq_changed_ naming the hooks of the editor opened last. Idleness is
 * worked out from the registered modes on every call. Closing the modes and forgetting the
 * sequence are separate calls, so code that abandons an editor midway needs both.
 */
#include "ui/dispatcher.h"

#include "settings/settings.h"
#include "ui/page_table.h"

namespace orbis {
namespace {

// The steps, each with the hooks of its editor.
constexpr StepRow kBaro{HOOK_BARO_BEGIN, HOOK_BARO_END, HOOK_BARO_CHANGED, HOOK_BARO_OFFERED};
constexpr StepRow kDgAdjAi{HOOK_DG_ADJ_AI_BEGIN, HOOK_DG_ADJ_AI_END, HOOK_DG_ADJ_CHANGED,
                           HOOK_DG_ADJ_OFFERED};
constexpr StepRow kDgAdjDg{HOOK_DG_ADJ_DG_BEGIN, HOOK_DG_ADJ_DG_END, HOOK_DG_ADJ_CHANGED,
                           HOOK_DG_ADJ_OFFERED};
constexpr StepRow kHdgBug{HOOK_HDG_BUG_BEGIN, HOOK_HDG_BUG_END, HOOK_HDG_BUG_CHANGED,
                          HOOK_HDG_BUG_OFFERED};
constexpr StepRow kObs{HOOK_OBS_BEGIN, HOOK_OBS_END, HOOK_OBS_CHANGED, HOOK_OBS_OFFERED};
constexpr StepRow kSrcSel{HOOK_SRC_SEL_BEGIN, HOOK_SRC_SEL_END, HOOK_SRC_SEL_CHANGED,
                          HOOK_SRC_SEL_OFFERED};
constexpr StepRow kSetAlt{HOOK_SET_ALT_BEGIN, HOOK_SET_ALT_END, HOOK_SET_ALT_CHANGED,
                          HOOK_SET_ALT_OFFERED};
constexpr StepRow kSetVs{HOOK_SET_VS_BEGIN, HOOK_SET_VS_END, HOOK_SET_VS_CHANGED,
                         HOOK_SET_VS_OFFERED};
constexpr StepRow kAutopilot{HOOK_AUTOPILOT_BEGIN, HOOK_AUTOPILOT_END, HOOK_AUTOPILOT_CHANGED,
                             HOOK_AUTOPILOT_OFFERED};
// Without an end hook, the next click has nothing to close or to ask about changes and simply
// moves on.
constexpr StepRow kXpdr{HOOK_XPDR_BEGIN, HOOK_NONE, HOOK_NONE, HOOK_XPDR_OFFERED};
// An absent changed hook reads as false, so a click closes this editor and goes on to the next
// offered step.
constexpr StepRow kTrafficSelect{HOOK_TRAFFIC_SELECT_BEGIN, HOOK_TRAFFIC_SELECT_END, HOOK_NONE,
                                 HOOK_TRAFFIC_SELECT_OFFERED};
constexpr StepRow kBaroTurn{HOOK_BARO_BEGIN, HOOK_BARO_END, HOOK_BARO_CHANGED, HOOK_ALWAYS};
constexpr StepRow kHdgBugTurn{HOOK_HDG_BUG_BEGIN, HOOK_HDG_BUG_END, HOOK_HDG_BUG_CHANGED,
                              HOOK_ALWAYS};
// Its begin is HOOK_NONE, which stops the search for an offered step; a table without it would be
// read past its end.
constexpr StepRow kEnd{};

constexpr StepRow kAttitude[] = {kBaro,   kDgAdjAi, kHdgBug,    kObs,  kSrcSel,
                                 kSetAlt, kSetVs,   kAutopilot, kXpdr, kEnd};
// The steps of kAttitude, with kDgAdjAi moved from second place to just before kXpdr.
constexpr StepRow kAttitudeExtMag[] = {kBaro,  kHdgBug,    kObs,     kSrcSel, kSetAlt,
                                       kSetVs, kAutopilot, kDgAdjAi, kXpdr,   kEnd};
constexpr StepRow kHeading[] = {kDgAdjDg, kHdgBug, kBaro,      kObs,  kSrcSel,
                                kSetAlt,  kSetVs,  kAutopilot, kXpdr, kEnd};
constexpr StepRow kHeadingExtMag[] = {kHdgBug, kBaro,      kObs,     kSrcSel, kSetAlt,
                                      kSetVs,  kAutopilot, kDgAdjDg, kXpdr,   kEnd};
constexpr StepRow kCourseDeviation[] = {kObs, kSrcSel, kBaro, kSetAlt, kXpdr, kEnd};
constexpr StepRow kMultiFunction[] = {kTrafficSelect, kHdgBug, kSrcSel, kAutopilot, kDgAdjDg, kEnd};
constexpr StepRow kTransponderPage[] = {kXpdr, kEnd};
constexpr StepRow kAttitudeTurn[] = {kBaroTurn, kEnd};
constexpr StepRow kHeadingTurn[] = {kHdgBugTurn, kEnd};
constexpr StepRow kCourseDeviationTurn[] = {kObs, kEnd};

// Indexed by StepTableId, so the order must follow the ids: STEPS_HEADING is 3 and finds kHeading.
constexpr const StepRow* kStepTables[STEPS_COUNT] = {
    nullptr,        kAttitude,        kAttitudeExtMag,     kHeading,
    kHeadingExtMag, kCourseDeviation, kMultiFunction,      kTransponderPage,
    kAttitudeTurn,  kHeadingTurn,     kCourseDeviationTurn};

// A mode missing from this list would stay open after exit_all_modes and keep ui_idle false.
constexpr ModeId kExitOrder[] = {
    MODE_SET_BARO,     MODE_DG_ADJ_AI, MODE_DG_ADJ_DG,  MODE_HDG_BUG,      MODE_AUTOPILOT,
    MODE_SET_ALT,      MODE_SET_VS,    MODE_SETUP_MENU, MODE_FIELD_EDITOR, MODE_BRIGHTNESS,
    MODE_XPDR_CONTROL, MODE_TRAFFIC,   MODE_SRC_SEL,    MODE_OBS};

}  // namespace

Dispatcher::Dispatcher(Settings& settings) : settings_(settings) {
    hooks_[HOOK_ALWAYS] = {nullptr, [](void*) { return true; }};
}

// STEPS_NONE gives null, so a caller must rule it out before indexing the result.
const StepRow* Dispatcher::step_table(StepTableId id) {
    return kStepTables[id];
}

void Dispatcher::decoder_reset(int unit_function) {
    unit_function_cache_ = unit_function;
    menu_install_ = 0;
    menu_started_ = 1;
}

bool Dispatcher::ui_idle() const {
    for (const ModalHandler& m : modes_) {
        if (m.bound() && m.mode_active()) return false;
    }
    return true;
}

// Persists only on the change from busy to idle: a pass with an editor open stores false, and the
// first idle pass after it saves once. Since was_idle_ starts true, an idle start saves nothing.
void Dispatcher::commit_on_close() {
    const bool idle = ui_idle();
    if (idle && !was_idle_) settings_.settings_persist();
    was_idle_ = idle;
}

bool Dispatcher::on_transponder_page() const {
    return is_transponder_page(unit_function_cache_, settings_.settings_get_byte(CFG_FIELD_SET));
}

void Dispatcher::clear_sequence() {
    seq_table_ = STEPS_NONE;
    seq_pos_ = 0;
    seq_end_ = HOOK_NONE;
    seq_changed_ = HOOK_NONE;
}

void Dispatcher::seq_reset() {
    clear_sequence();
}

// Calls mode_end on registered modes whether open or not, so each mode_end must cope with a mode
// already closed.
void Dispatcher::exit_all_modes() {
    for (ModeId id : kExitOrder) {
        if (modes_[id].bound()) modes_[id].mode_end();
    }
}

// An editor that has not registered its offered hook is not there to be offered.
bool Dispatcher::offered(HookId id) const {
    return hooks_[id].present() && hooks_[id]();
}

bool Dispatcher::call_hook(HookId id) const {
    return hooks_[id].present() && hooks_[id]();
}

// Without a handler the event comes back unchanged, so it stays available to later stages.
int Dispatcher::page_handler(PageHandlerId id, int e) {
    const PageHandler& h = pages_[id];
    return h.call != nullptr ? h.call(h.self, e) : e;
}

// Treats the first row's editor as already open: its begin hook is not called here, and position 1
// is what the next click looks at. With STEPS_HEADING_TURN that click runs HOOK_HDG_BUG_END, then
// finds kEnd and clears the sequence.
void Dispatcher::start_turn_table(StepTableId table) {
    const StepRow& first = step_table(table)[0];
    seq_table_ = table;
    seq_end_ = first.end;
    seq_changed_ = first.changed;
    seq_pos_ = 1;
}

}  // namespace orbis
