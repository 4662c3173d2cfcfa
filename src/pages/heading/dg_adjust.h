#pragma once

#include "gfx/surface.h"

namespace orbis {

class FlightData;
class HwAttitude;
class HwMagnetometer;
class InputDecoder;
class PromptBox;
class Settings;
class StateSync;

// What a heading adjustment reads, turns and tells.
struct DgAdjustContext {
    FlightData& flight;
    HwAttitude& attitude_hw;
    HwMagnetometer& mag_hw;
    InputDecoder& input;
    PromptBox& prompt;
    Settings& settings;
    StateSync& sync;
};

// "DG ADJ": the pilot turns the gyro heading to match the compass. Two instances, the heading
// page's and the attitude page heading tape's; the tape's uses up every event while it is open,
// the page's passes what it does not use on to the next handler.
class DgAdjust {
  public:
    static constexpr Pixel kPromptColour = 0xFFFF00FF;

    enum Variant { VARIANT_TAPE, VARIANT_PAGE };

    DgAdjust(const DgAdjustContext& c, Variant variant) : c_(c), variant_(variant) {}

    void enter();
    void exit();
    bool active() const { return active_; }
    bool changed() const { return changed_; }
    float adjusted_heading() const { return adjusted_; }
    // The prompt box's title, value and arrows, each frame while open.
    void prompt();

    bool mode_active() const { return active_; }
    int mode_event(int e);
    void mode_end() { exit(); }

  private:
    bool magnetic_reference() const;

    DgAdjustContext c_;
    Variant variant_;
    bool active_ = false;
    bool changed_ = false;
    float adjusted_ = 0.0f;
};

// The value text: the heading folded into 0 ... 360, rounded, three digits, 0 shown as 360.
void dg_adjust_text(float heading, char* out, int size);

}  // namespace orbis
