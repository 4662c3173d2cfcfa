#pragma once

#include "gfx/surface.h"

namespace orbis {

class Instrument;

// The bottom-of-display overlays every page frame draws: the battery status and the soft-key
// labels over the two buttons with the page indicator.
class PageOverlays {
  public:
    static constexpr Pixel kShadow = 0xFF303030;

    explicit PageOverlays(Instrument& in) : in_(in) {}

    // Only while no mode or menu needs the bottom of the display.
    void battery_status(Pixel* layer);
    void soft_key_labels(Pixel* front, Pixel* back);

  private:
    void label(Pixel* layer, const char* text, int x, int y, Pixel colour);
    bool knob_mode_open() const;
    void left_label(Pixel* layer, bool transponder_page);
    void right_label(Pixel* layer, bool transponder_page);

    Instrument& in_;
};

}  // namespace orbis
