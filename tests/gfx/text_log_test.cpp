/*
 * Checks the log that Fonts fills while one is attached: what an entry holds, that drawing is
 * unchanged by it, and what happens at its limits. The fixture attaches the log before the test
 * body draws into a memory surface, and entries are then read by index in call order. The table
 * has a fixed size, so lost entries and shortened texts show only in the dropped and cut counters,
 * which clear resets together with the size.
 */
#include "gfx/text_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "settings/settings.h"

namespace orbis::test {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// Holds the text as a std::string, so that entries compare by characters and not by address.
struct Drawn {
    std::string text;
    int x, y;
    TextAlign align;
};

std::vector<Drawn> entries(const TextLog& log) {
    std::vector<Drawn> out;
    for (int i = 0; i < log.size(); ++i)
        out.push_back({log[i].text, log[i].x, log[i].y, log[i].align});
    return out;
}

// The vector comparison in EXPECT_EQ finds this through argument-dependent lookup, so it must stay
// in the namespace of Drawn.
bool operator==(const Drawn& a, const Drawn& b) {
    return a.text == b.text && a.x == b.x && a.y == b.y && a.align == b.align;
}

struct LoggedFonts : ::testing::Test {
    LoggedFonts() { fonts.set_text_log(&log); }

    // Must stay above fonts: members are built in declaration order, and fonts is constructed from
    // it.
    Settings settings;
    Fonts fonts{settings};
    TextLog log;
    std::vector<Pixel> surface = std::vector<Pixel>(kW * kH, 0);
};

// The anchor is what the call was given, not where the glyphs went; the characters of a text
// are not listed again, a character drawn alone is a text of its own.
TEST_F(LoggedFonts, EachCallIsOneEntryWithTheAnchorItWasGiven) {
    Pixel* s = surface.data();
    fonts.font_draw_text(s, kW, kH, 5, 10, 20, 0xFF303030, "ALT");
    fonts.font_draw_text_centred(s, kW, kH, 6, 160, 7, 0xFF00FFFF, "DEMO1");
    fonts.font_draw_text_right(s, kW, kH, 9, 300, 124, 0xFFFFFFFF, "140");
    // An anchor off the surface is logged unclipped, and the colour keeps its partial alpha.
    fonts.font_draw_char(s, kW, kH, 8, -1, -2, 0x90000000, '7');
    fonts.font_draw_text(s, kW, kH, 5, 0, 0, 0xFFFFFFFF, "");
    const std::vector<Drawn> expect = {
        {"ALT", 10, 20, TextAlign::kLeft},    {"DEMO1", 160, 7, TextAlign::kCentre},
        {"140", 300, 124, TextAlign::kRight}, {"7", -1, -2, TextAlign::kLeft},
        {"", 0, 0, TextAlign::kLeft},
    };
    EXPECT_EQ(entries(log), expect);
    EXPECT_EQ(log[0].font, 5);
    EXPECT_EQ(log[0].colour, 0xFF303030u);
    EXPECT_EQ(log[3].colour, 0x90000000u);
    EXPECT_EQ(log[2].surface, s);
    EXPECT_EQ(log.dropped(), 0);
    EXPECT_EQ(log.cut(), 0);
}

TEST_F(LoggedFonts, RecordingLeavesThePixelsAsTheyWere) {
    Settings plain_settings;
    // Has no log attached, so its two calls give the reference picture for the same calls made
    // with recording.
    const Fonts plain(plain_settings);
    std::vector<Pixel> expect(kW * kH, 0);
    plain.font_draw_text_centred(expect.data(), kW, kH, 6, 160, 100, 0xFFFFFFFF, "ORBIS-E");
    plain.font_draw_char(expect.data(), kW, kH, 6, 20, 30, 0xFFFF0000, 'Q');
    fonts.font_draw_text_centred(surface.data(), kW, kH, 6, 160, 100, 0xFFFFFFFF, "ORBIS-E");
    fonts.font_draw_char(surface.data(), kW, kH, 6, 20, 30, 0xFFFF0000, 'Q');
    EXPECT_EQ(surface, expect);
}

TEST_F(LoggedFonts, FullTableCountsDropsAndLongTextsAreCutAndCounted) {
    const std::string long_text(100, 'W');
    fonts.font_draw_text(surface.data(), kW, kH, 0, 0, 0, 0, long_text.c_str());
    // One of the kChars places is kept for the terminating NUL.
    EXPECT_EQ(std::string(log[0].text), long_text.substr(0, TextLogEntry::kChars - 1));
    EXPECT_EQ(log.cut(), 1);
    const std::string exact(TextLogEntry::kChars - 1, 'x');
    fonts.font_draw_text(surface.data(), kW, kH, 0, 0, 0, 0, exact.c_str());
    EXPECT_EQ(std::string(log[1].text), exact);
    EXPECT_EQ(log.cut(), 1) << "63 characters fit";

    // The two texts above already fill two entries. Starting at log.size() brings the calls to
    // kCapacity + 3, so three are dropped, and makes x equal to the entry's index.
    for (int i = log.size(); i < TextLog::kCapacity + 3; ++i)
        fonts.font_draw_char(surface.data(), kW, kH, 0, i, 0, 0, 'A');
    EXPECT_EQ(log.size(), TextLog::kCapacity);
    EXPECT_EQ(log.dropped(), 3);
    // A full table keeps its oldest entries: the last place still holds the call that filled it,
    // not a later one.
    EXPECT_EQ(log[TextLog::kCapacity - 1].x, TextLog::kCapacity - 1);

    log.clear();
    EXPECT_EQ(log.size(), 0);
    EXPECT_EQ(log.dropped(), 0);
    EXPECT_EQ(log.cut(), 0);
}

}  // namespace
}  // namespace orbis::test
