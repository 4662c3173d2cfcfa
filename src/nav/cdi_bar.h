#pragma once

#include <array>

#include "gfx/surface.h"
#include "nav/cdi_context.h"

namespace orbis {

class UiStatus;

// The course deviation bar: a small horizontal deviation scale with a TO or FROM arrow near the
// bottom of the attitude page and of the heading page's "ARC" style, while the second display
// unit is on serial port 1. It slides up out of the way of an open editor's prompt box.
class CdiBar {
  public:
    static constexpr int kRaised = -37;
    static constexpr int kSlideStep = 3;
    static constexpr int kScaleX = 110;
    static constexpr int kAttitudeTop = 190;
    static constexpr int kHeadingTop = 212;
    static constexpr float kLimit = 1.3f;
    static constexpr Pixel kGpsColour = 0xFFFF00FF;
    static constexpr Pixel kVlocColour = 0xFF00FF00;
    static constexpr int kArrowSize = 24;

    CdiBar(const CdiContext& c, const UiStatus& dispatch) : c_(c), dispatch_(dispatch) {}

    void cdi_bar_draw(Pixel* front, Pixel* back);

    enum Arrow : int { ARROW_NONE, ARROW_TO, ARROW_FROM };
    // What the last draw showed.
    struct Shown {
        bool drawn = false;
        int top = 0;
        float deviation = 0.0f;
        int arrow = ARROW_NONE;
        Pixel colour = 0;
        float x = 0.0f;  // the arrow's centre
        float y = 0.0f;
        const char* message = "";
    };
    const Shown& shown() const { return shown_; }
    int offset() const { return offset_; }

  private:
    void slide();
    bool deviation(Shown& s);
    void scale(Pixel* back, int top, bool framed) const;
    void arrow(Pixel* front, const Shown& s);
    void gps_message(Pixel* front, Shown& s) const;

    CdiContext c_;
    const UiStatus& dispatch_;
    int offset_ = 0;
    Shown shown_{};
    Pixel arrow_colour_ = 0;
    std::array<Pixel, kArrowSize * kArrowSize> arrow_{};
    std::array<Pixel, 32 * 32> scratch_{};
};

}  // namespace orbis
