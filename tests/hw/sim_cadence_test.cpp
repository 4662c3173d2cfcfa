/*
 * Runs the whole instrument against the simulated transponder: start-up alone supplies the
 * defaults, and the ident countdown leaves 18 only on the fiftieth tick, one second in.
 */
#include <gtest/gtest.h>

#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

TEST(SimHardwareCadence, TransponderDefaultsAtStartUpAndIdentCountsDownEachSecond) {
    InstrumentFixture f;
    EXPECT_EQ(f.sim.hw_xpdr_squawk(), 1200);
    EXPECT_EQ(f.sim.hw_xpdr_mode(), 2);
    EXPECT_STREQ(f.sim.hw_xpdr_callsign(), "N123");
    f.sim.hw_xpdr_ident();
    f.run_ticks(49);
    EXPECT_EQ(f.sim.ident_countdown(), 18);
    f.run_ticks(1);
    EXPECT_EQ(f.sim.ident_countdown(), 17);
}

}  // namespace
}  // namespace orbis::test
