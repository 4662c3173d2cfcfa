/*
 * Builds 112-bit Mode S messages bit by bit, feeds them to an AdsbDecoder and checks the entry it
 * returns, its table and its counters. The ident, airborne and surface helpers return lambdas that
 * fill the ME field; squitter puts the header before them and the parity after them, since the
 * parity depends on all the other bits. cpr_encode is the inverse of position decoding, so a test
 * can start from a known latitude and longitude. Decoders are not shared between tests, but within
 * a test the order of the frames matters, because entries, freshness and positions carry over from
 * one frame to the next.
 */
#include "traffic/adsb.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "traffic/cpr.h"
#include "traffic/mode_s.h"
#include "traffic/traffic_geo.h"

namespace orbis {
namespace {

using Msg = std::array<std::uint8_t, kModeSLongBytes>;

constexpr int me(int k) {  // message bit of ME bit k, both 1-based
    return 32 + k;
}

// Writes the most significant bit first and clears zeros as well as setting ones, so a field can
// be written again over old contents. With first 33, width 5 and value 4 (00100), the bits land in
// the top of byte 4 and mask 0x20 is the one that gets set. Bits of value above width are dropped.
void put_bits(std::uint8_t* p, int first, int width, std::uint32_t value) {  // first is 1-based
    for (int i = 0; i < width; ++i) {
        const int bit = first - 1 + i;
        const bool on = (value >> (width - 1 - i)) & 1;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (bit & 7));
        p[bit >> 3] = static_cast<std::uint8_t>(on ? p[bit >> 3] | mask : p[bit >> 3] & ~mask);
    }
}

// An extended squitter of the given format, control field and address with the right parity;
// `me` fills the ME field (ME bit k is message bit 32 + k).
template <typename F>
Msg squitter(std::uint32_t address, F me, std::uint32_t df = 17, std::uint32_t cf = 5) {
    Msg m{};
    put_bits(m.data(), 1, 5, df);
    put_bits(m.data(), 6, 3, cf);
    put_bits(m.data(), 9, 24, address);
    me(m.data());
    // The parity field is still zero here, so the syndrome equals the CRC of the data; storing it
    // in bits 89 to 112 makes the syndrome of the finished message zero.
    const std::uint32_t crc = mode_s_syndrome(m.data());
    put_bits(m.data(), 89, 24, crc);
    return m;
}

// Type code 4 with category 1, then eight 6-bit character codes that fill bits 41 to 88 exactly.
// The codes are captured by value because the lambda outlives the argument.
auto ident(const std::array<std::uint32_t, 8>& codes) {
    return [codes](std::uint8_t* m) {
        put_bits(m, 33, 5, 4);
        put_bits(m, 38, 3, 1);
        for (int i = 0; i < 8; ++i)
            put_bits(m, 41 + 6 * i, 6, codes[static_cast<std::size_t>(i)]);
    };
}

auto airborne(bool odd, std::uint32_t lat, std::uint32_t lon) {
    return [=](std::uint8_t* m) {
        put_bits(m, 33, 5, 11);
        // 3128 is 110000111000 in binary. Taking out the 25 ft bit (0x10) leaves 1560, and 1560 *
        // 25 - 1000 = 38000.
        put_bits(m, 41, 12, 3128);  // 38000 ft
        put_bits(m, 54, 1, odd);
        put_bits(m, 55, 17, lat);
        put_bits(m, 72, 17, lon);
    };
}

// No mean position is supplied, so a position can come from a pair of frames, from the decoder's
// reference or from an earlier position, and each test controls which of these exist.
const AdsbEntry* feed(AdsbDecoder& d, const Msg& m) {
    return d.decode_1090(m.data(), m.size(), 0, MeanPosition{});
}

// A message whose parity field and syndrome are both zero must still be refused and counted as a
// parity failure. The CRC is linear over XOR, so the syndrome of a message is the XOR of the
// syndromes of its set bits, and the test can solve for a set of bits to flip that cancels it.
TEST(ModeSParity, ZeroParityFieldIsRejectedEvenWhenItChecks) {
    // Find ME bits whose CRC is zero: Gaussian elimination over the data bits' syndromes.
    Msg base = squitter(0x123456, ident({23, 24, 25, 49, 50, 51, 32, 32}));
    // With the parity bytes cleared, the syndrome is the CRC of the data alone, which is the value
    // the flips have to cancel.
    base[11] = base[12] = base[13] = 0;
    std::uint32_t target = mode_s_syndrome(base.data());
    // basis[k] holds a combined syndrome whose highest set bit is k, and which[k] records the
    // message bits that were XORed to get it, with message bit 41 as bit 0.
    std::array<std::uint32_t, 24> basis{};
    std::array<std::uint64_t, 24> which{};
    for (int bit = 41; bit <= 88; ++bit) {
        Msg one{};
        put_bits(one.data(), bit, 1, 1);
        std::uint32_t s = mode_s_syndrome(one.data());
        std::uint64_t w = 1ULL << (bit - 41);
        // Reduces s from the top bit down. It either claims an empty basis slot or runs down to
        // zero, which means the bit depends on earlier ones and adds nothing.
        for (int k = 23; k >= 0 && s; --k) {
            if (!(s >> k & 1)) continue;
            if (!basis[static_cast<std::size_t>(k)]) {
                basis[static_cast<std::size_t>(k)] = s;
                which[static_cast<std::size_t>(k)] = w;
                s = 0;
            } else {
                s ^= basis[static_cast<std::size_t>(k)];
                w ^= which[static_cast<std::size_t>(k)];
            }
        }
    }
    std::uint64_t flips = 0;
    for (int k = 23; k >= 0; --k)
        if (target >> k & 1) {
            // An empty slot here would mean no combination of the 48 bits can clear bit k. XORing
            // basis[k] touches bit k and lower ones, so the higher bits already cleared stay
            // clear.
            ASSERT_NE(basis[static_cast<std::size_t>(k)], 0u);
            target ^= basis[static_cast<std::size_t>(k)];
            flips ^= which[static_cast<std::size_t>(k)];
        }
    // Flips stay within bits 41 to 88, so the format, address and type code are still those of an
    // ordinary identification message.
    for (int bit = 41; bit <= 88; ++bit)
        if (flips >> (bit - 41) & 1)
            base[(bit - 1) >> 3] ^= static_cast<std::uint8_t>(0x80 >> ((bit - 1) & 7));
    ASSERT_EQ(mode_s_syndrome(base.data()), 0u);
    AdsbDecoder d;
    EXPECT_EQ(feed(d, base), nullptr);
    EXPECT_EQ(d.counters().parity_failures, 1u);
}

TEST(AdsbDecoder, IdentificationCharacters) {
    AdsbDecoder d;
    const AdsbEntry* e = feed(d, squitter(0x123456, ident({23, 24, 25, 49, 50, 51, 32, 32})));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->callsign, 8), "WXY123  ");
    EXPECT_EQ(e->emitter_category, 1);
    // Codes 0, 27 and 63 stand for no letter, digit or space and must come out as spaces, while 1
    // and 26 are A and Z, and 48 and 57 are 0 and 9.
    e = feed(d, squitter(0x123456, ident({0, 1, 27, 63, 48, 57, 26, 0})));
    EXPECT_EQ(std::string(e->callsign, 8), " A  09Z ");
}

