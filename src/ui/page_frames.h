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
class UiStatus;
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
    UiStatus& dispatch;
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

// The shared frame steps over the subsystems they draw and ask: the overlays of every editor
// and menu, the battery status, the alerts and the composition's bar and flattening. One
// instance, owned by the instrument, serves every page frame.
class CommonFrameSteps final : public FrameSteps {
  public:
    explicit CommonFrameSteps(const FrameStepsContext& c) : c_(c) {}

    void overlay_list() override;
    void tail() override;
    void black_bottom_rows() override;
    // The soft-key labels of the editors that may be open over the heading and CDI pages.
    void editor_labels() override;
    // The configuration QR code, while requested.
    void config_qr() override;
    void bottom_bar() override;
    void flatten() override;

  private:
    FrameStepsContext c_;
};

}  // namespace orbis
