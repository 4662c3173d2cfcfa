/*
 * Surrounds the soak unit with link traffic: a second instrument answering it, copies of its own
 * output, and random state-sync and feed sentences. After attach(), the unit's writes collect in a
 * ring. before_tick() empties that ring into the partner's input, runs the partner and sends what
 * it wrote back as datagrams, so bytes cross between the units only between the soak unit's ticks.
 * At the end quiet() settles both sources, and ranges_hold() checks the selections of both
 * instruments.
 */
#include "soak/soak_sync.h"

#include <algorithm>
#include <cstdio>

#include "core/cadence.h"
#include "host/link_transport.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_reader.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pilot_changes.h"
#include "settings/settings.h"
#include "ui/bug_editor.h"
#include "ui/events.h"

namespace orbis::soak {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Values at and beyond the ends of what the state-sync fields can mean.
constexpr std::int64_t kExtremes[] = {
    0,    -1,    359,   360,   361,   3000,      3100,      -3100,      25000,  25100,
    -100, 32767, 32768, 65534, 65535, 2794,      2809,      3101,       9999,   99999900,
    255,  7,     3,     -39,   70,    INT32_MAX, INT32_MIN, 2147483600, -32768,
};

// About three draws in ten come from kExtremes and ignore lo and hi, so a caller must accept
// results outside its own range. between() is inclusive, hence the size less one.
std::int64_t value(Random& rng, std::int64_t lo, std::int64_t hi) {
    if (rng.chance_ppm(300000)) return kExtremes[rng.between(0, std::size(kExtremes) - 1)];
    return rng.between(lo, hi);
}

Bytes framed(const std::uint8_t* msg, std::size_t n) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t length = encode_frame(msg, n, frame);
    return Bytes(frame.begin(), frame.begin() + static_cast<long>(length));
}

// What the link carries, in datagrams no longer than a UDP one. A line end and a flag go first:
// the random peer's bytes often leave the reader inside a text line (begun by a stray '$', ended
// only by a CR LF) or inside a frame, whose end would otherwise take this opening flag.
void deliver(SimSession& session, const Bytes& bytes) {
    Bytes all = {'\r', '\n', kFrameFlag};
    all.insert(all.end(), bytes.begin(), bytes.end());
    // The three leading bytes count towards the first datagram, and the last one carries whatever
    // is left. Since `all` is never empty, even an empty `bytes` sends one datagram.
    for (std::size_t at = 0; at < all.size(); at += LinkTransport::kMaxDatagram) {
        const std::size_t n = std::min(LinkTransport::kMaxDatagram, all.size() - at);
        session.link().deliver_datagram(
            Bytes(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + n)));
    }
}

void share_everything(Instrument& in) {
    Settings& s = in.settings;
    s.settings_set(CFG_SERIAL_3, 3);
    s.settings_set(CFG_STATE_SYNC, 2);
    // The ten low bits, the same span from which random_sync() draws its change masks.
    s.settings_set(CFG_STATE_SYNC_BITS, 0x3FF);
}

// The altimeter comes separately because it belongs to the hardware, not to the instrument. The
// first value out of range fails the whole check, and `failure` then lists all the values; it is
// left untouched on success.
bool unit_ranges_hold(const Instrument& in, const AltimeterSetting& altimeter, const char* who,
                      std::string& failure) {
    const AltitudeSelect& select = in.air_instruments.select();
    const int alt = select.selected_altitude();
    const int vs = select.selected_vs();
    const float bug = in.bug.bug_get();
    const float course = in.obs.obs_course();
    const float setting = altimeter.setting_inhg100;
    // kOff is exempt from the range and the step of 100, but the stored CFG_ALT_BUG must still
    // equal it. Bug and course may be 0 as well as 360. A NaN fails, since its comparisons are
    // false.
    const bool ok = (alt == AltitudeSelect::kOff ||
                     (alt >= 0 && alt <= AltitudeSelect::kMaxAltitude && alt % 100 == 0)) &&
                    in.settings.settings_get(CFG_ALT_BUG) == alt && vs >= -AltitudeSelect::kMaxVs &&
                    vs <= AltitudeSelect::kMaxVs && vs % 100 == 0 && bug >= 0.0f && bug <= 360.0f &&
                    course >= 0.0f && course <= 360.0f && in.ap.ap_mode() >= 0 &&
                    in.ap.ap_mode() < AP_MODE_COUNT && in.nav_source.nav_source() >= 0 &&
                    in.nav_source.nav_source() <= 2 && setting >= 2793.0f && setting <= 3101.0f;
    if (ok) return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s holds a value out of range: altitude %d, vs %d, bug %g, course %g, "
                  "autopilot %d, source %d, baro %g",
                  who, alt, vs, static_cast<double>(bug), static_cast<double>(course),
                  in.ap.ap_mode(), in.nav_source.nav_source(), static_cast<double>(setting));
    failure = text;
    return false;
}

}  // namespace

