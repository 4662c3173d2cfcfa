#pragma once

#include <array>
#include <cstdint>

#include "traffic/traffic_record.h"

namespace orbis {

inline constexpr int kDemoTargets = 4;

// The four targets of one demo traffic write, in template order.
struct DemoTrafficBatch {
    std::array<TrafficRecord, kDemoTargets> targets{};
};

// The targets placed about the demo ownship position (degrees).
DemoTrafficBatch demo_traffic_batch(float ownship_latitude, float ownship_longitude);

}  // namespace orbis