TEST(AdsbDecoder, FormatsControlFieldsAndAddresses) {
    const auto id = ident({1, 2, 3, 32, 32, 32, 32, 32});
    // entry says whether decode_1090 returns an entry at all, decoded whether the callsign was
    // taken from the message. Format 18 with control field 3 separates the two: it gives an entry
    // without a callsign. Addresses 0 and 0xFFFFFF give none, even with right parity.
    const struct {
        std::uint32_t df, cf, address;
        bool entry;
        bool decoded;
    } cases[] = {
        {17, 5, 0x123456, true, true},   {18, 0, 0x123456, true, true},
        {18, 4, 0x123456, false, false}, {18, 3, 0x123456, true, false},
        {19, 0, 0x123456, true, true},   {11, 5, 0x123456, false, false},
        {17, 5, 0, false, false},        {17, 5, 0xFFFFFF, false, false},
    };
    for (const auto& c : cases) {
        // A new decoder for each case, so an entry made by one case cannot satisfy the next.
        AdsbDecoder d;
        const AdsbEntry* e = feed(d, squitter(c.address, id, c.df, c.cf));
        EXPECT_EQ(e != nullptr, c.entry) << c.df << "/" << c.cf;
        if (e) {
            EXPECT_EQ(e->has(ADSB_CALLSIGN), c.decoded) << c.df << "/" << c.cf;
        }
    }
    AdsbDecoder d;
    const Msg seven{};
    EXPECT_EQ(d.decode_1090(seven.data(), 7, 0, MeanPosition{}), nullptr);
    EXPECT_EQ(d.counters().wrong_length, 1u);
}

