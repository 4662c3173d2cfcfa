#pragma once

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

// The field page of a unit function, or -1 for those without fields (a page table lookup).
int field_page_of(int unit_function);

}  // namespace orbis
