// The remote magnetometer's installation and the two compass calibrations.
#include <algorithm>
#include <cmath>

#include "alerts/alerts.h"
#include "common/text_format.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "menus/menu_procedures.h"
#include "menus/procedure_tables.h"
#include "nav/demo_flight.h"
#include "nav/nav_source.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/inactivity.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

// In tenths of a degree, so the entered angles run from -10.0 to +10.0.
constexpr int kAngleLimit = 100;
// The values index kSaveChoices and follow the knob: from the neutral "Y/N?" in the middle, left
// is YES and right is NO.
constexpr int kSaveYes = 0;
constexpr int kSaveAsk = 1;
constexpr int kSaveNo = 2;
constexpr const char* kSaveChoices[] = {"YES", "Y/N?", "NO"};
constexpr int kInstallWait = 30;  // 300 ms

// The escaped backslash is one character, so there are four frames, matching the modulus 4 in
// rose_collecting().
constexpr char kSpinner[] = "-\\|/";

// Whole degrees 1..360 as the rose prompts show them.
int rose_degrees(int h) {
    return h == 0 ? 360 : h;
}

// The C++ remainder takes the sign of v: -30 % 360 is -30, which becomes 330 here.
int positive_mod(long v, int n) {
    const long r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// "Roll Right 1.5 Pitch Up 2.0"
void angle_text(char* out, std::size_t size, float roll, float pitch) {
    // The sign turns into a word and fabs() removes it from the number: -1.5 and 2.0 read "Roll
    // Left 1.5 Pitch Up 2.0". Zero counts as Right and Up.
    text_format(out, size, "Roll %s %2.1f Pitch %s %2.1f", roll >= 0.0f ? "Right" : "Left",
                static_cast<double>(std::fabs(roll)), pitch >= 0.0f ? "Up" : "Down",
                static_cast<double>(std::fabs(pitch)));
}

// Records of the compass rose still collecting samples.
int rose_collecting_count(const Magnetometer& mag) {
    int n = 0;
    for (int i = 0; i < kRosePoints; ++i)
        n += mag.rose_record(i).remaining > 0 ? 1 : 0;
    return n;
}

// A NaN or infinity has no usable lround() result, so it becomes 0.
int rounded(float v) {
    return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

}  // namespace

// ---- FLUXON INSTL -------------------------------------------------------------------------

void MenuProcedures::fluxon_install(bool entered, Pixel colour) {
    // Draws the page for the current levelling state, which the magnetometer holds. Apart from the
    // align page, which moves on by itself, the state advances through install_right().
    Magnetometer& mag = c_.mag;
    PromptBox& p = c_.prompt;
    // While the item is not entered the state is put back to 0, so an abandoned procedure does not
    // resume in the middle.
    if (!entered) {
        value("INSTALL MENU", PROMPT_VALUE_FONT5, colour);
        mag.level_set_state(0);
        return;
    }
    const int step = mag.level_state();
    // The start page returns before the inactivity reset below, so only the steps after it hold
    // off the inactivity timer.
    if (step == kInstallStart) {
        p.set_title("FLUXON INSTL", 0, kMenuEnteredColour);
        value("PRESS INSTALL", PROMPT_VALUE_FONT5, colour);
        std::uint8_t block[Hardware::kVersionBlockSize] = {};
        c_.hw.hw_version_block_a(block);
        char version[40];
        // A first byte of 0xFF is taken as no unit answering, and the other version bytes are then
        // not shown.
        if (block[0] == 0xFF) {
            text_format(version, sizeof version, "FLUXON Ver: Not detected");
        } else {
            text_format(version, sizeof version, "SW VER: %d.%d.%d 0x%08X", block[0], block[1],
                        block[2], c_.hw.hw_fill_word());
        }
        message("FLUXON Installation procedure", "Press right button to begin.", version);
        return;
    }
    c_.inactivity.inactivity_reset();
    install_step(step);
}

// Sets the title, value, message and arrows of one step. It shows the fields that install_knob()
// changes, and its arrow conditions mirror the clamps there, so a changed limit has to be changed
// in both.
void MenuProcedures::install_step(int step) {
    PromptBox& p = c_.prompt;
    const Pixel v = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    const Pixel t = kMenuEnteredColour;
    char text[40];
    switch (step) {
        case kInstallAlign:
            p.set_title("ALIGN", 0, t);
            value("WAIT", PROMPT_VALUE_FONT5, v);
            message("FLUXON", "installation procedure.", "Waiting for Align complete...");
            // This step moves on without a button press as soon as the attitude reference is
            // valid; install_right() offers a second way past it.
            if (c_.hw.hw_ahrs_valid()) c_.mag.level_step();
            return;
        case kInstallInterference:
            p.set_title("INTERFERENCE", 0, t);
            // Must run before the row's name is looked up: on the first pass interference_row_ is
            // still -1, and this call turns it into 0.
            interference();
            value(interference_row(interference_row_), 0, v);
            return;
        case kInstallOrient:
            // An index past the end of the list falls back to the first entry before it is used
            // for the lookup.
            if (orientation_ >= kOrientationCount) orientation_ = 0;
            p.set_title("INSTL ORIENT", 0, t);
            value(orientation(orientation_).name, 0, v);
            p.set_right_arrow(orientation_ < kOrientationCount - 1);
            p.set_left_arrow(orientation_ > 0);
            message("Select orienation from the list");
            return;
        case kInstallAngles:
            p.set_title("ORBIS", 0, t);
            value("INSTL ANGLES", PROMPT_VALUE_FONT5, v);
            angle_text(text, sizeof text, c_.hw.hw_roll(), c_.hw.hw_pitch());
            message("Install the FLUXON to match", "these ORBIS angles closely", text);
            return;
        case kInstallRoll:
        case kInstallPitch: {
            // Both angle pages share this code. The value is in tenths of a degree, so 15 is
            // written "+1.5".
            const bool roll = step == kInstallRoll;
            const int a = roll ? entered_roll_ : entered_pitch_;
            p.set_title(roll ? "ROLL ANGLE" : "PITCH ANGLE", 0, t);
            format_tenths(text, sizeof text, a, true);
            value(text, 0, v);
            p.set_right_arrow(a < kAngleLimit);
            p.set_left_arrow(a > -kAngleLimit);
            if (roll) {
                message("Enter the measured Roll angle", "(+) Roll right, (-) Roll left");
            } else {
                message("Enter the measured Pitch angle", "(+) Pitch up, (-) Pitch down");
            }
            return;
        }
        case kInstallSave: {
            p.set_title("SAVE (Y/N)", 0, t);
            // The clamp keeps the lookup inside the three names whatever the field holds.
            value(kSaveChoices[std::clamp(save_choice_, 0, 2)], 0, v);
            p.set_right_arrow(save_choice_ < kSaveNo);
            p.set_left_arrow(save_choice_ > kSaveYes);
            const Hardware& hw = c_.hw;
            // The same choice of source as in install_save(), so the page shows the angles that
            // YES would store: the measured ones when available, otherwise the entered tenths
            // divided by 10.
            if (hw.hw_level_available()) {
                angle_text(text, sizeof text, hw.hw_level_roll(), hw.hw_level_pitch());
            } else {
                angle_text(text, sizeof text, static_cast<float>(entered_roll_) / 10.0f,
                           static_cast<float>(entered_pitch_) / 10.0f);
            }
            message("Save these FLUXON", "installation settings? (Y/N)", text);
            return;
        }
        case kInstallComplete:
            p.set_title("FLUXON INSTL", 0, t);
            value("COMPLETE", PROMPT_VALUE_FONT5, v);
            message("Ready for calibration", "Press DONE to exit", "");
            return;
        case kInstallIncomplete:
        case kInstallFinal:
            p.set_title("FLUXON INSTL", 0, t);
            value("INCOMPLETE", PROMPT_VALUE_FONT5, v);
            message("Installation incomplete", "not ready for calibration", "Press DONE to exit");
            return;
        default:
            p.set_title("FLUXON INSTL", 0, t);
            return;
    }
}

// The field strength the selected magnetometer sees against the expected one, in percent.
void MenuProcedures::interference() {
    PromptBox& p = c_.prompt;
    // Row -1, set by install_right() at the start of the procedure, marks a new run. The extremes
    // start crossed over, so a first reading between -500 and 500 replaces both.
    if (interference_row_ < 0) {
        interference_row_ = 0;
        interference_min_ = 500.0f;
        interference_max_ = -500.0f;
        interference_min_row_ = 0;
        interference_max_row_ = 0;
    }
    const Hardware& hw = c_.hw;
    // All three axes must come from the same sensor, so the choice is made once.
    const bool remote = hw.hw_mag_remote_selected();
    const float x = remote ? hw.hw_remote_mag_x() : hw.hw_mag_x();
    const float y = remote ? hw.hw_remote_mag_y() : hw.hw_mag_y();
    const float z = remote ? hw.hw_remote_mag_z() : hw.hw_mag_z();
    const float expected = c_.mag.expected_field();
    const float m = std::sqrt(x * x + y * y + z * z);
    // Positive means a weaker field than expected: with 50 expected, a measured 45 gives about 10
    // and 55 about -10. An expected field of zero or less gives 0 instead of a division.
    float d = expected > 0.0f ? (1.0f - m / expected) * 100.0f : 0.0f;
    if (!std::isfinite(d)) d = 0.0f;
    char l1[40];
    char l2[40];
    char l3[40];
    // On the checklist rows each new extreme is stored with the row shown at that moment, so that
    // the review can name the system behind it. The two tests are independent because one reading
    // can be both.
    if (interference_row_ < kInterferenceReview) {
        if (d > interference_max_) {
            interference_max_ = d;
            interference_max_row_ = interference_row_;
        }
        if (d < interference_min_) {
            interference_min_ = d;
            interference_min_row_ = interference_row_;
        }
        text_format(l3, sizeof l3, "Cur: %2.0f  Min:%2.0f  Max:%2.0f", static_cast<double>(d),
                    static_cast<double>(interference_min_), static_cast<double>(interference_max_));
        message("Interference Checklist", "Engage each system for 10 sec", l3);
        p.set_right_arrow(true);
        p.set_left_arrow(interference_row_ > 0);
        return;
    }
    // The review row only reports and leaves the extremes frozen: a minimum of -4 and a maximum of
    // 6 give a range of 10%. Turning the knob back to a checklist row resumes the tracking.
    text_format(l1, sizeof l1, "Interference range: %d%%",
                rounded(std::fabs(interference_max_ - interference_min_)));
    text_format(l2, sizeof l2, "Min: %s %d", interference_row(interference_min_row_),
                rounded(interference_min_));
    text_format(l3, sizeof l3, "Max: %s %d", interference_row(interference_max_row_),
                rounded(interference_max_));
    message(l1, l2, l3);
    p.set_left_arrow(true);
}

// Only the sign of the direction counts, so one call moves one list entry or a tenth of a degree.
// Steps without a case here ignore the knob.
void MenuProcedures::install_knob(int direction) {
    const int d = direction > 0 ? 1 : -1;
    switch (c_.mag.level_state()) {
        case kInstallInterference:
            interference_row_ = std::clamp(interference_row_ + d, 0, kInterferenceReview);
            return;
        case kInstallOrient:
            orientation_ = std::clamp(orientation_ + d, 0, kOrientationCount - 1);
            return;
        case kInstallRoll:
            entered_roll_ = std::clamp(entered_roll_ + d, -kAngleLimit, kAngleLimit);
            return;
        case kInstallPitch:
            entered_pitch_ = std::clamp(entered_pitch_ + d, -kAngleLimit, kAngleLimit);
            return;
        case kInstallSave:
            save_choice_ = std::clamp(save_choice_ + d, kSaveYes, kSaveNo);
            return;
        default:
            return;
    }
}

// "NO" gives up (incomplete); "YES" stores the levelling references and levels the mounting.
void MenuProcedures::install_save() {
    Magnetometer& mag = c_.mag;
    // With "Y/N?" still showing or without a valid attitude nothing happens and the page stays;
    // this holds for NO as well.
    if (save_choice_ == kSaveAsk || !attitude_valid()) return;
    if (save_choice_ == kSaveNo) {
        // The choice returns to "Y/N?" so that the answer does not linger after the refusal.
        save_choice_ = kSaveAsk;
        mag.level_set_state(kInstallIncomplete);
        return;
    }
    Hardware& hw = c_.hw;
    Settings& s = c_.settings;
    // Calibration 16 holds roll and 15 pitch, both in tenths of a degree. Measured degrees are
    // scaled first (1.54 becomes 15), while the entered values are in tenths already.
    if (hw.hw_level_available()) {
        s.calib_set(16, rounded(hw.hw_level_roll() * 10.0f));
        s.calib_set(15, rounded(hw.hw_level_pitch() * 10.0f));
    } else {
        s.calib_set(16, entered_roll_);
        s.calib_set(15, entered_pitch_);
    }
    // The references are written before the wait and the levelling, and the step comes last, so
    // the page changes only after level_install() has returned.
    hw.hw_delay(kInstallWait);
    mag.level_install();
    mag.level_step();
}

// ---- FLUXON CAL and INT MAG CAL -----------------------------------------------------------

void MenuProcedures::fluxon_cal(bool entered, Pixel colour) {
    Magnetometer& mag = c_.mag;
    // Not being entered resets the calibration on each pass, so leaving the item abandons a run in
    // progress.
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        mag.mag_cal_reset();
        return;
    }
    // The two calibration items share one magnetometer state machine, so the method is selected
    // before the state is read.
    mag.mag_cal_method(MAG_METHOD_ROSE);
    const int state = mag.mag_cal_state();
    if (state == MAG_CAL_IDLE) {
        value("PRESS CALIB", PROMPT_VALUE_FONT5, colour);
        // Dropping the reference while idle makes each run measure its turns from its own first
        // point.
        heading_ref_taken_ = false;
        message(
            "12 point compass rose", "calibration procedure.",
            attitude_valid() ? "Press right button to begin." : "Waiting for Align complete...");
        return;
    }
    c_.inactivity.inactivity_reset();
    // When no record is waiting for samples there is no next heading to ask for, so the rose page
    // is left out even though the state still says collecting.
    if (state == MAG_CAL_COLLECTING && rose_collecting_count(mag) != 0) rose_collecting();
    // The comparison relies on the computing, done and failed states being numbered after the
    // collecting one.
    if (state >= MAG_CAL_COMPUTING) cal_outcome(state, "Previous calibration restored");
    // Stands last so that the align message follows whatever text the state's own page has set.
    if (!attitude_valid())
        message("12 point compass rose", "calibration procedure.", "Waiting for Align complete...");
}

