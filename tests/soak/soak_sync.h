#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/session.h"
#include "host/sim_feed.h"
#include "hw/sim_hardware.h"
#include "soak/soak_random.h"
#include "support/instrument_fixture.h"

namespace orbis::soak {

// What the state-sync partner and the feed did, for the summary.
struct SyncCounts {
    std::uint64_t partner_changes = 0;  // the partner's pilot
    std::uint64_t echoed_bytes = 0;     // the soak unit's own bytes brought back to it (a hub)
    std::uint64_t random_messages = 0;  // state sync with random or extreme values
    std::uint64_t requests = 0;         // state sync with a change mask of 0
    std::uint64_t feed_sentences = 0;
    std::uint64_t dropped_bytes = 0;  // the soak unit wrote more than the wire holds
};

// What the soak unit writes, kept in a fixed ring: the writes happen inside the tick, whose
// allocations are counted.
class WireRing : public LinkWriter {
  public:
    static constexpr std::size_t kSize = 1 << 16;

    void link_write(const std::uint8_t* data, std::size_t n) override;
    // Moves everything written so far to `out`.
    void take(std::vector<std::uint8_t>& out);
    std::uint64_t dropped() const { return dropped_; }

  private:
    std::array<std::uint8_t, kSize> ring_{};
    std::size_t head_ = 0, size_ = 0;
    std::uint64_t dropped_ = 0;
};

// A second instrument, the soak unit's state-sync partner, linked in memory: it reads what the
// soak unit writes and its own writes reach the soak unit as datagrams; its pilot changes a
// selection now and then. A share of the soak unit's writes also comes back to it, as a hub
// would bring them. The random peer adds state-sync messages of random and extreme values and
// requests, and flight-simulator sentences, steep banks at low speed among them.
class SyncPartner {
  public:
    SyncPartner();
    // Once, after the soak unit's start-up: both units share every item on the bridge link.
    void attach(SimSession& session);
    void detach(SimSession& session);
    // Before every tick of the soak unit.
    void before_tick(Random& rng, SimSession& session);
    // Before the end's checks: the partner's attitude alert off and the feed's attitude level,
    // so that no alert of theirs takes the knob.
    void quiet(SimSession& session);
    // Both units hold only values their selections can hold; false with what broke.
    bool ranges_hold(SimSession& session, std::string& failure) const;
    const SyncCounts& counts() const;
    const Instrument& partner() const { return *in_; }

  private:
    class End : public LinkByteSource, public LinkWriter {
      public:
        bool link_read_byte(std::uint8_t& b) override;
        void link_write(const std::uint8_t* data, std::size_t n) override;
        std::deque<std::uint8_t> waiting;   // from the soak unit
        std::vector<std::uint8_t> written;  // to the soak unit
    };
    class Sink : public FrameSink {
      public:
        Pixel* begin_frame() override { return surface_.data(); }
        void end_frame() override {}

      private:
        DisplaySurface surface_{};
    };

    void partner_tick(std::uint64_t tick);
    void partner_pilot(Random& rng);
    void random_sync(Random& rng, SimSession& session);
    void random_sentence(Random& rng, SimSession& session);

    SimHardware hw_;
    std::unique_ptr<Instrument> in_;
    Sink sink_;
    End end_;
    WireRing ring_;
    SimFeed feed_;
    mutable SyncCounts counts_;
};

}  // namespace orbis::soak
