// The public 1090 MHz reference vectors of tests/data/adsb_vectors.json, fed case by case to a
// fresh decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "traffic/adsb.h"

namespace orbis {
namespace {

using nlohmann::json;

// A missing or malformed file makes the parse throw, so the test fails instead of running with no
// vectors. The directory is a macro that the build has to define.
json load_vectors() {
    std::ifstream f(std::string(ORBIS_TEST_DATA_DIR) + "/data/adsb_vectors.json");
    return json::parse(f);
}

std::vector<std::uint8_t> from_hex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    // Writing the bound as `i + 1 < size` keeps an empty string from wrapping an unsigned
    // subtraction and drops an odd last digit: "ABC" gives the single byte 0xAB.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string address_hex(std::uint32_t a) {
    char buf[8];
    // Upper case and zero padding are needed because the result is compared as text with the
    // vectors: 0xABC becomes "000ABC". Six digits and the terminator fit the buffer as long as the
    // address has 24 bits.
    std::snprintf(buf, sizeof buf, "%06X", a);
    return buf;
}

// GDL 90 emitter category of an identification type code and category field.
int gdl90_emitter(int tc, int k) {
    // One row per type code 1 to 4 and one column per category 0 to 7; there is no range check, so
    // other values would read outside the table. Type code 2 with category 1 gives 17, and type
    // code 4 gives the category itself.
    static const int table[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                    {0, 17, 18, 19, 19, 19, 0, 0},
                                    {0, 9, 10, 11, 12, 0, 14, 15},
                                    {0, 1, 2, 3, 4, 5, 6, 7}};
    return table[tc - 1][k];
}

// Compares an entry with the values a vector states. A key absent from the JSON is not checked, so
// each vector lists just what it is about, whereas a key that is present but null demands that the
// entry has no such value.
void check_message(const json& exp, const AdsbEntry* e, const std::string& where) {
    SCOPED_TRACE(where);
    // Parity counts as good unless the vector says otherwise. For a bad frame the null entry is
    // the whole expectation, and nothing after this may touch `e`.
    if (!exp.value("parity_ok", true)) {
        EXPECT_EQ(e, nullptr);
        return;
    }
    // A fatal failure leaves this function only; the caller still goes on to the next message.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(address_hex(e->address), exp["icao"].get<std::string>());
    if (exp.contains("callsign")) {
        EXPECT_TRUE(e->has(ADSB_CALLSIGN));
        EXPECT_EQ(std::string(e->callsign, 8), exp["callsign"].get<std::string>());
        EXPECT_EQ(e->emitter_category,
                  gdl90_emitter(exp["tc"], exp["emitter_category_field"].get<int>()));
    }
    if (exp.contains("altitude_ft")) {
        if (exp["altitude_ft"].is_null()) {
            EXPECT_FALSE(e->has(ADSB_ALTITUDE));
        } else {
            EXPECT_TRUE(e->has(ADSB_ALTITUDE));
            EXPECT_EQ(e->altitude, exp["altitude_ft"].get<int>());
        }
    }
    if (exp.contains("ground_speed_kt")) {
        EXPECT_TRUE(e->has(ADSB_GROUND_SPEED));
        // Speed is stored in thousandths of a knot, so the tolerance is one stored unit.
        EXPECT_NEAR(e->ground_speed / 1000.0, exp["ground_speed_kt"].get<double>(), 0.001);
    }
    // Airspeed shares the `ground_speed` field, so the comparison is against the same member, in
    // thousandths.
    if (exp.contains("airspeed_kt")) {
        EXPECT_EQ(e->ground_speed, exp["airspeed_kt"].get<int>() * 1000);
    }
    // Surface frames, recognised by `movement_code`, are left out here and get the exact
    // comparison below.
    if (exp.contains("track_deg") && exp.value("track_valid", true) &&
        !exp.contains("movement_code")) {
        EXPECT_TRUE(e->has(ADSB_TRACK));
        EXPECT_NEAR(e->track / 100.0, exp["track_deg"].get<double>(), 0.01);
    }
    if (exp.contains("movement_code")) {
        // The stored track is in hundredths of a degree with the rest cut off, not rounded:
        // 92.8125 degrees becomes 9281. The cast repeats that, which allows an exact match.
        EXPECT_EQ(e->track, static_cast<int>(exp["track_deg"].get<double>() * 100));
    }
    // Heading uses the same field and flag as track, so an invalid heading must leave the track
    // flag clear.
    if (exp.contains("heading_valid")) {
        EXPECT_EQ(e->has(ADSB_TRACK), exp["heading_valid"].get<bool>());
        if (exp["heading_valid"].get<bool>()) {
            EXPECT_NEAR(e->track / 100.0, exp["heading_deg"].get<double>(), 0.01);
        }
    }
    if (exp.contains("vertical_rate_fpm")) {
        EXPECT_TRUE(e->has(ADSB_VERTICAL_RATE));
        EXPECT_EQ(e->vertical_rate, exp["vertical_rate_fpm"].get<int>());
        EXPECT_EQ(e->vertical_rate_source, exp["vertical_rate_source_bit"].get<int>());
    }
    if (exp.contains("gnss_minus_baro_ft")) {
        if (exp["gnss_minus_baro_ft"].is_null()) {
            EXPECT_FALSE(e->has(ADSB_SECONDARY_ALTITUDE));
        } else {
            EXPECT_TRUE(e->has(ADSB_SECONDARY_ALTITUDE));
            EXPECT_EQ(e->gnss_baro_diff, exp["gnss_minus_baro_ft"].get<int>());
        }
    }
    if (exp.contains("mode_a_code")) {
        EXPECT_TRUE(e->has(ADSB_MODE_A));
        // The code is read as a decimal number although its digits are octal, so the entry has to
        // hold 1200 for "1200", and "0356" compares as 356.
        EXPECT_EQ(e->mode_a, std::stoi(exp["mode_a_code"].get<std::string>()));
        EXPECT_EQ(e->emergency_code, exp["emergency_code"].get<int>());
    }
    // `nacp` stands for the whole group: a vector that has it must also give version, SIL and the
    // NIC supplement, because indexing a const JSON object with a missing key is undefined.
    if (exp.contains("nacp")) {
        EXPECT_EQ(e->version, exp["version"].get<int>());
        EXPECT_EQ(e->nacp, exp["nacp"].get<int>());
        EXPECT_EQ(e->sil, exp["sil"].get<int>());
        EXPECT_EQ(e->nic_supplement_a, exp["nic_supplement_a"].get<int>());
    }
    if (exp.contains("surveillance_status")) {
        EXPECT_EQ(e->surveillance_status, exp["surveillance_status"].get<int>());
        EXPECT_EQ(e->time_sync, exp["time_bit"].get<int>());
    }
}

void check_position(const json& exp, const std::optional<AdsbEntry>& e) {
    // A null position is met either by no entry at all or by one without the position flag.
    if (exp.contains("position") && exp["position"].is_null()) {
        EXPECT_TRUE(!e || !e->has(ADSB_POSITION));
        return;
    }
    ASSERT_TRUE(e.has_value());
    ASSERT_TRUE(e->has(ADSB_POSITION));
    // Exact coordinates take precedence over rounded ones and tighten the tolerance to 1e-6
    // degree; otherwise the vector supplies its own. The extra 1e-7 added below allows for one
    // unit of the stored integer.
    const double lat = exp.contains("exact_lat_deg") ? exp["exact_lat_deg"].get<double>()
                                                     : exp["lat_deg"].get<double>();
    const double lon = exp.contains("exact_lon_deg") ? exp["exact_lon_deg"].get<double>()
                                                     : exp["lon_deg"].get<double>();
    const double tol = exp.contains("exact_lat_deg") ? 1e-6 : exp["tolerance_deg"].get<double>();
    EXPECT_NEAR(e->latitude / 1e7, lat, tol + 1e-7);
    EXPECT_NEAR(e->longitude / 1e7, lon, tol + 1e-7);
}

TEST(AdsbVectors, EveryModeSCaseDecodesToItsKnownValues) {
    const json vectors = load_vectors();
    int cases = 0;
    for (const json& c : vectors["mode_s_1090"]) {
        SCOPED_TRACE(c["id"].get<std::string>());
        AdsbDecoder dec;
        if (c.contains("reference")) {
            const json& r = c["reference"];
            dec.reference().latitude =
                static_cast<std::int32_t>(std::lround(r["lat_deg"].get<double>() * 1e7));
            dec.reference().longitude =
                static_cast<std::int32_t>(std::lround(r["lon_deg"].get<double>() * 1e7));
            // A quadrant reference only picks the surface candidate: no local decoding.
            dec.reference().fix_quality = r["role"] == "local_reference" ? 3 : 2;
        }
        std::vector<std::optional<AdsbEntry>> after;  // the entry as it was after each message
        int n = 0;
        for (const json& m : c["messages"]) {
            const auto bytes = from_hex(m["hex"].get<std::string>());
            const AdsbEntry* e = dec.decode_1090(bytes.data(), bytes.size(), 0, MeanPosition{});
            check_message(m["expected"], e, "message " + std::to_string(++n));
            // The entry is copied because a later message can change it. A message without an
            // entry repeats the previous state, which keeps one element per message, so the state
            // after message k is at index k - 1.
            if (e)
                after.emplace_back(*e);
            else
                after.push_back(after.empty() ? std::nullopt : after.back());
        }
        if (c.contains("expected")) {
            const json& exp = c["expected"];
            if (exp.contains("positions")) {
                for (const json& p : exp["positions"])
                    check_position(p, after[p["after_message"].get<int>() - 1]);
            } else if (exp.contains("after_message")) {
                check_position(exp, after[exp["after_message"].get<int>() - 1]);
            }
            if (exp.contains("crc_remainder")) {
                EXPECT_EQ(dec.counters().parity_failures, 1u);
            }
        }
        ++cases;
    }
    // Guards against a nearly empty vector list, with which the loop would pass while checking
    // almost nothing.
    EXPECT_GT(cases, 10);
}

}  // namespace
}  // namespace orbis
