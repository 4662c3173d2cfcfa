/*
 * Tests the GDL90 message layer in both directions: builders turn values into bytes, readers turn
 * bytes back into records. Many tests build a valid message, change single bytes at fixed offsets,
 * and compare what the reader makes of them; others check the built bytes directly. The builders
 * under test write the check themselves, but a test that changes bytes afterwards has to compute
 * it again before decoding a report. Two kinds of state outlive a message: the reader remembers
 * whether the ownship is moving, and a GPS message updates the reference position in the ADS-B
 * decoder.
 */
#include "link/gdl90.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "link/byte_order.h"
#include "link/frame_check.h"

namespace orbis {
namespace {

// A valid traffic report that tests damage or alter before decoding. Reader and decoder live as
// long as the fixture, so successive decodes influence each other; tests that want independent
// cases create a new fixture inside their loop.
struct ReportFixture {
    ReportFixture() {
        ReportValues v;
        v.address = 0xABCDEF;
        v.latitude = 450000000;
        v.longitude = -1125000000;
        v.altitude = 5500;
        v.ground_speed = 120;
        v.vertical_rate = -640;
        v.track = 90.0f;
        v.callsign = "N123AB";
        build_report(msg.data(), MSG_TRAFFIC_REP, v);
    }
    // Computes the check afresh, since the caller has usually changed bytes after the constructor
    // built the report. The record is new each time, so no flag is left from an earlier decode.
    TrafficRecord decode() {
        frame_check_compute(msg.data(), kReportLength);
        TrafficRecord r;
        EXPECT_TRUE(reader.decode_report(msg.data(), kReportLength, r, adsb, MeanPosition{}));
        return r;
    }
    // The low 4 bits of the second byte belong to another field and are kept: 0x028 at offset 11
    // writes 0x02 and 0x8n, where n is the old low nibble.
    void set_field12(std::size_t at, std::uint32_t hi12) {  // high 12 bits of a 16-bit field
        msg[at] = static_cast<std::uint8_t>(hi12 >> 4);
        msg[at + 1] = static_cast<std::uint8_t>((hi12 << 4) | (msg[at + 1] & 0x0F));
    }
    std::array<std::uint8_t, kReportLength> msg{};
    Gdl90Reader reader;
    AdsbDecoder adsb;
};

TEST(Gdl90Report, BuiltTrafficReportReadsBack) {
    ReportFixture f;
    const TrafficRecord r = f.decode();
    EXPECT_EQ(r.address, 0xABCDEFu);
    // Exact equality works because 45 and -112.5 degrees are whole numbers of the 180 / 2^23
    // degree units: 0x200000 and -0x500000.
    EXPECT_EQ(r.latitude, 450000000);
    EXPECT_EQ(r.longitude, -1125000000);
    EXPECT_TRUE(r.has(TF_GEOMETRIC_ALTITUDE));
    EXPECT_EQ(r.geometric_altitude, 5500);
    EXPECT_EQ(r.ground_speed, 120u);
    EXPECT_EQ(r.vertical_rate, -640);
    EXPECT_EQ(r.track, 90);
    EXPECT_STREQ(r.callsign, "N123AB");
    EXPECT_EQ(r.airborne, 1);
    EXPECT_EQ(r.source, kSourceUnknown);
}

TEST(Gdl90Report, AltitudeField) {
    ReportFixture f;
    // 0xFFF marks a missing altitude, so neither altitude flag may be set.
    f.set_field12(11, 0xFFF);
    EXPECT_FALSE(f.decode().flags & (TF_GEOMETRIC_ALTITUDE | TF_PRESSURE_ALTITUDE));
    f.set_field12(11, 0x028);
    TrafficRecord r = f.decode();
    // The field counts 25 ft steps from -1000 ft: 0x028 is 40, and 40 * 25 - 1000 = 0. Without the
    // bit in byte 27 the value is taken as geometric altitude.
    EXPECT_TRUE(r.has(TF_GEOMETRIC_ALTITUDE));
    EXPECT_EQ(r.geometric_altitude, 0);
    f.msg[27] |= 0x02;  // pressure altitude
    r = f.decode();
    EXPECT_FALSE(r.has(TF_GEOMETRIC_ALTITUDE));
    EXPECT_EQ(r.pressure_altitude, 0);
}

TEST(Gdl90Report, LatitudeCoding) {
    const struct {
        std::uint8_t b0;
        std::int32_t e7;
    } cases[] = {{0x20, 450000000}, {0xE0, -450000000}, {0x40, 900000000}, {0x00, 0}};
    // The top byte alone sets a 24-bit signed angle: 0x200000 * 180 / 2^23 is 45 degrees, and
    // 0xE00000 is -0x200000, so -45.
    for (const auto& c : cases) {
        ReportFixture f;
        f.msg[5] = c.b0;
        f.msg[6] = f.msg[7] = 0;
        EXPECT_EQ(f.decode().latitude, c.e7) << int(c.b0);
    }
}

TEST(Gdl90Report, VerticalRateField) {
    const struct {
        std::uint32_t field;
        bool present;
        std::int16_t fpm;
    } cases[] = {{0x000, true, 0},      {0x001, true, 64},     {0x1FD, true, 32576},
                 {0x1FC, true, 32512},  {0x1FE, true, 32576},  {0xE02, true, -32576},
                 {0xE03, true, -32576}, {0xE04, true, -32512}, {0xFFF, true, -64},
                 {0x800, false, 0},     {0x1FF, false, 0},     {0xE01, false, 0}};
    // The field is 12 bits signed in steps of 64 ft/min. 0x1FD is 509 * 64 = 32576; 0x1FE would
    // give 32640 and is held at 32576, as 0xE02 (-510) is at -32576. 0x800, and 511 in either
    // direction, mean no rate.
    for (const auto& c : cases) {
        ReportFixture f;
        // The upper nibble of byte 15 is the end of the ground speed and must survive.
        f.msg[15] = static_cast<std::uint8_t>((f.msg[15] & 0xF0) | (c.field >> 8));
        f.msg[16] = static_cast<std::uint8_t>(c.field);
        const TrafficRecord r = f.decode();
        EXPECT_EQ(r.has(TF_VERTICAL_RATE), c.present) << c.field;
        if (c.present) {
            EXPECT_EQ(r.vertical_rate, c.fpm) << c.field;
        }
    }
}

TEST(Gdl90Report, TrackByte) {
    const struct {
        std::uint8_t byte;
        std::uint16_t deg;
    } cases[] = {{255, 360}, {128, 181}, {0, 0}, {64, 90}, {1, 1}};
    // The expected degrees are byte * 360 / 255, rounded: 255 gives 360, and 128 gives 180.7, read
    // as 181.
    for (const auto& c : cases) {
        ReportFixture f;
        f.msg[17] = c.byte;
        EXPECT_EQ(f.decode().track, c.deg) << int(c.byte);
    }
}

TEST(Gdl90Report, OwnshipNeedsNicForPositionAndMovementForTrack) {
    ReportFixture f;
    f.msg[0] = MSG_OWNSHIP_REP;
    // The upper nibble of byte 13 is the NIC. For ownship, 0 means that the coordinates are not to
    // be used, even though they are present in the message.
    f.msg[13] = 0x00;  // NIC 0
    TrafficRecord r = f.decode();
    EXPECT_FALSE(r.has(TF_POSITION));
    f.msg[13] = 0x10;
    EXPECT_TRUE(f.decode().has(TF_POSITION));
    // Ground speed in knots: 4 kt = 2.06 m/s stopped; 6 kt = 3.09 m/s between; 8 kt = 4.1 m/s.
    const struct {
        std::uint32_t knots;
        bool track;
    } steps[] = {{4, false}, {6, false}, {8, true}, {6, true}, {4, false}, {6, false}};
    // The order of the steps matters: 6 kt gives no track after 4 kt but keeps it after 8 kt,
    // because the reader changes its mind only outside the band between the two limits. The
    // fixture is therefore shared by the whole sequence.
    for (const auto& s : steps) {
        // Speed is 12 bits: eight in byte 14 and four in the top of byte 15, whose lower nibble
        // holds the start of the vertical rate.
        f.msg[14] = static_cast<std::uint8_t>(s.knots >> 4);
        f.msg[15] = static_cast<std::uint8_t>((s.knots << 4) | (f.msg[15] & 0x0F));
        EXPECT_EQ(f.decode().has(TF_TRACK), s.track) << s.knots;
    }
}

TEST(Gdl90Report, CallsignAndSource) {
    const struct {
        const char* raw;
        bool present;
        const char* text;
    } cases[] = {{"N123AB  ", true, "N123AB"},
                 {"        ", false, ""},
                 {"AB CD  X", true, "AB CD  X"},
                 {"ABCDEFGH", true, "ABCDEFGH"}};
    for (const auto& c : cases) {
        ReportFixture f;
        // Eight characters are copied without a terminator. Trailing spaces are dropped, inner
        // ones stay, an all-blank field counts as no callsign, and a full field of eight must
        // still come out terminated.
        std::memcpy(f.msg.data() + 19, c.raw, 8);
        const TrafficRecord r = f.decode();
        EXPECT_EQ(r.has(TF_CALLSIGN), c.present) << c.raw;
        if (c.present) {
            EXPECT_STREQ(r.callsign, c.text);
        }
    }
    const struct {
        std::uint8_t low;
        std::uint32_t source;
    } sources[] = {{0x0C, kSource1090}, {0x08, kSourceUat}, {0x00, kSourceUnknown}};
    for (const auto& s : sources) {
        ReportFixture f;
        f.msg[27] = s.low;
        EXPECT_EQ(f.decode().source, s.source);
    }
}

TEST(Gdl90Report, ShortOrForeignMessagesDecodeNothing) {
    ReportFixture f;
    Gdl90Reader reader;
    AdsbDecoder adsb;
    TrafficRecord r;
    // The buffer holds a whole report; the length passed in is what must stop the reader.
    EXPECT_FALSE(reader.decode_report(f.msg.data(), 29, r, adsb, MeanPosition{}));
    EXPECT_FALSE(reader.decode_report(f.msg.data(), 0, r, adsb, MeanPosition{}));
    f.msg[0] = MSG_HEARTBEAT;
    EXPECT_FALSE(reader.decode_report(f.msg.data(), kReportLength, r, adsb, MeanPosition{}));
    const std::uint8_t raw[] = {MSG_1090_LONG, 0, 0};
    EXPECT_FALSE(reader.decode_report(raw, sizeof raw, r, adsb, MeanPosition{}));
}

TEST(Gdl90Builders, ReportClampsAndMarksMissingAltitude) {
    std::array<std::uint8_t, kReportLength> m{};
    ReportValues v;
    v.altitude = kReportAltitudeNone;
    v.vertical_rate = -100000;
    v.ground_speed = 99999;
    build_report(m.data(), MSG_OWNSHIP_REP, v);
    // 0xFFF is the marker for no altitude.
    EXPECT_EQ((m[11] << 4) | (m[12] >> 4), 0xFFF);
    EXPECT_EQ(m[12] & 0x0F, 0x9);
    // The rate is held at -32576 ft/min, which is -509 steps of 64, before it is cut to 12 bits.
    EXPECT_EQ((m[15] & 0x0F) << 8 | m[16], (-32576 / 64) & 0xFFF);
    // The highest speed sent is 0xFFE, so that a large value is not mistaken for the 0xFFF marker.
    EXPECT_EQ((m[14] << 4) | (m[15] >> 4), 0xFFE);
    v.altitude = 200000;
    build_report(m.data(), MSG_OWNSHIP_REP, v);
    // (200000 + 1000) / 25 is 8040, too much for 12 bits; it is held at 4094, one below the
    // marker.
    EXPECT_EQ((m[11] << 4) | (m[12] >> 4), 4094);
    EXPECT_TRUE(frame_check_verify(m.data(), m.size()));
}

TEST(Gdl90Builders, HeartbeatAtNoon) {
    std::array<std::uint8_t, kHeartbeatLength> m{};
    // Whole days drop out: 43200 seconds are 0xA8C0, sent low byte first. The counts 40 and 5000
    // are held at 31 and 1023, the most their 5 and 10 bits can carry.
    EXPECT_EQ(build_heartbeat(m.data(), 86400 * 3 + 43200, 40, 5000), kHeartbeatLength);
    EXPECT_EQ(m[0], MSG_HEARTBEAT);
    EXPECT_EQ(m[1], 0);
    EXPECT_EQ(m[2], 0x01);
    EXPECT_EQ(m[3], 0xC0);
    EXPECT_EQ(m[4], 0xA8);
    EXPECT_EQ((m[5] << 8) | m[6], (31 << 11) | 1023);
    build_heartbeat(m.data(), 86399, 0, 0);
    // 86399 is 0x1517F; its 17th bit does not fit the two time bytes and goes into the top of the
    // status byte.
    EXPECT_EQ(m[2], 0x81);  // timestamp bit 16
    EXPECT_TRUE(frame_check_verify(m.data(), m.size()));
}

TEST(Gdl90Builders, StatusAnglesAndMarkers) {
    std::array<std::uint8_t, kStatusLength> m{};
    StatusValues v;
    v.roll_valid = v.pitch_valid = v.heading_valid = true;
    v.roll = -180.0f;
    v.pitch = 95.0f;
    v.heading = 0.0f;
    EXPECT_EQ(build_status(m.data(), v), kStatusLength);
    EXPECT_EQ(m[1], 0x41);
    EXPECT_EQ(m[2], KV_STATUS);
    // Angles go out in tenths of a degree. -180 is sent as +180, heading 0 as 360, and a pitch of
    // 95, beyond the vertical, as the 0x7FFF marker. The airspeed was not marked valid and gets
    // 0xFFFF.
    EXPECT_EQ((m[4] << 8) | m[5], 1800);
    EXPECT_EQ((m[6] << 8) | m[7], 0x7FFF);
    EXPECT_EQ((m[8] << 8) | m[9], 3600);
    EXPECT_EQ((m[10] << 8) | m[11], 0xFFFF);
    EXPECT_EQ(m[12], 0x80);
    EXPECT_EQ(m[27], 127);
    v.roll = 10.0f;
    v.roll_trim = 2.5f;
    v.heading = 361.0f;
    build_status(m.data(), v);
    // The trim is subtracted: 10.0 - 2.5 = 7.5 degrees. A heading of 361 is not brought back to 1
    // but sent as not available.
    EXPECT_EQ((m[4] << 8) | m[5], 75);
    EXPECT_EQ((m[8] << 8) | m[9], 0xFFFF);
    EXPECT_TRUE(frame_check_verify(m.data(), m.size()));
}

// Values beyond a field's range go out as its "not available" marker, never wrapped: a steep
// bank at low speed makes a turn rate of thousands of degrees a second.
TEST(Gdl90Builders, ValuesBeyondTheirFieldsAreSentAsNotAvailable) {
    std::array<std::uint8_t, kStatusLength> m{};
    // Captures the buffer by reference, so it reads whatever the latest build wrote.
    auto be16_at = [&m](std::size_t at) { return (m[at] << 8) | m[at + 1]; };
    StatusValues v;
    v.turn_rate_valid = v.ias_valid = v.tas_valid = v.accel_valid = true;
    v.turn_rate = -1185.0f;
    v.ias = 120.0f;
    v.accel[0] = 1.5f;
    build_status(m.data(), v);
    EXPECT_EQ(static_cast<std::int16_t>(be16_at(16)), -11850);
    EXPECT_EQ(be16_at(10), 1200);
    EXPECT_EQ(be16_at(18), 1500);
    // 5370 in tenths is 53700, which would wrap to -11836 in a signed 16-bit field. As an airspeed
    // it would fit an unsigned field but still has to become the marker. NaN fails every ordered
    // comparison, so a range test must accept what is inside rather than reject what is outside.
    const float hostile[] = {5370.0f, -5370.0f, 1e30f, std::nanf("")};
    for (const float x : hostile) {
        v.turn_rate = v.ias = v.tas = v.accel[0] = x;
        build_status(m.data(), v);
        EXPECT_EQ(be16_at(16), 0x7FFF) << x;
        EXPECT_EQ(be16_at(10), 0xFFFF) << x;
        EXPECT_EQ(be16_at(28), 0xFFFF) << x;
        EXPECT_EQ(be16_at(18), 0x7FFF) << x;
        EXPECT_TRUE(frame_check_verify(m.data(), m.size()));
    }

    std::array<std::uint8_t, kForeflightAhrsLength> a{};
    AhrsValues ahrs;
    // A bad airspeed blanks its own field and the message is still built, unlike a roll out of
    // range, which makes the builder return 0.
    ahrs.ias = -5.0f;
    ahrs.tas = 1e9f;
    ASSERT_EQ(build_foreflight_ahrs(a.data(), ahrs), kForeflightAhrsLength);
    EXPECT_EQ((a[9] << 8) | a[10], 0xFFFF);
    EXPECT_EQ((a[11] << 8) | a[12], 0xFFFF);

    std::array<std::uint8_t, kSensorBaroLength> b{};
    BaroValues baro;
    baro.altimeter_setting = 1013.0f;
    baro.altitude_valid = true;
    baro.altitude = 1e9f;
    baro.oat = 1e6f;
    build_sensor_baro(b.data(), baro);
    // The valid flag does not help a value that cannot be coded: the altitude still becomes its
    // marker. This message is little-endian, unlike the status and AHRS messages above.
    EXPECT_EQ(le32(b.data() + 6), 0x80000000u);
    EXPECT_EQ(le16(b.data() + 10), 0x7FFFu);
}

TEST(Gdl90Builders, FixedLayouts) {
    // One buffer serves all the messages below, so bytes of an earlier one may remain behind a
    // shorter one; checks must stay within the length just built.
    std::array<std::uint8_t, 200> m{};
    EXPECT_EQ(build_identification(m.data(), kDefaultSerial), kIdentificationLength);
    DeviceIdentity id;
    EXPECT_EQ(read_identification(m.data(), kIdentificationLength, 0, id), 1);
    EXPECT_EQ(id.hardware, kHardwareOrbis);
    EXPECT_EQ(id.serial, kDefaultSerial);
    EXPECT_EQ(id.version[0], 3);

    EXPECT_EQ(build_korvanta_identity(m.data(), 77), kKorvantaIdentityLength);
    EXPECT_EQ(m[7], kHardwareOrbis);
    EXPECT_EQ(m[8], 77);
    EXPECT_EQ(m[118], 0xFF);
    EXPECT_TRUE(frame_check_verify(m.data(), kKorvantaIdentityLength));

    EXPECT_EQ(build_bridge_reset(m.data()), kKorvantaResetLength);
    EXPECT_EQ(m[4], 26);
    EXPECT_EQ(m[6], 1);

    EXPECT_EQ(build_steering(m.data(), 123.456f), kSteeringLength);
    // The course goes out in hundredths of a degree, rounded: 123.456 becomes 12346. 65535 and
    // -400 are no courses and become 0xFFFF.
    EXPECT_EQ((m[4] << 8) | m[5], 12346);
    EXPECT_EQ((m[6] << 8) | m[7], 0x7FFF);
    build_steering(m.data(), 65535.0f);
    EXPECT_EQ((m[4] << 8) | m[5], 0xFFFF);
    build_steering(m.data(), -400.0f);
    EXPECT_EQ((m[4] << 8) | m[5], 0xFFFF);

    EXPECT_EQ(build_initialization(m.data(), true, false, true, true, false),
              kInitializationLength);
    EXPECT_EQ(m[1], 2 + 128);
    EXPECT_EQ(m[2], 64);

    EXPECT_EQ(build_foreflight_identification(m.data(), 0x0102030405060708ULL),
              kForeflightIdentLength);
    ForeflightIdentity ff;
    ASSERT_TRUE(read_foreflight_identification(m.data(), kForeflightIdentLength, ff));
    EXPECT_EQ(ff.serial, 0x0102030405060708ULL);
    EXPECT_STREQ(ff.long_name, "ORBIS");

    AhrsValues a;
    a.roll = 190.0f;
    // With no usable roll nothing is sent at all, so callers must check for a length of 0.
    EXPECT_EQ(build_foreflight_ahrs(m.data(), a), 0u);
    a.roll = -12.3f;
    a.heading = -90.0f;
    EXPECT_EQ(build_foreflight_ahrs(m.data(), a), kForeflightAhrsLength);
    EXPECT_EQ(static_cast<std::int16_t>((m[2] << 8) | m[3]), -123);
    // A negative heading is brought into the circle: -90 becomes 270.0.
    EXPECT_EQ((m[6] << 8) | m[7], 2700);

    BaroValues b;
    b.altimeter_setting = 29.92f;
    b.setting_in_inhg = true;
    EXPECT_EQ(build_sensor_baro(m.data(), b), kSensorBaroLength);
    const std::uint32_t pa = m[2] | m[3] << 8 | m[4] << 16 | static_cast<std::uint32_t>(m[5]) << 24;
    // 29.92 inHg is about 101320 Pa; the tolerance allows for float conversion.
    EXPECT_NEAR(pa, 101320, 2);
    // This is the top byte of the little-endian altitude, whose marker is 0x80000000.
    EXPECT_EQ(m[9], 0x80);  // no altitude

    EXPECT_EQ(build_sensor_co(m.data(), 300, 2), kSensorCoLength);
    std::uint16_t level;
    std::uint8_t state;
    ASSERT_TRUE(read_sensor_co(m.data(), kSensorCoLength, level, state));
    EXPECT_EQ(level, 300);
    EXPECT_EQ(state, 2);

    StateSyncValues s;
    // Only some fields are set; the temperature is left alone to show that its default of 9999
    // survives the trip.
    s.change_mask = 0x25;
    s.selected_altitude = -1500;
    s.obs = 0x8000 | 270;
    EXPECT_EQ(build_state_sync(m.data(), s), kStateSyncLength);
    StateSyncValues back;
    ASSERT_TRUE(read_state_sync(m.data(), kStateSyncLength, back));
    EXPECT_EQ(back.change_mask, 0x25);
    EXPECT_EQ(back.selected_altitude, -1500);
    EXPECT_EQ(back.obs, 0x8000 | 270);
    EXPECT_EQ(back.oat, 9999);
}

TEST(Gdl90Identification, ThreeFormsByLength) {
    std::array<std::uint8_t, kIdentificationLong> m{};
    m[0] = MSG_IDENTIFICATION;
    DeviceIdentity id;
    // Short form: version at 1-3, no count byte, entry 0 only.
    m[1] = 4, m[2] = 5, m[3] = 6, m[4] = kHardwareTether, m[5] = 0x99;
    EXPECT_EQ(read_identification(m.data(), kIdentificationShort, 0, id), 4);
    EXPECT_EQ(id.hardware, kHardwareTether);
    EXPECT_EQ(id.serial, 0x99u);
    // A short form describes one device, so index 1 is refused.
    EXPECT_EQ(read_identification(m.data(), kIdentificationShort, 1, id), -1);
    // Long form: entries, extra words and texts.
    m.fill(0);
    // Byte 1 is the number of entries. These are 12 bytes each from byte 2, with the hardware code
    // 3 bytes in: byte 5 for entry 0, byte 17 for entry 1. The extra words and texts follow in
    // separate areas, also in entry order.
    m[0] = MSG_IDENTIFICATION;
    m[1] = 2;
    m[2 + 3] = kHardwareTether;
    m[14 + 3] = kHardwareKestrel;
    m[27] = 0x44;
    m[32] = 0x55;
    std::memcpy(m.data() + 36, "TETHER-1", 8);
    std::memcpy(m.data() + 51, "KESTREL", 7);
    ASSERT_EQ(read_identification(m.data(), kIdentificationLong, 1, id), 2);
    EXPECT_EQ(id.hardware, kHardwareKestrel);
    EXPECT_EQ(id.extra, 0x55u);
    EXPECT_STREQ(id.text, "KESTREL");
    ASSERT_EQ(read_identification(m.data(), kIdentificationLong, 0, id), 2);
    EXPECT_STREQ(id.text, "TETHER-1");
    // 40 bytes match neither the short nor the long form, so the reader gives up instead of
    // reading part of an entry.
    EXPECT_EQ(read_identification(m.data(), 40, 0, id), -1);
}

TEST(Gdl90ExtGps, ReadsFixPositionSpeedAndUpdatesTheReference) {
    std::array<std::uint8_t, kExtGpsLength> m{};
    ExtGpsValues v;
    v.fix = 3;
    v.satellites = 9;
    v.gps_time = 1000;
    v.latitude = 474000000;
    v.longitude = -1223000000;
    v.velocity_north = 30000;
    v.velocity_east = 40000;  // 50 m/s = 97.19 kt
    v.altitude = 1000.0f;
    v.accuracy[0] = 60000;
    build_ext_gps(m.data(), v);
    Gdl90Reader reader;
    AdsbDecoder adsb;
    TrafficRecord r;
    ASSERT_TRUE(reader.decode_report(m.data(), m.size(), r, adsb, MeanPosition{}));
    EXPECT_EQ(r.time, 1000u + kGpsEpochOffset);
    EXPECT_EQ(r.latitude, 474000000);
    EXPECT_EQ(r.geometric_altitude, 1000);
    // Velocities are in mm/s: 30000 north and 40000 east combine to 50000, or 50 m/s, and 97.19 kt
    // is cut to 97.
    EXPECT_EQ(r.ground_speed, 97u);
    EXPECT_EQ(adsb.reference().fix_quality, 3);
    EXPECT_EQ(adsb.reference().latitude, 474000000);
    // The accuracy 60000 reaches the reference divided by 30.
    EXPECT_EQ(adsb.reference().derived_accuracy, 2000u);
    // Below a 2D fix: no position, altitude or speed, but the reference still follows.
    m[1] = 1;
    // The fix byte was changed after the build, so the check has to follow. The record still holds
    // the first fix, which shows that the decode clears old flags.
    frame_check_compute(m.data(), m.size());
    ASSERT_TRUE(reader.decode_report(m.data(), m.size(), r, adsb, MeanPosition{}));
    EXPECT_FALSE(r.flags & (TF_POSITION | TF_GEOMETRIC_ALTITUDE | TF_GROUND_SPEED));
    EXPECT_EQ(adsb.reference().fix_quality, 1);
}

TEST(Gdl90Waypoint, PackedCoordinatesAndHemispheres) {
    // KSEA at 47 26' 56.1234" N, 122 18' 34.5678" W.
    std::uint8_t rec[kWaypointRecordSize] = {'K',  'S',  'E',  'A',  ' ',  0xC4, 0x72, 0x65,
                                             0x61, 0x23, 0x41, 0x22, 0x18, 0x34, 0x56, 0x78};
    WaypointRecord w;
    // After the five ident characters come a nibble of flags and then decimal digits, one per
    // nibble: 47 26 56.1234 and 122 18 34.5678 for the two angles. The ident keeps its padding
    // space.
    ASSERT_TRUE(read_waypoint_record(rec, w));
    EXPECT_STREQ(w.ident, "KSEA ");
    EXPECT_NEAR(w.latitude, 47 + 26 / 60.0 + 56.1234 / 3600.0, 1e-9);
    EXPECT_NEAR(w.longitude, -(122 + 18 / 60.0 + 34.5678 / 3600.0), 1e-9);
    // In the upper nibble, adding 0x20 to 0xC4 turns the latitude south and adding 0x10 turns the
    // longitude east. With the upper nibble at 0 the record is refused, yet it does not count as
    // empty.
    rec[5] = 0xE4;
    ASSERT_TRUE(read_waypoint_record(rec, w));
    EXPECT_LT(w.latitude, 0);
    EXPECT_LT(w.longitude, 0);
    rec[5] = 0xD4;
    ASSERT_TRUE(read_waypoint_record(rec, w));
    EXPECT_GT(w.latitude, 0);
    EXPECT_GT(w.longitude, 0);
    rec[5] = 0x04;
    EXPECT_FALSE(read_waypoint_record(rec, w));
    EXPECT_FALSE(waypoint_record_empty(rec));
    const std::uint8_t zero[kWaypointRecordSize] = {};
    EXPECT_TRUE(waypoint_record_empty(zero));
}

TEST(Gdl90, MessageNames) {
    EXPECT_STREQ(message_name(20), "TRAFFIC_REP");
    EXPECT_STREQ(message_name(117), "KORVANTA");
    // An id without a name gives its decimal number as text, so callers can print the result
    // without a check.
    EXPECT_STREQ(message_name(3), "3");
    EXPECT_STREQ(message_name(255), "255");
    EXPECT_STREQ(message_name(100), "100");
}

TEST(Gdl90, OwnGeoAltitude) {
    std::array<std::uint8_t, kOwnGeoAltLength> m{};
    build_own_geo_altitude(m.data(), -2000, true, 40000);
    std::int32_t feet = 0;
    ASSERT_TRUE(read_own_geo_altitude(m.data(), m.size(), feet));
    // -2000 ft is below the lowest altitude sent and is held at -1000.
    EXPECT_EQ(feet, -1000);
    // The top bit is the warning; the accuracy of 40000 is held at 32766, because 0x7FFF is the
    // marker that the second build passes through unchanged.
    EXPECT_EQ((m[3] << 8) | m[4], 0x8000 | 32766);
    build_own_geo_altitude(m.data(), 12345, false, 0x7FFF);
    read_own_geo_altitude(m.data(), m.size(), feet);
    EXPECT_EQ(feet, 12345);
    EXPECT_EQ((m[3] << 8) | m[4], 0x7FFF);
}

}  // namespace
}  // namespace orbis

