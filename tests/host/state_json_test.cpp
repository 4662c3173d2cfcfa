#include "host/state_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "alerts/alert_table.h"
#include "host/host_run.h"
#include "pages/fields/field_ids.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/temp_dir.h"
#include "traffic/traffic_store.h"

namespace orbis::test {
namespace {

nlohmann::json read_json(const std::string& path) {
    const auto bytes = read_bytes(path);
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// Runs orbis-sim headless with the script for `ticks`, returning the state files it named.
nlohmann::json run_for_state(const std::string& script, int ticks, const TempDir& dir) {
    write_text(dir.file("s.txt"), script);
    std::ostringstream out, err;
    EXPECT_EQ(run_orbis_sim({"--headless", "--ticks", std::to_string(ticks), "--script",
                             dir.file("s.txt"), "--state", dir.file("end.json")},
                            out, err),
              kExitOk)
        << err.str();
    return read_json(dir.file("end.json"));
}

// The default demo: the splash is over, the demo alert is up and the four synthetic targets
// are in the store with the fields their templates give.
TEST(State, DefaultDemoListsTheFourDemoTargets) {
    TempDir dir;
    const nlohmann::json s = run_for_state("", 600, dir);
    EXPECT_EQ(s.at("tick"), 600);
    EXPECT_EQ(s.at("unit_function"), 0);
    EXPECT_EQ(s.at("page").at("system_screen"), nullptr);
    EXPECT_EQ(s.at("settings"), nlohmann::json::array()) << "nothing changed";
    EXPECT_EQ(s.at("modes").at("open"), nlohmann::json::array());
    const nlohmann::json& alerts = s.at("alerts");
    EXPECT_TRUE(std::any_of(alerts.begin(), alerts.end(),
                            [](const nlohmann::json& a) { return a.at("number") == ALERT_DEMO; }));

    struct Target {
        const char* address;
        const char* callsign;
        int own_pressure_altitude;
        int magnetic_track;
        int ground_speed;
    };
    const Target expect[] = {
        {"302E416", "N269VA", 9500, 200, 92},  // newest first
        {"3113881", "N51RH", 9000, 10, 238},
        {"2FD90F1", "N16020", 8000, 110, 153},
        {"0014E5", "NX211", 6000, 300, 94},
    };
    const nlohmann::json& traffic = s.at("traffic");
    ASSERT_EQ(traffic.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const nlohmann::json& t = traffic[i];
        EXPECT_EQ(t.at("address"), expect[i].address);
        EXPECT_EQ(t.at("callsign"), expect[i].callsign);
        EXPECT_EQ(t.at("own_pressure_altitude"), expect[i].own_pressure_altitude);
        EXPECT_EQ(t.at("magnetic_track"), expect[i].magnetic_track);
        EXPECT_EQ(t.at("ground_speed"), expect[i].ground_speed);
        EXPECT_EQ(t.at("vertical_rate"), 0);
        EXPECT_EQ(t.at("status"), 0);
        EXPECT_EQ(t.at("pressure_altitude"), nullptr) << "not carried by demo targets";
        EXPECT_EQ(t.at("track"), nullptr);
        EXPECT_TRUE(t.at("latitude").is_number());
        EXPECT_TRUE(t.at("age").is_number());
    }
    // Offsets from the same ownship position (float sums): target 4 lies 0.1 degree north and
    // east of target 1.
    EXPECT_NEAR(traffic[0].at("latitude").get<double>() - traffic[3].at("latitude").get<double>(),
                0.1, 1e-5);
    EXPECT_NEAR(traffic[0].at("longitude").get<double>() - traffic[3].at("longitude").get<double>(),
                0.1, 1e-5);
}

// Script writes show up by id and name; one set back to its default drops out again.
TEST(State, SettingsFromAScriptAppearUntilRestored) {
    TempDir dir;
    const nlohmann::json s = run_for_state(
        "0 setting 12 1\n"
        "0 setting 29 2\n"
        "0 setting 4 0x80000000\n"
        "1 setting 29 0\n"
        "0x1 state " +
            dir.file("mid.json") + "\n",
        2, dir);
    const nlohmann::json expect = nlohmann::json::parse(R"([
        {"id": 4, "name": null, "value": -2147483648},
        {"id": 12, "name": "CFG_UNIT_FUNCTION", "value": 1}])");
    EXPECT_EQ(s.at("settings"), expect);
    EXPECT_EQ(read_json(dir.file("mid.json")).at("settings"), expect);
    EXPECT_EQ(s.at("unit_function"), 1);
    EXPECT_EQ(s.at("style"), 0);
}

// A knob click on the attitude page (demo off) opens "SET BARO", the first editor step.
TEST(State, ModesShowTheOpenModeAndTheEditorStep) {
    TempDir dir;
    const nlohmann::json s =
        run_for_state("0 setting 6 0\n450 press knob\n451 release knob\n", 455, dir);
    const nlohmann::json& m = s.at("modes");
    EXPECT_EQ(m.at("idle"), false);
    EXPECT_EQ(m.at("open"), nlohmann::json::array({"MODE_SET_BARO"}));
    EXPECT_TRUE(m.at("step_table").is_string());
    EXPECT_EQ(m.at("step"), 1);
}

// The field editor opened by the left button starts on slot 4 of the profile shown; the
// profile's fields are listed slot by slot, and the DG unit has its own page.
TEST(State, FieldEditorAndTheSlotsOfTheProfileShown) {
    TempDir dir;
    const nlohmann::json s =
        run_for_state("0 setting 6 0\n450 press left\n451 release left\n", 455, dir);
    const nlohmann::json& f = s.at("fields");
    EXPECT_EQ(f.at("editor"), nlohmann::json::parse(R"({"active": true, "step": "select",
                                                         "slot": 4})"));
    EXPECT_EQ(f.at("profile"), 0);
    ASSERT_EQ(f.at("slots").size(), 9u);
    EXPECT_EQ(f.at("slots")[6].at("field"), FIELD_BARO_ALT);
    EXPECT_EQ(f.at("slots")[7].at("name"), "BARO");

    const nlohmann::json dg = run_for_state("0 setting 12 1\n", 10, dir).at("fields");
    EXPECT_EQ(dg.at("editor").at("active"), false);
    EXPECT_TRUE(dg.at("slots").is_array());
    EXPECT_EQ(run_for_state("0 setting 12 4\n", 10, dir).at("fields").at("slots"), nullptr);
}

// A click on the transponder page opens the squawk editor on the transponder's code; a detent
// changes the editor's code but not yet the transponder's.
TEST(State, TransponderEditorAndStatus) {
    TempDir dir;
    const nlohmann::json s = run_for_state(
        "0 setting 6 0\n0 setting 2 3\n450 press knob\n451 release knob\n452 cw\n", 455, dir);
    const nlohmann::json expect = nlohmann::json::parse(R"({
        "editor": "squawk", "cursor": 0, "code": "2200", "squawk": "1200", "mode": "ALT",
        "flight_id": "        ", "status_word": "OK", "ident": false})");
    EXPECT_EQ(s.at("xpdr"), expect);
    EXPECT_EQ(s.at("modes").at("open"), nlohmann::json::array({"MODE_XPDR_CONTROL"}));
}

// Absent fields are null; a callsign that fills its array unterminated is read to its end only.
TEST(State, TrafficFieldsOfARawRecord) {
    InstrumentFixture f;
    TrafficStore& store = f.in->traffic;
    store.traffic_init();
    PooledRecord* r = store.traffic_take_record();
    r->flags = TF_ADDRESS | TF_CALLSIGN | TF_POSITION | TF_PRESSURE_ALTITUDE;
    r->address = 0xABC;
    std::memset(r->callsign, 'Z', sizeof r->callsign);
    r->callsign[0] = static_cast<char>(0xC4);
    r->latitude = -337654321;
    r->longitude = 1512345678;
    r->pressure_altitude = 4500;
    store.traffic_insert(r);
    const nlohmann::json t = state_json(*f.in).at("traffic");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("address"), "000ABC");
    EXPECT_EQ(t[0].at("callsign"), "\u00C4ZZZZZZZZZZZ");
    EXPECT_EQ(t[0].at("latitude"), -33.7654321);
    EXPECT_EQ(t[0].at("longitude"), 151.2345678);
    EXPECT_EQ(t[0].at("pressure_altitude"), 4500);
    for (const char* absent :
         {"geometric_altitude", "track", "ground_speed", "vertical_rate", "status", "distance"})
        EXPECT_EQ(t[0].at(absent), nullptr) << absent;
    EXPECT_EQ(t[0].at("relative_altitude"), nlohmann::json::parse(R"({"feet":null,"kind":3})"));
}

