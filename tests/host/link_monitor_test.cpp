#include "host/link_monitor.h"

#include <gtest/gtest.h>

#include "host/screenshot_key.h"

namespace orbis::test {
namespace {

TEST(LinkMonitor, BytesPerSecondFromTwoReadings) {
    struct Case {
        std::uint64_t before, after;
        double seconds, rate;
    };
    // For example, 3000 bytes in 1.5 s give 2000. A counter that fell, or a time of zero or less,
    // gives 0 instead of a wrapped difference or a bad division.
    const Case cases[] = {
        {0, 5200, 1.0, 5200.0}, {1000, 4000, 1.5, 2000.0}, {7, 7, 1.0, 0.0},
        {900, 100, 1.0, 0.0},   {0, 100, 0.0, 0.0},        {0, 100, -1.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(bytes_per_second(c.before, c.after, c.seconds), c.rate)
            << c.before << " -> " << c.after << " in " << c.seconds;
}

TEST(LinkMonitor, RatesForPeople) {
    EXPECT_EQ(format_rate(0.0), "0 B/s");
    EXPECT_EQ(format_rate(820.4), "820 B/s");
    EXPECT_EQ(format_rate(999.4), "999 B/s");
    EXPECT_EQ(format_rate(5200.0), "5.2 kB/s");
    // 1.25 is exact in binary, so this is a true tie, and it rounds to the even digit.
    EXPECT_EQ(format_rate(1.25e6), "1.2 MB/s");
}

TEST(LinkMonitor, TextAndJsonCarryTheCounters) {
    LinkCounters c;
    c.bytes = 40000;
    c.frames = 1234;
    c.check_failures = 2;
    c.accepted = 1200;
    c.rejected_id = 3;
    c.other_senders = 5;
    EXPECT_EQ(link_monitor_text(c, 5234.0),
              "link: 1234 frames, 2 bad, 1200 accepted, 3 unknown id, 5 other senders, "
              "5.2 kB/s");
    EXPECT_EQ(link_monitor_json(c, 5234.56, 77).dump(),
              "{\"tick\":77,\"link\":{\"bytes\":40000,\"frames\":1234,\"check_failures\":2,"
              "\"accepted\":1200,\"rejected_id\":3,\"rejected_content\":0,\"state_sync\":0,"
              "\"own_state_sync\":0,\"handled\":0,\"out_of_range\":0,"
              "\"other_senders\":5,\"datagrams_dropped\":0},\"bytes_per_second\":5234.6}");
}

TEST(LinkMonitor, ANewRateOnceASecondOverTheTimeSinceTheLast) {
    using namespace std::chrono_literals;
    const LinkMonitor::Clock::time_point t0{};
    LinkMonitor m(t0);
    LinkCounters c;
    c.bytes = 500;
    EXPECT_FALSE(m.sample(c, t0 + 999ms));
    EXPECT_EQ(m.rate(), 0.0);
    c.bytes = 1000;
    EXPECT_TRUE(m.sample(c, t0 + 1s));
    EXPECT_DOUBLE_EQ(m.rate(), 1000.0);
    c.bytes = 4000;
    EXPECT_FALSE(m.sample(c, t0 + 1500ms));
    // The refused call at 1500 ms must not move the baseline: 4000 - 1000 bytes over the 2 s since
    // the last accepted sample give 1500.
    EXPECT_TRUE(m.sample(c, t0 + 3s));
    EXPECT_DOUBLE_EQ(m.rate(), 1500.0);
    c.bytes = 0;  // the link was reset
    EXPECT_TRUE(m.sample(c, t0 + 4s));
    EXPECT_EQ(m.rate(), 0.0);
}

TEST(ScreenshotKey, TheFirstFreeNumberedName) {
    EXPECT_EQ(numbered_screenshot_name([](const std::string&) { return false; }), "orbis-0001.png");
    // Zero padding makes string order match number order, so 1 to 11 and 13 are taken and the gap
    // at 12 is found.
    EXPECT_EQ(numbered_screenshot_name([](const std::string& n) {
                  return n < "orbis-0012.png" || n == "orbis-0013.png";
              }),
              "orbis-0012.png");
    EXPECT_EQ(numbered_screenshot_name([](const std::string&) { return true; }), "");
}

}  // namespace
}  // namespace orbis::test
