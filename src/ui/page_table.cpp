#include "ui/page_table.h"

namespace orbis {

namespace {

// Columns: unit function, frame; steps, with the external magnetometer, on a knob turn;
// unit function change unlocked, locked; page count, transponder set, field page, bug, own steps
// on the transponder page without a transponder.
// clang-format off
constexpr PageRow kPageTable[] = {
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

}  // namespace

std::span<const PageRow> page_rows() {
    return kPageTable;
}

const PageRow* page_row(int unit_function) {
    for (const PageRow& row : kPageTable) {
        if (row.unit_function == unit_function) return &row;
    }
    return nullptr;
}

int field_page_of(int unit_function) {
    const PageRow* row = page_row(unit_function);
    return row != nullptr ? row->field_page : -1;
}

}  // namespace orbis
