#pragma once

#include "common/geo.h"
#include "gfx/surface.h"
#include "pages/heading/heading_draw.h"
#include "pages/heading/map_labels.h"

namespace orbis {

class FlightData;
class FlightPlan;
class Fonts;
struct NavViewSources;
class Navigation;
class Settings;
struct HeadingState;

// The "ARC" style's moving map: the flight plan's legs (the active ones magenta, the rest
// grey) with waypoint symbols and labels, or without a plan the direct course line to the
// active waypoint, about the aircraft (at (160, 190) on the heading page), 150 pixels to the
// range. The traffic page lays it over its rings.
class MovingMap {
  public:
    static constexpr float kOriginX = 160.0f;
    static constexpr float kOriginY = 190.0f;
    static constexpr float kPixelsPerRange = 150.0f;
    static constexpr Pixel kActive = 0xFFFF00FF;
    static constexpr Pixel kInactive = 0xFFB0B0B0;
    static constexpr int kNameChars = 5;
    static constexpr int kDirectKey = 1;
    // An arc leg with more steps than this is not drawn: a radius this far beyond the display
    // is a fault of the data, and drawing it would stall the frame.
    static constexpr float kMostArcSteps = 200000.0f;

    MovingMap(FlightData& flight, const Fonts& fonts, FlightPlan& fp, Navigation& nav,
              NavViewSources& nav_views, const Settings& settings)
        : flight_(flight),
          fonts_(fonts),
          fp_(fp),
          nav_(nav),
          nav_views_(nav_views),
          settings_(settings) {}

    // The map about the aircraft at the origin, 150 pixels to the state's range scale.
    void draw(Pixel* front, Pixel* back, const HeadingState& s,
              PointF origin = {kOriginX, kOriginY});

    const MapLabels& labels() const { return labels_; }
    // The display position of a waypoint of the plan for the last frame's view.
    PointF waypoint_point(int index) const;

  private:
    struct View {
        Pixel* front = nullptr;
        Pixel* back = nullptr;
        PointF origin{kOriginX, kOriginY};
        float phi = 0.0f;
        float range = 1.0f;
        LatLon aircraft{0.0f, 0.0f};
        Pixel text = 0;
    };

    PointF to_screen(float east, float north) const;
    bool usable(int i) const;
    void flight_plan(int from, int to, int n);
    void direct_course(const HeadingState& s, int to, int n);
    void plan_leg(int a, int b, Pixel c);
    void straight_leg(int a, int b, Pixel c, bool with_symbol);
    void arc_leg(int a, int b, Pixel c);
    void symbol(PointF p, Pixel c, int key, const char* name, bool nearly_horizontal);
    void label(int entry, MapLabels::Point at, const char* name, bool nearly_horizontal);

    FlightData& flight_;
    const Fonts& fonts_;
    FlightPlan& fp_;
    Navigation& nav_;
    NavViewSources& nav_views_;
    const Settings& settings_;
    MapLabels labels_;
    View v_{};
    bool arc_end_known_ = false;
    PointF arc_end_{0.0f, 0.0f};
};

}  // namespace orbis
