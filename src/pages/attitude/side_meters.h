#pragma once

#include "gfx/surface.h"
#include "pages/attitude/air_context.h"

namespace orbis {

class AltitudeReadout;

// The angle-of-attack indicator: ten segments lit from the bottom up by the normalised AoA.
class AoaIndicator {
  public:
    explicit AoaIndicator(const AirContext& c) : c_(c) {}
    void draw(Pixel* front, Pixel* back, Pixel label_colour) const;
    // Where the AoA, limited to +-30 degrees, lies between the two limits, 0..1.
    float normalised() const;

  private:
    AirContext c_;
};

// The load-factor meter beside the horizon, on the left or the right.
class GMeter {
  public:
    enum Form : int { LEFT = 0, RIGHT = 1 };

    GMeter(const AirContext& c, const AltitudeReadout& readout) : c_(c), readout_(readout) {}
    void draw(Pixel* front, Pixel* back, Pixel label_colour, Form form) const;
    // Load factor as a share of the way to its limit, -1..1; 0 at 1 g.
    float normalised(float g) const;
    Pixel colour() const;

  private:
    struct Geometry;
    void draw_marks(Pixel* back, const Geometry& geo, Pixel c) const;
    void draw_pointers(Pixel* front, const Geometry& geo, Pixel c) const;

    AirContext c_;
    const AltitudeReadout& readout_;
};

// The vertical trend: a pointer on a short arc, 1000 feet per minute at full scale.
class VerticalTrend {
  public:
    VerticalTrend(const AirContext& c, const AltitudeReadout& readout) : c_(c), readout_(readout) {}
    // readout_present: the altitude readout is on this page (it moves the scale over when wide).
    void draw(Pixel* front, Pixel* back, Pixel label_colour, bool readout_present) const;

  private:
    AirContext c_;
    const AltitudeReadout& readout_;
};

}  // namespace orbis
