#pragma once

// The bodies of the fuzz targets, shared with the regression test that replays kept inputs.
// Each aborts when an invariant breaks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "alerts/alerts.h"
#include "checked_writer.h"
#include "fuzz_adsb.h"
#include "fuzz_check.h"
#include "fuzz_instrument.h"
#include "hw/sim_hardware.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "link/nav_radio.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/mode_s.h"
#include "traffic/traffic_store.h"

namespace orbis::fuzz {

// Every reader of the codec on one frame, so that they get coverage whatever the dispatcher
// makes of it.
inline void read_everything(const std::uint8_t* f, std::size_t n) {
    DeviceIdentity id;
    (void)read_identification(f, n, 0, id);
    (void)read_identification(f, n, 1, id);
    std::uint16_t level;
    std::uint8_t state;
    (void)read_sensor_co(f, n, level, state);
    ForeflightIdentity ff;
    (void)read_foreflight_identification(f, n, ff);
    std::int32_t feet;
    (void)read_own_geo_altitude(f, n, feet);
    (void)message_name(f[0]);
}

// A frame escaped and assembled again is the same frame, whenever its escaped form fits the
// frame buffer (an escape pair must start by the 1448th data byte, a plain byte by the 1450th).
inline void require_round_trip(const std::uint8_t* f, std::size_t n) {
    std::size_t pos = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const bool pair = f[i] == kFrameFlag || f[i] == kFrameEscape;
        if (pos > kFrameDataCapacity - (pair ? 2 : 0)) return;
        pos += pair ? 2 : 1;
    }
    auto frame = std::make_unique<std::array<std::uint8_t, kFrameBufferSize>>();
    const std::size_t len = encode_frame(f, n, *frame);
    require(len == pos + 1);
    auto rx = std::make_unique<FrameAssembler>();
    std::uint8_t output_switch = 1;
    bool complete = false;
    for (std::size_t i = 0; i < len; ++i)
        complete = rx->assemble_byte((*frame)[i], output_switch);
    require(complete && rx->count() == n && std::memcmp(rx->buffer(), f, n) == 0);
}

// The bytes of one input, read by the bridge link as a transport would deliver them.
class InputSource : public LinkByteSource {
  public:
    void feed(const std::uint8_t* data, std::size_t n) {
        data_ = data;
        left_ = n;
    }
    bool link_read_byte(std::uint8_t& b) override {
        if (left_ == 0) return false;
        b = *data_++;
        --left_;
        return true;
    }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t left_ = 0;
};

class NullSink : public FrameSink {
  public:
    Pixel* begin_frame() override { return surface_.data(); }
    void end_frame() override {}

  private:
    DisplaySurface surface_{};
};

// One instrument for the whole run: it is large and its start-up decodes the images. Each input
// starts from the link's power-on state.
struct FuzzInstrument : FuzzUnit {
    FuzzInstrument() {
        in->cadence.start_up(sink);
        in->link_reader.attach_source(&source);
        in->link.attach_writer(&writer);
    }
    void reset() {
        Instrument& i = *in;
        i.settings.settings_power_on_defaults();
        i.link.init();
        i.link_reader.init();
        i.traffic.traffic_init();
        i.adsb.clear();
        i.gdl90.reset();
        i.link_messages.init();
        i.nav_radio.init();
        i.kestrel.init();
        i.nav.nav_reset();
        i.nav_source.nav_source_init();
        i.fp.fp_clear();
        i.vloc.clear_all();
        i.sync.init();
        i.alerts.alerts_clear_all();
    }

    NullSink sink;
    InputSource source;
    CheckedWriter writer;
};

inline FuzzInstrument& fuzz_instrument() {
    static FuzzInstrument f;
    return f;
}

// A full pool of targets spread around the ownship, so that every new address evicts one.
inline void fill_traffic_pool(Instrument& in) {
    TrafficRecord own;
    own.flags = TF_POSITION | TF_PRESSURE_ALTITUDE;
    own.latitude = 417000000;
    own.longitude = -915000000;
    in.traffic.ownship_replace(own, OwnshipSources{});
    for (int i = 0; i < TrafficStore::kPoolSize; ++i) {
        PooledRecord* r = in.traffic.traffic_take_record();
        require(r != nullptr);
        r->flags = TF_ADDRESS | TF_POSITION;
        r->address = 0xF00000u + static_cast<std::uint32_t>(i);
        r->latitude = 417000000 + i * 10000;
        r->longitude = -915000000 - i * 7000;
        in.traffic.traffic_insert(r);
    }
    require(in.traffic.active_count() == TrafficStore::kPoolSize);
}

// Control byte, then a bridge-link byte stream. Bit 0: the flight bag is the navigation
// source; bit 1: a state-sync partner on the link with every item enabled; bit 2: a full
// traffic pool; bit 3: the demo flight stays on; bit 4: every frame also reaches the KESTREL
// packet handler (with the KESTREL as the GPS source and the sync partner); bit 5: the stream
// also goes to the navigation radio as one sentence. The stream is read 64 bytes per reader
// pass, each pass a second later than the last.
inline void fuzz_frames(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    FuzzInstrument& f = fuzz_instrument();
    f.reset();
    Instrument& in = *f.in;
    const std::uint8_t control = data[0];
    Settings& s = in.settings;
    if ((control & 8) == 0) s.settings_set(CFG_DEMO_MODE, 0);
    if (control & 1) {
        s.settings_set(CFG_SERIAL_3, 1);
        s.settings_set(CFG_WIRELESS_GPS, 1);
        in.nav_source.nav_source_set(2);
    }
    if (control & 2) {
        s.settings_set(CFG_SERIAL_3, 2);
        s.settings_set(CFG_STATE_SYNC, (control & 16) ? 1 : 2);
        s.settings_set(CFG_STATE_SYNC_BITS, 0x3FF);
    }
    if (control & 4) fill_traffic_pool(in);
    const std::uint8_t* stream = data + 1;
    const std::size_t n = size - 1;
    constexpr std::size_t kChunk = 64;
    for (std::size_t at = 0; at < n; at += kChunk) {
        f.source.feed(stream + at, n - at < kChunk ? n - at : kChunk);
        in.link_messages.ownship_pressure_altitude_update();
        in.link_messages.link_housekeeping();
        in.link_messages.co_tick();
        in.sync.sync_tick();
        in.link_reader.link_reader();
        require(in.traffic.invariants_hold(true));
    }
    auto rx = std::make_unique<FrameAssembler>();
    std::uint8_t output_switch = 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (!rx->assemble_byte(stream[i], output_switch)) continue;
        require(rx->count() > 0 && rx->count() <= kReceiveCapacity);
        read_everything(rx->buffer(), rx->count());
        // Every traffic reader, the raw UAT ones among them, which the dispatcher turns away.
        TrafficRecord scratch;
        (void)in.gdl90.decode_report(rx->buffer(), rx->count(), scratch, in.adsb,
                                     in.traffic.statistics().mean);
        require_round_trip(rx->buffer(), rx->count());
        if (control & 16) in.kestrel.kestrel_packet(rx->buffer(), rx->count());
    }
    if (control & 32) in.nav_radio.nav_radio_sentence(reinterpret_cast<const char*>(stream), n);
    in.link_messages.periodic_send();
    in.kestrel.kestrel_periodic_send();
    require(in.traffic.invariants_hold(true));
}

}  // namespace orbis::fuzz
