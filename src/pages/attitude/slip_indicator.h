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
    // Where the last draw put the ball, and which of its two images.
    int ball_x() const { return ball_x_; }
    int ball_image() const { return ball_image_; }

  private:
    void slide();
    void place_ball(float h);

    Instrument& in_;
    int offset_ = 0;
    int ball_x_ = 0;
    int ball_image_ = 0;
};

}  // namespace orbis
