#pragma once

#include <cstdint>
#include <vector>

#include "common/geo.h"
#include "host/link_transport.h"
#include "soak/soak_random.h"

namespace orbis::soak {

// What the soak's link peer sent, for the summary.
struct TrafficCounts {
    std::uint64_t datagrams = 0;
    std::uint64_t valid_frames = 0;
    std::uint64_t corrupted_frames = 0;  // a bit flipped, a wrong check, cut short
    std::uint64_t random_datagrams = 0;  // bytes at random
    std::uint64_t floods = 0;
};

// A random link peer: a heartbeat and an ownship report every second, traffic reports from
// more aircraft than the store holds (so that it fills and evicts), frames corrupted in
// transit, datagrams of random bytes, oversized ones, and now and then a flood of many
// datagrams in one tick. Everything goes through the transport's script path.
class RandomPeer {
  public:
    // More addresses than the traffic pool has records.
    static constexpr std::uint32_t kAddresses = 400;

    // Before every tick; `own` is where the traffic is placed around.
    void before_tick(Random& rng, std::uint64_t tick, LatLon own, LinkTransport& link);
    const TrafficCounts& counts() const { return counts_; }

  private:
    using Bytes = std::vector<std::uint8_t>;

    Bytes traffic_frame(Random& rng, LatLon own);
    Bytes corrupted_frame(Random& rng, LatLon own);
    Bytes random_bytes(Random& rng, std::size_t max);
    Bytes one_datagram(Random& rng, LatLon own);
    void send(LinkTransport& link, const Bytes& datagram);

    TrafficCounts counts_;
};

}  // namespace orbis::soak
