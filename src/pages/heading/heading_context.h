#pragma once

namespace orbis {

class AirData;
class Autopilot;
class DeviationIndicator;
class UiStatus;
class Fields;
class FlightData;
class FlightPlan;
class Fonts;
class HeadingBug;
class HwAttitude;
class HwMagnetometer;
class InputDecoder;
class Navigation;
class Obs;
class PromptBox;
class Settings;
class Smoothing;
class Sprites;
class StateSync;
struct NavViewSources;

// What the heading page, its styles, its "DG ADJ" variants and the attitude page's heading tape
// read, draw with and tell.
struct HeadingContext {
    Settings& settings;
    FlightData& flight;
    AirData& air;
    HwAttitude& attitude_hw;
    HwMagnetometer& mag_hw;
    NavViewSources& nav_views;
    Navigation& nav;
    FlightPlan& fp;
    Obs& obs;
    Autopilot& ap;
    HeadingBug& bug;
    DeviationIndicator& vdi;
    Fields& fields;
    UiStatus& dispatch;
    InputDecoder& input;
    StateSync& sync;
    PromptBox& prompt;
    Smoothing& smooth;
    Fonts& fonts;
    Sprites& sprites;
};

}  // namespace orbis
