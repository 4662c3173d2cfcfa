/*
 * Checks the transponder's code helpers without an instrument: loading a squawk into digits and
 * reading it back, stepping digits and flight id characters, closing up blanks, stepping modes and
 * rotating status words. The helpers are mostly table-tested, with refused input beside valid
 * input. StatusRotation is the one type that carries state here: word() gives the text for the
 * current second and second_passed() moves it on, so the order of those calls matters.
 */
#include "xpdr/squawk_code.h"

#include <gtest/gtest.h>

#include <string>

#include "xpdr/xpdr_status.h"

namespace orbis::test {
namespace {

std::string text(const SquawkDigits& d) {
    return {d.begin(), d.end()};
}
std::string text(const FlightId& id) {
    return {id.begin(), id.end()};
}
// The array reference admits only a literal of exactly kFlightIdLength characters, blanks
// included; the terminator is not copied.
FlightId flight_id(const char (&s)[kFlightIdLength + 1]) {
    FlightId id;
    std::copy(s, s + kFlightIdLength, id.begin());
    return id;
}

TEST(SquawkCode, LoadsOnlyCodesOfOctalDigits) {
    struct Case {
        int number;
        bool taken;
        const char* digits;
    };
    for (const Case c :
         {Case{1200, true, "1200"}, Case{7, true, "0007"}, Case{7777, true, "7777"},
          Case{0, true, "0000"}, Case{1280, false, "4321"}, Case{9000, false, "4321"},
          Case{-1, false, "4321"}, Case{10000, false, "4321"}, Case{17777, false, "4321"}}) {
        // No case loads 4321, so finding it afterwards proves that a refused code leaves the
        // digits untouched. 1280 fails on its 8, while 17777 is all octal digits but one too long.
        SquawkDigits d{'4', '3', '2', '1'};
        EXPECT_EQ(squawk_load(c.number, d), c.taken) << c.number;
        EXPECT_EQ(text(d), c.digits) << c.number;
        if (c.taken) {
            EXPECT_EQ(squawk_number(d), c.number);
        }
    }
}

TEST(SquawkCode, DigitsWrapRoundTheOctalRange) {
    EXPECT_EQ(squawk_digit_step('7', 1), '0');
    EXPECT_EQ(squawk_digit_step('0', -1), '7');
    EXPECT_EQ(squawk_digit_step('3', 1), '4');
    EXPECT_EQ(squawk_digit_step('3', -1), '2');
}

TEST(SquawkCode, FlightIdCharactersGoRoundDigitsBlankAndLetters) {
    const std::string order = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The modulo closes the ring of 37 characters: after Z at index 36 comes index 0, the
        // digit 0.
        const char next = order[(i + 1) % order.size()];
        EXPECT_EQ(flight_id_char_step(order[i], 1), next) << order[i];
        EXPECT_EQ(flight_id_char_step(next, -1), order[i]) << next;
    }
    // A character outside the ring still lands in it: stepping up gives the first entry, stepping
    // down the last.
    EXPECT_EQ(flight_id_char_step('a', 1), '0');
    EXPECT_EQ(flight_id_char_step('\0', -1), 'Z');
}

TEST(SquawkCode, NormalisingClosesUpTheBlanks) {
    struct Case {
        const char* before;
        const char* after;
    };
    for (const Case c :
         {Case{"N 12 A  ", "N12A    "}, Case{"        ", "        "}, Case{"  ABCDEF", "ABCDEF  "},
          Case{"ABCDEFGH", "ABCDEFGH"}, Case{"A B C D ", "ABCD    "}}) {
        FlightId id;
        std::copy(c.before, c.before + kFlightIdLength, id.begin());
        flight_id_normalise(id);
        EXPECT_EQ(text(id), c.after) << c.before;
    }
    FlightId id = flight_id("N12A    ");
    flight_id_clear(id);
    EXPECT_EQ(text(id), "        ");
}

TEST(XpdrModes, StepFromAltitudeToStandby) {
    EXPECT_EQ(xpdr_mode_next(XPDR_MODE_STANDBY), XPDR_MODE_ON);
    EXPECT_EQ(xpdr_mode_next(XPDR_MODE_ON), XPDR_MODE_ALTITUDE);
    EXPECT_EQ(xpdr_mode_next(XPDR_MODE_ALTITUDE), XPDR_MODE_STANDBY);
    // A mode outside the three known ones falls back to standby instead of counting on.
    EXPECT_EQ(xpdr_mode_next(7), XPDR_MODE_STANDBY);
    EXPECT_STREQ(xpdr_mode_word(2), "ALT");
    EXPECT_EQ(xpdr_mode_word(3), nullptr);
    EXPECT_EQ(xpdr_mode_word(-1), nullptr);
}

// The words shown over successive seconds, starting from a fresh rotation.
std::string words(int status, int seconds) {
    StatusRotation r;
    std::string out;
    for (int s = 0; s < seconds; ++s) {
        out += r.word(status);
        out += r.word(status);  // the frames within a second show the same word
        out += '|';
        r.second_passed();
    }
    return out;
}

TEST(StatusRotation, ShowsOkOrEachActiveBitInTurn) {
    EXPECT_EQ(words(0, 2), "OKOK|OKOK|");
    EXPECT_EQ(words(0x04 | 0x10, 3), "NOPOSNOPOS|MAINTMAINT|NOPOSNOPOS|");
    EXPECT_EQ(words(0x02, 2), "FAILFAIL|FAILFAIL|");
    EXPECT_EQ(words(0x80 | 0x01, 3), "TMOUTTMOUT|FAULTFAULT|TMOUTTMOUT|");
    // A bit without a word still takes its turn, so the first second is blank and XPRST follows in
    // the next.
    EXPECT_EQ(words(0x20 | 0x40, 2), "|XPRSTXPRST|") << "bit 32 has no word";
    EXPECT_EQ(words(0x100, 2), "||") << "bits above 128 have none either";
}

TEST(StatusRotation, AClearedBitGivesWayAtOnce) {
    StatusRotation r;
    EXPECT_STREQ(r.word(0x04 | 0x10), "NOPOS");
    // No second passes in this test: the word changes because the bit it belonged to is gone.
    EXPECT_STREQ(r.peek(0x10), "MAINT");
    EXPECT_STREQ(r.word(0x10), "MAINT");
    EXPECT_STREQ(r.word(0), "OK");
    EXPECT_STREQ(r.word(0x10), "MAINT");
}

}  // namespace
}  // namespace orbis::test
