// The default demo on the multi-function unit, as --state and --texts show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

// Each line is parsed as a JSON value of its own, and a malformed or blank line throws, which
// fails the test. A file that cannot be opened gives an empty vector without any error, so a check
// that a text is absent needs another that finds one in the same file.
std::vector<nlohmann::json> read_lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<nlohmann::json> v;
    for (std::string line; std::getline(f, line);)
        v.push_back(nlohmann::json::parse(line));
    return v;
}

bool has_text(const std::vector<nlohmann::json>& texts, const std::string& s, int x, int y) {
    return std::any_of(texts.begin(), texts.end(), [&](const nlohmann::json& t) {
        return t.at("text") == s && t.at("x") == x && t.at("y") == y;
    });
}

// Counts by text and layer only, so a tag is found wherever its target has moved to.
int count_layer(const std::vector<nlohmann::json>& texts, const std::string& s,
                const std::string& layer) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const nlohmann::json& t) {
        return t.at("text") == s && t.at("layer") == layer;
    }));
}

// At 15 NM three of the four demo targets are in range, each with its tag; the knob steps the
// range down to 1 NM and up to 40 NM, where the targets lose their tags (beyond 20 NM).
TEST(StateTrafficPage, DefaultDemoOnTheMultiFunctionUnit) {
    TempDir dir;
    std::string script = "0 setting 12 4\n500 texts " + dir.file("t15.jsonl") + "\n";
    // Each click gets its own tick, after the capture at 500 has shown the starting range. Four of
    // them take range_index from 4 to 0.
    for (int t = 501; t <= 504; ++t)
        script += std::to_string(t) + " cw\n";
    script += "510 texts " + dir.file("t1.jsonl") + "\n";
    // Four clicks undo the earlier ones and the other three go on from 15 NM to 40 NM.
    for (int t = 511; t <= 517; ++t)
        script += std::to_string(t) + " ccw\n";
    script += "520 texts " + dir.file("t40.jsonl") + "\n";
    write_text(dir.file("s.txt"), script);
    std::ostringstream out, err;
    // Stopping at tick 500 leaves the knob clicks from 501 on unplayed, so the state file and
    // t15.jsonl both describe the 15 NM range.
    ASSERT_EQ(run_orbis_sim({"--headless", "--ticks", "500", "--script", dir.file("s.txt"),
                             "--state", dir.file("s.json")},
                            out, err),
              kExitOk)
        << err.str();
    const auto bytes = read_bytes(dir.file("s.json"));
    const nlohmann::json s = nlohmann::json::parse(bytes.begin(), bytes.end());
    EXPECT_EQ(s.at("traffic_status"), 3);
    for (const nlohmann::json& t : s.at("traffic"))
        EXPECT_TRUE(t.at("distance").is_number()) << t.at("callsign");
    const nlohmann::json expect = nlohmann::json::parse(R"({
        "range_nm": 15, "range_index": 4, "orientation": {"track_up": true, "up": 347.0},
        "filter": {"value": 0, "name": "NORMAL"},
        "selection": {"address": null, "callsign": null, "drawn": false},
        "busy": false, "mode": "normal", "menu_row": "FILTER", "drawn": 3, "own_address": null})");
    nlohmann::json page = s.at("traffic_page");
    const nlohmann::json plan = page.at("flight_plan");
    // With the route taken out, the rest is compared as a whole, so a missing, extra or changed
    // key fails the test.
    page.erase("flight_plan");
    EXPECT_EQ(page, expect);
    // The demo route over the rings: the active waypoint's symbol, labelled.
    EXPECT_EQ(plan.at("drawn"), true);
    EXPECT_GE(plan.at("symbols"), 1);
    EXPECT_FALSE(plan.at("labels").empty());

    const auto t15 = read_lines(dir.file("t15.jsonl"));
    // The ring labels give the full range, two thirds and one third of it: 15, 10 and 5.
    EXPECT_TRUE(has_text(t15, "15", 15, 190));
    EXPECT_TRUE(has_text(t15, "10", 65, 180));
    EXPECT_TRUE(has_text(t15, "5", 115, 170));
    for (const char* tag : {"+13", "+08", "-22"})
        EXPECT_EQ(count_layer(t15, tag, "back"), 1) << tag;

    // A second run from the start, long enough to reach the captures at 510 and 520.
    ASSERT_EQ(
        run_orbis_sim({"--headless", "--ticks", "521", "--script", dir.file("s.txt")}, out, err),
        kExitOk)
        << err.str();
    const auto t1 = read_lines(dir.file("t1.jsonl"));
    EXPECT_TRUE(has_text(t1, "1", 15, 190));
    // Thirds are cut off, not rounded: 2/3 of 1 NM is 0.666 and shows as 0.66, where rounding
    // would give 0.67. Likewise 2/3 of 40 NM is 26.67 and shows as 26.
    EXPECT_TRUE(has_text(t1, "0.66", 65, 180));
    EXPECT_TRUE(has_text(t1, "0.33", 115, 170));
    EXPECT_EQ(count_layer(t1, "-22", "back"), 0) << "2.9 NM away: outside the 1 NM ring";
    const auto t40 = read_lines(dir.file("t40.jsonl"));
    EXPECT_TRUE(has_text(t40, "40", 15, 190));
    EXPECT_TRUE(has_text(t40, "26", 65, 180));
    EXPECT_TRUE(has_text(t40, "13", 115, 170));
    for (const char* tag : {"+13", "+08", "-22"})
        EXPECT_EQ(count_layer(t40, tag, "back"), 0) << tag;
}

