#pragma once

#include <cstddef>
#include <cstdint>

#include "link/gdl90.h"
#include "link/link_counters.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"

namespace orbis {

// What a received message can change, and where the dispatcher counts what it did.
struct LinkDispatchContext {
    TrafficStore& traffic;
    Gdl90Reader& gdl90;
    AdsbDecoder& adsb;
    LinkCounters& counters;
};

// Takes one complete frame (message bytes and the two check bytes); unless `verified`, its
// frame check is verified first. True when the message was accepted. Handles the messages that
// carry a traffic record: the ownship (10, 39) and the targets (20, 32, 33).
bool link_dispatch_frame(LinkDispatchContext& ctx, const std::uint8_t* frame, std::size_t n,
                         bool verified, const OwnshipSources& src);

}  // namespace orbis
