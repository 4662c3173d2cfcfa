#pragma once

#include <algorithm>

#include "gfx/layers.h"
#include "pages/attitude/attitude_display.h"
#include "pages/attitude/slip_indicator.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {

// An instrument past the splash, demo off, wings level at pitch 0, no slip and no turn.
struct AttitudeFixture : InstrumentFixture {
    AttitudeFixture() {
        in->screens.screen_end();
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        SimValues& v = sim.values();
        v.roll = 0.0f;
        v.pitch = 0.0f;
        v.slip = 0.0f;
        v.turn_rate = 0.0f;
    }

    // The attitude display alone, into cleared layers.
    void draw() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->attitude.draw_attitude(in->layers.front(), in->layers.back());
    }
    void style(int s) { in->settings.settings_set(CFG_UI_STYLE, s); }

    Pixel front(int x, int y) { return in->layers.front()[y * kDisplayWidth + x]; }
    Pixel back(int x, int y) { return in->layers.back()[y * kDisplayWidth + x]; }
    Pixel shown(int x, int y) const { return sink.surface.px[y * kDisplayWidth + x]; }

    // The largest alpha of the front layer in a box.
    unsigned max_alpha(int x0, int y0, int x1, int y1) {
        unsigned a = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                a = std::max(a, alpha_of(front(x, y)));
        return a;
    }
};

}  // namespace orbis::test
