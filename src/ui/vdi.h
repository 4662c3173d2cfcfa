#pragma once

#include <array>

#include "gfx/surface.h"
#include "ui/deviation_indicator.h"

namespace orbis {

class FlightData;
class HeadingPage;
struct NavViewSources;
class Settings;
class Smoothing;
class Sprites;

// The vertical deviation indicator: a small scale with the GPS vertical deviation (magenta) or
// the VLOC glideslope deviation (green), drawn by the attitude and heading pages when the
// second display feeds navigation data.
class VerticalDeviation final : public DeviationIndicator {
  public:
    static constexpr int kScratchSize = 24;
    static constexpr Pixel kVlocTint = 0xFF00FF00;
    static constexpr Pixel kFrameColour = 0xFF808080;
    static constexpr Pixel kFrameColourVintage = 0xFFC0A03E;
    static constexpr float kChevronLimit = 1.1f;

    VerticalDeviation(FlightData& flight, HeadingPage& heading, NavViewSources& nav_views,
                      const Settings& settings, Smoothing& smooth, const Sprites& sprites)
        : flight_(flight),
          heading_(heading),
          nav_views_(nav_views),
          settings_(settings),
          smooth_(smooth),
          sprites_(sprites) {}

    // Start-up: the GPS deviation's smoothing channel set up, the indicator not shown.
    void vdev_init();
    // Draws the scale and marker into the layer, or nothing; either way vdev_shown follows.
    void vdev_draw(Pixel* layer) override;
    bool vdev_shown_get() const override { return shown_; }

    // Where the marker went in the last draw that drew one (for tests and the layout).
    struct Marker {
        int image = -1;
        int x = 0;
        int y = 0;
        bool turned = false;
        Pixel tint = 0;
    };
    const Marker& last_marker() const { return marker_; }

  private:
    struct Place {
        int x;
        int y;
    };
    bool place(Place& at) const;
    void draw_marker(Pixel* layer, Place at, float v, bool vloc);
    void blit(Pixel* layer, int image, int x, int y, bool turned, Pixel tint);

    FlightData& flight_;
    HeadingPage& heading_;
    NavViewSources& nav_views_;
    const Settings& settings_;
    Smoothing& smooth_;
    const Sprites& sprites_;
    bool shown_ = false;
    Marker marker_{};
    std::array<Pixel, kScratchSize * kScratchSize> scratch_{};
};

}  // namespace orbis
