#pragma once

#include <array>

#include "gfx/surface.h"
#include "nav/cdi_context.h"

namespace orbis {

class Obs;

// The course deviation page, the whole display of the "CDI" unit function: a compass card with
// the selected course at the top, the bearing pointers, the reticle, a lateral needle with the
// navigation annunciations and a vertical deviation bar. It has no controls of its own: knob
// events reach "OBS" and the other editors through the dispatcher.
class CdiPage {
  public:
    static constexpr float kCx = 160.0f;
    static constexpr float kCy = 120.0f;
    static constexpr Pixel kGpsColour = 0xFFFF00FF;
    static constexpr Pixel kVlocColour = 0xFF00FF00;
    static constexpr Pixel kWarning = 0xFFFFFF00;

    CdiPage(const CdiContext& c, Obs& obs) : c_(c), obs_(obs) {}

    void cdi_page_draw(Pixel* front, Pixel* back);

    // The lateral needle's deviation and what the page says about it.
    struct Lateral {
        bool shown = false;
        float deviation = 0.0f;  // full-scale units, limited
        Pixel colour = 0;
        const char* left = "";
        Pixel left_colour = 0;
        const char* right = "";
        Pixel right_colour = 0;
        const char* alert = "";  // the navigator's waypoint or message alert
    };
    // The vertical bar's deviation.
    struct Vertical {
        bool shown = false;
        float deviation = 0.0f;
        Pixel colour = 0;
    };
    // What the last draw showed.
    float course() const { return course_; }
    const Lateral& lateral() const { return lateral_; }
    const Vertical& vertical() const { return vertical_; }
    float needle_x() const;
    float bar_y() const;

  private:
    void refresh_colours();
    void card(Pixel* back);
    void marks(Pixel* back) const;
    void bearing_pointers(Pixel* back);
    void turned_over(Pixel* layer, int image, float cx, float cy, float degrees);
    Lateral gps_lateral(bool demo);
    void gps_status(Lateral& l) const;
    Lateral vloc_lateral(bool demo);
    Vertical vertical_deviation(bool demo) const;
    void draw_lateral(Pixel* front) const;
    void draw_vertical(Pixel* front) const;

    CdiContext c_;
    Obs& obs_;
    int colour_style_ = -1;
    Pixel card_ = 0xFFB0B0B0;
    Pixel text_ = 0xFFFFFFFF;
    float course_ = 0.0f;
    Lateral lateral_{};
    Vertical vertical_{};
    std::array<Pixel, 16 * 16> cell_{};
    std::array<Pixel, 32 * 32> scratch_{};
};

}  // namespace orbis
