#pragma once

#include "alerts/alerts.h"
#include "core/cadence.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "link/nav_radio.h"
#include "menus/setup_menu.h"
#include "nav/autopilot.h"
#include "nav/cdi_bar.h"
#include "nav/cdi_frame.h"
#include "nav/cdi_page.h"
#include "nav/config_qr.h"
#include "nav/demo_flight.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "pages/attitude/ai_page.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/attitude_display.h"
#include "pages/attitude/page_overlays.h"
#include "pages/attitude/slip_indicator.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_frame.h"
#include "pages/heading/heading_page.h"
#include "pages/traffic/traffic_frame.h"
#include "pages/traffic/traffic_page.h"
#include "screens/screens.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"
#include "ui/brightness.h"
#include "ui/bug_editor.h"
#include "ui/compose.h"
#include "ui/dispatch_stages.h"
#include "ui/inactivity.h"
#include "ui/input_decoder.h"
#include "ui/page_frames.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"
#include "ui/vdi.h"
#include "xpdr/transponder.h"

namespace orbis {

// The whole instrument: every subsystem, the layers and the sprites, created once at start-up.
// Subsystems reach their collaborators through this object; nothing is shared between two
// instruments. The hardware back end is supplied by whoever creates the instrument.
//
// It is large (the layers alone are close to a megabyte): create it on the heap.
class Instrument {
  public:
    explicit Instrument(Hardware& hardware);
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Hosts read these; the subsystems reach their collaborators through the instrument.

    Hardware& hw;
    Settings settings;
    Layers layers;
    Sprites sprites;
    TextLog text_log;  // the texts of the frame being composed, for the host to read
    Fonts fonts;
    PromptBox prompt;
    Screens screens;
    Smoothing smooth;
    Composer compose;
    Cadence cadence;
    FlightData flight;
    AirData air;
    Magnetometer mag;
    FlightPlan fp;
    Navigation nav;
    VlocRecord vloc;
    NavSource nav_source;
    Obs obs;
    NavViewSources nav_views;  // what the navigation view is made from
    Autopilot ap;
    StateSync sync;
    DemoFlight demo;
    ConfigQr config_qr;
    Alerts alerts;
    AddressEditor address_editor;
    InputDecoder input;
    DispatchStages dispatch;
    Brightness brightness;
    Inactivity inactivity;
    AirInstruments air_instruments;
    AdsbDecoder adsb;
    TrafficStore traffic;
    LinkFraming link;
    LinkReader link_reader;
    Gdl90Reader gdl90;
    LinkMessages link_messages;
    NavRadio nav_radio;
    Kestrel kestrel;
    Fields fields;
    Transponder xpdr;
    AttitudeDisplay attitude;
    SlipIndicator slip;
    PageOverlays overlays;
    AiPage ai_page;
    TransponderPageFrame transponder_frame;
    BugEditor bug;
    VerticalDeviation vdi;
    CdiPage cdi_page;
    CdiBar cdi_bar;
    HeadingPage heading;
    TrafficPage traffic_page;
    HeadingFrame heading_frame;
    TrafficFrame traffic_frame;
    CourseDeviationFrame cdi_frame;
    CommonFrameSteps frame_steps;
    SetupMenu menu;

  private:
    // The one wiring step: registrations of hooks, modes, handlers and renderers, and whatever
    // else links one subsystem to another, once all members exist.
    void wire();
};

}  // namespace orbis