TEST(AdsbDecoder, LowerPriorityIsIgnoredWhileTheEntryIsFresh) {
    AdsbDecoder d;
    const auto a = ident({1, 32, 32, 32, 32, 32, 32, 32});            // "A"
    const auto b = ident({2, 32, 32, 32, 32, 32, 32, 32});            // "B"
    EXPECT_EQ(feed(d, squitter(0xABC, a, 18, 6))->priority, 3);       // ADS-R
    EXPECT_EQ(feed(d, squitter(0xABC, b, 17))->callsign[0], 'B');     // better priority wins
    // The ignored message still returns the existing entry, which keeps the callsign from the
    // better source.
    EXPECT_EQ(feed(d, squitter(0xABC, a, 18, 2))->callsign[0], 'B');  // TIS-B ignored
    EXPECT_EQ(d.counters().lower_priority, 1u);
    for (int s = 0; s < 5; ++s)
        d.decay_freshness();
    EXPECT_EQ(feed(d, squitter(0xABC, a, 18, 2))->callsign[0], 'A');  // no longer fresh
}

TEST(AdsbDecoder, FreshnessDecaysAndFreesTheEntry) {
    AdsbDecoder d;
    d.reference().fix_quality = 3;
    // Reference coordinates are in units of 1e-7 degree, so this is 52.258 N.
    d.reference().latitude = 522580000;
    d.reference().longitude = 39180000;
    const AdsbEntry* e = feed(d, squitter(0x40621D, airborne(false, 93000, 51372)));
    ASSERT_TRUE(e && e->has(ADSB_POSITION));
    // Takes the receiver's own reference away, so that a position for the last frame could come
    // from nothing but what the entry remembered.
    d.reference().fix_quality = 0;
    for (int s = 0; s < kFreshnessNew - 1; ++s)
        d.decay_freshness();
    EXPECT_NE(d.find(0x40621D), nullptr);
    d.decay_freshness();
    EXPECT_EQ(d.find(0x40621D), nullptr);
    // The old position is not a reference any more: one frame alone gives none.
    e = feed(d, squitter(0x40621D, airborne(true, 74158, 50194)));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->has(ADSB_POSITION));
}

TEST(AdsbDecoder, FullTableReusesTheStalestEntryWithoutPosition) {
    AdsbDecoder d;
    const auto id = ident({1, 32, 32, 32, 32, 32, 32, 32});
    for (std::uint32_t a = 1; a <= 10; ++a)
        feed(d, squitter(a, id));
    // Ages addresses 1 to 10 by one step before the rest arrive, so they are the stalest when the
    // table is full. Address 1 is then the one replaced and address 2 stays.
    d.decay_freshness();
    for (std::uint32_t a = 11; a <= AdsbDecoder::kEntries; ++a)
        feed(d, squitter(a, id));
    ASSERT_NE(feed(d, squitter(1000, id)), nullptr);
    EXPECT_EQ(d.find(1), nullptr);
    EXPECT_NE(d.find(2), nullptr);
    EXPECT_NE(d.find(1000), nullptr);
}

auto surface(bool odd, std::uint32_t lat, std::uint32_t lon) {
    return [=](std::uint8_t* m) {
        put_bits(m, 33, 5, 7);
        put_bits(m, 38, 7, 10);  // 1.5 kt
        put_bits(m, 54, 1, odd);
        put_bits(m, 55, 17, lat);
        put_bits(m, 72, 17, lon);
    };
}

// CPR encoding of a position (the airborne or surface zone), for building position messages.
struct CprFrame {
    std::uint32_t lat, lon;
};

