#pragma once

#include "gfx/surface.h"
#include "menus/menu_context.h"
#include "menus/menu_state.h"
#include "xpdr/squawk_code.h"

namespace orbis {

// The dialog's working values of the transponder configuration block.
struct SignetValues {
    int vmax = 1;
    int vso = 0;
    int adsb_in = 0;
    int emitter = 0;
    int size_code = 0;
    int lat_offset = 0;
    int nose_offset = 0;
};

// "SIGNET CFG": the transponder's configuration dialog, a step counter 0..13 walked by the
// right button. The working values are loaded from the transponder's configuration block at
// step 1 and each step's value is handed back as the right button leaves it.
class SignetConfig {
  public:
    static constexpr int kLastStep = 13;
    static constexpr int kCompleteStep = 7;
    static constexpr int kCallSignLength = 8;

    SignetConfig(const MenuContext& c, MenuState& st) : c_(c), st_(st) {}

    // Every frame while the item is current.
    void draw(bool entered, Pixel colour);
    void right();
    void step(int direction);
    // The knob click while the dialog holds the knob (past step 1).
    void click();

    int dialog_step() const { return step_; }
    bool holds_knob() const { return step_ > 1; }
    void end() { step_ = 0; }
    // The right soft key's text, or nullptr.
    const char* right_label() const;

    const SignetValues& values() const { return v_; }
    int call_cursor() const { return call_cursor_; }
    const SquawkDigits& default_squawk() const { return squawk_; }

  private:
    void version_lines(int processor);
    void load_working_values();
    void draw_call_sign(Pixel value_colour);
    void draw_address(Pixel value_colour);
    void draw_default_squawk(Pixel value_colour);
    bool draw_choice(Pixel value_colour);
    void store_call_sign();
    void advance_call_cursor();

    MenuContext c_;
    MenuState& st_;
    int step_ = 0;
    SignetValues v_{};
    SquawkDigits squawk_{'0', '0', '0', '0'};
    int call_cursor_ = 0;
    int squawk_cursor_ = 0;
};

}  // namespace orbis
