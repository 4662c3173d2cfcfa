#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Alerts;
class Autopilot;
class AirInstruments;
class Brightness;
class BugEditor;
class Composer;
class ConfigQr;
class Dispatcher;
class Fields;
class FlightData;
class HeadingPage;
class HwAttitude;
class NavSource;
class Obs;
class PageOverlays;
class PromptBox;
class SetupMenu;
class Transponder;
struct Layers;

// What the shared frame steps draw and ask.
struct FrameStepsContext {
    HwAttitude& attitude_hw;
    Layers& layers;
    Composer& compose;
    Dispatcher& dispatch;
    PromptBox& prompt;
    Alerts& alerts;
    PageOverlays& overlays;
    Fields& fields;
    SetupMenu& menu;
    BugEditor& bug;
    Obs& obs;
    Autopilot& ap;
    AirInstruments& air_instruments;
    Brightness& brightness;
    HeadingPage& heading;
    Transponder& xpdr;
    NavSource& nav_source;
    FlightData& flight;
    ConfigQr& config_qr;
};

// The per-frame overlay work every non-attitude frame shares (the open mode refills the prompt
// box), and the tail that ends each of them. One instance, owned by the instrument, serves
// every page frame.
class FrameSteps {
  public:
    explicit FrameSteps(const FrameStepsContext& c) : c_(c) {}

    void overlay_list();
    void tail();
    // The two black rows under the heading page's bottom bar.
    void black_bottom_rows();
    // The soft-key labels of the editors that may be open over the heading and CDI pages.
    void editor_labels();
    // The configuration QR code, while requested.
    void config_qr();

  private:
    FrameStepsContext c_;
};

}  // namespace orbis
