#include "link/link_reader.h"

#include <gtest/gtest.h>

#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// The demo writes its four targets once a second; once it stops, the reader's once-a-second
// upkeep ages them out 13 seconds after their last report.
TEST(LinkReader, DemoTrafficAgesOutThirteenSecondsAfterItsLastReport) {
    InstrumentFixture f;
    f.run_ticks(3 * Cadence::kTicksPerSecond);
    ASSERT_EQ(f.in->traffic.target_count(), 4);
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.run_ticks(12 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->traffic.target_count(), 4);
    f.run_ticks(2 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->traffic.target_count(), 0);
}

TEST(LinkReader, LinkIsLostAfterFiveSilentSeconds) {
    InstrumentFixture f;
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.run_ticks(4 * Cadence::kTicksPerSecond);
    EXPECT_FALSE(f.in->link.link_lost());
    f.run_ticks(2 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->link.link_activity(), 5);
    EXPECT_EQ(f.in->traffic.traffic_status(), TRAFFIC_NO_LINK);
}

}  // namespace
}  // namespace orbis::test
