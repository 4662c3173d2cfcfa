#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "menus/menu_items.h"
#include "menus/menu_state.h"
#include "menus/signet_config.h"

namespace orbis {

class Instrument;

// The installation and calibration procedures behind the procedure items: each fills the
// prompt box and its message lines every frame while its item is current, and answers the right
// button and the knob while entered.
class MenuProcedures {
  public:
    static constexpr int kGyroAlignTimeout = 300000;
    static constexpr int kGtmConnectingFrames = 71;
    static constexpr int kGtmGiveUpFrames = 140;
    // The remote magnetometer's installation steps (the levelling step counter).
    static constexpr int kInstallStart = 0;
    static constexpr int kInstallAlign = 1;
    static constexpr int kInstallInterference = 2;
    static constexpr int kInstallOrient = 3;
    static constexpr int kInstallAngles = 4;
    static constexpr int kInstallRoll = 5;
    static constexpr int kInstallPitch = 6;
    static constexpr int kInstallSave = 7;
    static constexpr int kInstallComplete = 8;
    static constexpr int kInstallIncomplete = 10;
    static constexpr int kInstallFinal = 11;

    MenuProcedures(Instrument& in, MenuState& st, MenuItems& items)
        : in_(in), st_(st), items_(items), signet_(in, st) {}

    // menu_load's share: the orientation row from calibration item 13.
    void load();
    // Draws item (a procedure) for this frame; the title is already the label.
    void draw(int item, bool entered, Pixel colour);
    // EV_RIGHT_UP and EV_RIGHT_HOLD while the item is entered.
    void right(int item);
    void right_hold(int item);
    // The knob while the item is entered.
    void step(int item, int direction);
    // A running procedure keeps the knob click for itself (it neither enters nor leaves).
    bool holds_knob() const;
    void held_click(int item);
    // Entering and leaving by the knob click.
    void entered(int item);
    void left(int item);
    // menu_close's share.
    void close();

    // The soft keys of the entered procedure: the right label (nullptr: none) and its colour;
    // whether the right label shows only its shadow or only its bright copy.
    struct RightKey {
        const char* text = nullptr;
        Pixel colour = 0;
        bool shadow = true;
        bool bright = true;
    };
    RightKey right_key(int item) const;
    // The left label reads "CANCEL" while a measurement or collection runs.
    bool left_cancel(int item) const;
    bool gyro_busy() const;

    // The step of the procedure of item, or -1 when it has none (for the state dump).
    int procedure_step(int item) const;
    SignetConfig& signet() { return signet_; }
    const SignetConfig& signet() const { return signet_; }

  private:
    void calibration_take_effect();
    void pitot_zero(bool entered, Pixel colour);
    void pitot_measure();
    void fluxon_install(bool entered, Pixel colour);
    void install_step(int step);
    void interference();
    void install_save();
    void install_knob(int direction);
    void install_right();
    void fluxon_cal(bool entered, Pixel colour);
    void rose_collecting();
    void int_mag_cal(bool entered, Pixel colour);
    void cal_outcome(int state, const char* failed_line);
    void gyro_cal(bool entered, Pixel colour);
    void gyro_idle(int s);
    void gyro_right();
    void mag_monitor(bool entered, Pixel colour);
    void vibe_monitor(bool entered, Pixel colour);
    void reset_tether(bool entered, Pixel colour);
    void signet_gtm(bool entered, Pixel colour);
    void get_config(bool entered, Pixel colour);
    void value(const char* text, int style, Pixel colour);
    void message(const char* l1, const char* l2 = "", const char* l3 = "",
                 Pixel colour = kMessageYellow);
    bool attitude_valid() const;

    Instrument& in_;
    MenuState& st_;
    MenuItems& items_;
    SignetConfig signet_;

    // PITOT ZERO: 0 measuring or waiting, 1 complete, 2 failed.
    int pitot_outcome_ = 0;
    float pitot_result_ = 0.0f;
    // GYRO CAL.
    bool gyro_request_ = false;
    bool gyro_mark_ = false;
    std::uint32_t gyro_start_ = 0;
    // SIGNET GTM.
    bool gtm_request_ = false;
    int gtm_frames_ = 0;
    // FLUXON INSTL.
    int interference_row_ = -1;
    float interference_min_ = 500.0f;
    float interference_max_ = -500.0f;
    int interference_min_row_ = 0;
    int interference_max_row_ = 0;
    int orientation_ = 0;
    int entered_roll_ = 0;
    int entered_pitch_ = 0;
    int save_choice_ = 1;
    // FLUXON CAL.
    bool heading_ref_taken_ = false;
    float heading_ref_ = 0.0f;
    int spinner_ = 0;
};

}  // namespace orbis
