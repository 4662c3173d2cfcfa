#include "host/tick_schedule.h"

#include <gtest/gtest.h>

namespace orbis::test {
namespace {

using std::chrono::milliseconds;

TEST(TickSchedule, OneTickPerPeriodAndBoundedCatchUp) {
    const TickSchedule::Clock::time_point t0{};
    TickSchedule s(t0, milliseconds(20), 5);
    EXPECT_EQ(s.take_due(t0 + milliseconds(19)), 0);
    EXPECT_EQ(s.wait_ms(t0 + milliseconds(19)), 1);
    EXPECT_EQ(s.take_due(t0 + milliseconds(20)), 1);
    EXPECT_EQ(s.take_due(t0 + milliseconds(45)), 1);  // late, but the schedule keeps its phase
    EXPECT_EQ(s.next(), t0 + milliseconds(60));
    EXPECT_EQ(s.take_due(t0 + milliseconds(101)), 3);  // 60, 80, 100
    EXPECT_EQ(s.next(), t0 + milliseconds(120));
    // A one-second stall: five ticks, then the schedule restarts from now.
    EXPECT_EQ(s.take_due(t0 + milliseconds(1120)), 5);
    EXPECT_EQ(s.next(), t0 + milliseconds(1140));
    EXPECT_EQ(s.take_due(t0 + milliseconds(1139)), 0);
    EXPECT_EQ(s.wait_ms(t0 + milliseconds(1125)), 15);
    EXPECT_EQ(s.wait_ms(t0 + milliseconds(1124) + std::chrono::microseconds(500)), 16);
    EXPECT_EQ(s.take_due(t0 + milliseconds(1140)), 1);
}

}  // namespace
}  // namespace orbis::test
