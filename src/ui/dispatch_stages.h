#pragma once

#include "ui/dispatcher.h"

namespace orbis {

class Alerts;
class Brightness;
class DemoFlight;
class Fields;
class FlightData;
class HeadingPage;
class HwPanel;
class HwSensorSetup;
class HwTransponder;
class Inactivity;
class InputDecoder;
class Magnetometer;
class Screens;
class SetupMenu;
class Settings;

// The subsystems the dispatcher's stages and sequences drive.
struct DispatcherContext {
    HwPanel& panel_hw;
    HwTransponder& xpdr_hw;
    HwSensorSetup& sensor_setup_hw;
    Settings& settings;
    InputDecoder& input;
    Inactivity& inactivity;
    Screens& screens;
    Alerts& alerts;
    FlightData& flight;
    DemoFlight& demo;
    Fields& fields;
    SetupMenu& menu;
    Magnetometer& mag;
    Brightness& brightness;
    HeadingPage& heading;
};

// The only consumer of control events: runs each event through the fixed stages, walks the
// editor sequences of the unit function and changes the unit function on a long knob hold.
class DispatchStages final : public Dispatcher {
  public:
    explicit DispatchStages(const DispatcherContext& c);

    void dispatch_event() override;
    void open_menu(int install) override;

  private:
    bool stage_system_screen(int e);
    bool stage_alert_acknowledge(int& e);
    bool stage_transponder_pending(int& e);
    bool stage_demo_restart(int& e);
    void stage_sequence_step();
    bool stage_brightness_open(int& e);
    bool stage_brightness_keys(int& e);
    void stage_left_release();
    void stage_left_release_busy();
    void begin_field_editor();
    bool end_field_editor();
    bool compass_calibration_cancel();
    void stage_unit_function(int& e);
    int stage_modal_chain(int e);
    void stage_page(int& e);

    StepTableId choose_table() const;
    void unit_function_change();
    bool external_mag_in_use() const;

    DispatcherContext c_;
};

}  // namespace orbis
