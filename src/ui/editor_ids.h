#pragma once

namespace orbis {

// Hooks of the editor step tables: X(id, name). The owner of each editor registers its hooks
// with the dispatcher; HOOK_ALWAYS is the dispatcher's own "offered always". HOOK_HEADING_SNAPSHOT
// is the magnetometer's, taken when a sequence ends on a "DG ADJ" change. The field editor's two
// serve the left button: begin, and whether its change step runs.
#define ORBIS_EDITOR_HOOKS(X)          \
    X(1, HOOK_ALWAYS)                  \
    X(2, HOOK_BARO_BEGIN)              \
    X(3, HOOK_BARO_END)                \
    X(4, HOOK_BARO_CHANGED)            \
    X(5, HOOK_BARO_OFFERED)            \
    X(6, HOOK_DG_ADJ_AI_BEGIN)         \
    X(7, HOOK_DG_ADJ_AI_END)           \
    X(8, HOOK_DG_ADJ_DG_BEGIN)         \
    X(9, HOOK_DG_ADJ_DG_END)           \
    X(10, HOOK_DG_ADJ_CHANGED)         \
    X(11, HOOK_DG_ADJ_OFFERED)         \
    X(12, HOOK_HDG_BUG_BEGIN)          \
    X(13, HOOK_HDG_BUG_END)            \
    X(14, HOOK_HDG_BUG_CHANGED)        \
    X(15, HOOK_HDG_BUG_OFFERED)        \
    X(16, HOOK_OBS_BEGIN)              \
    X(17, HOOK_OBS_END)                \
    X(18, HOOK_OBS_CHANGED)            \
    X(19, HOOK_OBS_OFFERED)            \
    X(20, HOOK_SRC_SEL_BEGIN)          \
    X(21, HOOK_SRC_SEL_END)            \
    X(22, HOOK_SRC_SEL_CHANGED)        \
    X(23, HOOK_SRC_SEL_OFFERED)        \
    X(24, HOOK_SET_ALT_BEGIN)          \
    X(25, HOOK_SET_ALT_END)            \
    X(26, HOOK_SET_ALT_CHANGED)        \
    X(27, HOOK_SET_ALT_OFFERED)        \
    X(28, HOOK_SET_VS_BEGIN)           \
    X(29, HOOK_SET_VS_END)             \
    X(30, HOOK_SET_VS_CHANGED)         \
    X(31, HOOK_SET_VS_OFFERED)         \
    X(32, HOOK_AUTOPILOT_BEGIN)        \
    X(33, HOOK_AUTOPILOT_END)          \
    X(34, HOOK_AUTOPILOT_CHANGED)      \
    X(35, HOOK_AUTOPILOT_OFFERED)      \
    X(36, HOOK_XPDR_BEGIN)             \
    X(37, HOOK_XPDR_OFFERED)           \
    X(38, HOOK_TRAFFIC_SELECT_BEGIN)   \
    X(39, HOOK_TRAFFIC_SELECT_END)     \
    X(40, HOOK_TRAFFIC_SELECT_OFFERED) \
    X(41, HOOK_HEADING_SNAPSHOT)       \
    X(42, HOOK_FIELD_EDIT_BEGIN)       \
    X(43, HOOK_FIELD_EDIT_CHANGING)    \
    X(44, HOOK_TRAFFIC_MENU_BEGIN)

enum HookId : int {
    HOOK_NONE = 0,
#define ORBIS_HOOK_ENUM(id, name) name = id,
    ORBIS_EDITOR_HOOKS(ORBIS_HOOK_ENUM)
#undef ORBIS_HOOK_ENUM
        HOOK_COUNT
};

// The modes that take events while open, in the order of the dispatcher's modal chain: X(id,
// name). The field editor is not in the chain (the data-field page handler gives it events).
#define ORBIS_MODES(X)       \
    X(0, MODE_SET_BARO)      \
    X(1, MODE_DG_ADJ_AI)     \
    X(2, MODE_DG_ADJ_DG)     \
    X(3, MODE_HDG_BUG)       \
    X(4, MODE_OBS)           \
    X(5, MODE_SRC_SEL)       \
    X(6, MODE_AUTOPILOT)     \
    X(7, MODE_SET_ALT)       \
    X(8, MODE_SET_VS)        \
    X(9, MODE_SETUP_MENU)    \
    X(10, MODE_BRIGHTNESS)   \
    X(11, MODE_XPDR_CONTROL) \
    X(12, MODE_TRAFFIC)      \
    X(13, MODE_FIELD_EDITOR)

enum ModeId : int {
#define ORBIS_MODE_ENUM(id, name) name = id,
    ORBIS_MODES(ORBIS_MODE_ENUM)
#undef ORBIS_MODE_ENUM
        MODE_COUNT
};

// Page handlers that receive what the modes left of an event: X(id, name).
#define ORBIS_PAGE_HANDLERS(X) \
    X(0, PAGE_DATA_FIELDS)     \
    X(1, PAGE_TRAFFIC)         \
    X(2, PAGE_ATTITUDE_KNOB)   \
    X(3, PAGE_HEADING_RANGE)

enum PageHandlerId : int {
#define ORBIS_PAGE_ENUM(id, name) name = id,
    ORBIS_PAGE_HANDLERS(ORBIS_PAGE_ENUM)
#undef ORBIS_PAGE_ENUM
        PAGE_HANDLER_COUNT
};

// The editor step tables: X(id, name).
#define ORBIS_STEP_TABLES(X)     \
    X(1, STEPS_ATTITUDE)         \
    X(2, STEPS_ATTITUDE_EXT_MAG) \
    X(3, STEPS_HEADING)          \
    X(4, STEPS_HEADING_EXT_MAG)  \
    X(5, STEPS_COURSE_DEVIATION) \
    X(6, STEPS_MULTI_FUNCTION)   \
    X(7, STEPS_TRANSPONDER_PAGE) \
    X(8, STEPS_ATTITUDE_TURN)    \
    X(9, STEPS_HEADING_TURN)     \
    X(10, STEPS_COURSE_DEVIATION_TURN)

enum StepTableId : int {
    STEPS_NONE = 0,
#define ORBIS_STEPS_ENUM(id, name) name = id,
    ORBIS_STEP_TABLES(ORBIS_STEPS_ENUM)
#undef ORBIS_STEPS_ENUM
        STEPS_COUNT
};

}  // namespace orbis