void MenuProcedures::rose_collecting() {
    Magnetometer& mag = c_.mag;
    char text[40];
    char line[40];
    if (mag.mag_rose_active()) {
        // Taken once, at the first point being sampled; the later turn prompts are measured from
        // this heading and not from north.
        if (!heading_ref_taken_) {
            heading_ref_taken_ = true;
            heading_ref_ = c_.hw.hw_heading();
        }
        text_format(line, sizeof line, "%d deg", rose_degrees(mag.mag_rose_heading()));
        message("Calibration in progress", "at", line);
        // The point in progress still counts as open: with twelve points, 12 open records give
        // "1/12" and a single one gives "12/12".
        text_format(text, sizeof text, "%d/12 %c", kRosePoints + 1 - rose_collecting_count(mag),
                    kSpinner[spinner_]);
        spinner_ = (spinner_ + 1) % 4;
        value(text, PROMPT_VALUE_FONT5, kMenuEnteredColour);
        return;
    }
    const int n = rose_degrees(mag.mag_rose_next_heading());
    text_format(line, sizeof line, "%d deg", n);
    message("Orient aircraft to ", line, "Then press right button");
    Pixel colour = kMenuEnteredColour;
    // Before the first point there is no reference to measure a turn from, so a fixed 360 is
    // shown.
    if (!heading_ref_taken_) {
        text_format(text, sizeof text, "%d", 360);
    } else {
        // Degrees turned since the first point: a reference of 350 and a heading of 20 give 20 -
        // 350 + 360 = 30.
        const int turned = positive_mod(rounded(c_.hw.hw_heading() - heading_ref_ + 360.0f), 360);
        // The shortest signed way, -180 to 179. Turned 30 with target 60 gives 510, then 150, then
        // -30, shown as ">> 30 >>". Past the target the sign flips: turned 10 with target 360
        // gives 10, shown as "<< 10 <<".
        const int a = positive_mod(turned - n + 540, 360) - 180;
        if (a < 0) {
            text_format(text, sizeof text, ">> %d >>", -a);
        } else if (a > 0) {
            text_format(text, sizeof text, "<< %d <<", a);
        } else {
            // Exactly on the target after rounding to whole degrees; green tells the pilot to
            // press the button.
            text_format(text, sizeof text, ">> %d <<", 0);
            colour = kMessageGreen;
        }
    }
    value(text, PROMPT_VALUE_FONT5, colour);
}

