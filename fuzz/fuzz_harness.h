#pragma once

// The bodies of the fuzz targets, shared with the regression test that replays kept inputs.
// Each takes one input on fresh objects and aborts when the traffic store's invariants break.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "traffic/adsb.h"
#include "traffic/mode_s.h"
#include "traffic/traffic_store.h"

namespace orbis::fuzz {

inline void require(bool ok) {
    if (!ok) std::abort();
}

// Handles one frame as the dispatcher will: every reader, and traffic records into the store.
inline void handle_frame(const std::uint8_t* f, std::size_t n, Gdl90Reader& reader,
                         AdsbDecoder& adsb, TrafficStore& store) {
    (void)frame_check_verify(f, n);  // checked but not required, so the readers get coverage
    DeviceIdentity id;
    (void)read_identification(f, n, 0, id);
    (void)read_identification(f, n, 1, id);
    std::uint16_t level;
    std::uint8_t state;
    (void)read_sensor_co(f, n, level, state);
    ForeflightIdentity ff;
    (void)read_foreflight_identification(f, n, ff);
    StateSyncValues sync;
    (void)read_state_sync(f, n, sync);
    std::int32_t feet;
    (void)read_own_geo_altitude(f, n, feet);
    (void)message_name(f[0]);
    for (std::size_t at = 2; f[0] == MSG_FOREFLIGHT && at + kWaypointRecordSize <= n;
         at += kWaypointRecordSize) {
        WaypointRecord wp;
        if (waypoint_record_empty(f + at)) break;
        (void)read_waypoint_record(f + at, wp);
    }

    PooledRecord* rec = store.traffic_take_record();
    require(rec != nullptr);
    if (!reader.decode_report(f, n, *rec, adsb, store.statistics().mean)) {
        store.traffic_release_record(rec);
    } else if (PooledRecord* old = store.traffic_find(rec->address)) {
        store.traffic_update(old, rec);
    } else {
        store.traffic_insert(rec);
    }
    require(store.invariants_hold());
}

// A byte stream through the bridge-link assembler; every 64th byte ages the store a second.
inline void fuzz_frames(const std::uint8_t* data, std::size_t size) {
    auto rx = std::make_unique<FrameAssembler>();
    auto adsb = std::make_unique<AdsbDecoder>();
    auto store = std::make_unique<TrafficStore>();
    Gdl90Reader reader;
    std::uint8_t output_switch = 1;
    for (std::size_t i = 0; i < size; ++i) {
        if (rx->assemble_byte(data[i], output_switch)) {
            require(rx->count() > 0 && rx->count() <= kReceiveCapacity);
            handle_frame(rx->buffer(), rx->count(), reader, *adsb, *store);
        }
        if (i % 64 == 63) {
            store->traffic_age(kTrafficAgeLimit);
            adsb->decay_freshness();
            require(store->invariants_hold());
        }
    }
}

// Control byte: bit 0 fix the parity, bit 1 set a 3D reference from the next 8 bytes; then
// 14-byte messages to one decoder.
inline void fuzz_1090(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    auto adsb = std::make_unique<AdsbDecoder>();
    const std::uint8_t control = data[0];
    std::size_t pos = 1;
    if ((control & 2) && size >= pos + 8) {
        std::int32_t lat, lon;
        std::memcpy(&lat, data + pos, 4);
        std::memcpy(&lon, data + pos + 4, 4);
        adsb->reference().latitude = lat % 900000000;
        adsb->reference().longitude = lon % 1800000000;
        adsb->reference().fix_quality = 3;
        pos += 8;
    }
    MeanPosition mean{true, 0, 0};
    for (; pos + kModeSLongBytes <= size; pos += kModeSLongBytes) {
        std::uint8_t msg[kModeSLongBytes];
        std::memcpy(msg, data + pos, sizeof msg);
        if (control & 1) {
            const std::uint32_t s = mode_s_syndrome(msg);
            msg[11] ^= static_cast<std::uint8_t>(s >> 16);
            msg[12] ^= static_cast<std::uint8_t>(s >> 8);
            msg[13] ^= static_cast<std::uint8_t>(s);
        }
        if (const AdsbEntry* e = adsb->decode_1090(msg, sizeof msg, 0, mean)) {
            TrafficRecord rec;
            record_from_entry(*e, false, true, rec);
            require(!e->has(ADSB_POSITION) ||
                    (e->latitude >= -900000000 && e->latitude <= 900000000 &&
                     e->longitude >= -1800000000 && e->longitude <= 1800000000));
        }
        if (control & 4) adsb->decay_freshness();
    }
    adsb->decode_1090(data, size, 0, mean);  // any length
}

// Control byte: bit 0 add valid parity; then 48- or 30-byte payloads by the first byte.
inline void fuzz_uat(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    auto adsb = std::make_unique<AdsbDecoder>();
    const std::uint8_t control = data[0];
    std::size_t pos = 1;
    MeanPosition mean{};
    while (pos < size) {
        std::uint8_t block[kUatLongBytes] = {};
        const std::size_t len = data[pos] > 7 ? kUatLongBytes : kUatBasicBytes;
        const std::size_t take = size - pos < len ? size - pos : len;
        std::memcpy(block, data + pos, take);
        pos += take;
        if (control & 1)
            (len == kUatLongBytes ? adsb->long_code() : adsb->basic_code()).encode(block);
        if (const AdsbEntry* e = adsb->decode_uat(block, take, 0, mean)) {
            TrafficRecord rec;
            record_from_entry(*e, true, false, rec);
        }
    }
    std::uint8_t uplink[kUatUplinkBytes] = {};
    std::memcpy(uplink, data, size < sizeof uplink ? size : sizeof uplink);
    (void)adsb->uplink_code().decode(uplink);
}

}  // namespace orbis::fuzz
