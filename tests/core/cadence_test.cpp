/*
 * Checks how ticks, passes and frames relate, on a fixture that has already run the start-up pass,
 * so passes and frames both start at 1.
 */
#include "core/cadence.h"

#include <gtest/gtest.h>

#include "support/instrument_fixture.h"
#include "ui/compose.h"
#include "ui/smoothing.h"

namespace orbis::test {
namespace {

TEST(Cadence, FirstPassPresentsThenOneFramePerTenPasses) {
    InstrumentFixture f;
    EXPECT_EQ(f.in->cadence.passes(), 1u);
    EXPECT_EQ(f.in->cadence.frames(), 1u);
    EXPECT_EQ(f.sink.frames, 1);
    // Passes 2 to 10 present nothing; the eleventh brings the second frame.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(f.in->cadence.frame_pass(f.sink));
    EXPECT_TRUE(f.in->cadence.frame_pass(f.sink));
    EXPECT_EQ(f.sink.frames, 2);
}

TEST(Cadence, FiftyTicksRun501PassesAnd51Frames) {
    InstrumentFixture f;
    f.run_ticks(50);
    EXPECT_EQ(f.in->cadence.ticks(), 50u);
    // The start-up pass plus 50 ticks of ten passes gives 501, and its frame plus one a tick gives
    // 51.
    EXPECT_EQ(f.in->cadence.passes(), 501u);
    EXPECT_EQ(f.in->cadence.frames(), 51u);
    EXPECT_EQ(f.sim.hw_ticks(), 100u);
}

TEST(Cadence, OneSecondWorkFollowsEveryFiftiethTick) {
    InstrumentFixture f;
    // Stopping at 49 catches work done a tick early; tick 50 flips the phase and tick 100 flips it
    // back.
    f.run_ticks(49);
    EXPECT_EQ(f.in->compose.blink_phase(), 0);
    f.run_ticks(1);
    EXPECT_EQ(f.in->compose.blink_phase(), 1);
    f.run_ticks(50);
    EXPECT_EQ(f.in->compose.blink_phase(), 0);
}

TEST(Cadence, StartUpSetsUpTheSlipBallChannel) {
    InstrumentFixture f;
    EXPECT_EQ(f.in->smooth.channel(SMOOTH_SLIP_BALL).divisor, 75.0f);
    EXPECT_EQ(f.in->smooth.channel(SMOOTH_VDI).divisor, 25.0f);
    EXPECT_EQ(f.in->smooth.channel(SMOOTH_CDI_BAR).divisor, 25.0f);
}

}  // namespace
}  // namespace orbis::test
