#pragma once

#include <memory>
#include <utility>

#include "core/cadence.h"
#include "core/instrument.h"
#include "gfx/surface.h"
#include "hw/sim_hardware.h"

namespace orbis::test {

// A sink that keeps the last composed frame. Like the host's fresh surface, the surface holds
// garbage before each frame: a poison word that no composition should leave behind.
class CaptureSink : public FrameSink {
  public:
    static constexpr Pixel kPoison = 0x5A17C0DEu;

    Pixel* begin_frame() override {
        surface.px.fill(kPoison);
        return surface.data();
    }
    void end_frame() override { ++frames; }

    bool poisoned() const {
        for (Pixel p : surface.px) {
            if (p == kPoison) return true;
        }
        return false;
    }

    DisplaySurface surface{};
    int frames = 0;
};

// The one place tests make instruments (and reach the aggregate's header): a board of the test's
// choosing, built from the arguments given, and an instrument on it, not started up.
template <class Board>
struct InstrumentOn {
    template <class... Args>
    explicit InstrumentOn(Args&&... args) : board(std::forward<Args>(args)...) {}

    Board board;
    std::unique_ptr<Instrument> in = std::make_unique<Instrument>(board);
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