// All-zero axes give the heading -atan2(0, 0), a negative zero, written as 0.0.
TEST(State, MagnetometerHeadingOfZeroHasNoSign) {
    InstrumentFixture f;
    f.in->mag.mag_step();
    EXPECT_EQ(state_json(*f.in).at("magnetometer").at("heading").dump(), "0.0");
}

// The magnetometer's source and constants come from the calibration table at its
// initialisation; the heading is null until a step computes it.
TEST(State, MagnetometerSourceConstantsAndCalibration) {
    InstrumentFixture f;
    Instrument& in = *f.in;
    EXPECT_EQ(state_json(in).at("magnetometer").at("source"), "remote");
    in.settings.settings_set(CFG_SERIAL_4, 0);
    in.settings.calib_set(1, 250000);
    for (int item : {4, 8, 12})
        in.settings.calib_set(item, 100000);
    in.mag.mag_init();
    EXPECT_EQ(state_json(in).at("magnetometer").at("heading"), nullptr);
    f.sim.values().mag_own_tilt = false;
    f.sim.values().roll = 0.0f;
    f.sim.values().pitch = 0.0f;
    f.sim.values().mag_x = 32.5f;
    f.sim.values().mag_y = -30.0f;
    in.mag.mag_cal_method(MAG_METHOD_SWING);
    in.mag.mag_cal_start();
    in.mag.mag_step();
    in.mag.mag_step();
    nlohmann::json m = state_json(in).at("magnetometer");
    EXPECT_NEAR(m.at("heading").get<double>(), 45.0, 1e-4);
    m.erase("heading");
    const nlohmann::json expect = nlohmann::json::parse(R"({
        "source": "internal", "calibration_valid": true,
        "offsets": [2.5, 0, 0], "scales": [1, 1, 1],
        "mounting": {"roll": 0, "pitch": 0, "yaw": 0}, "levelled": [30, -30, 0],
        "expected_field": 50, "invalid_passes": 0, "external_in_use": false,
        "link_reported": false,
        "calibration": {"state": "collecting", "method": "swing", "collecting": true,
                        "progress": 0,
                        "rose": {"index": 11, "heading": 330, "next_heading": 0,
                                 "active": false}},
        "level_step": 0})");
    EXPECT_EQ(m, expect);
}

}  // namespace
}  // namespace orbis::test
