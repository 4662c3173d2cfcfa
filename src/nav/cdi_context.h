#pragma once

namespace orbis {

class FlightData;
class Fonts;
class Settings;
class Smoothing;
class Sprites;
struct NavViewSources;

// What the course deviation page and bar read and draw with: the navigation data by source,
// the demo flight, the deviation smoothing and the style.
struct CdiContext {
    const Settings& settings;
    const FlightData& flight;
    const NavViewSources& nav_views;
    Smoothing& smooth;
    const Fonts& fonts;
    const Sprites& sprites;
};

}  // namespace orbis
