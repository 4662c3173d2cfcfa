#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "screens/screen_table.h"

namespace orbis {

class Fonts;
class HwUnit;
class PromptBox;
class Settings;
class Sprites;

enum ScreenText : int { SCREEN_TEXT_SPLASH, SCREEN_TEXT_WAIT, SCREEN_TEXT_POWER };

enum ScreenId : int {
#define ORBIS_SCREEN_ENUM(n, name, text) name = n,
    ORBIS_SCREENS(ORBIS_SCREEN_ENUM)
#undef ORBIS_SCREEN_ENUM
};

// The system screens shown instead of the pages: the splash at power-on, and the power-down,
// wait and notice screens.
class Screens {
  public:
    static constexpr std::int32_t kUntilDismissed = 0x7FFFFFFF;
    static constexpr const char* kVersion = "3.2.1";

    Screens(const Fonts& fonts, PromptBox& prompt, Settings& settings, const Sprites& sprites,
            HwUnit& hw_unit)
        : fonts_(fonts),
          prompt_(prompt),
          settings_(settings),
          sprites_(sprites),
          hw_unit_(hw_unit) {}

    void screen_show(int n);
    bool screen_active() const { return screen_countdown_ != 0; }
    // Ends the screen at once (a button or knob release does this).
    void screen_end() { screen_countdown_ = 0; }
    // Once a second.
    void screen_tick();
    // Draws the current screen into a layer and sets its notice into the prompt box.
    void screen_draw(Pixel* layer);

    int screen() const { return screen_; }
    std::int32_t screen_countdown() const { return screen_countdown_; }
    Pixel text_colour() const { return text_colour_; }

  private:
    void draw_splash_text(Pixel* layer);
    void draw_wait_text(Pixel* layer) const;
    void draw_power_text(Pixel* layer) const;
    void set_notice();
    void set_stored_data_notice();
    void set_value_check_notice();
    void draw_demo_label(Pixel* layer) const;
    bool bridge_on_serial_3() const;

    const Fonts& fonts_;
    PromptBox& prompt_;
    Settings& settings_;
    const Sprites& sprites_;
    HwUnit& hw_unit_;
    int screen_ = 0;
    std::int32_t screen_countdown_ = 0;
    int screen_after_ = 0;
    Pixel text_colour_ = 0;
};

}  // namespace orbis
