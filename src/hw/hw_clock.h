#pragma once

#include <cstdint>

namespace orbis {

// The system clock, waits and start-up memory.
class HwClock {
  public:
    // System clock in 10 ms units.
    virtual std::uint32_t hw_ticks() const = 0;
    // Advances the clock by the given units; the 20 ms tick calls it with 2.
    virtual void hw_clock_advance(std::uint32_t units) = 0;
    // Waits n x 10 ms.
    virtual void hw_delay(int n) = 0;
    // size bytes rounded up to a multiple of 8, owned by the layer.
    virtual void* hw_alloc(int size) = 0;

  protected:
    ~HwClock() = default;
};

}  // namespace orbis
