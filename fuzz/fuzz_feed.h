#pragma once

// The flight-simulator feed under fuzzing: lines of sentences delivered to one headless
// session that lives for the whole run, a partner unit on the link so that the status and the
// state go out each second. What the feed sets and what goes out stays within range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checked_writer.h"
#include "fuzz_check.h"
#include "fuzz_instrument.h"
#include "host/session.h"
#include "host/sim_feed.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/link_messages.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"

namespace orbis::fuzz {

struct FeedSession {
    FeedSession() {
        std::string error;
        require(load_bezel_assets(assets, error));
        session = std::make_unique<SimSession>(assets);
        session->start();
        session->instrument().link.attach_writer(&writer);
    }
    BezelAssets assets;
    std::unique_ptr<SimSession> session;
    CheckedWriter writer;
    SimFeed feed;
    std::uint64_t now_ms = 0;
};

inline FeedSession& fuzz_feed_session() {
    static FeedSession f;
    return f;
}

inline bool finite_within(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

// Control byte: bit 0 a state-sync partner on the link (the status goes out every second),
// bit 1 the demo stays on, bits 2-4 the milliseconds between lines (x 50). Then lines, each one
// sentence, at most 64; a tick after every sixteenth and at the end.
inline void fuzz_feed(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    FeedSession& f = fuzz_feed_session();
    SimSession& session = *f.session;
    Instrument& in = session.instrument();
    const std::uint8_t control = data[0];
    Settings& s = in.settings;
    s.settings_set(CFG_SERIAL_3, (control & 1) ? 2 : 0);
    s.settings_set(CFG_STATE_SYNC, (control & 1) ? 2 : 0);
    s.settings_set(CFG_STATE_SYNC_BITS, 0x1FF);
    if ((control & 2) == 0) s.settings_set(CFG_DEMO_MODE, 0);
    const std::uint64_t step_ms = 50u * ((control >> 2) & 7);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    constexpr int kMaxLines = 64;
    for (int line = 0; line < kMaxLines && !rest.empty(); ++line) {
        const std::size_t end = rest.find('\n');
        f.feed.deliver(session, rest.substr(0, end), f.now_ms);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        f.now_ms += step_ms;
        // The status each line, a whole tick (and its frame) now and then.
        in.link_messages.send_status();
        if (line % 16 == 15) session.tick();
        const SimValues& v = session.hardware().values();
        require(finite_within(v.turn_rate, 360.0f));
        require(finite_within(v.roll, 180.0f) && finite_within(v.pitch, 90.0f));
        require(std::isfinite(v.tas) && std::isfinite(v.ias) && std::isfinite(v.vertical_speed));
        require(finite_within(session.hardware().hw_heading(), 1e6f));
    }
    session.tick();
    in.link_messages.send_status();
    in.link_messages.send_foreflight_ahrs();
    in.link_messages.send_baro();
    require(in.traffic.invariants_hold(true));
}

}  // namespace orbis::fuzz
