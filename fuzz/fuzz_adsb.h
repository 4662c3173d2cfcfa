#pragma once

// The raw ADS-B decoders under fuzzing. One decoder lives for the whole run, so that the entry
// table fills, ages and evicts across inputs; a control bit starts an input from a clear table
// (the kept regression inputs use it, so that they replay the same way on their own).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_check.h"
#include "link/gdl90.h"
#include "traffic/adsb.h"
#include "traffic/mode_s.h"
#include "traffic/traffic_record.h"

namespace orbis::fuzz {

// Largest magnitudes the message fields can encode: Gillham altitudes reach 126 800 ft, the
// supersonic velocity components 4 088 kt each, a vertical rate 510 x 64 ft/min, half the
// Earth's circumference is 20 015 km.
inline constexpr std::int32_t kMinAltitude = -1300;
inline constexpr std::int32_t kMaxAltitude = 130000;
inline constexpr std::int32_t kMaxGroundSpeed = 5800000;  // knots x 1000
inline constexpr std::int32_t kMaxVerticalRate = 32640;
inline constexpr std::int32_t kMaxDistance = 20016000;  // metres

inline bool in_range(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
}

// Every decoded value of an entry within what its field can mean.
inline void require_entry_in_range(const AdsbEntry& e) {
    if (e.has(ADSB_POSITION)) {
        require(in_range(e.latitude, -900000000, 900000000));
        require(in_range(e.longitude, -1800000000, 1800000000));
    }
    if (e.has(ADSB_ALTITUDE)) require(in_range(e.altitude, kMinAltitude, kMaxAltitude));
    if (e.has(ADSB_SECONDARY_ALTITUDE) && e.uat)
        require(in_range(e.secondary_altitude, kMinAltitude, kMaxAltitude));
    if (e.has(ADSB_GROUND_SPEED)) require(in_range(e.ground_speed, 0, kMaxGroundSpeed));
    if (e.has(ADSB_TRACK)) require(e.track <= 36000);
    if (e.has(ADSB_VERTICAL_RATE))
        require(in_range(e.vertical_rate, -kMaxVerticalRate, kMaxVerticalRate));
    require(e.emitter_category < 40 && e.emergency_code <= 7);
    require(e.position_type <= POSITION_SURFACE && e.freshness <= kFreshnessNew);
    require(in_range(e.reference_distance, -1, kMaxDistance));
    require(e.address != 0 && e.address < 0xFFFFFF);
}

// The traffic record the link layer makes of an entry stays in its units' ranges too.
inline void require_record_in_range(const AdsbEntry& e, bool uat) {
    TrafficRecord rec;
    record_from_entry(e, uat, true, rec);
    if (rec.has(TF_TRACK)) require(rec.track <= 360);
    if (rec.has(TF_GROUND_SPEED)) require(rec.ground_speed <= kMaxGroundSpeed / 1000 + 1);
    if (rec.has(TF_CALLSIGN))
        for (char c : rec.callsign)
            require(c == 0 || (c >= ' ' && c <= 'Z'));
    require(rec.callsign[8] == 0);
}

// The table after an input: a fresh entry per address at most, each one in range.
inline void require_table_consistent(const AdsbDecoder& adsb) {
    const auto& t = adsb.entries();
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].freshness == 0) continue;
        require_entry_in_range(t[i]);
        require(adsb.find(t[i].address) == &t[i]);
    }
}

// What a decode returned: the message's own entry, in range, and found again by its address.
inline void require_decoded(const AdsbDecoder& adsb, const AdsbEntry* e, std::uint32_t address,
                            bool uat) {
    if (e == nullptr) return;
    require(e->address == address);
    if (e->freshness == 0) return;  // allocated but not decoded (DF18 CF 3)
    require_entry_in_range(*e);
    require(adsb.find(address) == e);
    require_record_in_range(*e, uat);
}

inline AdsbDecoder& fuzz_decoder() {
    static const std::unique_ptr<AdsbDecoder> d = std::make_unique<AdsbDecoder>();
    return *d;
}

inline void put_address_1090(std::uint8_t* msg, std::uint32_t address) {
    msg[1] = static_cast<std::uint8_t>(address >> 16);
    msg[2] = static_cast<std::uint8_t>(address >> 8);
    msg[3] = static_cast<std::uint8_t>(address);
}

