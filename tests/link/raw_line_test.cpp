// The raw ADS-B line parser and the receiver clock that ages the decoder of orbis-link adsb.
#include "raw_line.h"

#include <gtest/gtest.h>

#include <string>

namespace orbis::tool {
namespace {

constexpr std::uint64_t kSecond = DecayClock::kTicksPerSecond;

TEST(RawLine, EachFormParsesToItsBytes) {
    // One RawMessage serves all the forms, so each parse has to replace the size and bytes of the
    // one before: 14, 14, 7, then 30.
    RawMessage m;
    std::string why;
    // Blanks around the line, lower case digits and anything after ';' are accepted.
    ASSERT_EQ(parse_raw_line("  *8d40621d58c382d690c8ac2863a7;rssi=1 \r", m, why),
              RawLine::kMessage);
    EXPECT_FALSE(m.uat || m.timed);
    ASSERT_EQ(m.size, 14u);
    EXPECT_EQ(m.bytes[0], 0x8D);
    EXPECT_EQ(m.bytes[13], 0xA7);

    ASSERT_EQ(parse_raw_line("@0123456789AB8D40621D58C382D690C8AC2863A7;", m, why),
              RawLine::kMessage);
    EXPECT_TRUE(m.timed);
    // The twelve digits after '@' go to ticks alone; the message bytes begin behind them, with
    // 0x8D.
    EXPECT_EQ(m.ticks, 0x0123456789ABu);
    EXPECT_EQ(m.size, 14u);
    EXPECT_EQ(m.bytes[0], 0x8D);

    // The largest clock value that twelve digits can hold, 2^48 - 1, must not overflow.
    ASSERT_EQ(parse_raw_line("@FFFFFFFFFFFF5D40621D123456;", m, why), RawLine::kMessage);
    EXPECT_EQ(m.ticks, 0xFFFFFFFFFFFFu);
    EXPECT_EQ(m.size, 7u);

    ASSERT_EQ(parse_raw_line("-" + std::string(60, '0'), m, why), RawLine::kMessage);
    EXPECT_TRUE(m.uat);
    EXPECT_EQ(m.size, 30u);

    EXPECT_EQ(parse_raw_line(" \t\r", m, why), RawLine::kBlank);
}

TEST(RawLine, BadLinesSayWhatIsWrong) {
    struct Case {
        std::string line, why;
    };
    // Columns count from 1 and include leading blanks and the mark: in the second case two spaces,
    // '*' and six digits put the tab at 10. A bad character is reported before the length is
    // judged. The literal with \x01 is split because a following '0' would be read as part of the
    // escape.
    const Case cases[] = {
        {"8D40621D 58C382D690C8AC2863A7", "column 9: space inside the hexadecimal digits"},
        {"  *8D4062\t1D", "column 10: tab inside the hexadecimal digits"},
        {"*8D40621D58C382D690C8AC2863AZ;", "column 29: 'Z' is not a hexadecimal digit"},
        {std::string("8D\x01") + "0", "column 3: byte 0x01 is not a hexadecimal digit"},
        {"\xC3\xA9", "column 1: byte 0xC3 is not a hexadecimal digit"},
        {"*8D40621D58C382D690C8AC2863A;", "odd number of hexadecimal digits (27)"},
        {"8D40621D58C382D690C8AC2863A7A7", "a 1090 MHz message has 7 or 14 bytes, not 15"},
        {"*;", "a 1090 MHz message has 7 or 14 bytes, not 0"},
        {"-00", "a UAT message has 30 or 48 bytes, not 1"},
        {"@12345;", "the clock after '@' has 12 hexadecimal digits, not 5"},
        {"@", "the clock after '@' has 12 hexadecimal digits, not 0"},
        {"@00000000000x8D40621D58C382D690C8AC2863A7;", "column 13: 'x' is not a hexadecimal digit"},
        {"@000000000000", "a 1090 MHz message has 7 or 14 bytes, not 0"},
        {"@000000000000-" + std::string(60, '0'), "column 14: '-' is not a hexadecimal digit"},
    };
    for (const Case& c : cases) {
        RawMessage m;
        std::string why;
        EXPECT_EQ(parse_raw_line(c.line, m, why), RawLine::kBad) << c.line;
        EXPECT_EQ(why, c.why) << c.line;
    }
}

TEST(DecayClock, OneStepPerWholeSecondKeepingTheFraction) {
    DecayClock clock;
    EXPECT_EQ(clock.advance(5 * kSecond), 0);  // the first time only starts the count
    EXPECT_EQ(clock.advance(5 * kSecond + kSecond / 2), 0);
    EXPECT_EQ(clock.advance(6 * kSecond - 1), 0);
    EXPECT_EQ(clock.advance(6 * kSecond), 1);
    // Takes absolute times, not differences. The count moves on to 7 s, not 7.5 s, which is why 8
    // s is due next.
    EXPECT_EQ(clock.advance(7 * kSecond + kSecond / 2), 1);
    EXPECT_EQ(clock.advance(8 * kSecond), 1);  // the half second left over counts
    EXPECT_EQ(clock.advance(11 * kSecond + 3), 3);
}

TEST(DecayClock, GoingBackRestartsAndAJumpIsBounded) {
    DecayClock clock;
    clock.advance(100 * kSecond);
    // The earlier time becomes the new start, so one second later gives a single step.
    EXPECT_EQ(clock.advance(2 * kSecond), 0);  // receiver restarted
    EXPECT_EQ(clock.advance(3 * kSecond), 1);
    // The jump is over 23 million seconds at 12 MHz but yields at most kFreshnessNew steps. The
    // excess is dropped, as the same time again gives 0.
    EXPECT_EQ(clock.advance(0xFFFFFFFFFFFFu), kFreshnessNew);
    EXPECT_EQ(clock.advance(0xFFFFFFFFFFFFu), 0);
}

}  // namespace
}  // namespace orbis::tool
