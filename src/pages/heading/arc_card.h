#pragma once

#include <array>

#include "gfx/surface.h"

namespace orbis {

class Autopilot;
class FlightData;
class Fonts;
class HeadingBug;
struct NavViewSources;
class Settings;
class Sprites;
struct HeadingState;
struct NavView;

// The "ARC" style's card: the top of a compass circle about (160, 190), shown above row 100 and
// fading out to the sides; the bearing pointers and bugs on it, held at the ends of the visible
// part with an arrow towards the rest; and the navigation mode text under it.
class ArcCard {
  public:
    static constexpr float kCx = 160.0f;
    static constexpr float kCy = 190.0f;
    static constexpr float kPointerRadius = 168.0f;
    static constexpr float kHeldRight = 50.0f;
    static constexpr float kHeldLeft = 310.0f;

    ArcCard(Autopilot& ap, HeadingBug& bug, FlightData& flight, const Fonts& fonts,
            NavViewSources& nav_views, const Settings& settings, const Sprites& sprites)
        : ap_(ap),
          bug_(bug),
          flight_(flight),
          fonts_(fonts),
          nav_views_(nav_views),
          settings_(settings),
          sprites_(sprites) {}

    // Labels and ticks on layer_back for the state's up angle.
    void draw_card(Pixel* back, const HeadingState& s);
    // The VOR and GPS bearings, the autopilot target and the heading bug on layer_front, then
    // layer_front composited over layer_back.
    void draw_pointers(Pixel* front, Pixel* back, const HeadingState& s);
    // The course mode of the second display, or "VFR" with the box for the knob's label.
    void mode_text(Pixel* front, const HeadingState& s);
    // The knob's "< SCALE >" when the last mode text left room for it; drawn after the bottom
    // bar, which would cover it.
    void scale_label(Pixel* front) const;

    // Where a pointer at a screen angle sits on the arc: inside the visible part, or held at
    // its right (held = 1) or left (held = -1) end.
    struct Placed {
        float angle;
        int held;
    };
    static Placed place_on_arc(float screen_degrees);

    enum Pointer : int { POINTER_VOR, POINTER_GPS, POINTER_TARGET, POINTER_BUG, POINTER_COUNT };
    // What the last draw of the pointers did with each.
    struct Shown {
        bool drawn = false;
        float angle = 0.0f;
        int held = 0;
    };
    const Shown& shown(Pointer p) const { return shown_[p]; }
    // The mode text of the last frame ("" for none).
    const char* mode() const { return mode_; }

  private:
    void label(Pixel* back, int degrees, float screen, Pixel card);
    void ticks(Pixel* back, float up, Pixel card) const;
    void pointer(Pixel* front, Pointer which, float screen, int image, Pixel tint, Pixel indicator);
    const char* course_mode(const NavView& nav, bool demo, bool vloc) const;

    Autopilot& ap_;
    HeadingBug& bug_;
    FlightData& flight_;
    const Fonts& fonts_;
    NavViewSources& nav_views_;
    const Settings& settings_;
    const Sprites& sprites_;
    std::array<Shown, POINTER_COUNT> shown_{};
    std::array<Pixel, 16 * 16> cell_{};
    const char* mode_ = "";
    bool scale_due_ = false;
    Pixel scale_colour_ = 0;
};

}  // namespace orbis
