#pragma once

#include "gfx/surface.h"

namespace orbis {

// What the pages draw and ask of the vertical deviation indicator.
class DeviationIndicator {
  public:
    virtual void vdev_draw(Pixel* layer) = 0;
    // Shown on the last frame: the attitude page's fields give it a slot.
    virtual bool vdev_shown_get() const = 0;

  protected:
    ~DeviationIndicator() = default;
};

}  // namespace orbis