// Encodes the fraction of a zone at which the position lies. For 57.9 N in an even airborne frame
// the zone is 360 / 60 = 6 degrees, the remainder is 3.9, and yz is 0.65 * kCprScale rounded.
// Surface positions pass a zone of 90, which makes the cells four times smaller.
CprFrame cpr_encode(double lat, double lon, bool odd, double zone = 360.0) {
    const double dlat = zone / (odd ? 59.0 : 60.0);
    // Unlike std::fmod, this gives a result that is not negative for southern latitudes and
    // western longitudes.
    auto mod = [](double x, double y) { return x - y * std::floor(x / y); };
    const double yz = std::floor(kCprScale * mod(lat, dlat) / dlat + 0.5);
    // The latitude a decoder gets back from the rounded yz. The number of longitude zones is taken
    // from it and not from lat, so both sides agree close to a zone boundary.
    const double rlat = dlat * (yz / kCprScale + std::floor(lat / dlat));
    const int zones = cpr_nl(rlat) - (odd ? 1 : 0);
    // From 87 degrees on cpr_nl gives 1, so an odd frame would have 0 zones; the clamp keeps the
    // division valid.
    const double dlon = zone / (zones > 1 ? zones : 1);
    const double xz = std::floor(kCprScale * mod(lon, dlon) / dlon + 0.5);
    // Rounding up can give kCprScale itself, one past the largest field value, and mod wraps that
    // to 0.
    return {static_cast<std::uint32_t>(mod(yz, kCprScale)),
            static_cast<std::uint32_t>(mod(xz, kCprScale))};
}

Msg airborne_at(std::uint32_t address, double lat, double lon, bool odd) {
    const CprFrame f = cpr_encode(lat, lon, odd);
    return squitter(address, airborne(odd, f.lat, f.lon));
}

TEST(AdsbDecoder, ReferenceBeyondHalfAZoneNeverLeavesAGhost) {
    // Aircraft at 57.9 N 4.7 E, receiver reference at 52.2 N 3.9 E: one zone (6 degrees) away,
    // so decoding against the reference lands at 51.9 N, 20 NM from the receiver. One frame
    // cannot tell the two apart (its bits are the same); the pair can, and the position it
    // gives must win over the one chained on the wrong first decoding.
    AdsbDecoder d;
    d.reference() = AdsbReference{};
    d.reference().latitude = 522000000;
    d.reference().longitude = 39000000;
    d.reference().fix_quality = 3;
    feed(d, airborne_at(0x4CA2B1, 57.9, 4.7, false));
    const double truth_lat[] = {57.9, 57.91, 57.92, 57.93};
    for (int k = 0; k < 4; ++k) {
        // The first frame was even, so k = 0 sends an odd one and the parity then alternates.
        // Every frame in the loop therefore has a partner of the other parity just before it.
        const AdsbEntry* e = feed(d, airborne_at(0x4CA2B1, truth_lat[k], 4.7, k % 2 == 0));
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->has(ADSB_POSITION)) << k;
        EXPECT_NEAR(e->latitude / 1e7, truth_lat[k], 1e-3) << k;
        EXPECT_NEAR(e->longitude / 1e7, 4.7, 1e-3) << k;
    }
}

// 54.7 - 52.2 is 2.5 degrees, less than half of a 6 degree zone, so decoding against the reference
// picks the right zone from the first frame on.
TEST(AdsbDecoder, LocalDecodingWithinRangeIsUnchanged) {
    // 150 NM north of the reference and then moving: every frame decodes locally as before.
    const struct {
        double lat, lon;
    } track[] = {{54.7, 3.9}, {54.71, 3.92}, {54.72, 3.94}, {54.73, 3.96}};
    AdsbDecoder d;
    d.reference().latitude = 522000000;
    d.reference().longitude = 39000000;
    d.reference().fix_quality = 3;
    for (int k = 0; k < 4; ++k) {
        const AdsbEntry* e = feed(d, airborne_at(0x4CA2B2, track[k].lat, track[k].lon, k % 2));
        ASSERT_TRUE(e && e->has(ADSB_POSITION)) << k;
        CprPosition local{};
        const CprFrame f = cpr_encode(track[k].lat, track[k].lon, k % 2);
        // The expected value is decoded against the receiver for the first frame and against the
        // previous track point after that.
        const double ref_lat = k == 0 ? 52.2 : track[k - 1].lat,
                     ref_lon = k == 0 ? 3.9 : track[k - 1].lon;
        ASSERT_TRUE(cpr_local(f.lat, f.lon, k % 2, ref_lat, ref_lon, 360.0, local));
        EXPECT_NEAR(e->latitude / 1e7, local.lat, 1e-3) << k;
        EXPECT_NEAR(e->latitude / 1e7, track[k].lat, 1e-3) << k;
        EXPECT_NEAR(e->longitude / 1e7, track[k].lon, 1e-3) << k;
    }
}

