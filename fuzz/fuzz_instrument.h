#pragma once

// The one place the fuzz targets reach the instrument aggregate.

#include <memory>

#include "core/cadence.h"
#include "core/instrument.h"
#include "hw/sim_hardware.h"

namespace orbis::fuzz {

// A simulated board and an instrument on it, not started up: each target starts it with the
// sink it needs.
struct FuzzUnit {
    SimHardware hw;
    std::unique_ptr<Instrument> in = std::make_unique<Instrument>(hw);
};

}  // namespace orbis::fuzz
