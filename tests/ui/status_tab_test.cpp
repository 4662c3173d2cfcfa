/*
 * Checks which status tab the composer chooses and when it is painted. The tests put a simulated
 * instrument into a state through its settings, sensors and autopilot link, then read back the
 * tab's image id, where -1 means no tab. The table builds a new instrument per case, while the
 * ordering test changes one instrument step by step, so that a tab of higher rank gives way to the
 * next. The last test composes whole frames and looks at a single pixel of the tab in both blink
 * phases.
 */
#include <gtest/gtest.h>

#include "gfx/sprites.h"
#include "screens/screens.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/compose.h"
#include "ui/input_decoder.h"

namespace orbis::test {
namespace {

struct Tabs : InstrumentFixture {
    Tabs() { in->screens.screen_end(); }
    void set(int id, int value) { in->settings.settings_set(id, value); }
    int tab() { return in->compose.status_tab(); }
};

// The first tab whose condition holds: ALIGN, NO MAG, MAG CAL, NO AP.
TEST(StatusTab, MagnetometerTabsInTheirConditions) {
    struct Case {
        const char* what;
        int serial_4;
        int aid;
        bool hw_ext_data;
        bool link_ext;
        bool bad_calibration;  // a stored offset beyond its limit
        int expect;
    };
    const Case cases[] = {
        {"defaults: remote magnetometer, MAG1, calibrated", 1, 1, false, false, false, -1},
        {"remote aiding without data", 1, 3, false, false, false, IMG_TAB_NO_MAG},
        {"remote aiding with the hardware's data", 1, 3, true, false, false, -1},
        {"remote aiding with the link's magnetometer", 1, 3, false, true, false, -1},
        {"no external magnetometer in use", 0, 3, false, false, false, -1},
        {"remote, not calibrated", 1, 1, false, false, true, IMG_TAB_MAG_CAL},
        {"not calibrated, MAG2 aiding", 1, 2, true, false, true, IMG_TAB_MAG_CAL},
        {"not calibrated, aiding off", 1, 0, false, false, true, -1},
        {"NO MAG before MAG CAL", 1, 3, false, false, true, IMG_TAB_NO_MAG},
        {"internal, not calibrated", 0, 1, false, false, true, -1},
        {"internal, not calibrated, the link's magnetometer", 0, 1, false, true, true,
         IMG_TAB_MAG_CAL},
    };
    for (const Case& c : cases) {
        Tabs t;
        t.set(CFG_SERIAL_4, c.serial_4);
        t.set(CFG_AID_MODE, c.aid);
        t.sim.set_ext_mag_present(c.hw_ext_data);
        t.in->mag.set_link_external_mag(c.link_ext);
        // The offset goes to index 22 when CFG_SERIAL_4 is 1 and to index 1 otherwise, so it
        // belongs to the magnetometer the case selects.
        t.in->settings.calib_set(c.serial_4 == 1 ? 22 : 1, c.bad_calibration ? 90000000 : 0);
        t.in->mag.mag_init();
        EXPECT_EQ(t.tab(), c.expect) << c.what;
    }
}

TEST(StatusTab, AlignBeforeTheMagnetometerTabsAndTheirsBeforeNoAp) {
    Tabs t;
    t.set(CFG_AID_MODE, 3);
    t.set(CFG_SERIAL_2, 2);
    t.sim.set_autopilot_connected(false);
    // NO MAG and NO AP both have their conditions met here; the higher one is reported.
    EXPECT_EQ(t.tab(), IMG_TAB_NO_MAG);
    t.sim.set_ahrs_valid(false);
    EXPECT_EQ(t.tab(), IMG_TAB_ALIGN);
    t.sim.set_ahrs_valid(true);
    // External data removes the NO MAG condition, which uncovers the autopilot tab that has been
    // waiting since the start.
    t.sim.set_ext_mag_present(true);
    EXPECT_EQ(t.tab(), IMG_TAB_NO_AP);
}

TEST(StatusTab, DrawnAtItsPlaceWhileTheBlinkPhaseIsOn) {
    Tabs t;
    t.set(CFG_AID_MODE, 3);
    const Sprite& s = t.in->sprites.sprite(IMG_TAB_NO_MAG);
    ASSERT_NE(s.pixels, nullptr);
    // Finds the first fully opaque sprite pixel, row by row; sx turning non-negative stops both
    // loops. An opaque pixel hides what lies below it, so it can be compared exactly in the frame.
    int sx = -1, sy = -1;
    for (int y = 0; y < s.height && sx < 0; ++y) {
        for (int x = 0; x < s.width && sx < 0; ++x) {
            if ((s.pixels[y * s.width + x] >> 24) == 0xFF) sx = x, sy = y;
        }
    }
    ASSERT_GE(sx, 0);
    DisplaySurface surface{};
    for (int phase : {0, 1}) {
        // Toggles only when the phase differs, so the test does not depend on the phase the
        // instrument starts in.
        if (t.in->compose.blink_phase() != phase) t.in->input.blink_toggle();
        t.in->compose.compose_frame(surface.data());
        const Pixel p =
            surface.px[(Composer::kStatusTabY + sy) * kDisplayWidth + Composer::kStatusTabX + sx];
        EXPECT_EQ(p == s.pixels[sy * s.width + sx], phase == 1) << phase;
    }
}

}  // namespace
}  // namespace orbis::test
