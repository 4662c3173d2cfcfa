/*
 * Feeds complete sentences to the instrument's navigation radio and checks what they leave in the
 * radio, in the VLOC record and at the attached consumer. Test bodies get their check characters
 * from checked(), pass through sentence() and are read back through radio(), vloc() and other.
 * State carries over from one sentence to the next within a test, so some expectations rest on
 * values set earlier.
 */
#include "link/nav_radio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/vloc_record.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// A sentence with its check characters: the sum from the message number on, as two nibble
// characters ('0' + value).
std::string checked(const std::string& body) {
    unsigned sum = 0;
    // Both prefixes used here, "$PMRRV" and "$PGRMV", are six characters long, so index 6 is the
    // first digit of the message number.
    for (std::size_t i = 6; i < body.size(); ++i)
        sum += static_cast<unsigned char>(body[i]);
    sum &= 0xFF;
    // High nibble first. For "$PMRRV210000<0" the sum is 0x18F, cut to 0x8F, which appends "8?".
    return body + static_cast<char>('0' + (sum >> 4)) + static_cast<char>('0' + (sum & 0xF));
}

struct Collector : NmeaConsumer {
    void nmea_sentence(const char* line, std::size_t length) override {
        lines.emplace_back(line, length);
    }
    std::vector<std::string> lines;
};

struct Radio : ::testing::Test, InstrumentFixture {
    Radio() { in->nav_radio.attach_consumer(&other); }
    // The member other is destroyed before the InstrumentFixture base, so the radio must let go of
    // its pointer here.
    ~Radio() override { in->nav_radio.attach_consumer(nullptr); }
    void sentence(const std::string& s) { in->nav_radio.nav_radio_sentence(s.data(), s.size()); }
    NavRadio& radio() { return in->nav_radio; }
    VlocRecord& vloc() { return in->vloc; }
    Collector other;
};

// Flag byte 0xC0 ('<' '0'): lateral data present and valid, deviation 0.
TEST_F(Radio, Message21LateralDeviation) {
    // The line end follows the check characters and is not part of the sum; the sentence is still
    // accepted.
    sentence(checked("$PMRRV21"
                     "00"
                     "00"
                     "<0") +
             "\r\n");
    EXPECT_TRUE(vloc().vloc_lateral_dev_valid());
    EXPECT_EQ(vloc().vloc_lateral_dev(), 0.0f);
    EXPECT_TRUE(radio().lateral_present());
    EXPECT_FALSE(radio().gs_present());
    EXPECT_FALSE(vloc().vloc_gs_dev_valid());
    EXPECT_TRUE(vloc().vloc_loc_valid());
    EXPECT_EQ(vloc().vloc_loc(), 0);
}

// Deviations are two's complement hundredths; bits 0-3 are the flags.
TEST_F(Radio, Message21DeviationsAndFlags) {
    // A character outside the sixteen nibbles spoils the sentence even with the right check.
    sentence(
        checked("$PGRMV21"
                "> "
                "7?"
                "??"));
    EXPECT_FALSE(vloc().vloc_lateral_dev_valid());
    // Lateral 0xEC (-20), glideslope 0x7F (+127), flags 0xFF.
    sentence(
        checked("$PGRMV21"
                "><"
                "7?"
                "??"));
    EXPECT_FLOAT_EQ(vloc().vloc_lateral_dev(), -0.20f);
    EXPECT_FLOAT_EQ(vloc().vloc_gs_dev(), 1.27f);
    EXPECT_EQ(vloc().vloc_loc(), 1);
    EXPECT_EQ(vloc().vloc_from(), 1);
    EXPECT_EQ(vloc().vloc_to(), 1);
    EXPECT_TRUE(radio().flag_a());
    // Glideslope present but not valid ('1' '0' = 0x10): the flag alone is stored.
    sentence(
        checked("$PGRMV21"
                "00"
                "11"
                "10"));
    EXPECT_TRUE(radio().gs_present());
    // The byte "11" would read as 0.17, but the 1.27 of the sentence before stays.
    EXPECT_FLOAT_EQ(vloc().vloc_gs_dev(), 1.27f);
    EXPECT_FALSE(radio().lateral_present());
    // The low flag bits are stored even when no deviation is: this goes from 1 back to 0.
    EXPECT_EQ(vloc().vloc_loc(), 0);
}

TEST_F(Radio, WrongCheckChangesNothing) {
    std::string s = checked(
        "$PMRRV21"
        "00"
        "00"
        "<0");
    // The last character turns from '?' into '>', still a nibble, so only the sum (0x8F against
    // 0x8E) is wrong.
    s[s.size() - 1] ^= 1;
    sentence(s);
    EXPECT_FALSE(vloc().vloc_lateral_dev_valid());
    EXPECT_FALSE(radio().lateral_present());
    // A radio sentence that fails its check is not handed on to the consumer either.
    EXPECT_TRUE(other.lines.empty());
}

TEST_F(Radio, CourseBearingAndStation) {
    sentence(
        checked("$PMRRV22"
                "V"
                "275"));
    EXPECT_TRUE(radio().valid(RADIO_COURSE));
    EXPECT_EQ(radio().course(), 275);
    sentence(
        checked("$PMRRV23"
                "V"
                "0905"));
    // The four digits are tenths of a degree: 0905 is 90.5.
    EXPECT_FLOAT_EQ(vloc().vloc_vor_bearing(), 90.5f);
    sentence("$PMRRV25VABQ  ");  // no check
    // The padding spaces belong to the five-character station name.
    EXPECT_STREQ(radio().station(), "ABQ  ");
    EXPECT_TRUE(radio().valid(RADIO_STATION));
    // Not 'V': nothing.
    sentence(
        checked("$PMRRV22"
                "A"
                "111"));
    sentence("$PMRRV25AXXXXX");
    EXPECT_EQ(radio().course(), 275);
    EXPECT_STREQ(radio().station(), "ABQ  ");
    // One tick stands for a second; with no new course sentence in between, the course expires.
    for (int s = 0; s < NavRadio::kValidSeconds; ++s)
        radio().radio_tick();
    EXPECT_FALSE(radio().valid(RADIO_COURSE));
}

TEST_F(Radio, OtherSentencesGoToTheConsumerUnchanged) {
    const std::string gps = "$GPRMC,123519,A,4807.038,N,01131.000,E*6A\r\n";
    sentence(gps);
    sentence("$PMRRV99");
    // Only the GPS sentence arrived: a "$PMRRV" sentence with an unknown number is swallowed, not
    // forwarded.
    ASSERT_EQ(other.lines.size(), 1u);
    EXPECT_EQ(other.lines[0], gps);
    radio().attach_consumer(nullptr);
    sentence(gps);  // dropped
    EXPECT_EQ(other.lines.size(), 1u);
}

}  // namespace
}  // namespace orbis::test