// The demo route lies over the rings, labelled with its active waypoint; "FLIGHT PLAN"
// "DISABLED" (setting 98 at 0) takes it away and leaves the compass card.
TEST(StateTrafficPage, FlightPlanSwitchRemovesTheDemoRoute) {
    TempDir dir;
    // Script lines of the same tick run in order, so on.jsonl is written before the setting
    // changes, and off.jsonl ten ticks after it.
    write_text(dir.file("s.txt"), "0 setting 12 4\n500 texts " + dir.file("on.jsonl") +
                                      "\n500 setting 98 0\n510 texts " + dir.file("off.jsonl") +
                                      "\n");
    std::ostringstream out, err;
    ASSERT_EQ(run_orbis_sim({"--headless", "--ticks", "511", "--script", dir.file("s.txt"),
                             "--state", dir.file("s.json")},
                            out, err),
              kExitOk)
        << err.str();
    const auto route_label = [](const std::vector<nlohmann::json>& texts) {
        return std::count_if(texts.begin(), texts.end(), [](const nlohmann::json& t) {
            // rfind with position 0 tests for a prefix, so the label may carry more text after the
            // name.
            return t.at("text").get<std::string>().rfind("KAEG", 0) == 0 &&
                   t.at("layer") == "front";
        });
    };
    const auto on = read_lines(dir.file("on.jsonl"));
    const auto off = read_lines(dir.file("off.jsonl"));
    EXPECT_EQ(route_label(on), 2) << "the label over its dark copy";
    // An empty file would pass this check too; the count of "33" below is what shows that
    // off.jsonl holds a drawn frame.
    EXPECT_EQ(route_label(off), 0);
    // The card's labels are drawn either way (into their cell, then turned onto the back).
    for (const auto* texts : {&on, &off})
        EXPECT_EQ(std::count_if(texts->begin(), texts->end(),
                                [](const nlohmann::json& t) { return t.at("text") == "33"; }),
                  1);
    const auto bytes = read_bytes(dir.file("s.json"));
    const nlohmann::json s = nlohmann::json::parse(bytes.begin(), bytes.end());
    EXPECT_EQ(s.at("traffic_page").at("flight_plan").at("drawn"), false);
}

}  // namespace
}  // namespace orbis::test
