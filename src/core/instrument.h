#pragma once

#include <memory>

namespace orbis {

class AddressEditor;
class AdsbDecoder;
class AiPage;
class AirData;
class AirInstruments;
class Alerts;
class AttitudeDisplay;
class Autopilot;
class Brightness;
class BugEditor;
class Cadence;
class CdiBar;
class CdiPage;
class Composer;
class ConfigQr;
class CourseDeviationFrame;
class DemoFlight;
class Dispatcher;
class Fields;
class FlightData;
class FlightPlan;
class Fonts;
class FrameSteps;
class Gdl90Reader;
class Hardware;
class HeadingFrame;
class HeadingPage;
class Inactivity;
class InputDecoder;
class Kestrel;
struct Layers;
class LinkFraming;
class LinkMessages;
class LinkReader;
class Magnetometer;
class NavRadio;
class NavSource;
struct NavViewSources;
class Navigation;
class Obs;
class PageOverlays;
class PromptBox;
class Screens;
class Settings;
class SetupMenu;
class SlipIndicator;
class Smoothing;
class Sprites;
class StateSync;
class TextLog;
class TrafficFrame;
class TrafficPage;
class TrafficStore;
class Transponder;
class TransponderPageFrame;
class VerticalDeviation;
class VlocRecord;

// The whole instrument: every subsystem, the layers and the sprites, created once at start-up in
// one allocation and destroyed with it. Subsystems reach their collaborators through this object;
// nothing is shared between two instruments. The hardware back end is supplied by whoever
// creates the instrument.
//
// The members are references to forward-declared subsystems, so that this header depends on no
// subsystem: a file that uses a member includes that subsystem's header.
class Instrument {
    struct Parts;
    std::unique_ptr<Parts> parts_;  // first: the references below are bound to its members

  public:
    explicit Instrument(Hardware& hardware);
    ~Instrument();
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Hosts read these; the subsystems reach their collaborators through the instrument.

    Hardware& hw;
    Settings& settings;
    Layers& layers;
    Sprites& sprites;
    TextLog& text_log;  // the texts of the frame being composed, for the host to read
    Fonts& fonts;
    PromptBox& prompt;
    Screens& screens;
    Smoothing& smooth;
    Composer& compose;
    FrameSteps& frame_steps;  // the overlay work and tail every page frame shares
    Cadence& cadence;
    FlightData& flight;
    AirData& air;
    Magnetometer& mag;
    FlightPlan& fp;
    Navigation& nav;
    VlocRecord& vloc;
    NavSource& nav_source;
    Obs& obs;
    NavViewSources& nav_views;  // what the navigation view is made from
    Autopilot& ap;
    StateSync& sync;
    DemoFlight& demo;
    ConfigQr& config_qr;
    Alerts& alerts;
    AddressEditor& address_editor;
    InputDecoder& input;
    Dispatcher& dispatch;
    Brightness& brightness;
    Inactivity& inactivity;
    AirInstruments& air_instruments;
    AdsbDecoder& adsb;
    TrafficStore& traffic;
    LinkFraming& link;
    LinkReader& link_reader;
    Gdl90Reader& gdl90;
    LinkMessages& link_messages;
    NavRadio& nav_radio;
    Kestrel& kestrel;
    Fields& fields;
    Transponder& xpdr;
    AttitudeDisplay& attitude;
    SlipIndicator& slip;
    PageOverlays& overlays;
    AiPage& ai_page;
    TransponderPageFrame& transponder_frame;
    BugEditor& bug;
    VerticalDeviation& vdi;
    CdiPage& cdi_page;
    CdiBar& cdi_bar;
    HeadingPage& heading;
    TrafficPage& traffic_page;
    HeadingFrame& heading_frame;
    TrafficFrame& traffic_frame;
    CourseDeviationFrame& cdi_frame;
    SetupMenu& menu;

  private:
    // The one wiring step: registrations of hooks, modes, handlers and renderers, and whatever
    // else links one subsystem to another, once all members exist.
    void wire();
};

}  // namespace orbis