// When the ring is full the newest bytes are lost and the oldest kept, so a frame can arrive
// without its tail.
void WireRing::link_write(const std::uint8_t* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (size_ == kSize) {
            ++dropped_;
            continue;
        }
        // The write position wraps: with head_ at 65530 and 10 bytes held, the next byte goes to
        // 65540 % 65536 = 4.
        ring_[(head_ + size_++) % kSize] = data[i];
    }
}

// Appends to `out` without clearing it. The ring ends empty, with head_ left where reading
// stopped.
void WireRing::take(std::vector<std::uint8_t>& out) {
    for (; size_ > 0; --size_) {
        out.push_back(ring_[head_]);
        head_ = (head_ + 1) % kSize;
    }
}

bool SyncPartner::End::link_read_byte(std::uint8_t& b) {
    if (waiting.empty()) return false;
    b = waiting.front();
    waiting.pop_front();
    return true;
}

void SyncPartner::End::link_write(const std::uint8_t* data, std::size_t n) {
    written.insert(written.end(), data, data + n);
}

// hw_ is declared ahead of in_, so the board exists before the instrument built on it.
SyncPartner::SyncPartner() : in_(std::make_unique<Instrument>(hw_)) {
    in_->cadence.start_up(sink_);
    in_->link.attach_writer(&end_);
    in_->link_reader.attach_source(&end_);
    in_->settings.settings_set(CFG_DEMO_MODE, 0);
    share_everything(*in_);
}

void SyncPartner::attach(SimSession& session) {
    share_everything(session.instrument());
    session.instrument().link.attach_writer(&ring_);
}

// Only the writer is put back; the sharing settings made by attach() stay as they are.
void SyncPartner::detach(SimSession& session) {
    session.instrument().link.attach_writer(&session.link());
}

void SyncPartner::before_tick(Random& rng, SimSession& session) {
    Bytes from_unit;
    ring_.take(from_unit);
    // The partner gets the unit's latest bytes before its own tick below, so its reader pass can
    // already see them.
    end_.waiting.insert(end_.waiting.end(), from_unit.begin(), from_unit.end());
    if (!from_unit.empty() && rng.chance_ppm(200000)) {
        deliver(session, from_unit);
        counts_.echoed_bytes += from_unit.size();
    }
    // One tick in 100, about every two seconds, and ahead of the partner's tick so that this tick
    // already runs with the new selection.
    if (rng.chance_ppm(10000)) partner_pilot(rng);
    partner_tick(session.ticks());
    if (!end_.written.empty()) {
        deliver(session, end_.written);
        end_.written.clear();
    }
    if (rng.chance_ppm(20000)) random_sync(rng, session);
    if (rng.chance_ppm(50000)) random_sentence(rng, session);
}

// The partner's link and selections as its ticks run them, without composing frames (which
// would double the soak's time): a reader pass and the alerter every 200 ms, the once-a-second
// work every second, and a whole tick, frame included, once a minute.
void SyncPartner::partner_tick(std::uint64_t tick) {
    constexpr std::uint64_t kTicksPer200ms = 10;
    constexpr std::uint64_t kTicksPerSecond = 50;
    constexpr std::uint64_t kTicksPerMinute = 3000;
    Instrument& in = *in_;
    // Tick 3000 is also a multiple of 10 and 50; returning here keeps the separate reader pass and
    // one-second work from following a whole tick.
    if (tick % kTicksPerMinute == 0) {
        in.cadence.run_tick(sink_);
        return;
    }
    if (tick % kTicksPer200ms == 0) {
        in.link_reader.link_reader();
        in.air_instruments.alt_vs_frame();
    }
    if (tick % kTicksPerSecond == 0) in.cadence.tick_1s();
}

// One of the partner pilot's selections, closed as its editor closes.
void SyncPartner::partner_pilot(Random& rng) {
    Instrument& in = *in_;
    const int event = rng.chance_ppm(500000) ? EV_KNOB_CW : EV_KNOB_CCW;
    const int n = static_cast<int>(rng.between(1, 30));
    fuzz::knob_selection_change(in, static_cast<int>(rng.between(0, 4)), event, n);
    ++counts_.partner_changes;
}

