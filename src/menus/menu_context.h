#pragma once

namespace orbis {

class AddressEditor;
class AirInstruments;
class Autopilot;
class ConfigQr;
class DemoFlight;
class UiStatus;
class Fields;
class FlightData;
class FlightPlan;
class Fonts;
class Hardware;
class HeadingPage;
class Inactivity;
class InputDecoder;
class Kestrel;
class LinkMessages;
class Magnetometer;
class NavSource;
class Navigation;
class PromptBox;
class Settings;
class StateSync;

// What the setup menu shows, changes and runs its procedures on. The procedures calibrate and
// test the sensors and configure the transponder, so the menu keeps every hardware role.
struct MenuContext {
    Hardware& hw;
    Settings& settings;
    PromptBox& prompt;
    Fonts& fonts;
    UiStatus& dispatch;
    InputDecoder& input;
    Inactivity& inactivity;
    Magnetometer& mag;
    FlightData& flight;
    DemoFlight& demo;
    AirInstruments& air_instruments;
    Fields& fields;
    HeadingPage& heading;
    Navigation& nav;
    NavSource& nav_source;
    FlightPlan& fp;
    Autopilot& ap;
    StateSync& sync;
    ConfigQr& config_qr;
    AddressEditor& address_editor;
    Kestrel& kestrel;
    LinkMessages& link_messages;
};

}  // namespace orbis
