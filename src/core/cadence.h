#pragma once

#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

class Instrument;

// Where composed frames go. The host supplies the surface (it owns every buffer outside the
// firmware) and learns when a frame is complete; whatever it does in between is its own
// business (timing the composition, for instance).
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The 320 x 240 surface the next frame is composed into.
    virtual Pixel* begin_frame() = 0;
    // The frame in that surface is complete.
    virtual void end_frame() = 0;
};

// The start-up and once-a-second tables, as their routines run; for tests that check the order.
enum CadenceTable { TABLE_START_UP, TABLE_ONE_SECOND };

class CadenceTrace {
  public:
    virtual ~CadenceTrace() = default;
    virtual void routine(CadenceTable table, int row) = 0;
    virtual void periodic(int period_ms) { (void)period_ms; }
};

// The firmware's timing, the same for every host: start-up, the frame pass, the 20 ms tick and
// the 1 s tick. Hosts call run_tick() once per 20 ms of their time base; the 1 s work follows
// every 50th tick so that a run depends only on the number of ticks.
class Cadence {
  public:
    static constexpr int kPassesPerTick = 10;
    static constexpr int kTicksPerSecond = 50;

    explicit Cadence(Instrument& in) : in_(in) {}

    // The start-up initialisers followed by the first frame pass, which presents at once.
    void start_up(FrameSink& sink);
    // One 20 ms tick, and the 1 s tick after every 50th.
    void run_tick(FrameSink& sink);

    // The parts, for hosts and tests that need them separately.
    void run_initialisers();
    bool frame_pass(FrameSink& sink);  // true when the pass composed a frame
    void tick_20ms(FrameSink& sink);
    void tick_1s();

    std::uint64_t ticks() const { return ticks_; }
    std::uint64_t passes() const { return passes_; }
    std::uint64_t frames() const { return frames_; }
    int repaint_countdown() const { return repaint_countdown_; }

    void set_trace(CadenceTrace* trace) { trace_ = trace; }

  private:
    void work_200ms();
    void work_500ms();

    Instrument& in_;
    CadenceTrace* trace_ = nullptr;
    int repaint_countdown_ = 1;
    std::uint64_t ticks_ = 0;
    std::uint64_t passes_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace orbis
