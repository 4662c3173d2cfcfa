// orbis_soak: a long headless run of the default demo under a random pilot and a random link
// peer, with a second instrument as its state-sync partner and a flight-simulator feed. After
// every tick the traffic store's lists must be sound, both units' selections within range and
// the instrument must not have allocated; at the end the knob must still work. The same seed
// gives the same run.
//
//   orbis_soak [--minutes N] [--seed S]     N simulated minutes (default 60)
//
// Exit status 0 when every check held, 1 when one failed, 2 for bad options.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc/counting_allocator.h"
#include "host/host_run.h"
#include "host/link_host.h"
#include "host/session.h"
#include "host/sha256.h"
#include "host/state_json.h"
#include "link/link_reader.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "soak/soak_controls.h"
#include "soak/soak_random.h"
#include "soak/soak_sync.h"
#include "soak/soak_traffic.h"
#include "support/instrument_fixture.h"
#include "traffic/traffic_store.h"
#include "ui/dispatcher.h"

namespace orbis::soak {
namespace {

using test::counted_allocations;
using test::counting_start;
using test::counting_stop;

constexpr std::uint64_t kTicksPerMinute = 3000;
// The longest the pilot's last input can keep a mode open: its 30-second time-out and a little.
constexpr std::uint64_t kSettleTicks = 1600;
constexpr long kMaxMinutes = 24 * 60;

struct Options {
    long minutes = 60;
    std::uint64_t seed = 1;
};

bool parse_number(const std::string& text, unsigned long long max, unsigned long long& out) {
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    try {
        out = std::stoull(text);
    } catch (...) {
        return false;
    }
    return out <= max;
}

// False with the one-line message naming the option.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name != "--minutes" && name != "--seed") {
            error = "unknown option '" + name + "' (options: --minutes N, --seed S)";
            return false;
        }
        if (i + 1 == args.size()) {
            error = name + " needs a value";
            return false;
        }
        unsigned long long n = 0;
        if (name == "--minutes") {
            if (!parse_number(args[i + 1], kMaxMinutes, n) || n == 0) {
                error = "--minutes: '" + args[i + 1] + "' is not a whole number from 1 to " +
                        std::to_string(kMaxMinutes);
                return false;
            }
            o.minutes = static_cast<long>(n);
        } else {
            if (!parse_number(args[i + 1], UINT64_MAX, n)) {
                error = "--seed: '" + args[i + 1] + "' is not a whole number";
                return false;
            }
            o.seed = n;
        }
    }
    return true;
}

// Where the random traffic flies: around the demo flight while it runs.
LatLon traffic_centre(const Instrument& in) {
    if (in.flight.demo_full()) return in.flight.demo_ownship_position();
    return LatLon{41.7, -91.5};
}

class Soak {
  public:
    Soak(const Options& o, SimSession& session) : options_(o), session_(session), rng_(o.seed) {}

    bool run(std::string& failure);
    nlohmann::ordered_json summary(double wall_seconds) const;

  private:
    bool tick(std::string& failure);
    bool knob_still_works(std::string& failure);
    void idle_ticks(std::uint64_t n);

    const Options& options_;
    SimSession& session_;
    Random rng_;
    RandomPilot pilot_;
    RandomPeer peer_;
    SyncPartner partner_;
    int max_active_ = 0;
    long allocations_ = 0;
};

// One tick with the pilot's and the peer's input before it; the checks after it. Only the
// tick itself is counted: the soak's own input is built on the host's heap.
bool Soak::tick(std::string& failure) {
    Instrument& in = session_.instrument();
    pilot_.before_tick(rng_, session_);
    peer_.before_tick(rng_, session_.ticks(), traffic_centre(in), session_.link());
    partner_.before_tick(rng_, session_);
    counting_start();
    session_.tick();
    counting_stop();
    const TrafficStore& store = in.traffic;
    if (!store.invariants_hold()) {
        failure = "the traffic store's lists are broken";
        return false;
    }
    if (!partner_.ranges_hold(session_, failure)) return false;
    max_active_ = std::max(max_active_, store.active_count());
    if (counted_allocations() != allocations_) {
        allocations_ = counted_allocations();
        failure = "the instrument allocated (" + std::to_string(allocations_) +
                  " allocations since the start-up)";
        return false;
    }
    return true;
}