inline void fix_parity_1090(std::uint8_t* msg) {
    const std::uint32_t s = mode_s_syndrome(msg);
    msg[11] ^= static_cast<std::uint8_t>(s >> 16);
    msg[12] ^= static_cast<std::uint8_t>(s >> 8);
    msg[13] ^= static_cast<std::uint8_t>(s);
}

// Control bits shared by both decoders' inputs.
enum AdsbControl : std::uint8_t {
    ADSB_FIX_CHECK = 1,    // give every message valid parity (1090) or a valid code word (UAT)
    ADSB_REFERENCE = 2,    // a 3D reference from the next 8 bytes
    ADSB_DECAY_EACH = 4,   // one second passes after each message
    ADSB_CLEAR = 8,        // start from a clear table
    ADSB_FILL = 16,        // a burst of distinct addresses from a template (below)
    ADSB_MEAN = 32,        // the traffic's mean position, the same 8 bytes, as the fallback
    ADSB_EXPIRE_END = 64,  // a whole freshness period passes at the end
};

struct AdsbSetup {
    std::uint8_t control = 0;
    std::size_t pos = 1;
    MeanPosition mean{};
};

inline AdsbSetup adsb_setup(AdsbDecoder& adsb, const std::uint8_t* data, std::size_t size) {
    AdsbSetup s;
    s.control = data[0];
    if (s.control & ADSB_CLEAR) adsb.clear();
    if ((s.control & (ADSB_REFERENCE | ADSB_MEAN)) && size >= s.pos + 8) {
        std::int32_t lat, lon;
        std::memcpy(&lat, data + s.pos, 4);
        std::memcpy(&lon, data + s.pos + 4, 4);
        lat %= 900000000;
        lon %= 1800000000;
        if (s.control & ADSB_REFERENCE) {
            adsb.reference().latitude = lat;
            adsb.reference().longitude = lon;
            adsb.reference().fix_quality = 3;
        }
        if (s.control & ADSB_MEAN) s.mean = MeanPosition{true, lat, lon};
        s.pos += 8;
    }
    return s;
}

inline void adsb_finish(AdsbDecoder& adsb, std::uint8_t control) {
    if (control & ADSB_EXPIRE_END)
        for (int i = 0; i < kFreshnessNew; ++i)
            adsb.decay_freshness();
    require_table_consistent(adsb);
}

// A burst: a count byte (twice its value addresses, up to 510, more than the table holds), a
// 3-byte base address and a template message. Each message is the template with the next
// address and the low CPR bits varied, so that positions (and distances) differ.
inline void fill_1090(AdsbDecoder& adsb, const std::uint8_t* data, std::size_t size,
                      std::size_t& pos, const MeanPosition& mean) {
    if (size < pos + 4 + kModeSLongBytes) return;
    const int count = data[pos] * 2;
    const std::uint32_t base =
        (static_cast<std::uint32_t>(data[pos + 1]) << 16) | (data[pos + 2] << 8) | data[pos + 3];
    std::uint8_t msg[kModeSLongBytes];
    std::memcpy(msg, data + pos + 4, sizeof msg);
    pos += 4 + kModeSLongBytes;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t address = (base + static_cast<std::uint32_t>(i)) & 0xFFFFFF;
        put_address_1090(msg, address);
        msg[10] = static_cast<std::uint8_t>(msg[10] ^ i);  // the low longitude bits
        fix_parity_1090(msg);
        require_decoded(adsb, adsb.decode_1090(msg, sizeof msg, 0, mean), address, false);
    }
}

// Control byte (AdsbControl), the reference when asked for, the burst when asked for, then
// 14-byte messages to the decoder; the whole input once more at the end, at any length.
inline void fuzz_1090(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    AdsbDecoder& adsb = fuzz_decoder();
    AdsbSetup s = adsb_setup(adsb, data, size);
    if (s.control & ADSB_FILL) fill_1090(adsb, data, size, s.pos, s.mean);
    for (; s.pos + kModeSLongBytes <= size; s.pos += kModeSLongBytes) {
        std::uint8_t msg[kModeSLongBytes];
        std::memcpy(msg, data + s.pos, sizeof msg);
        if (s.control & ADSB_FIX_CHECK) fix_parity_1090(msg);
        const std::uint32_t address = (msg[1] << 16) | (msg[2] << 8) | msg[3];
        require_decoded(adsb, adsb.decode_1090(msg, sizeof msg, 0, s.mean), address, false);
        if (s.control & ADSB_DECAY_EACH) adsb.decay_freshness();
    }
    adsb.decode_1090(data, size, 0, s.mean);  // any length
    adsb_finish(adsb, s.control);
}

