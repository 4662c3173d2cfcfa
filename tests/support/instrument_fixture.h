#pragma once

#include <memory>

#include "core/instrument.h"
#include "hw/sim_hardware.h"

namespace orbis::test {

// A sink that keeps the last composed frame.
class CaptureSink : public FrameSink {
  public:
    Pixel* begin_frame() override { return surface.data(); }
    void end_frame() override { ++frames; }

    DisplaySurface surface{};
    int frames = 0;
};

// A fresh simulated instrument, started up, as the hosts run it.
struct InstrumentFixture {
    InstrumentFixture() : in(std::make_unique<Instrument>(sim)) { in->cadence.start_up(sink); }

    void run_ticks(int n) {
        for (int i = 0; i < n; ++i)
            in->cadence.run_tick(sink);
    }

    SimHardware sim;
    std::unique_ptr<Instrument> in;
    CaptureSink sink;
};

}  // namespace orbis::test