void Soak::idle_ticks(std::uint64_t n) {
    for (; n > 0; --n)
        session_.tick();
}

bool Soak::run(std::string& failure) {
    session_.start();
    partner_.attach(session_);
    const std::uint64_t total = static_cast<std::uint64_t>(options_.minutes) * kTicksPerMinute;
    bool ok = true;
    while (ok && session_.ticks() < total)
        ok = tick(failure);
    ok = ok && knob_still_works(failure);
    partner_.detach(session_);
    return ok;
}

// The pilot lets go and rests until nothing is open; then a knob push must open something that
// the modes show, and a second push must change it again.
bool Soak::knob_still_works(std::string& failure) {
    pilot_.release(session_);
    partner_.quiet(session_);
    const Instrument& in = session_.instrument();
    for (std::uint64_t n = 0; n < kSettleTicks && !in.dispatch.ui_idle(); ++n)
        session_.tick();
    if (!in.dispatch.ui_idle()) {
        failure = "still busy after the time-outs: modes " + state_modes(in.dispatch).dump() +
                  ", menu " + state_menu(in.menu, in.prompt, in.kestrel).dump();
        return false;
    }
    int x = 0, y = 0;
    zone_centre(ZONE_KNOB_PUSH, &x, &y);
    for (int push = 1; push <= 2; ++push) {
        const nlohmann::ordered_json before = state_modes(in.dispatch);
        session_.mouse_button(true, x, y);
        idle_ticks(3);
        session_.mouse_button(false, x, y);
        idle_ticks(10);
        const nlohmann::ordered_json after = state_modes(in.dispatch);
        if (after == before) {
            failure = "knob push " + std::to_string(push) + " changed nothing: modes " +
                      after.dump() + ", menu " + state_menu(in.menu, in.prompt, in.kestrel).dump() +
                      ", page " + state_page(in.fields, in.dispatch, in.screens).dump() +
                      ", alerts " + state_alerts(in.alerts).dump() + ", settings " +
                      state_settings(in.settings).dump();
            return false;
        }
    }
    return true;
}

nlohmann::ordered_json Soak::summary(double wall_seconds) const {
    const Instrument& in = session_.instrument();
    const ControlCounts& c = pilot_.counts();
    const TrafficCounts& t = peer_.counts();
    nlohmann::ordered_json j;
    j["seed"] = options_.seed;
    j["minutes"] = options_.minutes;
    j["ticks"] = session_.ticks();
    j["wall_seconds"] = std::round(wall_seconds * 10.0) / 10.0;
    j["pilot"] = {{"turns", c.turns},
                  {"pushes", c.pushes},
                  {"holds", c.holds},
                  {"clicks", c.clicks},
                  {"rests", c.rests}};
    j["peer"] = {{"datagrams", t.datagrams},
                 {"valid_frames", t.valid_frames},
                 {"corrupted_frames", t.corrupted_frames},
                 {"random_datagrams", t.random_datagrams},
                 {"floods", t.floods}};
    j["link"] = link_stats_json(in.link_reader.counters());
    const SyncCounts& s = partner_.counts();
    j["sync"] = {{"partner_changes", s.partner_changes},
                 {"echoed_bytes", s.echoed_bytes},
                 {"random_messages", s.random_messages},
                 {"requests", s.requests},
                 {"feed_sentences", s.feed_sentences},
                 {"dropped_bytes", s.dropped_bytes},
                 {"partner_link", link_stats_json(partner_.partner().link_reader.counters())}};
    j["traffic_max_active"] = max_active_;
    j["allocations"] = allocations_;
    const std::string state = state_json(in).dump();
    j["state_sha256"] = sha256_hex(state.data(), state.size());
    return j;
}

}  // namespace
}  // namespace orbis::soak

int main(int argc, char** argv) {
    using namespace orbis;
    test::counting_install();
    soak::Options options;
    std::string error;
    if (!soak::parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "orbis_soak: " << error << "\n";
        return 2;
    }
    BezelAssets assets;
    if (!load_bezel_assets_or_report(assets, std::cerr)) return 1;
    SimSession session(assets);
    soak::Soak soak(options, session);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = soak.run(error);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << soak.summary(wall).dump() << "\n";
    if (!ok) {
        std::cerr << "orbis_soak: FAILED at tick " << session.ticks() << ": " << error << "\n";
        return 1;
    }
    return 0;
}