void SyncPartner::random_sync(Random& rng, SimSession& session) {
    // Requests carry random values too; only their zero mask sets them apart.
    StateSyncValues v;
    const bool request = rng.chance_ppm(100000);
    v.change_mask = request ? 0 : static_cast<std::uint16_t>(rng.between(1, 0x3FF));
    v.heading_bug = static_cast<std::uint16_t>(value(rng, 0, 359));
    v.obs = static_cast<std::uint16_t>(value(rng, 0, 0x8000 + 359));
    v.status = rng.byte();
    // The product is formed in 64 bits and then narrowed, so extremes wrap: 2147483600 * 100
    // becomes -4800 in 32 bits. Likewise a speed of 25000 * 100 becomes 9632 in 16 bits, which is
    // no multiple of 100.
    v.selected_altitude = static_cast<std::int32_t>(value(rng, -1, 250) * 100);
    v.selected_vs = static_cast<std::int16_t>(value(rng, -30, 30) * 100);
    v.autopilot_mode = static_cast<std::uint8_t>(value(rng, 0, AP_MODE_COUNT - 1));
    v.cdi_source = static_cast<std::uint8_t>(value(rng, 0, 2));
    v.baro = static_cast<std::uint16_t>(value(rng, 2810, 3100));
    v.oat = static_cast<std::int16_t>(value(rng, -50, 80));
    v.dg_heading = static_cast<std::uint16_t>(value(rng, 0, 360));
    std::array<std::uint8_t, kStateSyncLength> msg{};
    build_state_sync(msg.data(), v);
    deliver(session, framed(msg.data(), msg.size()));
    ++(request ? counts_.requests : counts_.random_messages);
}

// Attitude, position (slow enough for the demo to stay on) and traffic, with steep banks.
void SyncPartner::random_sentence(Random& rng, SimSession& session) {
    char text[160];
    // Three in ten results are exactly plus or minus the limit. The rest are drawn in tenths and
    // cut towards zero by integer division, so -895 gives -89.
    const auto angle = [&rng](int limit) {
        if (rng.chance_ppm(300000)) return rng.chance_ppm(500000) ? limit : -limit;
        return static_cast<int>(rng.between(-limit * 10, limit * 10)) / 10;
    };
    switch (rng.between(0, 2)) {
        case 0:
            // The hundredths follow the signed whole degrees, so -89 and 99 print as -89.99 and
            // the last field stays short of 90.
            std::snprintf(text, sizeof text, "XATTSoak,%d,%d,%d.%02d", angle(360), angle(90),
                          angle(89), static_cast<int>(rng.between(0, 99)));
            break;
        case 1:
            // Longitude precedes latitude here; the traffic sentence below has them the other way
            // round.
            std::snprintf(text, sizeof text, "XGPSSoak,%.4f,%.4f,%d,%d,%d",
                          -91.5 + rng.between(-99, 99) * 1e-3, 41.7 + rng.between(-99, 99) * 1e-3,
                          static_cast<int>(rng.between(-500, 30000)), angle(360),
                          static_cast<int>(rng.between(0, 17)));
            break;
        default:
            std::snprintf(
                text, sizeof text, "XTRAFFICSoak,%d,%.4f,%.4f,%d,%d,%d,%d,%d,S%d",
                static_cast<int>(rng.between(0, 0xFFFFFF)), 41.7 + rng.between(-99, 99) * 1e-3,
                -91.5 + rng.between(-99, 99) * 1e-3, static_cast<int>(rng.between(-1500, 110000)),
                static_cast<int>(rng.between(-40000, 40000)), static_cast<int>(rng.between(0, 1)),
                angle(360), static_cast<int>(rng.between(0, 4000)),
                static_cast<int>(rng.between(0, 999)));
            break;
    }
    // A tick is 20 ms, so this is the elapsed time in milliseconds: tick 50 gives 1000.
    feed_.deliver(session, text, session.ticks() * 20);
    ++counts_.feed_sentences;
}

// Both messages go straight to the session's link, not through the ring, and neither is added to
// the counts.
void SyncPartner::quiet(SimSession& session) {
    StateSyncValues v;
    v.change_mask = 0x200;  // the attitude alert alone, off
    std::array<std::uint8_t, kStateSyncLength> msg{};
    build_state_sync(msg.data(), v);
    deliver(session, framed(msg.data(), msg.size()));
    feed_.deliver(session, "XATTSoak,0,0,0", session.ticks() * 20);
}

bool SyncPartner::ranges_hold(SimSession& session, std::string& failure) const {
    // The soak unit is checked first; if it fails, the partner is not looked at and `failure`
    // describes the soak unit alone.
    return unit_ranges_hold(session.instrument(), session.hardware().altimeter(), "the soak unit",
                            failure) &&
           unit_ranges_hold(*in_, hw_.altimeter(), "its partner", failure);
}

const SyncCounts& SyncPartner::counts() const {
    // The ring keeps its own tally, copied here on each call, so a reference held from earlier
    // shows new drops only after counts() is called again.
    counts_.dropped_bytes = ring_.dropped();
    return counts_;
}

}  // namespace orbis::soak
