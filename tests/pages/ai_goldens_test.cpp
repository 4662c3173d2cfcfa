#include <gtest/gtest.h>

#include <string>

#include "attitude_fixture.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/slip_indicator.h"
#include "support/golden.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

// Whole attitude pages against their references in tests/goldens. The demo is off and the
// attitude comes from the simulated hardware, so that nothing but the page decides the picture.
struct Banked : AttitudeFixture {
    Banked() {
        sim.values().roll = 20.0f;  // right wing down
        sim.values().pitch = 5.0f;  // nose up
    }
};

// Banked right and pitched up, in each UI style: sky, ground, ladder and roll scale turned and
// shifted, and each style's colours and aircraft symbol.
TEST(AttitudeGolden, BankedAndPitchedInEachStyle) {
    struct Case {
        int style;
        const char* golden;
    };
    for (const Case c : {Case{0, "attitude_banked"}, Case{1, "attitude_banked_efis"},
                         Case{2, "attitude_banked_vintage"}}) {
        Banked f;
        f.style(c.style);
        f.run_ticks(60);
        EXPECT_TRUE(matches_golden(c.golden, f.sink.surface)) << c.golden;
    }
}

// A knob click on the attitude page opens "SET BARO": the prompt box at the bottom with its
// title, the setting between both arrows, "STD" over the right button, and the slip indicator
// moved up out of its way.
TEST(AttitudeGolden, SetBaroPromptOpenedByAKnobClick) {
    AttitudeFixture f;
    f.run_ticks(10);
    f.sim.latches().knob_pressed = 1;
    f.run_ticks(1);
    f.sim.latches().knob_pressed = 0;
    f.run_ticks(25);
    ASSERT_TRUE(f.in->air_instruments.baro().mode());
    ASSERT_STREQ(f.in->prompt.title(), "SET BARO");
    ASSERT_EQ(f.in->slip.offset(), -39) << "the slip indicator settled above the prompt box";
    EXPECT_TRUE(matches_golden("attitude_set_baro", f.sink.surface));
}

}  // namespace
}  // namespace orbis::test
