// The generator's report packing read back by the instrument's own GDL 90 reader.
#include "report_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "link/frame_check.h"
#include "link/gdl90.h"
#include "link/gdl90_ids.h"

namespace orbis::tool {
namespace {

// Packs the fields, verifies the frame check and reads the message back, so each caller tests
// encoder and reader together. It uses EXPECT rather than ASSERT because a fatal assertion can
// only be used in a function that returns void.
TrafficRecord decoded(std::uint8_t id, const ReportFields& f) {
    std::array<std::uint8_t, kReportLength> msg{};
    EXPECT_EQ(encode_report(msg.data(), id, f), kReportLength);
    EXPECT_TRUE(frame_check_verify(msg.data(), msg.size()));
    Gdl90Reader reader;
    auto adsb = std::make_unique<AdsbDecoder>();
    TrafficRecord rec;
    EXPECT_TRUE(reader.decode_report(msg.data(), msg.size(), rec, *adsb, MeanPosition{}));
    return rec;
}

TEST(ReportEncoder, FieldCodesAtTheirMarkersAndLimits) {
    ReportFields f;
    // A coordinate is a 24-bit two's complement number with 2^23 units to 180 degrees: 45 x 2^23 /
    // 180 = 0x200000, and -45 is 2^24 less that, 0xE00000. A longitude past 180 wraps, so 190
    // equals -170.
    EXPECT_EQ(coordinate_units(45.0), 0x200000u);
    EXPECT_EQ(coordinate_units(-45.0), 0xE00000u);
    EXPECT_EQ(coordinate_units(190.0), coordinate_units(-170.0));
    f.altitude = 0.0;
    // The code is (altitude + 1000) / 25, so 0 gives 40, or 0x028. Values below the range stop at
    // 0 and those above at 0xFFE, because 0xFFF is kept for an altitude that is not available.
    EXPECT_EQ(altitude_code(f), 0x028u);
    f.altitude = -5000.0;
    EXPECT_EQ(altitude_code(f), 0u);
    f.altitude = 200000.0;
    EXPECT_EQ(altitude_code(f), 0xFFEu);
    f.altitude_valid = false;
    EXPECT_EQ(altitude_code(f), 0xFFFu);
    f.speed = 5000.0;
    // Too high a speed also stops one short of 0xFFF, so that it cannot be read as not available.
    EXPECT_EQ(speed_code(f), 0xFFEu);
    f.speed_valid = false;
    EXPECT_EQ(speed_code(f), 0xFFFu);
    f.vertical_rate = -64.0;
    // One step is 64 and the code is 12-bit two's complement, so -64 is -1, or 0xFFF. The limits
    // are 509 steps either way, 509 x 64 = 32576, and -509 is 0xE03. An absent rate has the code
    // 0x800, which lies outside those limits.
    EXPECT_EQ(vertical_rate_code(f), 0xFFFu);
    f.vertical_rate = 1e6;
    EXPECT_EQ(vertical_rate_code(f), 509u);
    f.vertical_rate = -1e6;
    EXPECT_EQ(vertical_rate_code(f), 0xE03u);
    f.vertical_rate_valid = false;
    EXPECT_EQ(vertical_rate_code(f), 0x800u);
    EXPECT_EQ(track_code(0.0), 0);
    // A track is rounded to 256 steps a turn: 359 gives 255.3 and so 255, while 359.9 gives 255.9,
    // rounds to 256 and wraps to 0.
    EXPECT_EQ(track_code(359.0), 255);
    EXPECT_EQ(track_code(359.9), 0);  // wraps to north
    EXPECT_EQ(track_code(90.0), 64);
    EXPECT_EQ(track_code(-90.0), track_code(270.0));
}

TEST(ReportEncoder, TheInstrumentReadsEveryFieldBack) {
    struct Case {
        double lat, lon, alt, track, speed, vrate;
    };
    // The rows include the ends of the codes: altitudes -1000 and 101350, speeds 0 and 4094, rates
    // of plus and minus 32576, and positions close to the poles and the 180 degree meridian.
    const Case cases[] = {
        {47.5, -122.0, 5500, 0, 100, 0},         {-33.9, 151.2, -1000, 90, 0, -32576},
        {0.0, 179.99, 101350, 359, 4094, 32576}, {89.9, -180.0, 12345, 181, 250, 1000},
        {-89.9, 0.00001, 25, 45.5, 1, -100},
    };
    for (const Case& c : cases) {
        ReportFields f;
        f.address = 0xABCDEF;
        f.latitude = c.lat;
        f.longitude = c.lon;
        f.altitude = c.alt;
        f.track = c.track;
        f.speed = c.speed;
        f.vertical_rate = c.vrate;
        f.emitter = 7;
        f.alert_status = 1;
        f.emergency = 3;
        // Copies the eight characters without the string's closing zero. The reader has to drop
        // the padding itself, as the last check of the loop shows.
        std::memcpy(f.callsign, "N42XY   ", 8);
        const TrafficRecord r = decoded(MSG_TRAFFIC_REP, f);
        constexpr double kUnitE7 = 180.0 / (1 << 23) * 1e7;
        EXPECT_EQ(r.address, 0xABCDEFu);
        EXPECT_NEAR(r.latitude, c.lat * 1e7, kUnitE7) << c.lat;
        EXPECT_NEAR(r.longitude, c.lon * 1e7, kUnitE7) << c.lon;
        ASSERT_TRUE(r.has(TF_GEOMETRIC_ALTITUDE));
        EXPECT_NEAR(r.geometric_altitude, c.alt, 12.5) << c.alt;
        // Wider than the 0.7 degrees lost in rounding, because the reader divides the turn into
        // 255 steps: 181 is sent as 129 and read back as about 182.1.
        EXPECT_NEAR(r.track, c.track, 1.25) << c.track;
        EXPECT_NEAR(static_cast<double>(r.ground_speed), c.speed, 0.5);
        EXPECT_NEAR(r.vertical_rate, c.vrate, 32.0) << c.vrate;
        EXPECT_EQ(r.emitter_category, 7);
        EXPECT_EQ(r.alert_status, 1);
        EXPECT_EQ(r.emergency_code, 3);
        EXPECT_EQ(r.airborne, 1);
        EXPECT_STREQ(r.callsign, "N42XY");
    }
}

TEST(ReportEncoder, NotAvailableFieldsReadAsAbsent) {
    ReportFields f;
    // The values keep their defaults and only the flags change, so absence must come from the
    // marker codes and not from a zero value.
    f.altitude_valid = f.speed_valid = f.vertical_rate_valid = false;
    f.airborne = false;
    const TrafficRecord r = decoded(MSG_TRAFFIC_REP, f);
    EXPECT_FALSE(r.has(TF_GEOMETRIC_ALTITUDE) || r.has(TF_PRESSURE_ALTITUDE));
    EXPECT_FALSE(r.has(TF_GROUND_SPEED));
    EXPECT_FALSE(r.has(TF_VERTICAL_RATE));
    EXPECT_FALSE(r.has(TF_CALLSIGN));  // all blanks
    EXPECT_EQ(r.airborne, 0);

    ReportFields pressure;
    pressure.altitude = 3000;
    pressure.pressure_altitude = true;
    const TrafficRecord p = decoded(MSG_TRAFFIC_REP, pressure);
    EXPECT_TRUE(p.has(TF_PRESSURE_ALTITUDE));
    // Exact equality holds because 3000 falls on a 25 step: (3000 + 1000) / 25 = 160.
    EXPECT_EQ(p.pressure_altitude, 3000);

    ReportFields own;
    own.nic = 0;
    own.speed = 100;
    // In an ownship report a NIC of 0 means that the position is not to be used. The coordinates
    // are the same in both halves, so the NIC alone makes the difference.
    EXPECT_FALSE(decoded(MSG_OWNSHIP_REP, own).has(TF_POSITION));
    own.nic = 8;
    EXPECT_TRUE(decoded(MSG_OWNSHIP_REP, own).has(TF_POSITION));
}

TEST(ReportEncoder, TrackValidityAndMiscellaneousBits) {
    std::array<std::uint8_t, kReportLength> msg{};
    ReportFields f;
    f.track = 90;
    encode_report(msg.data(), MSG_TRAFFIC_REP, f);
    EXPECT_EQ(msg[12] & 0x0F, 0x9);  // airborne, true track
    EXPECT_EQ(msg[13], 0x89);        // NIC 8, NACp 9
    f.track_valid = false;
    f.airborne = false;
    // Encodes into the same buffer without clearing it, so a bit left over from the first report
    // would show in the checks below.
    encode_report(msg.data(), MSG_TRAFFIC_REP, f);
    EXPECT_EQ(msg[12] & 0x0F, 0x0);
    EXPECT_EQ(msg[17], 0);
}

TEST(ReportEncoder, HeartbeatCarriesTheTimeOfDay) {
    struct Case {
        std::uint32_t utc;
        std::array<std::uint8_t, 7> bytes;
    };
    // The time is stored low byte first: 43200 is 0xA8C0, giving 0xC0 and then 0xA8. A time past
    // midnight wraps at 86400, so 86405 is sent as 5.
    const Case cases[] = {
        {43200, {0x00, 0x81, 0x01, 0xC0, 0xA8, 0x00, 0x03}},
        {86399, {0x00, 0x81, 0x81, 0x7F, 0x51, 0x00, 0x03}},  // bit 16 of 0x1517F in byte 2
        {86400 + 5, {0x00, 0x81, 0x01, 0x05, 0x00, 0x00, 0x03}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, kHeartbeatLength> msg{};
        EXPECT_EQ(encode_heartbeat(msg.data(), c.utc, 3), kHeartbeatLength);
        // Compares just the seven message bytes listed; the frame check on the next line covers
        // the whole array.
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), msg.begin())) << c.utc;
        EXPECT_TRUE(frame_check_verify(msg.data(), msg.size()));
    }
}

}  // namespace
}  // namespace orbis::tool