TEST(AdsbDecoder, FullTableOfUnmeasuredPositionsStillTakesNewAircraft) {
    // Surface pairs with no reference and no mean position: every entry has a position and a
    // reference distance of -1, so none is "farthest".
    AdsbDecoder d;
    // Sends both halves of a pair and returns the entry after the odd one, when a position can
    // first be worked out.
    auto pair = [&](std::uint32_t a) {
        feed(d, squitter(a, surface(false, 1000, 2000)));
        return feed(d, squitter(a, surface(true, 1000, 2000)));
    };
    for (std::uint32_t a = 1; a <= 10; ++a)
        pair(a);
    d.decay_freshness();
    for (std::uint32_t a = 11; a <= AdsbDecoder::kEntries; ++a) {
        const AdsbEntry* e = pair(a);
        ASSERT_TRUE(e && e->has(ADSB_POSITION));
        ASSERT_EQ(e->reference_distance, -1);
    }
    // Ten entries are staler than the rest, so after ten of these forty the newcomers must
    // displace entries as fresh as themselves.
    for (std::uint32_t a = 1000; a < 1000 + 40; ++a)
        ASSERT_NE(pair(a), nullptr) << a;
    EXPECT_EQ(d.counters().table_full, 0u);
    EXPECT_NE(d.find(1039), nullptr);
    EXPECT_EQ(d.find(1), nullptr);  // the stalest went first
    EXPECT_NE(d.find(AdsbDecoder::kEntries), nullptr);
}

TEST(AdsbDecoder, SurfaceReferenceBeyondHalfAZoneNeverLeavesAGhost) {
    // Surface zones are 1.5 degrees of latitude: an aircraft on the ground 1.55 degrees (93 NM)
    // north of the reference decodes 3 NM from it against the reference; the pair puts it back.
    AdsbDecoder d;
    d.reference().latitude = 522000000;
    d.reference().longitude = 39000000;
    d.reference().fix_quality = 3;
    auto at = [](double lat, bool odd) {
        const CprFrame f = cpr_encode(lat, 3.9, odd, 90.0);
        return squitter(0x4CA2B3, surface(odd, f.lat, f.lon));
    };
    // 53.75 is nearer to the reference when moved down one 1.5 degree zone, hence 52.25. The first
    // frame of the loop is odd and completes the pair.
    const AdsbEntry* e = feed(d, at(53.75, false));
    ASSERT_TRUE(e && e->has(ADSB_POSITION));
    EXPECT_NEAR(e->latitude / 1e7, 52.25, 1e-3) << "one frame alone cannot know";
    for (int k = 0; k < 3; ++k) {
        e = feed(d, at(53.75, k % 2 == 0));
        ASSERT_TRUE(e && e->has(ADSB_POSITION)) << k;
        EXPECT_NEAR(e->latitude / 1e7, 53.75, 1e-3) << k;
        EXPECT_NEAR(e->longitude / 1e7, 3.9, 1e-3) << k;
    }
}

