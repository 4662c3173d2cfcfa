#pragma once

namespace orbis {

// The control events, one row each: X(code, name). 0 means no event.
#define ORBIS_EVENTS(X) \
    X(1, EV_KNOB_DOWN)  \
    X(2, EV_KNOB_UP)    \
    X(3, EV_KNOB_HOLD)  \
    X(4, EV_LEFT_DOWN)  \
    X(5, EV_LEFT_UP)    \
    X(6, EV_LEFT_HOLD)  \
    X(7, EV_RIGHT_DOWN) \
    X(8, EV_RIGHT_UP)   \
    X(9, EV_RIGHT_HOLD) \
    X(10, EV_BOTH_DOWN) \
    X(11, EV_BOTH_UP)   \
    X(12, EV_KNOB_CW)   \
    X(13, EV_KNOB_CCW)

enum ControlEvent : int {
    EV_NONE = 0,
#define ORBIS_EVENT_ENUM(code, name) name = code,
    ORBIS_EVENTS(ORBIS_EVENT_ENUM)
#undef ORBIS_EVENT_ENUM
};

inline bool is_knob_turn(int e) {
    return e == EV_KNOB_CW || e == EV_KNOB_CCW;
}

}  // namespace orbis
