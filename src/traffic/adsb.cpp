/*
 * Turns 1090 MHz extended squitters and UAT payloads into entries of a fixed aircraft table keyed
 * by address. Both decode paths check the message's integrity, find or allocate the entry, ask an
 * accept function whether this source may overwrite it, and only then decode fields. Bits in the
 * entry's valid mask tell which fields hold data, and a freshness above zero marks the entry as in
 * use. The receiver's reference position and the caller's mean position help to resolve positions
 * and to measure distances, which in turn decide which aircraft gives way when the table is full.
 */
#include "traffic/adsb.h"

#include <cmath>
#include <cstring>

#include "traffic/cpr.h"
#include "traffic/mode_s.h"
#include "traffic/traffic_geo.h"

namespace orbis {
namespace {

// Extended-squitter type codes (first five bits of the ME field).
constexpr std::uint32_t kTcIdentFirst = 1, kTcIdentLast = 4;
constexpr std::uint32_t kTcSurfaceFirst = 5, kTcSurfaceLast = 8;
constexpr std::uint32_t kTcAirborneFirst = 9, kTcAirborneLast = 18;
constexpr std::uint32_t kTcVelocity = 19;
constexpr std::uint32_t kTcGnssFirst = 20, kTcGnssLast = 22;
constexpr std::uint32_t kTcStatus = 28;
constexpr std::uint32_t kTcOperational = 31;

// Message bit of ME bit k (both 1-based).
constexpr int me(int k) {
    // The ME field follows 32 bits of format and address, so ME bit 1 is message bit 33 and ME bit
    // 56 is message bit 88.
    return 32 + k;
}

// DF18 control field: priority, or kDropCf / kUndecodedCf.
constexpr int kDropCf = -1;
constexpr int kUndecodedCf = -2;
// Indexed by control field. A lower number wins in accept_1090, so control field 0 ranks equal to
// DF17, control field 3 gets an entry but no decoding, and control field 4 is dropped.
constexpr int kCfPriority[8] = {0, 1, 6, kUndecodedCf, kDropCf, 5, 3, 7};
constexpr std::uint8_t kDf19OtherPriority = 7;

// Emitter category by identification type code (1..4) and category field (0..7).
constexpr std::uint8_t kEmitterTable[4][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 17, 18, 19, 19, 19, 0, 0},
    {0, 9, 10, 11, 12, 0, 14, 15},
    {0, 1, 2, 3, 4, 5, 6, 7},
};

// DO-260B 6-bit characters; undefined codes read as blanks.
char ident_char(std::uint32_t c) {
    if (c >= 1 && c <= 26) return static_cast<char>('A' + c - 1);
    if (c >= 48 && c <= 57) return static_cast<char>('0' + c - 48);
    return ' ';
}

constexpr std::uint8_t kUatOnGround = 2;  // UAT air/ground state; 3 is reserved

// Exactly 40 characters: digits at 0 to 9, letters at 10 to 35, blanks at 36 and 37, dots at 38
// and 39.
constexpr char kBase40[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ  ..";

// NIC of airborne position type codes 9..22 (index tc - 9), without and with NIC supplement B.
constexpr std::uint8_t kNic[14][2] = {
    {11, 11}, {10, 10}, {8, 9}, {7, 7}, {6, 6},   {5, 5},   {4, 4},
    {2, 3},   {1, 1},   {0, 0}, {0, 0}, {11, 11}, {10, 10}, {0, 0},
};

// Surface movement code to knots x 1000; -1 when no speed.
std::int32_t movement_speed(std::uint32_t n) {
    // A band covers the codes up to `last` that earlier bands did not take; speed is slope * code
    // + offset.
    struct Band {
        std::uint32_t last;
        std::int32_t slope, offset;
    };
    static constexpr Band kBands[] = {
        {0, 0, -1},           {1, 0, 0},
        {2, 0, 125},          {3, 0, 0},
        {9, 146, -167},       {13, 250, -1000},
        {39, 500, -4000},     {94, 1000, -23000},
        {109, 2000, -116000}, {123, 5000, -440000},
        {124, 0, 175000},     {127, 0, -1},
    };
    // The first match wins, so the bands must stay in ascending order. Code 50 falls in the band
    // ending at 94 and gives 50 * 1000 - 23000 = 27000, or 27 knots; codes 0 and 125 to 127 give
    // -1.
    for (const Band& b : kBands)
        if (n <= b.last) return b.slope * static_cast<std::int32_t>(n) + b.offset;
    return -1;
}

// Each pass folds in twice as many higher bits, so shifts 1, 2, 4 and 8 cover 16 bits. Gray 110
// becomes 101 after the first pass and 100, which is 4, after the second.
std::uint32_t gray_to_binary(std::uint32_t g) {
    for (std::uint32_t shift = 1; shift < 16; shift <<= 1)
        g ^= g >> shift;
    return g;
}

// Gillham (Mode C) altitude of a 12-bit altitude field without its Q bit; false when invalid.
bool gillham_altitude(std::uint32_t a, std::int32_t& feet) {
    auto f = [a](int k) { return (a >> (12 - k)) & 1u; };  // field bit k, 1 = most significant
    const std::uint32_t c1 = f(1), a1 = f(2), c2 = f(3), a2 = f(4), c4 = f(5), a4 = f(6);
    const std::uint32_t b1 = f(7), b2 = f(9), d2 = f(10), b4 = f(11), d4 = f(12);
    // D2 down to B4 form one Gray number that counts 500-foot steps; the C bits form a second one
    // that counts 100-foot steps within it.
    const std::uint32_t g500 =
        (d2 << 7) | (d4 << 6) | (a1 << 5) | (a2 << 4) | (a4 << 3) | (b1 << 2) | (b2 << 1) | b4;
    const std::int32_t n500 = static_cast<std::int32_t>(gray_to_binary(g500));
    std::int32_t n100 = static_cast<std::int32_t>(gray_to_binary((c1 << 2) | (c2 << 1) | c4));
    // Only five of the eight C patterns are used, and the fifth step decodes to 7, so 0, 5 and 6
    // are refused before 7 is mapped to 5.
    if (n100 == 0 || n100 == 5 || n100 == 6) return false;
    if (n100 == 7) n100 = 5;
    // The 100-foot code runs backwards in every odd 500-foot step, so that neighbouring altitudes
    // differ in one bit. With n500 = 2, step 5 gives 1000 + 500 - 1300 = 200 feet; with n500 = 3
    // the same code is reflected to 1 and gives 300 feet.
    if (n500 & 1) n100 = 6 - n100;
    feet = n500 * 500 + n100 * 100 - 1300;
    return true;
}

void set_bit(std::uint16_t& valid, std::uint16_t bit, bool on) {
    valid = static_cast<std::uint16_t>(on ? (valid | bit) : (valid & ~bit));
}

// Ground speed (knots x 1000) and track (degrees x 100) from velocity components in knots.
void set_velocity(AdsbEntry& e, double ew, double ns) {
    e.ground_speed = static_cast<std::int32_t>(std::sqrt(ew * ew + ns * ns) * 1000.0);
    // Standing still has track 0 whatever the direction bits say (atan2 of two signed zeros
    // would give 180).
    double track =
        ew == 0.0 && ns == 0.0 ? 0.0 : std::atan2(ew, ns) * 180.0 / 3.14159265358979323846;
    // East is the first argument of atan2, so angles run clockwise from north, and westerly tracks
    // come out negative. Due west is -90, stored as 27000.
    if (track < 0) track += 360.0;
    e.track = static_cast<std::uint16_t>(track * 100.0);
    if (e.track > 36000) e.track = 36000;
    e.valid |= ADSB_GROUND_SPEED | ADSB_TRACK;
}

// Airborne and surface halves use different zone sizes and must not be paired. Zeroing the ages
// makes decode_global treat both halves as absent.
void clear_cpr(AdsbEntry& e) {
    e.cpr_lat_odd = e.cpr_lat_even = e.cpr_lon_odd = e.cpr_lon_even = 0;
    e.odd_age = e.even_age = 0;
}

// Stores the message's CPR half (odd or even) and restarts its age; returns whether it is odd.
bool store_cpr_half(AdsbEntry& e, const std::uint8_t* msg) {
    const bool odd = msg_bits(msg, me(22), me(22)) != 0;
    const std::uint32_t lat = msg_bits(msg, me(23), me(39));
    const std::uint32_t lon = msg_bits(msg, me(40), me(56));
    if (odd) {
        e.cpr_lat_odd = lat;
        e.cpr_lon_odd = lon;
        // Ages start at 1 because 0 stands for a half that has not been received.
        e.odd_age = 1;
    } else {
        e.cpr_lat_even = lat;
        e.cpr_lon_even = lon;
        e.even_age = 1;
    }
    return odd;
}

using EntryTable = std::array<AdsbEntry, AdsbDecoder::kEntries>;

AdsbEntry* first_free(EntryTable& t) {
    for (AdsbEntry& e : t)
        if (e.freshness == 0) return &e;
    return nullptr;
}

// The entry with the smallest freshness, among those without a position when asked.
AdsbEntry* stalest(EntryTable& t, bool without_position_only) {
    AdsbEntry* pick = nullptr;
    // The strict comparison leaves ties with the earliest slot in the table.
    for (AdsbEntry& e : t)
        if ((!without_position_only || !e.has(ADSB_POSITION)) &&
            (!pick || e.freshness < pick->freshness))
            pick = &e;
    return pick;
}

// The entry farthest from the reference; none when no distance is known.
AdsbEntry* farthest(EntryTable& t) {
    AdsbEntry* pick = nullptr;
    // Starting at -1 skips entries whose distance is unknown, since they hold -1 themselves.
    std::int32_t best = -1;
    for (AdsbEntry& e : t)
        if (e.reference_distance > best) {
            best = e.reference_distance;
            pick = &e;
        }
    return pick;
}

}  // namespace

AdsbDecoder::AdsbDecoder()
    : rs_basic_(kUatBasicBytes, 12), rs_long_(kUatLongBytes, 14), rs_uplink_(kUatUplinkBytes, 20) {}

// The reference position goes too, so it has to be set again before receiver-relative decoding can
// work.
void AdsbDecoder::clear() {
    entries_.fill(AdsbEntry{});
    reference_ = AdsbReference{};
    counters_ = AdsbCounters{};
}

// The caller's rate of calling sets how long an aircraft lives. At 0 the entry can be reused and
// find no longer sees it, though its fields stay until the slot is allocated again.
void AdsbDecoder::decay_freshness() {
    for (AdsbEntry& e : entries_)
        if (e.freshness > 0) --e.freshness;
}

const AdsbEntry* AdsbDecoder::find(std::uint32_t address) const {
    // Expired entries are skipped even when the address matches, so a returning aircraft gets a
    // blank entry with no old position to decode against.
    for (const AdsbEntry& e : entries_)
        if (e.freshness > 0 && e.address == address) return &e;
    return nullptr;
}

// Returns the live entry for the address or claims a slot: a free one first, then the stalest
// aircraft without a position, then the farthest one. Aircraft that can be shown on a map
// therefore outlast those that cannot.
AdsbEntry* AdsbDecoder::find_or_allocate(std::uint32_t address) {
    if (const AdsbEntry* found = find(address)) return const_cast<AdsbEntry*>(found);
    AdsbEntry* pick = first_free(entries_);
    if (!pick) pick = stalest(entries_, true);
    if (!pick) pick = farthest(entries_);
    // Every entry placed but none measured (no reference and no mean position yet): a new
    // aircraft still gets the stalest one rather than being shut out for good.
    if (!pick) pick = stalest(entries_, false);
    if (!pick) return nullptr;
    *pick = AdsbEntry{};
    pick->address = address;
    // Marks the distance as unknown, so that farthest does not pick this entry until it has been
    // measured.
    pick->reference_distance = -1;
    return pick;
}

// While an entry is fresher than kFreshnessFresh, a UAT-fed entry refuses 1090 messages and a
// lower priority number refuses a higher one; equal priority passes. With priority 0 stored, a
// message of priority 5 must wait until the entry has decayed to the threshold.
bool AdsbDecoder::accept_1090(AdsbEntry& e, std::uint8_t priority, std::uint32_t timestamp) {
    if (e.freshness > kFreshnessFresh && (e.uat || e.priority < priority)) return false;
    e.priority = priority;
    e.uat = false;
    e.freshness = kFreshnessNew;
    e.timestamp = timestamp;
    return true;
}

// The mirror of accept_1090, with the address qualifier as the rank. The qualifier must be stored
// before decoding, because decode_uat_state_vector reads it to interpret byte 16.
bool AdsbDecoder::accept_uat(AdsbEntry& e, std::uint8_t qualifier, std::uint32_t timestamp) {
    if (e.freshness > kFreshnessFresh && (!e.uat || e.uat_qualifier < qualifier)) return false;
    e.uat_qualifier = qualifier;
    e.uat = true;
    e.freshness = kFreshnessNew;
    e.timestamp = timestamp;
    return true;
}

// A reference of exactly 0, 0 counts as unset and falls through to the mean position. Without
// either, or without a position in the entry, the result is -1.
std::int32_t AdsbDecoder::reference_distance(const AdsbEntry& e, const MeanPosition* mean) const {
    if (!e.has(ADSB_POSITION)) return -1;
    if (reference_.latitude != 0 || reference_.longitude != 0)
        return traffic_distance_e7(reference_.latitude, reference_.longitude, e.latitude,
                                   e.longitude);
    if (mean && mean->valid)
        return traffic_distance_e7(mean->latitude, mean->longitude, e.latitude, e.longitude);
    return -1;
}

// Returns the aircraft's entry, or null when the message is rejected. A returned entry does not
// prove that its fields changed, since it also comes back for undecoded and outranked messages.
const AdsbEntry* AdsbDecoder::decode_1090(const std::uint8_t* msg, std::size_t length,
                                          std::uint32_t timestamp, const MeanPosition& mean) {
    ++counters_.received;
    if (length != kModeSLongBytes) {
        ++counters_.wrong_length;
        return nullptr;
    }
    // A message of nothing but zeros has a zero remainder and would pass the syndrome test, so an
    // empty parity field is refused on its own.
    if (mode_s_parity_field(msg) == 0 || mode_s_syndrome(msg) != 0) {
        ++counters_.parity_failures;
        return nullptr;
    }
    const std::uint32_t df = msg[0] >> 3;
    const std::uint32_t sub = msg[0] & 7u;
    int priority = 0;
    if (df == DF_ADSB) {
        ++counters_.df17;
    } else if (df == DF_NON_TRANSPONDER) {
        ++counters_.df18;
        ++counters_.per_cf[sub];
        priority = kCfPriority[sub];
        if (priority == kDropCf) return nullptr;
    } else if (df == DF_MILITARY) {
        ++counters_.df19;
        // Only application field 0 of DF19 ranks with DF17; the others get the lowest rank.
        priority = sub == 0 ? 0 : kDf19OtherPriority;
    } else {
        return nullptr;
    }
    const std::uint32_t address = msg_bits(msg, 9, 32);
    // All zeros and all ones are not aircraft addresses. Testing before allocation keeps them from
    // pushing out a real aircraft.
    if (address == 0 || address == 0xFFFFFF) {
        ++counters_.invalid_address;
        return nullptr;
    }
    AdsbEntry* e = find_or_allocate(address);
    if (!e) {
        ++counters_.table_full;
        return nullptr;
    }
    // This has to return before the cast below, which would turn the negative marker into a large
    // priority.
    if (priority == kUndecodedCf) return e;
    if (!accept_1090(*e, static_cast<std::uint8_t>(priority), timestamp)) {
        ++counters_.lower_priority;
        return e;
    }
    decode_me(*e, msg, mean);
    return e;
}

// Dispatches on type code, and on subtype where the layout depends on it. Combinations without a
// branch change no field, yet the accept step has already renewed the entry's freshness.
void AdsbDecoder::decode_me(AdsbEntry& e, const std::uint8_t* msg, const MeanPosition& mean) {
    const std::uint32_t tc = msg_bits(msg, me(1), me(5));
    const std::uint32_t subtype = msg_bits(msg, me(6), me(8));
    if (tc >= kTcIdentFirst && tc <= kTcIdentLast) {
        decode_identification(e, msg);
    } else if (tc >= kTcSurfaceFirst && tc <= kTcSurfaceLast) {
        decode_surface_position(e, msg, mean);
    } else if ((tc >= kTcAirborneFirst && tc <= kTcAirborneLast) ||
               (tc >= kTcGnssFirst && tc <= kTcGnssLast)) {
        decode_airborne_position(e, msg);
    } else if (tc == kTcVelocity && subtype >= 1 && subtype <= 4) {
        decode_velocity(e, msg);
    } else if (tc == kTcStatus && subtype == 1) {
        decode_emergency(e, msg);
    } else if (tc == kTcOperational && subtype <= 1) {
        decode_operational_status(e, msg);
    }
}

void AdsbDecoder::decode_identification(AdsbEntry& e, const std::uint8_t* msg) {
    const std::uint32_t tc = msg_bits(msg, me(1), me(5));
    const std::uint32_t category = msg_bits(msg, me(6), me(8));
    // The dispatcher admits only type codes 1 to 4, which keeps the row index within 0 to 3. Type
    // code 3 with category 1 gives 9.
    e.emitter_category = kEmitterTable[tc - kTcIdentFirst][category];
    // Eight characters of six bits fill ME bits 9 to 56; no terminator is written.
    for (int i = 0; i < 8; ++i)
        e.callsign[i] = ident_char(msg_bits(msg, me(9 + 6 * i), me(14 + 6 * i)));
    e.valid |= ADSB_CALLSIGN;
}

void AdsbDecoder::decode_airborne_position(AdsbEntry& e, const std::uint8_t* msg) {
    // Halves from the surface phase are useless here, but a position already held stays and serves
    // as the starting point for local decoding.
    if (e.position_type == POSITION_SURFACE) {
        clear_cpr(e);
        e.position_type = POSITION_NONE;
    }
    const std::uint32_t tc = msg_bits(msg, me(1), me(5));
    const std::uint32_t field = msg_bits(msg, me(9), me(20));
    std::int32_t feet = 0;
    bool ok = false;
    if (field != 0 && (field & 0x10u)) {  // Q bit: 25-foot steps
        // The Q bit is cut out and the 11 bits around it are joined. Field 0xC38 gives 0x618 =
        // 1560, and 1560 * 25 - 1000 = 38000 feet.
        feet = static_cast<std::int32_t>(((field & 0xFE0u) >> 1) | (field & 0xFu)) * 25 - 1000;
        ok = true;
    } else if (field != 0) {
        ok = gillham_altitude(field, feet);
    }
    e.altitude = ok ? feet : 0;
    set_bit(e.valid, ADSB_ALTITUDE, ok);
    // Type codes 20 to 22 carry height above the ellipsoid, 9 to 18 barometric altitude.
    e.altitude_geometric = tc >= kTcGnssFirst;

    e.surveillance_status = static_cast<std::uint8_t>(msg_bits(msg, me(6), me(7)));
    e.nic_supplement = static_cast<std::uint8_t>(msg_bits(msg, me(8), me(8)));
    e.time_sync = static_cast<std::uint8_t>(msg_bits(msg, me(21), me(21)));
    const bool odd = store_cpr_half(e, msg);
    e.position_type = POSITION_AIRBORNE;
    // No mean position is passed, because an airborne even and odd pair resolves without a
    // reference.
    decode_cpr(e, odd, false, nullptr);
    // Uses the supplement stored above: type code 11 gives 8 without it and 9 with it.
    e.nic = kNic[tc - kTcAirborneFirst][e.nic_supplement];
}

void AdsbDecoder::decode_surface_position(AdsbEntry& e, const std::uint8_t* msg,
                                          const MeanPosition& mean) {
    // Surface messages carry no altitude, so the airborne one is withdrawn on landing together
    // with the old halves.
    if (e.position_type != POSITION_SURFACE) {
        clear_cpr(e);
        e.valid &= static_cast<std::uint16_t>(~ADSB_ALTITUDE);
        e.position_type = POSITION_SURFACE;
    }
    const std::int32_t speed = movement_speed(msg_bits(msg, me(6), me(12)));
    // Without a usable movement code the old number stays in place, but its valid bit is cleared.
    if (speed >= 0) e.ground_speed = speed;
    set_bit(e.valid, ADSB_GROUND_SPEED, speed >= 0);
    if (msg_bits(msg, me(13), me(13))) {
        // Seven bits divide the circle into 128 steps, so a raw 32 gives 9000, or 90 degrees. When
        // the status bit is off, the previous track stays valid.
        e.track = static_cast<std::uint16_t>(msg_bits(msg, me(14), me(20)) * 36000u / 128u);
        e.valid |= ADSB_TRACK;
    }
    e.time_sync = static_cast<std::uint8_t>(msg_bits(msg, me(21), me(21)));
    const bool odd = store_cpr_half(e, msg);
    decode_cpr(e, odd, true, &mean);
}

namespace {

// A local decoding is unambiguous only within half a zone of the position it was decoded
// against: 180 NM airborne, 45 NM surface.
constexpr std::int32_t kLocalRangeAirborneM = 180 * 1852;
constexpr std::int32_t kLocalRangeSurfaceM = 45 * 1852;

bool within(const CprPosition& a, double lat, double lon, std::int32_t range_m) {
    return traffic_distance_m(static_cast<float>(a.lat), static_cast<float>(a.lon),
                              static_cast<float>(lat), static_cast<float>(lon)) <= range_m;
}

}  // namespace

// Combines the stored even and odd halves, with `odd` naming the newer one. Surface coordinates
// repeat every 90 degrees, so that case needs a rough position to choose between the solutions:
// the receiver's, or the mean when the receiver's is 0, 0.
bool AdsbDecoder::decode_global(const AdsbEntry& e, bool odd, bool surface,
                                const MeanPosition* mean, CprPosition& pos) const {
    if (!e.odd_age || !e.even_age) return false;
    if (!surface)
        return cpr_global_airborne(e.cpr_lat_even, e.cpr_lon_even, e.cpr_lat_odd, e.cpr_lon_odd,
                                   odd, pos);
    double ref_lat = reference_.latitude / 1e7, ref_lon = reference_.longitude / 1e7;
    if (reference_.latitude == 0 && reference_.longitude == 0 && mean && mean->valid) {
        ref_lat = mean->latitude / 1e7;
        ref_lon = mean->longitude / 1e7;
    }
    return cpr_global_surface(e.cpr_lat_even, e.cpr_lon_even, e.cpr_lat_odd, e.cpr_lon_odd, odd,
                              ref_lat, ref_lon, pos);
}

// Updates the position from the half just stored. One half is enough when there is a nearby
// position to decode against; the even and odd pair serves as fallback and as a check on results
// that are not yet confirmed.
bool AdsbDecoder::decode_cpr(AdsbEntry& e, bool odd, bool surface, const MeanPosition* mean) {
    const double zone = surface ? 90.0 : 360.0;
    const std::int32_t range = surface ? kLocalRangeSurfaceM : kLocalRangeAirborneM;
    const std::uint32_t lat = odd ? e.cpr_lat_odd : e.cpr_lat_even;
    const std::uint32_t lon = odd ? e.cpr_lon_odd : e.cpr_lon_even;
    CprPosition pos{};
    bool ok = false;
    bool from_reference = false;
    double against_lat = 0.0, against_lon = 0.0;
    // The aircraft's own last position is the better anchor, being closer to the new one than the
    // receiver usually is. The receiver serves only with a fix quality of at least 3.
    if (e.has(ADSB_POSITION)) {
        against_lat = e.latitude / 1e7;
        against_lon = e.longitude / 1e7;
        ok = true;
    } else if (reference_.fix_quality >= 3) {
        against_lat = reference_.latitude / 1e7;
        against_lon = reference_.longitude / 1e7;
        ok = from_reference = true;
    }
    if (ok)
        ok = cpr_local(lat, lon, odd, against_lat, against_lon, zone, pos) &&
             within(pos, against_lat, against_lon, range);
    // A single frame decoded against the receiver cannot tell a far aircraft from one a zone
    // nearer; the first pair can. Until then the position is checked against the pair.
    CprPosition pair{};
    const bool check = ok && (from_reference || e.position_unconfirmed);
    // A position that was confirmed earlier and decodes locally skips the pair. Otherwise the pair
    // replaces the local result when that failed or lies more than `range` away.
    if (!ok || check) {
        const bool have_pair = decode_global(e, odd, surface, mean, pair);
        if (have_pair && (!ok || !within(pos, pair.lat, pair.lon, range))) pos = pair;
        // Stays set while only single frames have been decoded, so later messages repeat the check
        // until a pair settles it.
        e.position_unconfirmed = ok && !have_pair;
        ok = ok || have_pair;
    }
    if (!ok) {
        ++counters_.position_undecodable;
        // Dropping the position keeps the next message from being decoded against one that no
        // longer fits.
        e.valid &= static_cast<std::uint16_t>(~ADSB_POSITION);
        return false;
    }
    // Positions are kept in units of 1e-7 degree; 180 degrees becomes 1800000000, which still fits
    // 32 bits.
    e.latitude = static_cast<std::int32_t>(pos.lat * 1e7);
    e.longitude = static_cast<std::int32_t>(pos.lon * 1e7);
    e.valid |= ADSB_POSITION;
    if (surface) {
        e.reference_distance = reference_distance(e, mean);
    } else {
        e.reference_distance =
            traffic_distance_e7(reference_.latitude, reference_.longitude, e.latitude, e.longitude);
    }
    return true;
}

// Subtypes 1 and 2 give ground velocity as east and north components. Subtypes 3 and 4 give
// heading and airspeed, which go into the same track and ground_speed fields.
void AdsbDecoder::decode_velocity(AdsbEntry& e, const std::uint8_t* msg) {
    const std::uint32_t subtype = msg_bits(msg, me(6), me(8));
    // Subtypes 2 and 4 are the supersonic forms, with steps of 4 knots.
    const double scale = (subtype == 2 || subtype == 4) ? 4.0 : 1.0;
    if (subtype <= 2) {
        const std::uint32_t ew_raw = msg_bits(msg, me(15), me(24));
        const std::uint32_t ns_raw = msg_bits(msg, me(26), me(35));
        // Raw 0 means no data and raw 1 means zero, hence the subtraction: raw 101 is 100 knots,
        // or 400 in subtype 2. If either component is absent, the earlier speed and track stay
        // valid.
        if (ew_raw != 0 && ns_raw != 0) {
            double ew = (ew_raw - 1.0) * scale;
            double ns = (ns_raw - 1.0) * scale;
            if (msg_bits(msg, me(14), me(14))) ew = -ew;
            if (msg_bits(msg, me(25), me(25))) ns = -ns;
            set_velocity(e, ew, ns);
        }
    } else {
        if (msg_bits(msg, me(14), me(14))) {
            e.track = static_cast<std::uint16_t>(msg_bits(msg, me(15), me(24)) * 36000u / 1024u);
            e.valid |= ADSB_TRACK;
        }
        const std::uint32_t airspeed = msg_bits(msg, me(26), me(35));
        if (airspeed != 0) {
            e.ground_speed = static_cast<std::int32_t>((airspeed - 1) * 1000.0 * scale);
            e.valid |= ADSB_GROUND_SPEED;
        }
    }
    const std::uint32_t vr = msg_bits(msg, me(38), me(46));
    if (vr != 0) {
        // Steps of 64 feet per minute, so raw 17 gives 1024. The largest 9-bit value gives 32640,
        // which just fits the 16-bit field.
        const std::int32_t rate = static_cast<std::int32_t>(vr - 1) * 64;
        e.vertical_rate = static_cast<std::int16_t>(msg_bits(msg, me(37), me(37)) ? -rate : rate);
        e.vertical_rate_source = static_cast<std::uint8_t>(msg_bits(msg, me(36), me(36)));
    }
    set_bit(e.valid, ADSB_VERTICAL_RATE, vr != 0);
    const std::uint32_t diff = msg_bits(msg, me(50), me(56));
    if (diff != 0) {
        const std::int32_t feet = static_cast<std::int32_t>(diff - 1) * 25;
        e.gnss_baro_diff = static_cast<std::int16_t>(msg_bits(msg, me(49), me(49)) ? -feet : feet);
    }
    // For 1090 messages this bit vouches for gnss_baro_diff, while decode_uat_aux uses the same
    // bit for secondary_altitude. Readers need the entry's uat flag to tell which one is meant.
    set_bit(e.valid, ADSB_SECONDARY_ALTITUDE, diff != 0);
}

void AdsbDecoder::decode_emergency(AdsbEntry& e, const std::uint8_t* msg) {
    e.emergency_code = static_cast<std::uint8_t>(msg_bits(msg, me(9), me(11)));
    // Identity bits in transmission order: C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4.
    auto b = [msg](int k) { return msg_bits(msg, me(11 + k), me(11 + k)); };
    const std::uint32_t a = (b(6) << 2) | (b(4) << 1) | b(2);
    const std::uint32_t bb = (b(12) << 2) | (b(10) << 1) | b(8);
    const std::uint32_t c = (b(5) << 2) | (b(3) << 1) | b(1);
    const std::uint32_t d = (b(13) << 2) | (b(11) << 1) | b(9);
    // The four octal digits are stored as a decimal number that reads like the code: A = 7, B = 7,
    // C = 0 and D = 0 give 7700.
    e.mode_a = static_cast<std::uint16_t>(a * 1000 + bb * 100 + c * 10 + d);
    e.valid |= ADSB_MODE_A;
}

// These fields have no valid bits; each accepted status message simply overwrites them.
void AdsbDecoder::decode_operational_status(AdsbEntry& e, const std::uint8_t* msg) {
    e.capability = static_cast<std::uint16_t>(msg_bits(msg, me(9), me(24)));
    e.operational_mode = static_cast<std::uint16_t>(msg_bits(msg, me(25), me(40)));
    e.version = static_cast<std::uint8_t>(msg_bits(msg, me(41), me(43)));
    e.nic_supplement_a = static_cast<std::uint8_t>(msg_bits(msg, me(44), me(44)));
    e.nacp = static_cast<std::uint8_t>(msg_bits(msg, me(45), me(48)));
    e.sil = static_cast<std::uint8_t>(msg_bits(msg, me(51), me(52)));
}

const AdsbEntry* AdsbDecoder::decode_uat(const std::uint8_t* payload, std::size_t length,
                                         std::uint32_t timestamp, const MeanPosition& mean) {
    ++counters_.received;
    // Must precede the read of payload[0], which selects the code length.
    if (length == 0) {
        ++counters_.wrong_length;
        return nullptr;
    }
    // The top five bits hold the payload type, so a first byte above 7 means type 1 or higher,
    // which is sent as a long message. Type 0 is the basic one.
    const bool is_long = payload[0] > 7;
    const ReedSolomon& code = is_long ? rs_long_ : rs_basic_;
    // Longer input is accepted, and the bytes beyond the code length are ignored.
    if (length < static_cast<std::size_t>(code.n())) {
        ++counters_.wrong_length;
        return nullptr;
    }
    std::uint8_t block[kUatLongBytes];
    // Error correction works in place, so it runs on a copy and leaves the caller's payload
    // untouched.
    std::memcpy(block, payload, static_cast<std::size_t>(code.n()));
    const int corrected = code.decode(block);
    // A Reed-Solomon code can correct half as many bytes as it has parity bytes: 7 of 14 for long
    // messages, 6 of 12 for basic ones.
    const int limit = is_long ? 7 : 6;
    // If correction moved the first byte across the boundary between basic and long, the wrong
    // code was chosen and the result is refused.
    if (corrected < 0 || corrected > limit || (block[0] > 7) != is_long) {
        ++counters_.uat_fec_failures;
        return nullptr;
    }
    ++(is_long ? counters_.uat_long : counters_.uat_basic);
    counters_.uat_corrected += static_cast<std::uint32_t>(corrected);

    const std::uint32_t type = block[0] >> 3;
    if (type >= 11) return nullptr;
    const std::uint32_t address =
        (static_cast<std::uint32_t>(block[1]) << 16) | (block[2] << 8) | block[3];
    if (address == 0 || address >= 0xFFFFFF) {
        ++counters_.invalid_address;
        return nullptr;
    }
    AdsbEntry* e = find_or_allocate(address);
    if (!e) {
        ++counters_.table_full;
        return nullptr;
    }
    if (!accept_uat(*e, block[0] & 7u, timestamp)) {
        ++counters_.lower_priority;
        return e;
    }
    // The state vector is present in each type accepted here; the two blocks after it depend on
    // the type. Both lie beyond the basic message, and the types listed are all long ones.
    decode_uat_state_vector(*e, block);
    if (type == 1 || type == 3) decode_uat_mode_status(*e, block);
    if (type == 1 || type == 2 || type == 5 || type == 6) decode_uat_aux(*e, block);
    // Measured last, because it needs the position bit and coordinates that the state vector has
    // just set.
    e->reference_distance = reference_distance(*e, &mean);
    return e;
}

void AdsbDecoder::decode_uat_state_vector(AdsbEntry& e, const std::uint8_t* p) {
    // Latitude has 23 bits and longitude 24, both in steps of 360 / 2^24 degrees. They straddle
    // byte 6, whose lowest bit is the top bit of the longitude.
    const std::uint32_t lat_raw =
        (static_cast<std::uint32_t>(p[4]) << 15) | (p[5] << 7) | (p[6] >> 1);
    const std::uint32_t lon_raw =
        (static_cast<std::uint32_t>(p[6] & 1) << 23) | (p[7] << 15) | (p[8] << 7) | (p[9] >> 1);
    double lat = lat_raw * 360.0 / 16777216.0;
    double lon = lon_raw * 360.0 / 16777216.0;
    // The 23 bits span 0 to 180, with the southern half above 90: raw 6291456 is 135 degrees and
    // becomes -45.
    if (lat > 90.0) lat -= 180.0;
    if (lon > 180.0) lon -= 360.0;
    e.nic = p[11] & 0x0F;
    // All zero is how a transmitter without a position fills the fields.
    const bool has_position = lat_raw != 0 || lon_raw != 0 || e.nic != 0;
    if (has_position) {
        e.latitude = static_cast<std::int32_t>(lat * 1e7);
        e.longitude = static_cast<std::int32_t>(lon * 1e7);
    }
    set_bit(e.valid, ADSB_POSITION, has_position);

    e.altitude_geometric = (p[9] & 1) != 0;
    const std::uint32_t alt = (static_cast<std::uint32_t>(p[10]) << 4) | (p[11] >> 4);
    // Steps of 25 feet from -1000: raw 1 is -1000 feet, raw 41 is 0, and raw 0 means no altitude.
    if (alt != 0) e.altitude = (static_cast<std::int32_t>(alt) - 41) * 25;
    set_bit(e.valid, ADSB_ALTITUDE, alt != 0);
    e.airground_state = p[12] >> 6;

    // The three 11-bit fields are unpacked once here, since their meaning depends on the
    // air/ground state tested below.
    const std::uint32_t raw_ns = ((p[12] & 0x1Fu) << 6) | (p[13] >> 2);
    const std::uint32_t raw_ew = ((p[13] & 0x03u) << 9) | (p[14] << 1) | (p[15] >> 7);
    const std::uint32_t raw_vv = ((p[15] & 0x7Fu) << 4) | (p[16] >> 4);
    if (e.airground_state <= 1) {
        e.position_type = POSITION_AIRBORNE;
        // State 1 is supersonic flight, with steps of 4 knots.
        const double scale = e.airground_state == 1 ? 4.0 : 1.0;
        // Bit 0x400 is the sign and the lower ten bits are the magnitude plus one. When either
        // magnitude is 0, the earlier speed and track stay valid.
        if ((raw_ns & 0x3FF) && (raw_ew & 0x3FF)) {
            double ns = ((raw_ns & 0x3FF) - 1.0) * scale;
            double ew = ((raw_ew & 0x3FF) - 1.0) * scale;
            if (raw_ns & 0x400) ns = -ns;
            if (raw_ew & 0x400) ew = -ew;
            set_velocity(e, ew, ns);
        }
        const std::uint32_t vv = raw_vv & 0x1FF;
        if (vv) {
            const std::int32_t rate = static_cast<std::int32_t>(vv - 1) * 64;
            // Here the sign is bit 0x200, and bit 0x400 names the source of the rate.
            e.vertical_rate = static_cast<std::int16_t>((raw_vv & 0x200) ? -rate : rate);
            e.vertical_rate_source = (raw_vv & 0x400) ? 1 : 0;
        }
        set_bit(e.valid, ADSB_VERTICAL_RATE, vv != 0);
    } else if (e.airground_state == kUatOnGround) {
        e.position_type = POSITION_SURFACE;
        // On the ground the first field is a plain speed, and the second a two-bit angle type
        // above a 9-bit angle. Raw angle 128 gives 9000, or 90 degrees.
        const std::uint32_t gs = raw_ns & 0x3FF;
        if (gs) e.ground_speed = static_cast<std::int32_t>(gs - 1) * 1000;
        set_bit(e.valid, ADSB_GROUND_SPEED, gs != 0);
        e.track_type = static_cast<std::uint8_t>((raw_ew >> 9) & 3);
        if (e.track_type) e.track = static_cast<std::uint16_t>((raw_ew & 0x1FF) * 36000u / 512u);
        set_bit(e.valid, ADSB_TRACK, e.track_type != 0);
        e.length_width = static_cast<std::uint8_t>((raw_vv >> 7) & 0x0F);
    } else {
        // The reserved state: its velocity bits mean nothing and it is not known to be on
        // the ground.
        e.position_type = POSITION_NONE;
    }
    const std::uint8_t q = e.uat_qualifier;
    // Qualifiers 2 and 3 mark TIS-B targets, whose low four bits identify the ground site. For the
    // others, bit 3 is the time synchronisation flag.
    if (q == 2 || q == 3)
        e.tisb_site = p[16] & 0x0F;
    else
        e.time_sync = (p[16] >> 3) & 1;
}

void AdsbDecoder::decode_uat_mode_status(AdsbEntry& e, const std::uint8_t* p) {
    // Follows the 17 bytes of header and state vector.
    const std::uint8_t* ms = p + 17;
    const std::uint32_t w[3] = {(static_cast<std::uint32_t>(ms[0]) << 8) | ms[1],
                                (static_cast<std::uint32_t>(ms[2]) << 8) | ms[3],
                                (static_cast<std::uint32_t>(ms[4]) << 8) | ms[5]};
    // Each 16-bit word packs three base-40 digits, and the first digit of the first word is the
    // emitter category. A word of 64000 or more divides to 40, which the modulo folds back to 0.
    e.emitter_category = static_cast<std::uint8_t>((w[0] / 1600) % 40);
    char text[8];
    for (int i = 0; i < 8; ++i) {
        // The + 1 skips the digit used by the category: character 0 is the second digit of word 0,
        // character 2 the first digit of word 1, and character 7 the last digit of word 2.
        const int word = (i + 1) / 3;
        const int pos = (i + 1) % 3;  // 0: /1600, 1: /40, 2: units
        const std::uint32_t div = pos == 0 ? 1600 : (pos == 1 ? 40 : 1);
        text[i] = kBase40[(w[word] / div) % 40];
    }
    const bool is_callsign = (ms[9] & 0x02) != 0;  // call sign identification flag
    // The same eight characters hold either the call sign or the flight plan id. Each has its own
    // valid bit, so a sender alternating between them ends up with both.
    std::memcpy(is_callsign ? e.callsign : e.flight_plan_id, text, sizeof text);
    e.valid |= is_callsign ? ADSB_CALLSIGN : ADSB_FLIGHT_PLAN_ID;
    e.emergency_code = ms[6] >> 5;
    e.version = (ms[6] >> 2) & 7;
    e.sil = ms[6] & 3;
    e.transmit_mso = ms[7] >> 2;
    e.nacp = ms[8] >> 4;
    e.capability = ms[9];
    e.operational_mode = ms[10];
}

// Bytes 29 and 30 come right after the 12 bytes of mode status and use the altitude coding of the
// state vector. Raw 0 clears the valid bit but leaves the old number.
void AdsbDecoder::decode_uat_aux(AdsbEntry& e, const std::uint8_t* p) {
    const std::uint32_t alt = (static_cast<std::uint32_t>(p[29]) << 4) | (p[30] >> 4);
    if (alt != 0) e.secondary_altitude = (static_cast<std::int32_t>(alt) - 41) * 25;
    set_bit(e.valid, ADSB_SECONDARY_ALTITUDE, alt != 0);
}

}  // namespace orbis
