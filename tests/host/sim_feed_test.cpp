// The flight-simulator feed: the sentence parser, the recording format, and whole runs that
// fly the instrument from a recorded stream, from script actions and over loopback UDP.
#include "host/sim_feed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "common/angles.h"
#include "host/host_run.h"
#include "host/options.h"
#include "host/session.h"
#include "link/framing.h"
#include "link/link_messages.h"
#include "nav/navigation.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_peer.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"
#include "traffic/traffic_store.h"

namespace orbis::test {
namespace {

using Json = nlohmann::json;

// Ends in a slash so that a recording's file name can be appended as it stands. The directory
// comes from the build as a macro holding a string literal.
const std::string kData = std::string(ORBIS_TEST_DATA_DIR) + "/data/sim_feed/";

// Parses without exceptions: a missing or malformed file gives a discarded value. The callers'
// at() then throws on it, so a run that wrote no state fails its test instead of passing on empty
// data.
Json read_json(const std::string& path) {
    std::ifstream f(path);
    return Json::parse(f, nullptr, false);
}

// The stream is a temporary, closed at the end of the statement, so the text is on file before a
// run started on the next line opens it. An existing file is truncated.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// --- Parser ---

TEST(SimFeedParse, SentencesOfEachKind) {
    // One sentence object serves the whole test, so whatever a parse does not overwrite would
    // still be there for the next check.
    SimSentence s;
    SimReject why{};
    ASSERT_TRUE(parse_sim_sentence("XGPSMySim,-80.11,34.55,1200.1,359.05,55.6", s, why));
    EXPECT_EQ(s.kind, SimSentenceKind::kGps);
    EXPECT_DOUBLE_EQ(s.gps.longitude, -80.11);
    EXPECT_DOUBLE_EQ(s.gps.latitude, 34.55);
    EXPECT_DOUBLE_EQ(s.gps.altitude_m, 1200.1);
    EXPECT_NEAR(s.gps.track, 359.05, 1e-9);
    EXPECT_DOUBLE_EQ(s.gps.ground_speed_mps, 55.6);

    // Extra fields, a line end, a name with a blank, a negative heading folded into 0..360.
    ASSERT_TRUE(parse_sim_sentence("XATTFlight Sim 2,-10.5,-3.25,12.5,0.1,0.2,9\r\n", s, why));
    EXPECT_EQ(s.kind, SimSentenceKind::kAttitude);
    // -10.5 + 360 = 349.5. The seventh value, 9, and the line end are ignored.
    EXPECT_DOUBLE_EQ(s.attitude.heading, 349.5);
    EXPECT_DOUBLE_EQ(s.attitude.pitch, -3.25);
    EXPECT_DOUBLE_EQ(s.attitude.roll, 12.5);

    // The address is decimal here: 11259375 is 0xABCDEF. Latitude comes before longitude, the
    // reverse of the XGPS order, and the heading of 360 folds to 0.
    ASSERT_TRUE(parse_sim_sentence(
        "XTRAFFICMySim,11259375,34.6,-80.2,4500,-700,0,360,95,AIRLINE123", s, why));
    EXPECT_EQ(s.kind, SimSentenceKind::kTraffic);
    EXPECT_EQ(s.traffic.address, 0xABCDEFu);
    EXPECT_DOUBLE_EQ(s.traffic.latitude, 34.6);
    EXPECT_DOUBLE_EQ(s.traffic.longitude, -80.2);
    EXPECT_DOUBLE_EQ(s.traffic.altitude_ft, 4500.0);
    EXPECT_DOUBLE_EQ(s.traffic.vertical_speed_fpm, -700.0);
    EXPECT_FALSE(s.traffic.airborne);
    EXPECT_DOUBLE_EQ(s.traffic.heading, 0.0);
    EXPECT_DOUBLE_EQ(s.traffic.speed_kt, 95.0);
    EXPECT_STREQ(s.traffic.callsign, "AIRLINE1");  // a report's eight characters

    // The callsign may be missing altogether.
    ASSERT_TRUE(parse_sim_sentence("XTRAFFIC,1,0,0,0,0,1,0,0", s, why));
    // The previous parse left "AIRLINE1" and airborne false in the same object, so these two
    // checks also show that a sentence without a callsign clears the old one.
    EXPECT_STREQ(s.traffic.callsign, "");
    EXPECT_TRUE(s.traffic.airborne);
}

TEST(SimFeedParse, BadSentencesAreRejectedWithTheirReason) {
    // The text is a std::string rather than a char pointer because the last case is built at run
    // time from kMaxSimSentence.
    struct Case {
        std::string text;
        SimReject why;
    };
    // The cases fix which reason wins. An empty field between commas is not a number, while too
    // few fields is a missing field. 0x10, nan and inf are refused although strtod would take
    // them, and 1e999 is a proper number too large for a double, hence out of range. 16777216 is
    // 2^24, one more than a 24-bit address holds. The too-long case has valid first fields and a
    // surplus one that would otherwise be ignored, so only its length can refuse it.
    const Case cases[] = {
        {"", SimReject::unknown_sentence},
        {"XWEATHER,1,2,3", SimReject::unknown_sentence},
        {"xgpsMySim,1,2,3,4,5", SimReject::unknown_sentence},
        {"$GPRMC,123519,A,4807.038,N", SimReject::unknown_sentence},
        {"XGPSMySim", SimReject::missing_field},
        {"XGPSMySim,-80.11,34.55,1200.1,359.05", SimReject::missing_field},
        {"XATTMySim,10,2", SimReject::missing_field},
        {"XTRAFFICMySim,1,34.6,-80.2,4500,0,1,90", SimReject::missing_field},
        {"XATTMySim,10,,2", SimReject::not_a_number},
        {"XATTMySim,10,2x,2", SimReject::not_a_number},
        {"XATTMySim,10,2 3,2", SimReject::not_a_number},
        {"XATTMySim,0x10,2,3", SimReject::not_a_number},
        {"XATTMySim,nan,2,3", SimReject::not_a_number},
        {"XATTMySim,10,inf,3", SimReject::not_a_number},
        {"XATTMySim,10,-,3", SimReject::not_a_number},
        {"XTRAFFICMySim,-5,34.6,-80.2,4500,0,1,90,100,X", SimReject::not_a_number},
        {"XTRAFFICMySim,12.5,34.6,-80.2,4500,0,1,90,100,X", SimReject::not_a_number},
        {"XATTMySim,10,1e999,3", SimReject::out_of_range},
        {"XATTMySim,10,90.5,3", SimReject::out_of_range},
        {"XATTMySim,10,2,-180.5", SimReject::out_of_range},
        {"XATTMySim,360.5,2,3", SimReject::out_of_range},
        {"XGPSMySim,-180.1,34.55,1200,0,50", SimReject::out_of_range},
        {"XGPSMySim,-80,90.01,1200,0,50", SimReject::out_of_range},
        {"XGPSMySim,-80,34,1200,0,-1", SimReject::out_of_range},
        {"XGPSMySim,-80,34,40000,0,50", SimReject::out_of_range},
        {"XTRAFFICMySim,16777216,34.6,-80.2,4500,0,1,90,100,X", SimReject::out_of_range},
        {"XTRAFFICMySim,1,34.6,-80.2,4500,0,2,90,100,X", SimReject::out_of_range},
        {"XTRAFFICMySim,1,34.6,-80.2,4500,0,1,90,100,N1\x01", SimReject::out_of_range},
        {"XATTMySim,10,2,3," + std::string(kMaxSimSentence, '0'), SimReject::too_long},
    };
    for (const Case& c : cases) {
        // Both are fresh in each round, so a reason left by the case before cannot satisfy this
        // one.
        SimSentence s;
        SimReject why{};
        EXPECT_FALSE(parse_sim_sentence(c.text, s, why)) << c.text;
        // Compared as integers so that a failure prints the two numbers.
        EXPECT_EQ(static_cast<int>(why), static_cast<int>(c.why)) << c.text;
    }
}

TEST(SimFeedRecording, LinesAndTheirErrors) {
    std::vector<SimFeedLine> lines;
    std::string error;
    ASSERT_TRUE(parse_sim_feed_recording(
        "r", "# comment\n\n0 XATTA,1,2,3\r\n  20\tXGPS My Sim,1,2,3,4,5\n20 junk\n", lines, error))
        << error;
    // The comment and the blank line give no entry, which leaves three. Blanks may come before the
    // time and a tab may follow it; two sentences may share a time, as both do at 20.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].ms, 20u);
    // Only the blanks between time and sentence are separators; those inside the simulator's name
    // stay.
    EXPECT_EQ(lines[1].sentence, "XGPS My Sim,1,2,3,4,5");
    EXPECT_EQ(lines[2].sentence, "junk");  // refused when replayed, not when loaded

    // Messages give the recording's name and a line number counted from 1. Time may stand still
    // but not run backwards, so 5 after 10 is refused and the error falls on the later line.
    const std::pair<std::string, std::string> bad[] = {
        {"x XATTA,1,2,3\n", "r:1: 'x' is not a time in milliseconds"},
        {"-5 XATTA,1,2,3\n", "r:1: '-5' is not a time in milliseconds"},
        {"10 XATTA,1,2,3\n5 XATTA,1,2,3\n", "r:2: time 5 comes before the previous line's 10"},
        {"10\n", "r:1: no sentence after the time"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(parse_sim_feed_recording("r", text, lines, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(SimFeedOptions, PortBindAndFile) {
    // The same options object goes through every call below, so each expectation also depends on
    // parse_options not carrying values over from the call before.
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse_options({"--sim-feed", "--headless"}, o, error)) << error;
    // The port is optional: a following word that starts an option is not taken for it, and the
    // default of 49002 stands.
    EXPECT_EQ(o.sim_feed.port, 49002);
    EXPECT_TRUE(o.headless);
    ASSERT_TRUE(parse_options({"--headless", "--sim-feed"}, o, error)) << error;
    EXPECT_EQ(o.sim_feed.port, 49002);
    ASSERT_TRUE(parse_options(
        {"--sim-feed", "5000", "--sim-feed-bind", "127.0.0.1", "--sim-feed-file=f.txt"}, o, error))
        << error;
    // A value may follow as its own word or after an equals sign; this call mixes both.
    EXPECT_EQ(o.sim_feed.port, 5000);
    EXPECT_EQ(o.sim_feed.bind_address, "127.0.0.1");
    EXPECT_EQ(o.sim_feed.file, "f.txt");
    ASSERT_TRUE(parse_options({"--sim-feed-file", "f.txt"}, o, error)) << error;
    // Port 0 stands for no --sim-feed at all. The 5000 of the call before is gone, so a recording
    // can be replayed without opening a socket.
    EXPECT_EQ(o.sim_feed.port, 0);
    ASSERT_TRUE(parse_options(
        {"--sim-feed", "--sim-feed-from", "10.0.0.7", "--sim-feed-from=10.0.0.8"}, o, error))
        << error;
    // The option may be repeated; the addresses add up in the order given.
    EXPECT_EQ(o.sim_feed.from, (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));

    // 0 and 65536 lie just outside the port range. A word that is no option is taken as the port,
    // so "port" is an error rather than skipped. Host names are refused, not looked up, and the
    // bind and sender options mean nothing without the feed itself.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--sim-feed", "0"}, "--sim-feed: '0' is not a port from 1 to 65535"},
        {{"--sim-feed=65536"}, "--sim-feed: '65536' is not a port from 1 to 65535"},
        {{"--sim-feed", "port"}, "--sim-feed: 'port' is not a port from 1 to 65535"},
        {{"--sim-feed", "--sim-feed-bind", "localhost"},
         "--sim-feed-bind: 'localhost' is not a dotted IPv4 address"},
        {{"--sim-feed-bind", "127.0.0.1"}, "--sim-feed-bind needs --sim-feed"},
        {{"--sim-feed-file="}, "--sim-feed-file: empty file name"},
        {{"--sim-feed", "--sim-feed-from", "pc.local"},
         "--sim-feed-from: 'pc.local' is not a dotted IPv4 address"},
        {{"--sim-feed-from", "10.0.0.7"}, "--sim-feed-from needs --sim-feed"},
    };
    for (const auto& [args, message] : bad) {
        EXPECT_FALSE(parse_options(args, o, error)) << args[0];
        EXPECT_EQ(error, message);
    }
    EXPECT_NE(usage_text().find("--sim-feed [PORT]"), std::string::npos);
}

// --- Whole runs ---

const Json* find_target(const Json& state, const std::string& address) {
    // The address is matched as text, six upper-case hexadecimal digits with leading zeros, such
    // as "001000". The pointer goes into the caller's document, so that must outlive it; null
    // means no such target.
    for (const Json& t : state.at("traffic"))
        if (t.at("address") == address) return &t;
    return nullptr;
}

// The recorded stream flies the instrument: the demo steps aside once the airspeed passes
// 35 knots, the attitude is the recorded bank and pitch, the heading the recorded true heading
// made magnetic at the recorded position, the altitude the recorded one, the target is listed
// beside the ownship, and the two bad sentences are counted.
TEST(SimFeedRun, RecordedStreamFliesTheInstrument) {
    TempDir dir;
    const SimRun r = run_sim({"--headless", "--ticks", "150", "--sim-feed-file", kData + "turn.txt",
                              "--state", dir.file("s.json"), "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json state = read_json(dir.file("s.json"));
    const Json& flight = state.at("flight");
    EXPECT_EQ(flight.at("demo"), false);
    EXPECT_EQ(state.at("settings").at(0).at("value"), 0);  // CFG_DEMO_MODE written off
    EXPECT_DOUBLE_EQ(flight.at("bank").get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(flight.at("pitch").get<double>(), 5.0);
    // Latitude and longitude are in units of 1e-7 degree, so 350400000 is 35.04, and the height is
    // in millimetres: 1605 m through feet comes to 1605000. This is not where the run ends, which
    // is at -106.618 and 1610 m.
    const float variation =
        Navigation::nav_model_variation(350400000, -1066190000, 1605.0f / 0.3048f * 304.8f);
    // An easterly variation is positive and is subtracted from the true heading of 96 degrees to
    // give the magnetic one.
    EXPECT_NEAR(flight.at("heading").get<double>(), wrap360(96.0f - variation), 1e-3);
    EXPECT_GT(variation, 5.0f);  // the variation was applied, not zero
    // 1610 m is 5282 ft; 60 m/s is 116.6 kt true, about 107.8 kt indicated at that altitude.
    EXPECT_EQ(flight.at("altitude"), 5282.0);
    EXPECT_EQ(flight.at("pressure_altitude"), 5282.0);
    EXPECT_NEAR(flight.at("tas").get<double>(), 116.63, 0.01);
    EXPECT_NEAR(flight.at("ias").get<double>(), 107.8, 0.2);
    // An XGPS sentence has no vertical speed, so this one has to come from successive altitudes: 5
    // m/s is about 984 feet a minute.
    EXPECT_NEAR(flight.at("vertical_speed").get<double>(), 5.0 / 0.3048 * 60.0, 0.5);
    // The coordinated-turn formula with true airspeed in knots: tan(20) * 1092.95 / 116.63 is
    // about 3.41 degrees a second. The airspeed is read back from the state so that its own
    // rounding does not enter the comparison.
    EXPECT_NEAR(flight.at("turn_rate").get<double>(),
                std::tan(20.0 * M_PI / 180.0) * 1092.95 / flight.at("tas").get<double>(), 1e-4);

    const Json& own = state.at("link").at("ownship");
    // The report's resolution: 180 / 2^23 degrees and 25 feet.
    EXPECT_NEAR(own.at("latitude").get<double>(), 35.04, 3e-5);
    EXPECT_NEAR(own.at("longitude").get<double>(), -106.618, 3e-5);
    // 5282 feet in steps of 25 is 211 steps, 5275; the ground speed of 116.63 knots is likewise
    // sent as 117.
    EXPECT_EQ(own.at("geometric_altitude"), 5275);
    EXPECT_EQ(own.at("ground_speed"), 117);
    const Json* target = find_target(state, "ABCDEF");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->at("callsign"), "N12345");
    EXPECT_NEAR(target->at("latitude").get<double>(), 35.05, 1e-4);
    EXPECT_NEAR(target->at("longitude").get<double>(), -106.60, 1e-4);
    EXPECT_EQ(target->at("geometric_altitude"), 5500);
    EXPECT_NEAR(target->at("track").get<double>(), 270.0, 1.5);  // a report's 1.4 degree steps
    EXPECT_EQ(target->at("ground_speed"), 120);
    // Taken between the two reported heights, 225 feet, not from the altimeter's 5282, which would
    // give 218.
    EXPECT_EQ(target->at("relative_altitude").at("feet"), 5500 - 5275);

    // With --stats and no other output, standard output is a single JSON document. The counts must
    // add up: 3 + 1 + 1 accepted, and two rejected make the 7 received.
    const Json feed = Json::parse(r.out).at("sim_feed");
    EXPECT_EQ(feed.at("received"), 7);
    EXPECT_EQ(feed.at("accepted"), 5);
    EXPECT_EQ(feed.at("gps"), 3);
    EXPECT_EQ(feed.at("attitude"), 1);
    EXPECT_EQ(feed.at("traffic"), 1);
    EXPECT_EQ(feed.at("rejected").at("not_a_number"), 1);
    EXPECT_EQ(feed.at("rejected").at("unknown_sentence"), 1);
}

// The attitude page drawn from the recording is the page drawn when the same attitude is set
// through the simulated hardware at the same tick, and not the page without it (440 ticks: the
// start-up screens are gone).
TEST(SimFeedRun, AttitudePageMatchesTheSameAttitudeSetByHand) {
    TempDir dir;
    const SimRun fed =
        run_sim({"--headless", "--ticks", "440", "--sim-feed-file", kData + "turn.txt", "--display",
                 dir.file("fed.png"), "--state", dir.file("fed.json")});
    ASSERT_EQ(fed.status, 0) << fed.err;
    // Heading and turn rate are derived values, so the run set by hand borrows them from the fed
    // run; roll and pitch are the recording's own 20 and 5.
    const Json flight = read_json(dir.file("fed.json")).at("flight");
    std::ostringstream script;
    // Seventeen significant digits bring a double back unchanged from text; fewer could shift the
    // drawn page by a pixel.
    script.precision(17);
    script << "50 hw roll 20\n50 hw pitch 5\n50 hw heading " << flight.at("heading").get<double>()
           << "\n50 hw turn_rate " << flight.at("turn_rate").get<double>() << "\n"
           << "50 feed XTRAFFICDeskSim,11259375,35.05,-106.60,5500,500,1,270,120,N12345\n";
    // The target goes in through the feed action as well, since the traffic must match too for the
    // pictures to be equal byte for byte.
    write_file(dir.file("hand.txt"), script.str());
    const SimRun hand =
        run_sim({"--headless", "--ticks", "440", "--sim-feed-file", kData + "level.txt", "--script",
                 dir.file("hand.txt"), "--display", dir.file("hand.png")});
    ASSERT_EQ(hand.status, 0) << hand.err;
    const SimRun level = run_sim({"--headless", "--ticks", "440", "--sim-feed-file",
                                  kData + "level.txt", "--display", dir.file("level.png")});
    ASSERT_EQ(level.status, 0) << level.err;
    const auto fed_png = read_bytes(dir.file("fed.png"));
    // Two empty files would compare equal, so the match below counts only once there is a picture.
    EXPECT_FALSE(fed_png.empty());
    EXPECT_TRUE(fed_png == read_bytes(dir.file("hand.png")));
    // The level recording alone must look different, or the match above would hold even if the
    // attitude never reached the page.
    EXPECT_FALSE(fed_png == read_bytes(dir.file("level.png")));
}

// A script's feed action goes through the same path: a target on the ground, and a sentence
// the feed refuses counted rather than failing the script.
TEST(SimFeedRun, ScriptFeedAction) {
    TempDir dir;
    // The demo is switched off first because 5 m/s, under 10 knots, is too slow to make it step
    // aside. The address 4096 is 0x001000, and the pitch of 95 is beyond the 90-degree limit.
    write_file(dir.file("s.txt"),
               "0 setting 6 0\n"
               "10 feed XGPSMy Sim,-80.11,34.55,100.0,45.0,5.0\n"
               "10 feed XTRAFFICMy Sim,4096,34.56,-80.10,350,0,0,90,12,N 77\n"
               "10 feed XATTMy Sim,45.0,95,0\n"
               "20 state " +
                   dir.file("s.json") + "\n");
    const SimRun r =
        run_sim({"--headless", "--ticks", "30", "--script", dir.file("s.txt"), "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json state = read_json(dir.file("s.json"));
    const Json* target = find_target(state, "001000");
    ASSERT_NE(target, nullptr);
    // The blank inside the callsign survives the way through script, feed and traffic report.
    EXPECT_EQ(target->at("callsign"), "N 77");
    EXPECT_EQ(target->at("ground_speed"), 12);
    // The refused sentence carried a bank of 0, so a sentence applied up to its bad field or in
    // part would show here.
    EXPECT_EQ(state.at("flight").at("bank"), 4.0);  // the refused attitude changed nothing
    const Json feed = Json::parse(r.out).at("sim_feed");
    EXPECT_EQ(feed.at("accepted"), 2);
    EXPECT_EQ(feed.at("rejected").at("out_of_range"), 1);
}

// A simulator starting up sends positions before its flight model has placed the aircraft: those
// before the first sane fix are counted and change nothing; once a fix has come, the same
// position is taken (a turn over the zero meridian and equator is a flight like any other).
TEST(SimFeedRun, PositionsBeforeTheFirstSaneFixAreIgnored) {
    TempDir dir;
    // Two kinds of position are held back: zero latitude and longitude, and a height below -430 m.
    // The fix at tick 10 sits exactly on that limit and is taken, while -431 at the same place
    // four ticks earlier is not. The states at 7 and 70 lie on either side of it.
    write_file(dir.file("s.txt"),
               "0 setting 6 0\n"
               "5 feed XGPSSim,0.000,0.000,900.0,90.0,50.0\n"
               "6 feed XGPSSim,-122.393,37.629,-431.0,90.0,50.0\n"
               "7 state " +
                   dir.file("before.json") +
                   "\n"
                   "10 feed XGPSSim,-122.393,37.629,-430.0,90.0,50.0\n"
                   "60 feed XGPSSim,0.000,0.000,911.4,90.0,50.0\n"
                   "70 state " +
                   dir.file("after.json") + "\n");
    const SimRun r =
        run_sim({"--headless", "--ticks", "80", "--script", dir.file("s.txt"), "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json before = read_json(dir.file("before.json"));
    EXPECT_EQ(before.at("link").at("ownship"), nullptr) << before.at("link");
    const Json after = read_json(dir.file("after.json"));
    // The zero position at tick 60 has replaced the first fix, so the check no longer applies once
    // a fix has been taken.
    EXPECT_EQ(after.at("link").at("ownship").at("latitude"), 0.0) << after.at("link");
    const Json feed = Json::parse(r.out).at("sim_feed");
    // Held-back positions have a count of their own and enter neither the gps nor the accepted
    // total.
    EXPECT_EQ(feed.at("before_fix"), 2);
    EXPECT_EQ(feed.at("gps"), 2);
    EXPECT_EQ(feed.at("accepted"), 2);
}

// Towards a 90-degree bank tan(bank) grows without bound: at 6 m/s a bank of 89 degrees made
// 5370 degrees a second, beyond the status message's 16-bit tenths. The rate is held at a circle
// a second and the status message a partner unit gets carries it as such.
TEST(SimFeedRun, SteepBankAtLowSpeedGivesABoundedTurnRate) {
    BezelAssets assets;
    std::string error;
    ASSERT_TRUE(load_bezel_assets(assets, error)) << error;
    // Runs in this process instead of through run_sim, because the test needs the bytes of the
    // status message.
    SimSession session(assets);
    session.start();
    Instrument& in = session.instrument();
    // At 6 m/s, about 12 knots, the demo would not give way by itself.
    in.settings.settings_set(CFG_DEMO_MODE, 0);
    MemoryLink wire;
    in.link.attach_writer(&wire);
    SimFeed feed;
    // Has to come before the attitudes: the turn rate is worked out from bank and speed, and this
    // sentence supplies the speed.
    ASSERT_TRUE(feed.deliver(session, "XGPSDeskSim,-80.11,34.55,100.0,45.0,6.0", 0));
    for (const double bank : {89.0, 90.0, -90.0, -89.0}) {
        ASSERT_TRUE(feed.deliver(session, "XATTDeskSim,45.0,0.0," + std::to_string(bank), 0));
        const float rate = in.flight.turn_rate().value;
        EXPECT_EQ(std::fabs(rate), 360.0f) << bank;
        // The limit must keep the direction of the turn, also at exactly 90 degrees to either
        // side.
        EXPECT_EQ(rate > 0.0f, bank > 0.0) << bank;
        // Drops the message of the previous bank, so that written[0] is the one sent next.
        wire.written.clear();
        in.link_messages.send_status();
        ASSERT_EQ(wire.written.size(), 1u);
        const Bytes& m = wire.written[0];
        // Bytes 16 and 17 hold the rate in tenths of a degree a second, high byte first and
        // signed: 360.0 is 3600 or 0x0E10, and -360.0 is 0xF1F0. The cast to 16 bits restores the
        // sign.
        EXPECT_EQ(static_cast<std::int16_t>((m[16] << 8) | m[17]), bank > 0 ? 3600 : -3600);
    }
    // The wire is declared after the session and so destroyed before it; the link must not be left
    // holding its address.
    in.link.attach_writer(nullptr);
}

TEST(SimFeedRun, UnreadableRecordingOrTakenPortFailsTheRun) {
    TempDir dir;
    SimRun r = run_sim({"--headless", "--ticks", "1", "--sim-feed-file", dir.file("missing.txt")});
    EXPECT_EQ(r.status, kExitFailure);
    // The whole of standard error is compared, so a second message would fail the test too.
    EXPECT_EQ(r.err, "orbis-sim: --sim-feed-file: cannot read feed recording " +
                         dir.file("missing.txt") + ": No such file or directory\n");
    // The first line is good: one bad time anywhere refuses the recording, unlike a bad sentence,
    // which is only counted on replay.
    write_file(dir.file("bad.txt"), "0 XATTA,1,2,3\nsoon XATTA,1,2,3\n");
    r = run_sim({"--headless", "--ticks", "1", "--sim-feed-file", dir.file("bad.txt")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err,
              "orbis-sim: " + dir.file("bad.txt") + ":2: 'soon' is not a time in milliseconds\n");

    // Port 0 lets the system choose a free one, and the peer keeps it bound while the simulator
    // tries to open the same port.
    const Peer taken("127.0.0.1", 0);
    ASSERT_TRUE(taken.bound());
    const std::string port = std::to_string(taken.port());
    r = run_sim({"--headless", "--ticks", "1", "--sim-feed", port, "--sim-feed-bind", "127.0.0.1"});
    EXPECT_EQ(r.status, kExitFailure);
    // rfind from position 0 tests for a prefix; the system's own reason follows and is left open.
    EXPECT_EQ(r.err.rfind("orbis-sim: --sim-feed: cannot receive on UDP port " + port + ": ", 0),
              0u)
        << r.err;
}

// Live: sentences sent over loopback while the simulator runs in real time are applied, and
// datagrams that are no sentence are counted.
TEST(SimFeedRun, LiveSentencesOverLoopbackUdp) {
    TempDir dir;
    const std::uint16_t port = free_port();
    const Peer sender("127.0.0.1", 0);
    // Checked before the thread starts: a failed ASSERT returns from the test, and destroying a
    // std::thread that was not joined ends the process.
    ASSERT_TRUE(sender.bound());
    std::atomic<bool> done{false};
    SimRun r;
    std::thread sim([&] {
        r = run_sim({"--headless", "--sim-feed", std::to_string(port), "--sim-feed-bind",
                     "127.0.0.1", "--ticks", "60", "--state", dir.file("s.json"), "--stats"});
        // Set last, and also when the run fails, so the sending loop below cannot outlast the
        // simulator.
        done = true;
    });
    const auto bytes = [](const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    // Sent over and over because a datagram that arrives before the simulator has opened its port
    // is lost.
    while (!done) {
        sender.send_to("127.0.0.1", port, bytes("XGPSLive,-80.11,34.55,1200.1,359.05,55.6"));
        sender.send_to("127.0.0.1", port, bytes("XATTLive,10.0,-7.5,-30.0"));
        sender.send_to("127.0.0.1", port, bytes(std::string(2000, 'X')));
        sender.send_to("127.0.0.1", port, bytes("hello"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The result is written by the other thread and may be read only after this.
    sim.join();
    ASSERT_EQ(r.status, 0) << r.err;
    const Json flight = read_json(dir.file("s.json")).at("flight");
    EXPECT_EQ(flight.at("demo"), false);
    EXPECT_EQ(flight.at("bank"), -30.0);
    EXPECT_EQ(flight.at("pitch"), -7.5);
    const Json feed = Json::parse(r.out).at("sim_feed");
    // How many rounds arrive depends on timing, so the counts are only required to be above zero.
    EXPECT_GT(feed.at("gps").get<int>(), 0);
    EXPECT_GT(feed.at("attitude").get<int>(), 0);
    EXPECT_GT(feed.at("rejected").at("too_long").get<int>(), 0);
    EXPECT_GT(feed.at("rejected").at("unknown_sentence").get<int>(), 0);
}

// --sim-feed-from: sentences from the named sender only; another's are dropped unread, counted.
TEST(SimFeedRun, FromTakesTheNamedSenderOnly) {
    TempDir dir;
    const std::uint16_t port = free_port();
    // Both are loopback addresses of this machine, which gives two senders that differ in address
    // and not just in port.
    const Peer named("127.0.0.2", 0), other("127.0.0.1", 0);
    ASSERT_TRUE(named.bound() && other.bound());
    std::atomic<bool> done{false};
    SimRun r;
    std::thread sim([&] {
        r = run_sim({"--headless", "--sim-feed", std::to_string(port), "--sim-feed-from",
                     "127.0.0.2", "--ticks", "60", "--state", dir.file("s.json"), "--stats"});
        done = true;
    });
    const auto bytes = [](const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    while (!done) {
        // The other sender's bank and pitch differ from the named one's, so an attitude taken from
        // it would show in the final state.
        other.send_to("127.0.0.1", port, bytes("XATTOther,10.0,-7.5,-30.0"));
        named.send_to("127.0.0.1", port, bytes("XGPSNamed,-80.11,34.55,1200.1,359.05,55.6"));
        named.send_to("127.0.0.1", port, bytes("XATTNamed,10.0,3.0,20.0"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    sim.join();
    ASSERT_EQ(r.status, 0) << r.err;
    const Json flight = read_json(dir.file("s.json")).at("flight");
    EXPECT_EQ(flight.at("bank"), 20.0);
    EXPECT_EQ(flight.at("pitch"), 3.0);
    const Json feed = Json::parse(r.out).at("sim_feed");
    EXPECT_GT(feed.at("attitude").get<int>(), 0);
    // Proves that the other's datagrams did arrive; without it the test would pass if they had
    // simply been lost.
    EXPECT_GT(feed.at("other_senders").get<int>(), 0);
    EXPECT_EQ(feed.at("received").get<int>(),
              feed.at("attitude").get<int>() + feed.at("gps").get<int>())
        << "the other's are never read";
}

}  // namespace
}  // namespace orbis::test
