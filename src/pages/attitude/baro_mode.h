#pragma once

#include <cstddef>

#include "gfx/surface.h"
#include "pages/attitude/air_context.h"

namespace orbis {

// The altimeter-setting limits and the standard setting, in the two units the setting is shown in.
struct BaroLimits {
    int low;
    int high;
};
inline constexpr BaroLimits kBaroLimitsInhg100{2810, 3100};
inline constexpr BaroLimits kBaroLimitsHpa{946, 1050};

// The setting as the prompt and the "BARO" field show it ("29.92", "1013", "0985"), with the
// arrows that go with it: decrease (left) and increase (right).
struct BaroText {
    char text[16] = {};
    bool left_arrow = false;
    bool right_arrow = false;
};
BaroText baro_text(float setting, bool hpa);

// "SET BARO": the knob steps the altimeter setting, a knob hold selects the standard setting and
// the right button swaps the standard and the saved setting ("STD" / "RECALL").
class BaroMode {
  public:
    static constexpr Pixel kPromptColour = 0xFFFF00FF;
    static constexpr Pixel kKeyColour = 0xFF06F4CE;
    static constexpr Pixel kKeyShadow = 0xFF303030;
    static constexpr int kKeyX = 260;
    static constexpr int kKeyY = 225;

    explicit BaroMode(const AirContext& c) : c_(c) {}

    void enter();
    void exit();
    // The step tables' changed test: not while an altitude-commanding autopilot takes the value.
    bool changed_for_sequence() const;
    // The step tables' offered test.
    bool offered() const;
    // The attitude page's knob handler: a turn opens the mode when it is offered.
    int attitude_knob(int e);

    // Each frame while the mode is open.
    void prompt();
    void key_label(Pixel* layer) const;

    bool mode() const { return mode_; }
    bool changed() const { return changed_; }
    bool touched() const { return touched_; }
    bool standard() const { return std_; }
    // The right button's label while the mode is open.
    const char* key_text() const { return std_ ? "RECALL" : "STD"; }
    bool hpa_shown() const;

    bool mode_active() const { return mode_; }
    int mode_event(int e);
    void mode_end() { exit(); }

  private:
    void mark_changed();

    AirContext c_;
    bool mode_ = false;
    bool std_ = false;
    bool changed_ = false;
    bool touched_ = false;
};

}  // namespace orbis