inline std::uint32_t uat_address(const std::uint8_t* block) {
    return (static_cast<std::uint32_t>(block[1]) << 16) | (block[2] << 8) | block[3];
}

// One UAT payload, with its code word made valid when asked for. The decoder corrects up to
// its limit, so the address checked is that of the corrected block.
inline void decode_one_uat(AdsbDecoder& adsb, std::uint8_t* block, std::size_t len,
                           std::size_t take, bool encode, const MeanPosition& mean) {
    if (encode) (len == kUatLongBytes ? adsb.long_code() : adsb.basic_code()).encode(block);
    const AdsbEntry* e = adsb.decode_uat(block, take, 0, mean);
    if (e == nullptr) return;
    std::uint8_t corrected[kUatLongBytes];
    std::memcpy(corrected, block, len);
    if (!encode) (len == kUatLongBytes ? adsb.long_code() : adsb.basic_code()).decode(corrected);
    require_decoded(adsb, e, uat_address(corrected), true);
}

// A burst as for 1090: count byte, base address, then a 48-byte long payload template.
inline void fill_uat(AdsbDecoder& adsb, const std::uint8_t* data, std::size_t size,
                     std::size_t& pos, const MeanPosition& mean) {
    if (size < pos + 4 + kUatLongBytes) return;
    const int count = data[pos] * 2;
    const std::uint32_t base =
        (static_cast<std::uint32_t>(data[pos + 1]) << 16) | (data[pos + 2] << 8) | data[pos + 3];
    std::uint8_t tmpl[kUatLongBytes];
    std::memcpy(tmpl, data + pos + 4, sizeof tmpl);
    pos += 4 + kUatLongBytes;
    tmpl[0] |= 8;  // a long payload
    for (int i = 0; i < count; ++i) {
        std::uint8_t block[kUatLongBytes];
        std::memcpy(block, tmpl, sizeof block);
        const std::uint32_t address = (base + static_cast<std::uint32_t>(i)) & 0xFFFFFF;
        block[1] = static_cast<std::uint8_t>(address >> 16);
        block[2] = static_cast<std::uint8_t>(address >> 8);
        block[3] = static_cast<std::uint8_t>(address);
        block[8] = static_cast<std::uint8_t>(block[8] ^ i);  // the longitude
        decode_one_uat(adsb, block, kUatLongBytes, kUatLongBytes, true, mean);
    }
}

// Control byte (AdsbControl), the reference when asked for, the burst when asked for, then 48-
// or 30-byte payloads by their first byte; the start of the input also as an uplink block.
inline void fuzz_uat(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    AdsbDecoder& adsb = fuzz_decoder();
    AdsbSetup s = adsb_setup(adsb, data, size);
    if (s.control & ADSB_FILL) fill_uat(adsb, data, size, s.pos, s.mean);
    while (s.pos < size) {
        std::uint8_t block[kUatLongBytes] = {};
        const std::size_t len = data[s.pos] > 7 ? kUatLongBytes : kUatBasicBytes;
        const std::size_t take = size - s.pos < len ? size - s.pos : len;
        std::memcpy(block, data + s.pos, take);
        s.pos += take;
        decode_one_uat(adsb, block, len, take, (s.control & ADSB_FIX_CHECK) != 0, s.mean);
        if (s.control & ADSB_DECAY_EACH) adsb.decay_freshness();
    }
    std::uint8_t uplink[kUatUplinkBytes] = {};
    std::memcpy(uplink, data, size < sizeof uplink ? size : sizeof uplink);
    (void)adsb.uplink_code().decode(uplink);
    adsb_finish(adsb, s.control);
}

}  // namespace orbis::fuzz
