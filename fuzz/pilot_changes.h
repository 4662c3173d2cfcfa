#pragma once

#include "fuzz_instrument.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "ui/bug_editor.h"

namespace orbis::fuzz {

// The knob-driven selections a pilot changes, one by WHICH (0 heading bug, 1 altimeter
// setting, 2 selected altitude, 3 vertical speed, 4 OBS): opened, turned N detents of EVENT
// and closed as the editors close.
inline void knob_selection_change(Instrument& in, int which, int event, int n) {
    AltitudeSelect& select = in.air_instruments.select();
    BaroMode& baro = in.air_instruments.baro();
    switch (which) {
        case 0:
            in.bug.bug_open();
            for (int i = 0; i < n; ++i)
                in.bug.bug_handle(event);
            in.bug.bug_close();
            break;
        case 1:
            baro.enter();
            for (int i = 0; i < n; ++i)
                baro.mode_event(event);
            baro.exit();
            break;
        case 2:
            select.alt_enter();
            for (int i = 0; i < n; ++i)
                select.alt_handler().mode_event(event);
            select.alt_exit();
            break;
        case 3:
            select.vs_enter();
            for (int i = 0; i < n; ++i)
                select.vs_handler().mode_event(event);
            select.vs_exit();
            break;
        default:
            in.obs.obs_open();
            for (int i = 0; i < n; ++i)
                in.obs.obs_knob(event);
            in.obs.obs_close();
            break;
    }
}

}  // namespace orbis::fuzz