TEST(AdsbDecoder, SurfaceMovementCoding) {
    // The cases sit at the ends of the ranges with a constant step: 14 to 39 is 25 steps of 0.5
    // kt, 40 to 94 is 54 steps of 1 kt, 95 to 109 is 14 steps of 2 kt, and 110 to 123 is 13 steps
    // of 5 kt.
    const struct {
        std::uint32_t n;
        std::int32_t speed;  // knots x 1000, -1 none
    } cases[] = {{0, -1},       {1, 0},        {2, 125},    {3, 0},        {4, 417},
                 {9, 1147},     {10, 1500},    {13, 2250},  {14, 3000},    {39, 15500},
                 {40, 17000},   {94, 71000},   {95, 74000}, {109, 102000}, {110, 110000},
                 {123, 175000}, {124, 175000}, {125, -1},   {127, -1}};
    for (const auto& c : cases) {
        AdsbDecoder d;
        const AdsbEntry* e = feed(d, squitter(0x484175, [&](std::uint8_t* m) {
                                      put_bits(m, 33, 5, 7);
                                      put_bits(m, 38, 7, c.n);
                                  }));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->has(ADSB_GROUND_SPEED), c.speed >= 0) << c.n;
        if (c.speed >= 0) {
            EXPECT_EQ(e->ground_speed, c.speed) << c.n;
        }
        // The position type follows from type code 7, so it is set even when the movement field
        // gives no speed.
        EXPECT_EQ(e->position_type, POSITION_SURFACE);
    }
}

TEST(AdsbDecoder, VelocityTrackOfSignedComponents) {
    // A raw 11 is 10 kt, so 10 east and 10 north give 14.142 kt on track 45.00. The cases at rest
    // matter because negating a floating zero gives -0.0, and atan2 with -0.0 as its second
    // argument and a zero first one returns plus or minus 180 degrees.
    const struct {
        std::uint32_t ew_west, ew, ns_south, ns;  // raw fields: value + 1
        std::int32_t speed;                       // knots x 1000
        std::uint16_t track;                      // degrees x 100
    } cases[] = {
        {1, 1, 1, 1, 0, 0},  // standing still with both direction bits: not 180
        {0, 1, 1, 1, 0, 0},          {1, 1, 0, 1, 0, 0}, {0, 1, 1, 11, 10000, 18000},  // due south
        {1, 11, 0, 1, 10000, 27000},                                                   // due west
        {0, 11, 0, 11, 14142, 4500},
    };
    for (const auto& c : cases) {
        AdsbDecoder d;
        const AdsbEntry* e = feed(d, squitter(0x4840D6, [&](std::uint8_t* m) {
                                      put_bits(m, me(1), 5, 19);
                                      put_bits(m, me(6), 3, 1);
                                      put_bits(m, me(14), 1, c.ew_west);
                                      put_bits(m, me(15), 10, c.ew);
                                      put_bits(m, me(25), 1, c.ns_south);
                                      put_bits(m, me(26), 10, c.ns);
                                  }));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->has(ADSB_TRACK));
        EXPECT_EQ(e->ground_speed, c.speed) << c.ew_west << c.ns_south;
        EXPECT_EQ(e->track, c.track) << c.ew_west << c.ns_south;
    }
}

// The values on either side of 10.4704713 check that a boundary is held to 1e-7 degree. The
// southern latitude checks symmetry about the equator, and 87.0 itself already belongs to the last
// zone.
TEST(Cpr, NlTableEdges) {
    EXPECT_EQ(cpr_nl(0.0), 59);
    EXPECT_EQ(cpr_nl(10.4704712), 59);
    EXPECT_EQ(cpr_nl(10.4704714), 58);
    EXPECT_EQ(cpr_nl(-52.2572), 36);
    EXPECT_EQ(cpr_nl(86.9999), 2);
    EXPECT_EQ(cpr_nl(87.0), 1);
    EXPECT_EQ(cpr_nl(90.0), 1);
}

// One degree on a sphere of radius 6371 km is 111195 m, along the equator as along a meridian. The
// e7 variant takes units of 1e-7 degree, so 10000000 is the same one degree.
TEST(TrafficGeo, HaversineDistance) {
    EXPECT_EQ(traffic_distance_m(0, 0, 0, 1), 111195);
    EXPECT_EQ(traffic_distance_m(0, 1, 0, 0), 111195);
    EXPECT_EQ(traffic_distance_m(45, 7, 45, 7), 0);
    EXPECT_EQ(traffic_distance_e7(0, 0, 10000000, 0), 111195);
}

}  // namespace
}  // namespace orbis
