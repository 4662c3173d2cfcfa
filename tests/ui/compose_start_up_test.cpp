#include <gtest/gtest.h>

#include "screens/screens.h"
#include "support/instrument_fixture.h"
#include "ui/compose.h"

namespace orbis::test {
namespace {

// While the splash shows, the frame is the screen and the prompt box only: the status tab that
// an invalid attitude raises waits until the splash has gone.
TEST(ComposeStartUp, SystemScreenReplacesThePageAndItsOverlays) {
    InstrumentFixture f;
    f.sim.set_ahrs_valid(false);
    const int tab = (Composer::kStatusTabY + 90) * kDisplayWidth + Composer::kStatusTabX + 11;
    f.run_ticks(50);
    ASSERT_EQ(f.in->compose.blink_phase(), 1);
    ASSERT_TRUE(f.in->screens.screen_active());
    EXPECT_EQ(f.sink.surface.data()[tab], 0u);
    f.run_ticks(9 * 50 - 50 + 1);
    ASSERT_FALSE(f.in->screens.screen_active());
    ASSERT_EQ(f.in->compose.blink_phase(), 1);
    const Pixel p = f.sink.surface.data()[tab];
    EXPECT_GT(red_of(p), 150u);
    EXPECT_LT(green_of(p), 80u);
}

}  // namespace
}  // namespace orbis::test
