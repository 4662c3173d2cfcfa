#pragma once

#include "gfx/surface.h"

namespace orbis {

class FlightData;
class Fonts;
class Sprites;
struct FieldContext;

// The boxed barometric altitude at the right edge of the attitude page (thousands large, the
// rest to ten feet small), and the "ALT" box that stands for it on the other pages.
class AltitudeReadout {
  public:
    AltitudeReadout(FlightData& flight, const Fonts& fonts, const Sprites& sprites)
        : flight_(flight), fonts_(fonts), sprites_(sprites) {}

    void draw(Pixel* layer, Pixel* box_layer, Pixel label_colour);
    // The label-and-value form, at the slot of the context.
    void draw_box(const FieldContext& ctx) const;

    int thousands() const { return thousands_; }
    int remainder() const { return remainder_; }
    // The last frame drew the wide box; the meters beside it move over.
    bool wide_box() const { return wide_box_; }

  private:
    FlightData& flight_;
    const Fonts& fonts_;
    const Sprites& sprites_;
    int thousands_ = 0;
    int remainder_ = 0;
    bool wide_box_ = false;
};

}  // namespace orbis
