#pragma once

// State sync under fuzzing: two instruments linked in memory, each with the other as its
// partner on the bridge link. The input is a list of steps: messages with random or extreme
// values to either unit, the pilot's changes, seconds passing with the messages flowing both
// ways, and a unit's own message brought back to it. After every step each unit's selections
// hold only values they can hold.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "fuzz_check.h"
#include "fuzz_instrument.h"
#include "hw/hardware.h"
#include "hw/sim_hardware.h"
#include "link/byte_order.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_instruments.h"
#include "pilot_changes.h"
#include "settings/settings.h"
#include "ui/bug_editor.h"
#include "ui/events.h"

namespace orbis::fuzz {

// One unit's end of the link: what the partner (and, on a hub, the unit itself) wrote waits
// here to be read. Every frame written must pass its check.
class SyncEnd : public LinkByteSource, public LinkWriter {
  public:
    static constexpr std::size_t kMaxWaiting = 1 << 16;

    bool link_read_byte(std::uint8_t& b) override {
        if (waiting.empty()) return false;
        b = waiting.front();
        waiting.pop_front();
        return true;
    }
    void link_write(const std::uint8_t* data, std::size_t n) override {
        std::uint8_t output_switch = 1;
        for (std::size_t i = 0; i < n; ++i) {
            if (!rx_.assemble_byte(data[i], output_switch)) continue;
            require(frame_check_verify(rx_.buffer(), rx_.count()));
            if (rx_.count() == kStateSyncLength && rx_.buffer()[5] == KV_STATE_SYNC)
                std::memcpy(last_sync, rx_.buffer(), kStateSyncLength);
        }
        for (SyncEnd* to : {partner, echo ? this : nullptr})
            if (to != nullptr && to->waiting.size() + n <= kMaxWaiting)
                to->waiting.insert(to->waiting.end(), data, data + n);
    }

    std::deque<std::uint8_t> waiting;
    SyncEnd* partner = nullptr;
    bool echo = false;  // a hub: the unit hears itself too
    std::uint8_t last_sync[kStateSyncLength] = {};

  private:
    FrameAssembler rx_;
};

class SyncSink : public FrameSink {
  public:
    Pixel* begin_frame() override { return surface_.data(); }
    void end_frame() override {}

  private:
    DisplaySurface surface_{};
};

struct SyncUnit : FuzzUnit {
    SyncUnit() { in->cadence.start_up(sink); }

    void reset() {
        Instrument& i = *in;
        i.settings.settings_power_on_defaults();
        Settings& s = i.settings;
        s.settings_set(CFG_DEMO_MODE, 0);
        s.settings_set(CFG_SERIAL_3, 2);
        s.settings_set(CFG_STATE_SYNC, 2);
        s.settings_set(CFG_STATE_SYNC_BITS, 0x3FF);
        i.link.init();
        i.link_reader.init();
        i.link_messages.init();
        i.sync.init();
        i.bug.bug_init();
        i.obs.obs_init();
        i.nav_source.nav_source_init();
        i.ap.ap_restore();
        i.air_instruments.select().init();
        i.hw.baro_setting_standard();
        hw.set_heading(90.0f);
        end.waiting.clear();
        i.link.attach_writer(&end);
        i.link_reader.attach_source(&end);
    }