namespace orbis {
namespace {

// Coordinates are built truncated toward zero, as they are read: 108e-7 degrees is 0.503 of a
// unit, so it codes as 0 from either side.
TEST(Gdl90Report, BuilderTruncatesCoordinates) {
    // One unit is about 214.6e-7 degrees, so 215 just reaches 1 and -215 becomes -1, or 0xFFFFFF
    // in 24 bits. Rounding to nearest would turn 108 into 1 and fail the first case.
    const struct {
        std::int32_t e7;
        std::uint32_t units;
    } cases[] = {{108, 0}, {-108, 0}, {215, 1}, {-215, 0xFFFFFF}, {900000000, 0x400000}};
    for (const auto& c : cases) {
        std::array<std::uint8_t, kReportLength + 2> m{};
        ReportValues v;
        v.latitude = c.e7;
        v.longitude = c.e7;
        build_report(m.data(), MSG_TRAFFIC_REP, v);
        const std::uint32_t lat = (m[5] << 16) | (m[6] << 8) | m[7];
        const std::uint32_t lon = (m[8] << 16) | (m[9] << 8) | m[10];
        EXPECT_EQ(lat, c.units) << c.e7;
        EXPECT_EQ(lon, c.units) << c.e7;
    }
}

// The GPS source's name comes only from the bridge's long form: 201 bytes or more with their
// check, version 2 or more.
TEST(Gdl90Foreflight, GpsNameOnlyFromTheLongFormOfVersionTwo) {
    // The cases sit on both limits: 200 bytes is one too few, and version 1 is too old even at
    // full length. The message is still accepted in these cases; just the name stays empty.
    const struct {
        std::size_t length;
        std::uint8_t version;
        const char* name;
    } cases[] = {{201, 2, "SKYGPS"}, {240, 3, "SKYGPS"}, {200, 2, ""}, {201, 1, ""}, {57, 2, ""}};
    for (const auto& c : cases) {
        std::array<std::uint8_t, 256> m{};
        build_foreflight_identification(m.data(), 1);
        // The builder makes the short form, so version and name are written into the zeroed buffer
        // by hand; the zeros after the name end the string.
        m[2] = c.version;
        std::memcpy(m.data() + 39, "SKYGPS", 6);
        ForeflightIdentity ff;
        ASSERT_TRUE(read_foreflight_identification(m.data(), c.length, ff));
        EXPECT_STREQ(ff.gps_name, c.name) << c.length << " v" << int(c.version);
    }
}

}  // namespace
}  // namespace orbis