// Shared end pages of both calibrations, which differ only in the line shown on failure. A state
// other than computing, done or failed draws nothing.
void MenuProcedures::cal_outcome(int state, const char* failed_line) {
    const Pixel c = kMenuEnteredColour;
    if (state == MAG_CAL_COMPUTING) {
        value("SAVING..", PROMPT_VALUE_FONT5, c);
        message("", "", "", kMessageGreen);
    } else if (state == MAG_CAL_DONE) {
        value("COMPLETE", PROMPT_VALUE_FONT5, c);
        message("Magnetic calibration", "successfully completed", "Press DONE", kMessageGreen);
    } else if (state == MAG_CAL_FAILED) {
        value("FAILED", PROMPT_VALUE_FONT5, c);
        message("Calibration failed", failed_line, "Please try again");
    }
}

void MenuProcedures::int_mag_cal(bool entered, Pixel colour) {
    // The in-flight counterpart of fluxon_cal(), with the swing method instead of the rose. It has
    // no headings to prompt for, so the pages follow from the state and the progress alone.
    Magnetometer& mag = c_.mag;
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        mag.mag_cal_reset();
        return;
    }
    mag.mag_cal_method(MAG_METHOD_SWING);
    const int state = mag.mag_cal_state();
    // The idle prompt leaves the inactivity timer running; a started calibration holds it off,
    // since collecting goes on for minutes without a knob or button being touched.
    if (state != MAG_CAL_IDLE) c_.inactivity.inactivity_reset();
    char line[16];
    switch (state) {
        case MAG_CAL_IDLE:
            value("PRESS CALIB", PROMPT_VALUE_FONT5, colour);
            message("Fly for ten minutes", "and execute two 360s", "in each direction.");
            return;
        case MAG_CAL_START:
            value("WAIT..", PROMPT_VALUE_FONT5, colour);
            message("Calibration will", "begin automatically");
            return;
        case MAG_CAL_COLLECTING:
            value("CALIBRATING..", PROMPT_VALUE_FONT5, colour);
            text_format(line, sizeof line, "%d%%", mag.mag_cal_progress());
            message("Calibration in progress", line);
            return;
        // Computing, done and failed end up here and get the shared pages.
        default:
            cal_outcome(state, "Previous calibration retained");
            return;
    }
}

