// orbis-link run as a user runs it: files and pipes in, JSON lines out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "link/framing.h"
#include "link/gdl90.h"
#include "tool_run.h"

namespace orbis {
namespace {

namespace fs = std::filesystem;

using test::run_tool;
using test::ToolRun;

// Writes content to a file in the temporary directory and returns its path; the caller removes it.
// The process id in the name keeps test programs running at the same time apart, while the same
// name within one process is overwritten. The unnamed stream closes at the end of its statement,
// so the data is written out before the tool opens the file.
fs::path temp_file(const std::string& name, const std::string& content) {
    const fs::path path =
        fs::temp_directory_path() / ("orbis_link_" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(OrbisLinkTool, DecodePrintsABuiltTrafficReportBack) {
    ReportValues v;
    v.address = 0xA1B2C3;
    v.latitude = 450000000;
    v.longitude = -1125000000;
    v.altitude = 4500;
    v.ground_speed = 140;
    v.vertical_rate = 1280;
    v.track = 90.0f;
    v.callsign = "N42XY";
    std::array<std::uint8_t, kReportLength> msg{};
    build_report(msg.data(), MSG_TRAFFIC_REP, v);
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t n = encode_frame(msg.data(), msg.size(), frame);
    // Built with an explicit length, because a frame may hold zero bytes that would end a C
    // string.
    std::string stream(reinterpret_cast<const char*>(frame.data()), n);
    // 0x14 is 20, the id of a traffic report, but the bytes fail the check. Such a frame still
    // gets its output line, with crc_ok false and no record, and the exit status stays 0.
    stream += "\x7E\x14\x01\x02\x7E";  // a damaged frame after it
    const fs::path file = temp_file("decode.bin", stream);
    const ToolRun r = run_tool("decode " + file.string());
    // Removed before the assertions, since a failing ASSERT leaves the test at once.
    fs::remove(file);
    ASSERT_EQ(r.status, 0);
    const std::vector<nlohmann::json> lines = r.lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto& j = lines[0];
    EXPECT_EQ(j["id"], 20);
    EXPECT_EQ(j["name"], "TRAFFIC_REP");
    EXPECT_EQ(j["length"], 30);
    EXPECT_EQ(j["crc_ok"], true);
    const auto& rec = j["record"];
    EXPECT_EQ(rec["address"], 0xA1B2C3);
    EXPECT_EQ(rec["latitude"], 450000000);
    EXPECT_EQ(rec["longitude"], -1125000000);
    EXPECT_EQ(rec["geometric_altitude"], 4500);
    EXPECT_EQ(rec["ground_speed"], 140);
    EXPECT_EQ(rec["vertical_rate"], 1280);
    EXPECT_EQ(rec["track"], 90);
    EXPECT_EQ(rec["callsign"], "N42XY");
    EXPECT_EQ(rec["source"], 0);
    // Values this report does not carry have no key at all, rather than null or 0; source is
    // present although it is 0.
    EXPECT_FALSE(rec.contains("pressure_altitude"));
    EXPECT_FALSE(rec.contains("time"));
    EXPECT_EQ(lines[1]["crc_ok"], false);
    EXPECT_FALSE(lines[1].contains("record"));
}

TEST(OrbisLinkTool, AdsbDecodesAGlobalPairAndSkipsBadLines) {
    const fs::path file = temp_file("adsb.txt",
                                    "*8D40621D58C386435CC412692AD6;\n"
                                    "not hex\n"
                                    "8D40621D58C382D690C8AC2863A7;rssi=-20\n"
                                    "*8DA2C1B6E112B600000000760759;\n"
                                    "-00\n");
    const ToolRun r = run_tool("adsb " + file.string());
    fs::remove(file);
    ASSERT_EQ(r.status, 0);
    const std::vector<nlohmann::json> lines = r.lines();
    EXPECT_EQ(r.err,
              "orbis-link: line 2: column 1: 'n' is not a hexadecimal digit\n"
              "orbis-link: line 5: a UAT message has 30 or 48 bytes, not 1\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["ok"], true);
    // One half alone gives no position without a reference, so latitude first appears with the
    // second half.
    EXPECT_FALSE(lines[0].contains("latitude"));
    const auto& j = lines[1];
    EXPECT_EQ(j["address"], "40621D");
    EXPECT_NEAR(j["latitude"].get<double>(), 52.2572021484375, 1e-5);
    EXPECT_NEAR(j["longitude"].get<double>(), 3.91937255859375, 1e-5);
    EXPECT_EQ(j["altitude"], 38000);
    EXPECT_EQ(j["altitude_geometric"], false);
    EXPECT_EQ(j["position_type"], "airborne");
    EXPECT_EQ(j["uat"], false);
    EXPECT_EQ(lines[2]["mode_a"], "6513");
}

TEST(OrbisLinkTool, ReferenceAndUsageErrors) {
    const fs::path file = temp_file("ref.txt", "8D40621D58C382D690C8AC2863A7\n");
    // With a reference close by, a single message is enough for a position: 52.258 is less than
    // 0.001 degrees from the expected latitude.
    const ToolRun r = run_tool("adsb " + file.string() + " --ref 52.258,3.918");
    ASSERT_EQ(r.status, 0);
    const std::vector<nlohmann::json> lines = r.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]["latitude"].get<double>(), 52.2572021484375, 1e-5);
    // The file still exists here, so status 2 comes from the latitude being over 90. Usage errors
    // exit with 2, an input that cannot be opened with 1.
    EXPECT_EQ(run_tool("adsb " + file.string() + " --ref 95,1").status, 2);
    EXPECT_EQ(run_tool("adsb --ref").status, 2);
    EXPECT_EQ(run_tool("frobnicate").status, 2);
    EXPECT_EQ(run_tool("").status, 2);
    EXPECT_EQ(run_tool("decode /nonexistent/file").status, 1);
    fs::remove(file);
}

}  // namespace
}  // namespace orbis
