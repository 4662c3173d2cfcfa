#pragma once

#include "settings/settings.h"
#include "ui/editor_ids.h"
#include "ui/unit_function.h"

namespace orbis {

// The pages that carry data fields, by the unit function that shows them.
enum FieldPage : int { FIELD_PAGE_ATTITUDE, FIELD_PAGE_HEADING, FIELD_PAGE_CDI, FIELD_PAGE_COUNT };

// The page frames the composer draws; each is registered with it by the instrument.
enum PageFrameId : int {
    FRAME_ATTITUDE,
    FRAME_HEADING,
    FRAME_TRAFFIC,
    FRAME_COURSE_DEVIATION,
    FRAME_TRANSPONDER,
    FRAME_COUNT
};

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
// overlays and the field editor ask about it. Adding a page is a row here and its frame class.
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

// Columns: unit function, frame; steps, with the external magnetometer, on a knob turn;
// unit function change unlocked, locked; page count, transponder set, field page, bug, own steps
// on the transponder page without a transponder.
// clang-format off
inline constexpr PageRow kPageTable[] = {
    {UF_AI, FRAME_ATTITUDE,
     STEPS_ATTITUDE, STEPS_ATTITUDE_EXT_MAG, STEPS_ATTITUDE_TURN,
     {{WHEN_ALWAYS, UF_DG}},
     {{WHEN_ALWAYS, UF_AI}},
     CFG_AI_PAGES, 3, FIELD_PAGE_ATTITUDE, BUG_TAPE_REFERENCE, false},
    {UF_DG, FRAME_HEADING,
     STEPS_HEADING, STEPS_HEADING_EXT_MAG, STEPS_HEADING_TURN,
     {{WHEN_MFD, UF_MFD}, {WHEN_CDI, UF_CDI}, {WHEN_ALWAYS, UF_AI}},
     {{WHEN_MFD, UF_MFD}, {WHEN_ALWAYS, UF_DG}},
     CFG_DG_PAGES, 3, FIELD_PAGE_HEADING, BUG_PAGE_REFERENCE, false},
    {UF_MFD, FRAME_TRAFFIC,
     STEPS_MULTI_FUNCTION, STEPS_MULTI_FUNCTION, STEPS_NONE,
     {{WHEN_CDI, UF_CDI}, {WHEN_ALWAYS, UF_AI}},
     {{WHEN_ALWAYS, UF_DG}},
     CFG_MFD_PAGES, 1, -1, BUG_TRACK, false},
    {UF_CDI, FRAME_COURSE_DEVIATION,
     STEPS_COURSE_DEVIATION, STEPS_COURSE_DEVIATION, STEPS_COURSE_DEVIATION_TURN,
     {{WHEN_ALWAYS, UF_AI}},
     {{WHEN_ALWAYS, UF_DG}},
     CFG_CDI_PAGES, 2, FIELD_PAGE_CDI, BUG_NONE, true},
};
// clang-format on

// The row of a unit function; null for the unit functions without pages.
constexpr const PageRow* page_row(int unit_function) {
    for (const PageRow& row : kPageTable) {
        if (row.unit_function == unit_function) return &row;
    }
    return nullptr;
}

// The field page of a unit function, or -1 for those without fields.
constexpr int field_page_of(int unit_function) {
    const PageRow* row = page_row(unit_function);
    return row != nullptr ? row->field_page : -1;
}

// The transponder page: the field set past a unit function's last, drawn with the attitude
// page's frame and stepping through the transponder's editor alone (when one is fitted).
// Everything that treats the transponder page differently asks these.
constexpr bool is_transponder_page(int unit_function, int field_set) {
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
