#pragma once

#include "gfx/surface.h"

namespace orbis {

class Dispatcher;
class Fields;
class Fonts;
class Hardware;
class Settings;
class SlipIndicator;
class Sprites;

// The bottom-of-display overlays every page frame draws: the battery status and the soft-key
// labels over the two buttons with the page indicator.
class PageOverlays {
  public:
    static constexpr Pixel kShadow = 0xFF303030;

    PageOverlays(Dispatcher& dispatch, Fields& fields, const Fonts& fonts, const Settings& settings,
                 SlipIndicator& slip, const Sprites& sprites, Hardware& hw)
        : dispatch_(dispatch),
          fields_(fields),
          fonts_(fonts),
          settings_(settings),
          slip_(slip),
          sprites_(sprites),
          hw_(hw) {}

    // Only while no mode or menu needs the bottom of the display.
    void battery_status(Pixel* layer);
    void soft_key_labels(Pixel* front, Pixel* back);

  private:
    void label(Pixel* layer, const char* text, int x, int y, Pixel colour);
    bool knob_mode_open() const;
    void left_label(Pixel* layer, bool transponder_page);
    void right_label(Pixel* layer, bool transponder_page);

    Dispatcher& dispatch_;
    Fields& fields_;
    const Fonts& fonts_;
    const Settings& settings_;
    SlipIndicator& slip_;
    const Sprites& sprites_;
    Hardware& hw_;
};

}  // namespace orbis
