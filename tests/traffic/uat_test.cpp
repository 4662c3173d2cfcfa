/*
 * Builds UAT payloads bit by bit, adds the check symbols with the decoder's own code objects and
 * compares the resulting AdsbEntry and counters with hand-worked values. UatPayload starts as a
 * complete airborne report, so a test overwrites just the field it is about and then calls
 * decode(). Field writes have to come before decode(), because the check symbols are computed
 * there from the finished payload. The error-correction test goes round that helper, since it must
 * damage the block between encoding and decoding.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "link/gdl90.h"
#include "traffic/adsb.h"

namespace orbis {
namespace {

// Writes value into bits [first, first + width) of the payload, bit 0 the top bit of byte 0.
void put_bits(std::uint8_t* p, int first, int width, std::uint32_t value) {
    // Goes from the field's most significant bit to its least, and clears bits as well as setting
    // them, so a field that already holds a value can be overwritten. For first = 79 and width = 1
    // the target is byte 79 >> 3 = 9 with mask 0x80 >> 7 = 0x01. Bits of value above width are
    // ignored.
    for (int i = 0; i < width; ++i) {
        const int bit = first + i;
        const bool on = (value >> (width - 1 - i)) & 1;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (bit & 7));
        p[bit >> 3] = static_cast<std::uint8_t>(on ? p[bit >> 3] | mask : p[bit >> 3] & ~mask);
    }
}

std::uint32_t base40(const char* three) {  // three symbols of the alphabet
    // Blank and full stop appear twice to fill codes 36 to 39; find() returns the first match, so
    // a blank encodes as 36 and a full stop as 38. A character outside the alphabet would give
    // npos and a meaningless code.
    static const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ  ..";
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i)
        v = v * 40 + static_cast<std::uint32_t>(alphabet.find(three[i]));
    // Three symbols fit 16 bits, since the largest result is 63999. "1N1" gives (1 * 40 + 23) * 40
    // + 1 = 2521.
    return v;
}

// A payload with valid defaults in each field the tests read. The constructor writes the defaults,
// the setters and put_bits() change them, and decode() works on a copy, so p never holds check
// symbols.
struct UatPayload {
    explicit UatPayload(int type, std::uint8_t qualifier = 0) {
        // The type takes the top five bits of byte 0 and the qualifier the low three, so type 1
        // gives 0x08.
        p[0] = static_cast<std::uint8_t>(type << 3 | qualifier);
        put_bits(p.data(), 8, 24, 0xA1B2C3);
        lat(47.5);
        lon(-122.25);
        put_bits(p.data(), 79, 1, 0);          // barometric
        put_bits(p.data(), 80, 12, 41 + 200);  // 5000 ft
        put_bits(p.data(), 92, 4, 8);          // NIC
        // Airborne, subsonic: 100 kt north, 100 kt east, 640 ft/min up.
        put_bits(p.data(), 96, 2, 0);
        // Speeds are coded plus one: 101 stands for 100 kt. The top bit of each 11-bit field is
        // the direction, left clear here for north and east. The vertical rate is also coded plus
        // one, in steps of 64 ft/min: (11 - 1) * 64 = 640.
        put_bits(p.data(), 99, 11, 101);
        put_bits(p.data(), 110, 11, 101);
        put_bits(p.data(), 121, 11, 11);
    }
    // A full circle is 2^24 steps, so 47.5 degrees becomes 2213660 after truncation. A negative
    // latitude is wrapped by 180 degrees, which keeps it below 2^23 and inside the 23-bit field:
    // -10 is sent as 170.
    void lat(double deg) {
        put_bits(p.data(), 32, 23,
                 static_cast<std::uint32_t>((deg < 0 ? deg + 180 : deg) / 360.0 * 16777216.0));
    }
    // Same scale as the latitude, but with 24 bits a negative value wraps by the full 360 degrees:
    // -122.25 is sent as 237.75, or 11079953 steps.
    void lon(double deg) {
        put_bits(p.data(), 55, 24,
                 static_cast<std::uint32_t>((deg < 0 ? deg + 360 : deg) / 360.0 * 16777216.0));
    }
    // Packs nine symbols, the category and then the text, into three 16-bit words. The text must
    // be exactly eight characters, padded with blanks; a shorter one would run base40() into the
    // terminating zero, which is not in its alphabet.
    void callsign(const char* eight, bool is_callsign) {
        const std::string cs = std::string("1") + eight;  // emitter category 1 first
        put_bits(p.data(), 17 * 8, 16, base40(cs.substr(0, 3).c_str()));
        put_bits(p.data(), 19 * 8, 16, base40(cs.substr(3, 3).c_str()));
        put_bits(p.data(), 21 * 8, 16, base40(cs.substr(6, 3).c_str()));
        // Assigns the whole byte, so anything written to byte 26 earlier is lost.
        p[26] = is_callsign ? 0x02 : 0;  // call sign identification flag
    }
    const AdsbEntry* decode(AdsbDecoder& dec) {
        // Encoding a copy lets a test change the payload and decode it again. The array has the
        // long size for both forms; the length passed on is what tells them apart.
        auto block = p;
        (long_form() ? dec.long_code() : dec.basic_code()).encode(block.data());
        return dec.decode_uat(block.data(), long_form() ? kUatLongBytes : kUatBasicBytes, 0,
                              MeanPosition{});
    }
    // Type 0 fills byte 0 with at most the qualifier's 7, so a larger value means a type of 1 or
    // more, which the tests send as a long message.
    bool long_form() const { return p[0] > 7; }
    std::array<std::uint8_t, kUatLongBytes> p{};
};

TEST(UatDecoder, StateVector) {
    AdsbDecoder dec;
    UatPayload u(0);
    const AdsbEntry* e = u.decode(dec);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->uat);
    EXPECT_EQ(e->address, 0xA1B2C3u);
    // One step of the position fields is 360 / 2^24, about 2.1e-5 degrees, and the payload
    // truncates, so the tolerance has to be a little more than one step.
    EXPECT_NEAR(e->latitude / 1e7, 47.5, 3e-5);
    EXPECT_NEAR(e->longitude / 1e7, -122.25, 3e-5);
    EXPECT_EQ(e->altitude, 5000);
    EXPECT_FALSE(e->altitude_geometric);
    EXPECT_EQ(e->nic, 8);
    // Ground speed is held in thousandths of a knot and track in hundredths of a degree, hence
    // 141421 here and 4500 for 45 degrees below.
    EXPECT_EQ(e->ground_speed, 141421);  // sqrt(2) x 100 kt
    EXPECT_EQ(e->track, 4500);
    EXPECT_EQ(e->vertical_rate, 640);
    EXPECT_EQ(e->position_type, POSITION_AIRBORNE);
    EXPECT_EQ(dec.counters().uat_basic, 1u);
}

TEST(UatDecoder, AltitudeCoding) {
    // Code 0 means no altitude; from code 1 the field counts 25 ft steps up from -1000 ft. So 41
    // gives 40 * 25 - 1000 = 0 ft, and 4095 gives 4094 * 25 - 1000 = 101350 ft.
    const struct {
        std::uint32_t field;
        bool valid;
        std::int32_t feet;
    } cases[] = {{0, false, 0}, {41, true, 0}, {1, true, -1000}, {4095, true, 101350}};
    for (const auto& c : cases) {
        AdsbDecoder dec;
        UatPayload u(0);
        put_bits(u.p.data(), 80, 12, c.field);
        const AdsbEntry* e = u.decode(dec);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->has(ADSB_ALTITUDE), c.valid) << c.field;
        if (c.valid) {
            EXPECT_EQ(e->altitude, c.feet);
        }
    }
}

TEST(UatDecoder, ModeStatusCallsignOrFlightPlanAndAuxiliaryAltitude) {
    AdsbDecoder dec;
    UatPayload u(1);
    u.callsign("N12345  ", true);
    // Same coding as the primary altitude: code 261 is 260 * 25 - 1000 = 5500 ft. It differs from
    // the default 5000 ft so that a mix-up of the two would show.
    put_bits(u.p.data(), 29 * 8, 12, 41 + 220);  // secondary altitude 5500 ft
    const AdsbEntry* e = u.decode(dec);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->callsign, 8), "N12345  ");
    EXPECT_EQ(e->emitter_category, 1);
    EXPECT_TRUE(e->has(ADSB_SECONDARY_ALTITUDE));
    EXPECT_EQ(e->secondary_altitude, 5500);
    // The link reader trims the blanks and reports the secondary (barometric) altitude.
    TrafficRecord r;
    record_from_entry(*e, true, false, r);
    EXPECT_STREQ(r.callsign, "N12345");
    EXPECT_FALSE(r.has(TF_ADDRESS));
    EXPECT_EQ(r.source, kSourceUat);
    EXPECT_EQ(r.pressure_altitude, 5000);

    // Both payloads carry the same address, so a second decoder keeps the call sign of the first
    // message out of these checks. With the flag clear, the same eight characters must arrive as a
    // flight plan identifier.
    AdsbDecoder dec2;
    UatPayload fp(3);
    fp.callsign("AB.12   ", false);
    e = fp.decode(dec2);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->has(ADSB_CALLSIGN));
    EXPECT_TRUE(e->has(ADSB_FLIGHT_PLAN_ID));
    EXPECT_EQ(std::string(e->flight_plan_id, 8), "AB.12   ");
}

TEST(UatDecoder, CorrectsSymbolsAndRejectsWhatItCannot) {
    AdsbDecoder dec;
    UatPayload u(1);
    auto block = u.p;
    dec.long_code().encode(block.data());
    // Damages seven separate bytes, 4, 9 and so on up to 34. Each loses four bits but counts as
    // one symbol, which is why the counter below reads 7.
    for (int k = 0; k < 7; ++k)
        block[static_cast<std::size_t>(4 + 5 * k)] ^= 0x33;
    ASSERT_NE(dec.decode_uat(block.data(), block.size(), 0, MeanPosition{}), nullptr);
    EXPECT_EQ(dec.counters().uat_corrected, 7u);
    // This relies on decode_uat() leaving the caller's block as it was: had the corrections been
    // written back, two damaged symbols would remain instead of nine.
    block[1] ^= 0x01;  // nine damaged symbols in all
    block[2] ^= 0x01;
    EXPECT_EQ(dec.decode_uat(block.data(), block.size(), 0, MeanPosition{}), nullptr);
    EXPECT_EQ(dec.counters().uat_fec_failures, 1u);
    // A long payload type in too short a message is refused, not read past its end.
    EXPECT_EQ(dec.decode_uat(block.data(), kUatBasicBytes, 0, MeanPosition{}), nullptr);
    EXPECT_EQ(dec.counters().wrong_length, 1u);
}

TEST(UatDecoder, ReservedAirGroundStateCarriesNoVelocity) {
    AdsbDecoder dec;
    UatPayload u(0);
    // State 3 is the reserved one. The default speeds stay in the payload, so the missing flags
    // must come from the state and not from empty fields.
    put_bits(u.p.data(), 96, 2, 3);
    const AdsbEntry* e = u.decode(dec);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->position_type, POSITION_SURFACE);
    EXPECT_FALSE(e->has(ADSB_GROUND_SPEED));
    EXPECT_FALSE(e->has(ADSB_TRACK));
    EXPECT_FALSE(e->has(ADSB_VERTICAL_RATE));
    EXPECT_TRUE(e->has(ADSB_POSITION));
    EXPECT_TRUE(e->has(ADSB_ALTITUDE));
}

TEST(UatDecoder, StandingStillWithDirectionBitsHasTrackZero) {
    AdsbDecoder dec;
    UatPayload u(0);
    // The low ten bits hold 1, which is 0 kt, while bit 10 sets the direction. Signed zeros could
    // turn into a track of 180 degrees in an arctangent, so the expected zero matters.
    put_bits(u.p.data(), 99, 11, 1u << 10 | 1);   // 0 kt, south
    put_bits(u.p.data(), 110, 11, 1u << 10 | 1);  // 0 kt, west
    const AdsbEntry* e = u.decode(dec);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ground_speed, 0);
    EXPECT_EQ(e->track, 0);
}

TEST(UatDecoder, ZeroLatitudeLongitudeAndNicIsNoPosition) {
    const struct {
        double lat, lon;
        std::uint32_t nic;
        bool position;
    } cases[] = {{0, 0, 0, false}, {0, 0, 8, true}, {0, 0.1, 0, true}, {47.5, -122.25, 0, true}};
    for (const auto& c : cases) {
        AdsbDecoder dec;
        UatPayload u(0);
        u.lat(c.lat);
        u.lon(c.lon);
        put_bits(u.p.data(), 92, 4, c.nic);
        const AdsbEntry* e = u.decode(dec);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->has(ADSB_POSITION), c.position) << c.lat << " " << c.lon << " " << c.nic;
        // -1 marks an unknown distance: these decoders were given neither a reference nor a mean
        // position.
        EXPECT_EQ(e->reference_distance, -1);
    }
}

TEST(UatDecoder, FullTableWithoutReferenceTakesEveryNewAircraft) {
    // No reference and no mean position: each entry has a position but no distance.
    AdsbDecoder dec;
    // Each pass sends a new address, and the last one must still be found afterwards with no
    // arrival turned away.
    for (std::uint32_t a = 1; a <= 300; ++a) {
        UatPayload u(0);
        put_bits(u.p.data(), 8, 24, a);
        const AdsbEntry* e = u.decode(dec);
        ASSERT_NE(e, nullptr) << a;
        EXPECT_EQ(e->address, a);
    }
    EXPECT_EQ(dec.counters().table_full, 0u);
    EXPECT_NE(dec.find(300), nullptr);
}

TEST(UatDecoder, GroundStateAndIgnoredPayloads) {
    AdsbDecoder dec;
    UatPayload u(0);
    put_bits(u.p.data(), 96, 2, 2);                // on ground
    // On the ground the two velocity fields change meaning: the first is the ground speed, again
    // coded plus one, and the second the direction, whose low nine bits divide the circle into 512
    // parts, so 128 is 90 degrees.
    put_bits(u.p.data(), 99, 11, 11);              // 10 kt
    put_bits(u.p.data(), 110, 11, 1u << 9 | 128);  // true track, 90 degrees
    const AdsbEntry* e = u.decode(dec);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position_type, POSITION_SURFACE);
    EXPECT_EQ(e->ground_speed, 10000);
    EXPECT_EQ(e->track, 9000);

    // Neither a payload of type 11 nor an address of all ones may produce an entry, even though
    // their check symbols are correct.
    UatPayload reserved(11);
    EXPECT_EQ(reserved.decode(dec), nullptr);
    UatPayload bad_address(0);
    put_bits(bad_address.p.data(), 8, 24, 0xFFFFFF);
    EXPECT_EQ(bad_address.decode(dec), nullptr);
}

}  // namespace
}  // namespace orbis
