// The guide's table of tones (docs/sounds.md) is the synthesiser's table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tone_table.h"

namespace orbis::test {
namespace {

// The cells of the table row of `sound` ("| 3 | ..."), trimmed; empty when there is none.
std::vector<std::string> guide_row(int sound) {
    std::ifstream f(std::string(ORBIS_TEST_DATA_DIR) + "/../docs/sounds.md");
    // The closing bar makes the number match whole: for sound 1 the start is "| 1 |", which a row
    // beginning "| 10 |" does not have.
    const std::string start = "| " + std::to_string(sound) + " |";
    for (std::string line; std::getline(f, line);) {
        if (line.rfind(start, 0) != 0) continue;
        std::vector<std::string> cells;
        // Without its leading bar the line splits so that cell 0 is the number: "| 3 | x |" gives
        // "3" and "x", and the closing bar adds no empty cell.
        std::stringstream s(line.substr(1));
        for (std::string cell; std::getline(s, cell, '|');) {
            const std::size_t a = cell.find_first_not_of(' ');
            const std::size_t b = cell.find_last_not_of(' ');
            // A cell of spaces alone has no first non-space; substr from npos would throw, so it
            // is stored as empty.
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        return cells;
    }
    return {};
}

TEST(ToneTableGuide, EveryRowMatchesTheSynthesiser) {
    for (const ToneShape& t : kToneTable) {
        const std::vector<std::string> c = guide_row(t.sound);
        // Must stay fatal: a missing row comes back empty, and c[1] and c.begin() + 11 below need
        // eleven cells.
        ASSERT_GE(c.size(), 11u) << "no row for sound " << t.sound;
        const int duty = static_cast<int>(std::lround(100.0 * t.pulse_ms / t.pulse_period_ms));
        // The wording in c[1] is compared with itself, so the guide may phrase it freely.
        const std::vector<std::string> want = {
            std::to_string(t.sound),
            c[1],  // the alert, in words
            std::to_string(static_cast<int>(t.freq_a_hz)),
            std::to_string(static_cast<int>(t.freq_b_hz)),
            std::to_string(t.pulse_ms),
            std::to_string(t.pulse_period_ms),
            std::to_string(t.pulses),
            std::to_string(t.group_period_ms),
            std::to_string(duty) + " %",
            std::to_string(t.ramp_ms),
            t.decay_ms > 0 ? std::to_string(t.decay_ms) : "-",
        };
        EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 11), want) << t.name;
    }
}

}  // namespace
}  // namespace orbis::test
