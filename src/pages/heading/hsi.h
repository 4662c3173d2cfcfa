#pragma once

#include <array>

#include "gfx/surface.h"

namespace orbis {

class FlightData;
class Fonts;
struct NavViewSources;
class Obs;
class Settings;
class Smoothing;
class Sprites;
struct HeadingState;
struct NavView;

// The course deviation display of the "HSI" style: course pointer and tail, the four dots, the
// deviation bar, the TO/FROM head and the navigation annunciations, about (160, 120).
class Hsi {
  public:
    static constexpr float kDotSpacing = 30.0f;
    static constexpr float kBarLimit = 70.0f;
    static constexpr Pixel kDotColour = 0xFF808080;
    static constexpr int kDotSize = 16;
    static constexpr int kHeadSize = 24;
    static constexpr int kLocDivisor = 25;

    Hsi(FlightData& flight, const Fonts& fonts, NavViewSources& nav_views, Obs& obs,
        const Settings& settings, Smoothing& smooth, const Sprites& sprites)
        : flight_(flight),
          fonts_(fonts),
          nav_views_(nav_views),
          obs_(obs),
          settings_(settings),
          smooth_(smooth),
          sprites_(sprites) {}

    void draw(Pixel* front, Pixel* back, const HeadingState& s);

    // What the last draw computed.
    struct Result {
        float course = 0.0f;
        float dots = 0.0f;
        float bar = 0.0f;  // lateral offset of the bar in pixels
        int to_from = 0;   // 0 none, 1 TO, 2 FROM
        const char* left = "";
        const char* right = "";
        const char* alert = "";  // the navigator's waypoint or message alert
    };
    const Result& result() const { return r_; }

  private:
    struct Deviation {
        float dots = 0.0f;
        int to_from = 0;
        const char* left = "";
        const char* right = "";
        const char* alert = "";
        bool yellow_left = false;  // stale flight-bag data, or loss of integrity
        bool drawn = true;
    };
    Deviation gps_deviation(const NavView& nav, const HeadingState& s, bool demo) const;
    static void gps_mode_information(const NavView& nav, Deviation& d);
    Deviation vloc_deviation(const NavView& nav, float course, bool demo);
    void prepare(Pixel pointer);
    // Dots and course pointer, then the annunciations, TO/FROM, tail and bar in that order.
    void draw_geometry(Pixel* front, Pixel* back, float theta, const Deviation& d, Pixel pointer,
                       Pixel text);
    void annunciate(Pixel* layer, const Deviation& d, Pixel text) const;

    FlightData& flight_;
    const Fonts& fonts_;
    NavViewSources& nav_views_;
    Obs& obs_;
    const Settings& settings_;
    Smoothing& smooth_;
    const Sprites& sprites_;
    Result r_{};
    Pixel head_colour_ = 0;
    bool dot_ready_ = false;
    std::array<Pixel, kDotSize * kDotSize> dot_{};
    std::array<Pixel, kHeadSize * kHeadSize> head_{};
};

}  // namespace orbis
