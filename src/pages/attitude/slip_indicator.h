#pragma once

#include "gfx/surface.h"

namespace orbis {

class UiStatus;
class FlightData;
class Settings;
class Smoothing;
class Sprites;

// The slip ball under the horizon; it slides up out of the way while the bottom of the display
// is in use.
class SlipIndicator {
  public:
    static constexpr int kRaised = -37;
    static constexpr int kSlideStep = 3;

    SlipIndicator(const UiStatus& dispatch, FlightData& flight, const Settings& settings,
                  Smoothing& smooth, const Sprites& sprites)
        : dispatch_(dispatch),
          flight_(flight),
          settings_(settings),
          smooth_(smooth),
          sprites_(sprites) {}

    void slip_reset() { offset_ = 0; }
    void draw_slip(Pixel* front, Pixel* back);
    int offset() const { return offset_; }
    // Where the last draw put the ball, and which of its two images.
    int ball_x() const { return ball_x_; }
    int ball_image() const { return ball_image_; }

  private:
    void slide();
    void place_ball(float h);

    const UiStatus& dispatch_;
    FlightData& flight_;
    const Settings& settings_;
    Smoothing& smooth_;
    const Sprites& sprites_;
    int offset_ = 0;
    int ball_x_ = 0;
    int ball_image_ = 0;
};

}  // namespace orbis
