/*
 * Checks the JSON lines that describe the texts drawn in a frame, along two paths. Two tests run
 * the whole simulator headless and read the file left by --texts or by a texts script action. The
 * other two fill an instrument's text log by hand and turn it into lines with texts_jsonl or
 * write_texts. Either way there is one JSON object per text, in drawing order. The log covers a
 * single frame and has a fixed capacity, so an overfull one blocks writing until the next frame.
 */
#include "host/texts_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "host/host_run.h"
#include "support/instrument_fixture.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

std::vector<nlohmann::json> parse_lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Goes through parse_lines so that a file and the string from texts_jsonl are read by the same
// rules.
std::vector<nlohmann::json> read_lines(const std::string& path) {
    const auto bytes = read_bytes(path);
    return parse_lines(std::string(bytes.begin(), bytes.end()));
}

// The entries with this text, in drawing order.
std::vector<nlohmann::json> with_text(const std::vector<nlohmann::json>& lines,
                                      const std::string& text) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& j : lines)
        if (j.at("text") == text) out.push_back(j);
    return out;
}

// err is replaced on each call, not appended to, and standard output is dropped.
int run(const std::vector<std::string>& args, std::string& err) {
    std::ostringstream out, e;
    const int status = run_orbis_sim(args, out, e);
    err = e.str();
    return status;
}

// The splash of the first frame: the product name left-aligned at (130, 130) in font 6, the
// demo label centred at (160, 7) in cyan, font 5; both in layer_back, where the screen draws.
TEST(Texts, SplashRightAfterStart) {
    TempDir dir;
    std::string err;
    ASSERT_EQ(run({"--headless", "--ticks", "0", "--texts", dir.file("t.jsonl")}, err), kExitOk)
        << err;
    const auto lines = read_lines(dir.file("t.jsonl"));
    // The whole entry is compared, so an extra or missing key fails as well; the order of the keys
    // does not matter.
    const nlohmann::json name = {{"text", "ORBIS-E"}, {"x", 130},        {"y", 130},
                                 {"font", 6},         {"align", "left"}, {"colour", "0x00000000"},
                                 {"layer", "back"}};
    const nlohmann::json demo = {{"text", "DEMO1"}, {"x", 160},          {"y", 7},
                                 {"font", 5},       {"align", "centre"}, {"colour", "0xFF00FFFF"},
                                 {"layer", "back"}};
    EXPECT_EQ(with_text(lines, "ORBIS-E"), std::vector<nlohmann::json>{name});
    EXPECT_EQ(with_text(lines, "DEMO1"), std::vector<nlohmann::json>{demo});
    const auto version = with_text(lines, "SW VER 3.2.1");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0].at("x"), 160);
    EXPECT_EQ(version[0].at("y"), 165);
    EXPECT_EQ(version[0].at("align"), "centre");
}

// After the splash the attitude page shows the altimeter setting: its translucent shadow one
// pixel right, then the value. The script action and the option see the same last frame.
TEST(Texts, AttitudePageListsTheBaroReadoutAfterItsShadow) {
    TempDir dir;
    write_text(dir.file("s.txt"), "450 texts " + dir.file("action.jsonl") + "\n");
    std::string err;
    ASSERT_EQ(run({"--headless", "--ticks", "450", "--script", dir.file("s.txt"), "--texts",
                   dir.file("t.jsonl")},
                  err),
              kExitOk)
        << err;
    EXPECT_EQ(read_bytes(dir.file("action.jsonl")), read_bytes(dir.file("t.jsonl")));
    const auto lines = read_lines(dir.file("t.jsonl"));
    EXPECT_TRUE(with_text(lines, "DEMO1").empty()) << "the splash is over";
    EXPECT_EQ(with_text(lines, "BARO").size(), 2u);
    // Finds the first "29.92", which must be the shadow because it is drawn under the value. If
    // there is none, at ends at lines.size() and the assertion stops the test before lines[at + 1]
    // is read.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].at("text") != "29.92")
        ++at;
    ASSERT_LT(at + 1, lines.size()) << "no baro readout and shadow";
    const nlohmann::json& shadow = lines[at];
    const nlohmann::json& value = lines[at + 1];
    EXPECT_EQ(value.at("text"), "29.92");
    EXPECT_EQ(shadow.at("colour"), "0x90000000");
    EXPECT_EQ(shadow.at("x"), value.at("x").get<int>() + 1);
    EXPECT_EQ(shadow.at("y"), value.at("y"));
    EXPECT_EQ(value.at("align"), "centre");
    EXPECT_EQ(value.at("layer"), "front");
}

// Layers by pointer; bytes above 0x7F come out as Latin-1 characters rather than failing.
TEST(Texts, LayerNamesAndNonAsciiBytes) {
    InstrumentFixture f;
    TextLog& log = f.in->text_log;
    // Drops anything logged so far, so the four entries below get indexes 0 to 3.
    log.clear();
    // A buffer that is none of the instrument's layers; its text is reported as "surface", like
    // that of the scratch layer.
    const Pixel cell[4] = {};
    log.record(f.in->layers.front(), 1, 2, 3, 0xFF000001, TextAlign::kRight, "F", 1);
    log.record(f.in->layers.back(), 1, 2, 3, 0, TextAlign::kLeft, "B", 1);
    log.record(f.in->layers.scratch(), 1, 2, 3, 0, TextAlign::kLeft, "S", 1);
    log.record(cell, 1, 2, 3, 0, TextAlign::kCentre, "1\xB0\x7F\x01", 4);
    const auto lines = parse_lines(texts_jsonl(*f.in));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].at("layer"), "front");
    EXPECT_EQ(lines[0].at("align"), "right");
    EXPECT_EQ(lines[0].at("colour"), "0xFF000001");
    EXPECT_EQ(lines[1].at("layer"), "back");
    EXPECT_EQ(lines[2].at("layer"), "surface");
    EXPECT_EQ(lines[3].at("layer"), "surface");
    // 0xB0 alone is not valid UTF-8, which the JSON library refuses to write by default, so it
    // must become U+00B0. 0x7F and 0x01 come back unchanged.
    EXPECT_EQ(lines[3].at("text"), "1\u00B0\x7F\x01");
}

// A frame whose texts did not all fit is reported, not written short.
TEST(Texts, OverfullFrameIsAFailure) {
    InstrumentFixture f;
    TempDir dir;
    TextLog& log = f.in->text_log;
    // The <= records one text more than fits: with a capacity of 512, i runs from 0 to 512, which
    // is 513 texts.
    for (int i = 0; i <= TextLog::kCapacity; ++i)
        log.record(f.in->layers.front(), 0, i, 0, 0, TextAlign::kLeft, "x", 1);
    std::string error;
    EXPECT_FALSE(write_texts(*f.in, dir.file("t.jsonl"), error));
    EXPECT_NE(error.find("beyond the 512"), std::string::npos) << error;
    // The failed write leaves no file behind, not even an empty one.
    EXPECT_TRUE(dir.files().empty());
    f.run_ticks(1);
    EXPECT_TRUE(write_texts(*f.in, dir.file("t.jsonl"), error)) << "cleared by the next frame";
}

}  // namespace
}  // namespace orbis::test