    SyncSink sink;
    SyncEnd end;
};

struct SyncPair {
    SyncPair() {
        unit[0].end.partner = &unit[1].end;
        unit[1].end.partner = &unit[0].end;
    }
    void reset(bool hub) {
        for (SyncUnit& u : unit) {
            u.reset();
            u.end.echo = hub;
        }
    }
    SyncUnit unit[2];
};

inline SyncPair& fuzz_sync_pair() {
    static SyncPair p;
    return p;
}

// Values at and beyond the ends of what each field can mean.
inline constexpr std::int64_t kSyncExtremes[] = {
    0,          1,         -1,        99,     100,   359,   360,  361,    3000,
    3001,       -3000,     -3001,     3100,   25000, 25100, -100, 0x7FFF, 0x8000,
    0x8168,     0xFFFE,    0xFFFF,    2794,   2809,  2810,  3101, 9999,   99999900,
    2147483600, INT32_MAX, INT32_MIN, -32768, 255,   254,   7,    3,
};

// Reads the input's bytes in order; past the end everything is zero.
class SyncInput {
  public:
    SyncInput(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    bool more() const { return left_ != 0; }
    std::uint8_t byte() {
        if (left_ == 0) return 0;
        --left_;
        return *data_++;
    }
    std::uint32_t word(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    std::int64_t extreme() {
        return kSyncExtremes[byte() % (sizeof kSyncExtremes / sizeof kSyncExtremes[0])];
    }

  private:
    const std::uint8_t* data_;
    std::size_t left_;
};

inline StateSyncValues random_sync_values(SyncInput& in) {
    StateSyncValues v;
    v.change_mask = static_cast<std::uint16_t>(in.word(2));
    v.heading_bug = static_cast<std::uint16_t>(in.word(2));
    v.obs = static_cast<std::uint16_t>(in.word(2));
    v.status = in.byte();
    v.selected_altitude = static_cast<std::int32_t>(in.word(4));
    v.selected_vs = static_cast<std::int16_t>(in.word(2));
    v.autopilot_mode = in.byte();
    v.cdi_source = in.byte();
    v.baro = static_cast<std::uint16_t>(in.word(2));
    v.oat = static_cast<std::int16_t>(in.word(2));
    v.dg_heading = static_cast<std::uint16_t>(in.word(2));
    return v;
}

inline StateSyncValues extreme_sync_values(SyncInput& in) {
    StateSyncValues v;
    v.change_mask = static_cast<std::uint16_t>(in.word(2));
    v.heading_bug = static_cast<std::uint16_t>(in.extreme());
    v.obs = static_cast<std::uint16_t>(in.extreme());
    v.status = static_cast<std::uint8_t>(in.extreme());
    v.selected_altitude = static_cast<std::int32_t>(in.extreme());
    v.selected_vs = static_cast<std::int16_t>(in.extreme());
    v.autopilot_mode = static_cast<std::uint8_t>(in.extreme());
    v.cdi_source = static_cast<std::uint8_t>(in.extreme());
    v.baro = static_cast<std::uint16_t>(in.extreme());
    v.oat = static_cast<std::int16_t>(in.extreme());
    v.dg_heading = static_cast<std::uint16_t>(in.extreme());
    return v;
}

inline void deliver_sync(SyncUnit& u, const StateSyncValues& v) {
    std::uint8_t msg[kStateSyncLength];
    build_state_sync(msg, v);
    LinkCounters counters;
    require(!u.in->link_messages.dispatch_message(msg, sizeof msg, false, counters));
}

// One of the pilot's changes, closed as the editors close: n detents of the knob.
inline void pilot_change(SyncUnit& u, std::uint8_t which, std::int8_t detents) {
    Instrument& in = *u.in;
    const int event = detents >= 0 ? EV_KNOB_CW : EV_KNOB_CCW;
    const int n = (detents < 0 ? -detents : detents) % 40;
    const int kind = which % 7;
    if (kind < 5) {
        knob_selection_change(in, kind, event, n);
        return;
    }
    switch (kind) {
        case 5:
            in.sync.sync_mark(SYNC_AUTOPILOT | SYNC_SOURCE | SYNC_HEADING);
            break;
        default:
            in.settings.settings_set(CFG_BARO_UNITS, n % 3);
            break;
    }
}

// A second of the link without composing frames (the fuzzer's time goes to the messages): five
// reader passes with the alerter after each, then the once-a-second work and the sends.
inline void one_second(SyncUnit& u) {
    Instrument& in = *u.in;
    for (int pass = 0; pass < 5; ++pass) {
        in.link_reader.link_reader();
        in.air_instruments.alt_vs_frame();
    }
    in.cadence.tick_1s();
}

// What each unit holds and would send stays within what its fields can mean.
inline void require_sync_ranges(SyncUnit& u) {
    Instrument& in = *u.in;
    const AltitudeSelect& select = in.air_instruments.select();
    const int alt = select.selected_altitude();
    require(alt == AltitudeSelect::kOff ||
            (alt >= 0 && alt <= AltitudeSelect::kMaxAltitude && alt % 100 == 0));
    require(in.settings.settings_get(CFG_ALT_BUG) == alt);
    const int vs = select.selected_vs();
    require(vs >= -AltitudeSelect::kMaxVs && vs <= AltitudeSelect::kMaxVs && vs % 100 == 0);
    const float bug = in.bug.bug_get();
    require(bug >= 0.0f && bug <= 360.0f);
    const float course = in.obs.obs_course();
    require(course >= 0.0f && course <= 360.0f);
    require(in.ap.ap_mode() >= 0 && in.ap.ap_mode() < AP_MODE_COUNT);
    require(in.nav_source.nav_source() >= 0 && in.nav_source.nav_source() <= 2);
    const float setting = u.hw.altimeter().setting_inhg100;
    require(setting >= 2793.0f && setting <= 3101.0f);
    const StateSyncValues out = in.sync.sync_values();
    require(out.heading_bug <= 360 && (out.obs & 0x7FFF) <= 360 && out.dg_heading <= 360);
}

// Control byte: bit 0 a hub (each unit hears itself too), bits 1-2 the baro units of unit 1.
// Then steps, an opcode byte each: 0 random values to a unit, 1 extreme values, 2 a request,
// 3 a pilot's change, 4 seconds with the messages flowing, 5 a unit's own message brought back
// to it (it must change nothing), 6 the enabled items.
inline void fuzz_sync(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    SyncPair& pair = fuzz_sync_pair();
    SyncInput input(data, size);
    const std::uint8_t control = input.byte();
    pair.reset((control & 1) != 0);
    pair.unit[1].in->settings.settings_set(CFG_BARO_UNITS, (control >> 1) & 3);
    constexpr int kMaxSteps = 64;
    constexpr int kMaxSeconds = 30;
    int seconds = 0;
    for (int step = 0; step < kMaxSteps && input.more(); ++step) {
        const std::uint8_t op = input.byte();
        SyncUnit& u = pair.unit[(op >> 7) & 1];
        switch (op % 7) {
            case 0:
                deliver_sync(u, random_sync_values(input));
                break;
            case 1:
                deliver_sync(u, extreme_sync_values(input));
                break;
            case 2:
                deliver_sync(u, StateSyncValues{});
                break;
            case 3: {
                const std::uint8_t which = input.byte();
                pilot_change(u, which, static_cast<std::int8_t>(input.byte()));
                break;
            }
            case 4: {
                const int n = 1 + input.byte() % 8;
                for (int t = 0; t < n && seconds < kMaxSeconds; ++t, ++seconds)
                    for (SyncUnit& each : pair.unit)
                        one_second(each);
                break;
            }
            case 5: {
                u.in->sync.sync_mark_request();
                u.in->link_messages.send_state_sync();
                const StateSyncValues before = u.in->sync.sync_values();
                LinkCounters counters;
                u.in->link_messages.dispatch_message(u.end.last_sync, kStateSyncLength, false,
                                                     counters);
                require(counters.own_state_sync == 1);
                require(u.in->sync.sync_values() == before);
                break;
            }
            default:
                u.in->settings.settings_set(CFG_STATE_SYNC_BITS,
                                            static_cast<int>(input.word(2) & 0x3FF));
                break;
        }
        require_sync_ranges(pair.unit[0]);
        require_sync_ranges(pair.unit[1]);
    }
    // One whole tick each, so that the pages draw what the units now hold.
    for (SyncUnit& each : pair.unit) {
        each.in->cadence.run_tick(each.sink);
        require_sync_ranges(each);
    }
}

}  // namespace orbis::fuzz
