#pragma once

#include <span>

#include "settings/settings.h"
#include "ui/editor_ids.h"
#include "ui/page_ids.h"
#include "ui/unit_function.h"

namespace orbis {

// What the heading bug follows when it is synchronised on a page and what its title says.
enum BugReference : int {
    BUG_NONE,            // the page has no heading bug
    BUG_TAPE_REFERENCE,  // the heading tape's reference
    BUG_PAGE_REFERENCE,  // the heading page's reference
    BUG_TRACK,           // the track always (the heading mode of the autopilot aside)
};

// Unit function change on a long knob hold: the first choice whose condition holds wins.
enum ChangeCondition : int { WHEN_ALWAYS, WHEN_MFD, WHEN_CDI };
struct ChangeChoice {
    ChangeCondition when = WHEN_ALWAYS;
    UnitFunction to = UF_AI;
};
inline constexpr int kChangeChoices = 3;

// One page of a unit function: everything the composer, the dispatcher, the bug editor, the
// overlays and the field editor ask about it. Adding a page is a row in
// page_table.cpp and its frame class.
struct PageRow {
    UnitFunction unit_function;
    PageFrameId frame;
    StepTableId steps;          // the knob-click sequence
    StepTableId steps_ext_mag;  // the same with the external magnetometer in use
    StepTableId turn_steps;     // the sequence a knob turn on the page starts (STEPS_NONE: none)
    ChangeChoice unlocked[kChangeChoices];  // the next unit function, unit function unlocked
    ChangeChoice locked[kChangeChoices];    // the same, locked
    SettingId page_count;                   // the setting that holds its number of field sets
    int transponder_set;                    // the field set that is its transponder page
    int field_page;                         // its data-field page, -1 for none
    BugReference bug;
    // Without a transponder, its own sequence runs on its transponder page too.
    bool steps_without_transponder;
};

// Every row, in the order of the unit functions.
std::span<const PageRow> page_rows();

// The row of a unit function; null for the unit functions without pages.
const PageRow* page_row(int unit_function);

// The transponder page: the field set past a unit function's last, drawn with the attitude
// page's frame and stepping through the transponder's editor alone (when one is fitted).
// Everything that treats the transponder page differently asks these.
inline bool is_transponder_page(int unit_function, int field_set) {
    const PageRow* row = page_row(unit_function);
    return row != nullptr && field_set == row->transponder_set;
}
constexpr PageFrameId shown_frame(const PageRow& row, bool transponder_page) {
    return transponder_page ? FRAME_TRANSPONDER : row.frame;
}
constexpr StepTableId shown_steps(const PageRow& row, bool transponder_page,
                                  bool transponder_fitted, bool ext_mag) {
    if (transponder_page && transponder_fitted) return STEPS_TRANSPONDER_PAGE;
    if (transponder_page && !row.steps_without_transponder) return STEPS_NONE;
    return ext_mag ? row.steps_ext_mag : row.steps;
}

}  // namespace orbis