// The right button's action for each installation step. Most steps simply advance, but a step that
// collects a value must store or load it before level_step(), because the next page is drawn from
// the new state.
void MenuProcedures::install_right() {
    Magnetometer& mag = c_.mag;
    switch (mag.level_state()) {
        case kInstallStart:
            mag.level_step();
            st_.sub_edit = true;
            // The -1 makes interference() clear its extremes on its first pass, and the neutral
            // save choice means that YES has to be selected deliberately in every run.
            interference_row_ = -1;
            save_choice_ = kSaveAsk;
            return;
        case kInstallAlign:
            // Without a valid attitude the press is ignored and the align page stays.
            if (attitude_valid()) mag.level_step();
            return;
        case kInstallOrient:
            // The entry's code is stored, not its position in the list, so the two need not agree.
            c_.settings.calib_set_byte(13, orientation(orientation_).code);
            mag.level_step();
            return;
        case kInstallAngles:
            // Loaded on leaving the angles page, ahead of both entry pages, so editing starts from
            // the stored tenths and not from zero.
            entered_roll_ = c_.settings.calib_get(16);
            entered_pitch_ = c_.settings.calib_get(15);
            mag.level_step();
            return;
        case kInstallInterference:
        case kInstallRoll:
        case kInstallPitch:
            mag.level_step();
            return;
        case kInstallSave:
            // No step here: install_save() moves the state itself, or leaves it alone when the
            // answer is not accepted.
            install_save();
            return;
        case kInstallComplete:
            // The state stays at complete; the press only switches sub-editing, which also changes
            // the colour of the value.
            st_.sub_edit = !st_.sub_edit;
            return;
        default:
            return;
    }
}

}  // namespace orbis
