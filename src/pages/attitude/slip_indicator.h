#pragma once

#include "gfx/surface.h"

namespace orbis {

class Instrument;

// The slip ball under the horizon; it slides up out of the way while the bottom of the display
// is in use.
class SlipIndicator {
  public:
    static constexpr int kRaised = -37;
    static constexpr int kSlideStep = 3;

    explicit SlipIndicator(Instrument& in) : in_(in) {}

    void slip_reset() { offset_ = 0; }
    void draw_slip(Pixel* front, Pixel* back);
    int offset() const { return offset_; }

  private:
    void slide();

    Instrument& in_;
    int offset_ = 0;
};

}  // namespace orbis
