#pragma once

namespace orbis {

class Alerts;
class DemoFlight;
class UiStatus;
class Fields;
class FlightData;
class Fonts;
class HwAirData;
class HwPanel;
class InputDecoder;
class PromptBox;
class Settings;
class Sprites;
class StateSync;

// What the attitude page's air instruments read, draw with and tell: the air data and its
// settings, the alerter's sound, the data fields' presence flags, the knob, the prompt box and
// the partner unit.
struct AirContext {
    Settings& settings;
    FlightData& flight;
    HwAirData& air_hw;
    HwPanel& panel;  // the altitude alerter's sound
    DemoFlight& demo;
    Alerts& alerts;
    Fields& fields;
    UiStatus& dispatch;
    InputDecoder& input;
    StateSync& sync;
    PromptBox& prompt;
    Fonts& fonts;
    Sprites& sprites;
};

}  // namespace orbis
