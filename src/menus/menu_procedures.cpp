/*
 * Runs the setup menu's calibrations, monitors, resets and transponder procedures as small state
 * machines driven by repeated draws. While an item is entered, each draw asks the hardware or
 * magnetometer for its state, may advance the run by one step, and sets the value and message
 * lines to match. Keys and knob mostly record a request or change a state, and the next draw shows
 * and continues it. Long runs keep their state in the hardware and sensor objects, while requests,
 * the pitot result and the reset choice are kept on the menu's side. Entering, leaving and closing
 * hooks start runs and clear them up.
 */
#include "menus/menu_procedures.h"

#include "alerts/alerts.h"
#include "common/text_format.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "menus/procedure_tables.h"
#include "nav/config_qr.h"
#include "nav/nav_source.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/inactivity.h"
#include "ui/prompt_box.h"
#include "ui/ui_status.h"

namespace orbis {
namespace {

// Gyro calibration run states.
constexpr int kGyroIdle = 0;
// gyro_cal() tests states 1 to 5 as one range, so the numbering must stay consecutive with idle
// outside it.
constexpr int kGyroStabilise = 1;
constexpr int kGyroBusy = 2;
constexpr int kGyroSaving = 3;
constexpr int kGyroDone = 4;
constexpr int kGyroFailed = 5;
// Sensor word 4 tells the option kind. 85 is shown as "(IMU)" and anything else as "(PS)", while
// gyro_right() also singles out values that are neither 85 nor 170.
constexpr int kSensorOptionIndex = 4;
constexpr int kSensorImu = 85;
constexpr int kSensorOther = 170;

// The first two are phases reported by the hardware, and the next two are values of
// pitot_outcome_. The numbers overlap, so they must not be compared across the two.
constexpr int kPitotWaiting = 2;
constexpr int kPitotMeasuring = 1;
constexpr int kPitotComplete = 1;
constexpr int kPitotFailed = 2;

// Values of st_.reset_state. The knob moves between the first two, and the last is reached by
// holding the key.
constexpr int kResetNo = 0;
constexpr int kResetYes = 1;
constexpr int kResetComplete = 2;

// A mask for one bit of the transponder status, so other bits may be set at the same time.
constexpr int kXpdrNotConnected = 0x01;
constexpr Pixel kGtmReady = 0xFFFFFFFF;

}  // namespace

bool MenuProcedures::attitude_valid() const {
    return c_.hw.hw_ahrs_valid();
}

void MenuProcedures::value(const char* text, int style, Pixel colour) {
    c_.prompt.set_value(text, style, colour);
}

void MenuProcedures::message(const char* l1, const char* l2, const char* l3, Pixel colour) {
    c_.prompt.set_message(l1, l2, l3, colour);
}

void MenuProcedures::load() {
    orientation_ = orientation_index(c_.settings.calib_get_byte(13));
}

void MenuProcedures::draw(int item, bool entered, Pixel colour) {
    // Passing entered as false is more than a change of text: the gyro, vibration and
    // configuration items then cancel, reset or withdraw their run.
    switch (item) {
        case ITEM_PITOT_ZERO:
            pitot_zero(entered, colour);
            return;
        case ITEM_FLUXON_INSTL:
            fluxon_install(entered, colour);
            return;
        case ITEM_FLUXON_CAL:
            fluxon_cal(entered, colour);
            return;
        case ITEM_MAG_MONITOR:
            mag_monitor(entered, colour);
            return;
        case ITEM_VIBE_MONITOR:
            vibe_monitor(entered, colour);
            return;
        case ITEM_GYRO_CAL:
            gyro_cal(entered, colour);
            return;
        case ITEM_INT_MAG_CAL:
            int_mag_cal(entered, colour);
            return;
        case ITEM_RESET_TETHER:
            reset_tether(entered, colour);
            return;
        case ITEM_SIGNET_CFG:
            signet_.draw(entered, colour);
            return;
        case ITEM_SIGNET_GTM:
            signet_gtm(entered, colour);
            return;
        case ITEM_GET_CONFIG:
            get_config(entered, colour);
            return;
        default:
            value(menu_item(item).prompt, PROMPT_VALUE_FONT5, colour);
            return;
    }
}

// ---- PITOT ZERO ---------------------------------------------------------------------------

void MenuProcedures::pitot_zero(bool entered, Pixel colour) {
    if (!entered) {
        value("PRESS TO ZERO", PROMPT_VALUE_FONT5, colour);
        return;
    }
    const Hardware& hw = c_.hw;
    // Repeated on each draw, so the inactivity timer cannot run out while the pilot is in this
    // procedure.
    c_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
    // Both alignments have to be complete before the measurement is looked at, so no step is taken
    // until then.
    if (!hw.hw_align_complete_1() || !hw.hw_align_complete_2()) {
        message("Waiting for Align Complete...");
        return;
    }
    // In the waiting phase the draw does not step the sensor. The first step comes from the right
    // key, after the pilot has read the instructions.
    if (pitot_outcome_ == 0 && hw.hw_pitot_zero_phase() == kPitotWaiting) {
        message("Uncover Pitot.", "Aicraft must be stationary", "and in still air");
        return;
    }
    // The outcome is tested again after the step, so a measurement that ends in this draw shows
    // its result at once instead of one more "Measuring...".
    if (pitot_outcome_ == 0) pitot_measure();
    if (pitot_outcome_ == 0) {
        message("Measuring...");
        return;
    }
    char line[40];
    if (pitot_outcome_ == kPitotComplete) {
        text_format(line, sizeof line, "P-S Difference %3.1f", static_cast<double>(pitot_result_));
        message("Measurement Complete", line);
    } else {
        text_format(line, sizeof line, "P-S Difference too large %3.1f",
                    static_cast<double>(pitot_result_));
        message("Measurement Failed", line);
    }
    // Replaces the "PRESS TO STOP" set earlier in the same draw, now that nothing is left to stop.
    value("PRESS TO EXIT", PROMPT_VALUE_FONT5, colour);
}

// One step of the sensor's measurement; its end is kept until the item is entered again.
void MenuProcedures::pitot_measure() {
    float result = 0.0f;
    int status = -1;
    // While the sensor is still measuring, the outcome stays 0 and the local result is dropped.
    // The next draw then tries another step.
    if (!c_.hw.hw_pitot_zero_step(&result, &status)) return;
    pitot_result_ = result;
    pitot_outcome_ = status == 0 ? kPitotComplete : kPitotFailed;
    // After a success the trim copies start afresh, with the low one at 0 and the high one unset,
    // which MenuItems::enter() later fills from the low one. A failure leaves both as they were.
    if (status == 0) {
        items_.set_copy(ITEM_IAS_TRIM_LO, 0);
        items_.set_copy(ITEM_IAS_TRIM_HI, kTrimUnset);
    }
}

// ---- GYRO CAL -----------------------------------------------------------------------------

void MenuProcedures::gyro_cal(bool entered, Pixel colour) {
    Hardware& hw = c_.hw;
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        // Drawing the item without it being entered cancels the run, so leaving the item is enough
        // to stop a calibration.
        hw.hw_gyro_cal_cancel();
        return;
    }
    // This call moves the run on and returns its state. The key and label code asks
    // hw_gyro_cal_state() instead, so the run is stepped from here alone.
    const int s = hw.hw_gyro_cal_step();
    // Idle is left out on purpose of the range test, so the inactivity timer keeps running while
    // the pilot has not got a calibration under way.
    if (s >= kGyroStabilise && s <= kGyroFailed) c_.inactivity.inactivity_reset();
    char line[16];
    switch (s) {
        case kGyroIdle:
            gyro_idle(s);
            return;
        case kGyroStabilise:
            value("STABILIZE", PROMPT_VALUE_FONT5, colour);
            message("Ensure aircraft is stable", "Calibration will begin", "automatically");
            return;
        case kGyroBusy:
            value("CALIBRATING..", PROMPT_VALUE_FONT5, colour);
            text_format(line, sizeof line, "%d%%", hw.hw_gyro_cal_progress());
            message("Calibration in progress", line);
            return;
        case kGyroSaving:
            value("SAVING..", PROMPT_VALUE_FONT5, colour);
            // Empty lines replace the progress text of the previous state.
            message("", "", "", kMessageGreen);
            return;
        case kGyroDone:
            value("COMPLETE", PROMPT_VALUE_FONT5, colour);
            message("Calibration successfully", "completed", "Press DONE", kMessageGreen);
            // Dropping the request matters because gyro_idle() would otherwise begin another
            // alignment and run once the state returns to idle.
            gyro_request_ = false;
            gyro_mark_ = false;
            return;
        case kGyroFailed:
            value("FAILED", PROMPT_VALUE_FONT5, colour);
            message("Calibration failed", "Previous calibration retained",
                    "Stabilize and try again");
            // The mark is set if gyro_right() noted an unusual sensor option. The failure is noted
            // once, and clearing the mark keeps later draws in this state from repeating it.
            if (gyro_mark_) {
                hw.hw_gyro_cal_note(0, 1);
                gyro_mark_ = false;
            }
            gyro_request_ = false;
            return;
        default:
            return;
    }
}

// Idle: waiting for alignment after a request, warming up, or ready.
void MenuProcedures::gyro_idle(int s) {
    Hardware& hw = c_.hw;
    const Pixel c = kMenuEnteredColour;
    const char* sensor = hw.hw_sensor_word(kSensorOptionIndex) == kSensorImu ? "(IMU)" : "(PS)";
    char line[40];
    if (gyro_request_) {
        value("ALIGN", PROMPT_VALUE_FONT5, c);
        message("Align in progress", "Please wait");
        // The request stays set after the start, so it is tried again on each draw until the run
        // leaves idle. The done and failed states clear it.
        if (attitude_valid()) {
            hw.hw_gyro_cal_start();
        } else if (hw.hw_ticks() - gyro_start_ > static_cast<std::uint32_t>(kGyroAlignTimeout)) {
            // Alignment took longer than kGyroAlignTimeout ticks since the key press. The request
            // is dropped, so the next draw shows the warm-up or ready text and the pilot has to
            // press again.
            hw.hw_gyro_cal_note(170, 1);
            gyro_request_ = false;
            hw.hw_align_timeout();
        }
        return;
    }
    const int w = hw.hw_warmup_remaining();
    if (w != 0) {
        value("WARMUP", PROMPT_VALUE_FONT5, c);
        // The state s is 0 here, as this method is called for idle alone. With 12 left and an IMU
        // the line reads "12 0 (IMU)".
        text_format(line, sizeof line, "%d %d %s", w, s, sensor);
        message("Not ready to calibrate", "Please wait", line);
        return;
    }
    value("PRESS CALIB", PROMPT_VALUE_FONT5, c);
    text_format(line, sizeof line, "with no motion present %s", sensor);
    message("Gyro calibration must be", "performed while on ground,", line);
}

bool MenuProcedures::gyro_busy() const {
    return c_.hw.hw_gyro_cal_state() == kGyroBusy;
}

// ---- Monitors -----------------------------------------------------------------------------

void MenuProcedures::mag_monitor(bool entered, Pixel colour) {
    if (!entered) {
        value("PRESS TO VIEW", PROMPT_VALUE_FONT5, colour);
        return;
    }
    const Magnetometer& mag = c_.mag;
    c_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
    const MagVector mount = mag.mounting();
    const MagVector off = mag.offsets();
    const MagVector scale = mag.scales();
    const MagVector lev = mag.levelled();
    char status[8];
    char l1[48];
    char l2[48];
    char l3[48];
    // The mask keeps the status to two hex digits: 0x1A5 is shown as A5.
    text_format(status, sizeof status, "%02X", c_.hw.hw_mag_status() & 0xFF);
    text_format(l1, sizeof l1, "Trim RPY %2.1f, %2.1f, %2.1f 0x%s", static_cast<double>(mount.x),
                static_cast<double>(mount.y), static_cast<double>(mount.z), status);
    // Three offsets stand before the bar, and the x and y scales after it. The z scale is not
    // shown.
    text_format(l2, sizeof l2, "%2.1f %2.1f %2.1f | %1.2f %1.2f", static_cast<double>(off.x),
                static_cast<double>(off.y), static_cast<double>(off.z),
                static_cast<double>(scale.x), static_cast<double>(scale.y));
    text_format(l3, sizeof l3, "XYZ %2.1f %2.1f %2.1f %3.0f", static_cast<double>(lev.x),
                static_cast<double>(lev.y), static_cast<double>(lev.z),
                static_cast<double>(mag.mag_heading()));
    message(l1, l2, l3);
}

void MenuProcedures::vibe_monitor(bool entered, Pixel colour) {
    Hardware& hw = c_.hw;
    if (!entered) {
        value("PRESS TO VIEW", PROMPT_VALUE_FONT5, colour);
        // Clears the monitor on every draw while the item is not entered, so each visit begins
        // without the peaks of the last one.
        hw.hw_vibration_reset();
        return;
    }
    // Switched on before the readings are taken, and again on each draw while the item stays
    // entered.
    hw.hw_vibration_monitor(1);
    c_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
    // The peaks come back through pointers, so they start at 0 to have a defined value to print.
    int accel_peak = 0;
    int gyro_peak = 0;
    const int accel = hw.hw_vibration_accel(&accel_peak);
    const int gyro = hw.hw_vibration_gyro(&gyro_peak);
    char l2[40];
    char l3[40];
    text_format(l2, sizeof l2, "Accel %4u | Peak %4u", static_cast<unsigned>(accel),
                static_cast<unsigned>(accel_peak));
    text_format(l3, sizeof l3, "Gyro %4u | Peak %4u", static_cast<unsigned>(gyro),
                static_cast<unsigned>(gyro_peak));
    message("Vibration Monitor", l2, l3);
}

// ---- RESET TETHER, SIGNET GTM, GET CONFIG -------------------------------------------------

void MenuProcedures::reset_tether(bool entered, Pixel colour) {
    PromptBox& p = c_.prompt;
    if (!entered) {
        value("PRESS TO RST", PROMPT_VALUE_FONT5, colour);
        return;
    }
    switch (st_.reset_state) {
        case kResetNo:
            value("NO", 0, colour);
            message("Wi-Fi settings will", "be restored to defaults!", "Are you sure?");
            // The arrow shows where the knob can go: right from NO, left from YES. The completed
            // state lights none, as step() offers no way back from it.
            p.set_right_arrow(true);
            return;
        case kResetYes:
            value("YES", 0, colour);
            message("Hold RESET to", "confirm or press DONE", "to cancel.");
            p.set_left_arrow(true);
            return;
        default:
            value("COMPLETE", PROMPT_VALUE_FONT5, colour);
            message("Reset initiated.", "Confirm settings on webpage.", "Press DONE to exit.");
            return;
    }
}

void MenuProcedures::signet_gtm(bool entered, Pixel colour) {
    Hardware& hw = c_.hw;
    if (!entered) {
        value(" PRESS TO SET ", PROMPT_VALUE_FONT5, colour);
        return;
    }
    value("PRESS TO EXIT", PROMPT_VALUE_FONT5, colour);
    // Tested first, so losing the SIGNET drops the request and the pilot has to press the key
    // again after it reconnects.
    if ((hw.hw_xpdr_status() & kXpdrNotConnected) != 0) {
        message("Not connected to", "SIGNET");
        gtm_request_ = false;
    } else if (!gtm_request_) {
        message("Press right button", "to enable GROUND TEST MODE", "for SIGNET");
    } else if (hw.hw_gtm_pending()) {
        // Counts draws, not time. The text is "Connecting" up to kGtmConnectingFrames and "No
        // Response" up to kGtmGiveUpFrames. One draw later the request is dropped, and the key
        // prompt returns on the draw after that.
        ++gtm_frames_;
        if (gtm_frames_ <= kGtmConnectingFrames) {
            message("Connecting to SIGNET...");
        } else if (gtm_frames_ <= kGtmGiveUpFrames) {
            message("No Response From", "SIGNET");
        } else {
            gtm_request_ = false;
            gtm_frames_ = 0;
        }
    } else {
        // The inactivity timer is held off just while the test mode is active, not while
        // connecting or waiting for the key.
        c_.inactivity.inactivity_reset();
        message("GROUND TEST MODE active.", "Power off SIGNET to", "exit GROUND TEST MODE");
    }
}

void MenuProcedures::get_config(bool entered, Pixel colour) {
    ConfigQr& qr = c_.config_qr;
    if (!entered) {
        value("PRESS KNOB", PROMPT_VALUE_FONT5, colour);
        // Drawing the item without it being entered takes the code away again, as left() and
        // close() also do.
        qr.withdraw();
        return;
    }
    // Suppression is lifted before the request, and both are renewed on each draw. The text stays
    // "WAIT" until the code has really been drawn.
    qr.set_suppressed(false);
    qr.request();
    value(qr.drawn() ? "SCAN" : "WAIT", PROMPT_VALUE_FONT5, colour);
}

// ---- Buttons and knob ---------------------------------------------------------------------

void MenuProcedures::right(int item) {
    Hardware& hw = c_.hw;
    switch (item) {
        case ITEM_PITOT_ZERO:
            // Accepted in the waiting phase with no result yet, so a press cannot start over once
            // an outcome is on show.
            if (hw.hw_pitot_zero_phase() == kPitotWaiting && pitot_outcome_ == 0) pitot_measure();
            return;
        case ITEM_FLUXON_INSTL:
            install_right();
            return;
        case ITEM_FLUXON_CAL:
            if (!attitude_valid()) return;
            // One key has two uses: it starts the run from idle and then calls mag_rose_next()
            // during collection, unless the rose is active. Without a valid attitude it does
            // neither.
            if (c_.mag.mag_cal_state() == MAG_CAL_IDLE) {
                c_.mag.mag_cal_start();
            } else if (c_.mag.mag_cal_state() == MAG_CAL_COLLECTING && !c_.mag.mag_rose_active()) {
                c_.mag.mag_rose_next();
            }
            return;
        case ITEM_INT_MAG_CAL:
            // Unlike the FLUXON calibration this one needs no valid attitude, and the key does
            // nothing more once the run has started.
            if (c_.mag.mag_cal_state() == MAG_CAL_IDLE) c_.mag.mag_cal_start();
            return;
        case ITEM_GYRO_CAL:
            gyro_right();
            return;
        case ITEM_SIGNET_CFG:
            signet_.right();
            return;
        case ITEM_SIGNET_GTM:
            // Further presses are ignored until signet_gtm() drops the request, which happens on a
            // lost connection or after the last waiting draw. Restarting the count gives each
            // request its full waiting time.
            if (gtm_request_) return;
            hw.hw_gtm_request();
            gtm_request_ = true;
            gtm_frames_ = 0;
            return;
        default:
            return;
    }
}

// Only with the run idle and the warm-up over; a sensor of neither option kind is told first.
void MenuProcedures::gyro_right() {
    Hardware& hw = c_.hw;
    if (hw.hw_gyro_cal_state() != kGyroIdle || hw.hw_warmup_remaining() != 0) return;
    const int option = hw.hw_sensor_word(kSensorOptionIndex);
    if (option != kSensorImu && option != kSensorOther) {
        // Remembered so that a later failure can be noted by gyro_cal().
        gyro_mark_ = true;
        hw.hw_gyro_cal_note(85, 0);
    }
    // The press records a request and its time. gyro_idle() starts the run once the attitude is
    // valid, or gives up when the time since this tick is too long.
    gyro_start_ = hw.hw_ticks();
    gyro_request_ = true;
}

// The reset goes to the bridge on serial port 3 and, when it hangs on the second display,
// through that.
void MenuProcedures::right_hold(int item) {
    if (item != ITEM_RESET_TETHER) return;
    // Holding the key does nothing at NO, starts the reset at YES and leaves the menu once the
    // reset is complete. The state moves on at once, so holding again cannot send a second reset.
    if (st_.reset_state == kResetYes) {
        c_.link_messages.reset_tether();
        st_.reset_state = kResetComplete;
    } else if (st_.reset_state == kResetComplete) {
        c_.dispatch.exit_all_modes();
    }
}

void MenuProcedures::step(int item, int direction) {
    switch (item) {
        case ITEM_FLUXON_INSTL:
            install_knob(direction);
            return;
        case ITEM_RESET_TETHER:
            // Only one of the two tests can match, as they need opposite directions, so a single
            // click cannot go to YES and back.
            if (direction > 0 && st_.reset_state == kResetNo) st_.reset_state = kResetYes;
            if (direction < 0 && st_.reset_state == kResetYes) st_.reset_state = kResetNo;
            return;
        case ITEM_SIGNET_CFG:
            // Below dialog step 2 the knob is ignored for this item.
            if (signet_.dialog_step() >= 2) signet_.step(direction);
            return;
        default:
            return;
    }
}

bool MenuProcedures::holds_knob() const {
    // True while a run must not be disturbed by the knob: a gyro calibration in its busy state, a
    // magnetometer collecting data, an installation past its first step, or a SIGNET dialog that
    // asks for it.
    return c_.hw.hw_gyro_cal_state() == kGyroBusy || c_.mag.mag_cal_state() == MAG_CAL_COLLECTING ||
           c_.mag.level_state() > 0 || signet_.holds_knob();
}

void MenuProcedures::held_click(int item) {
    // Of the runs that hold the knob, the SIGNET dialog alone reacts to a click. For the others
    // the click is dropped.
    if (item == ITEM_SIGNET_CFG && signet_.holds_knob()) signet_.click();
}

void MenuProcedures::entered(int item) {
    if (item == ITEM_PITOT_ZERO) {
        // The hardware is restarted and the old outcome cleared together. Without the clearing,
        // pitot_zero() would go straight to the previous result.
        c_.hw.hw_pitot_zero_start();
        pitot_outcome_ = 0;
        pitot_result_ = 0.0f;
    }
}

void MenuProcedures::left(int item) {
    c_.config_qr.withdraw();
    // Both calibration items share one magnetometer run state, so either one has to hand over a
    // finished run.
    if (item == ITEM_FLUXON_CAL || item == ITEM_INT_MAG_CAL) calibration_take_effect();
}

void MenuProcedures::close() {
    // Covers a menu closed from inside a procedure, so finished constants still come into use. The
    // installation, the SIGNET dialog, the vibration monitor and the configuration code are then
    // ended whichever item was open.
    calibration_take_effect();
    c_.mag.level_set_state(0);
    signet_.end();
    c_.hw.hw_vibration_reset();
    c_.config_qr.withdraw();
}

// A calibration that finished puts its new constants in use as the pilot leaves it (the
// magnetometer otherwise reads them only at start-up and on a "SERIAL 4" change), and is done
// with, as the item's draw would have it once left.
void MenuProcedures::calibration_take_effect() {
    Magnetometer& mag = c_.mag;
    // A run in any other state, including one still collecting, is left alone and the constants in
    // use stay as they are.
    if (mag.mag_cal_state() != MAG_CAL_DONE) return;
    mag.mag_init();
    mag.mag_cal_reset();
}

MenuProcedures::RightKey MenuProcedures::right_key(int item) const {
    const Hardware& hw = c_.hw;
    const Magnetometer& mag = c_.mag;
    RightKey k;
    k.colour = kMenuSetupColour;
    switch (item) {
        case ITEM_GYRO_CAL:
            // The same two tests as in gyro_right(), so the label is missing whenever a press
            // would be ignored.
            if (hw.hw_gyro_cal_state() == kGyroIdle && hw.hw_warmup_remaining() == 0)
                k.text = "CALIB";
            break;
        case ITEM_RESET_TETHER:
            k.text = "RESET";
            // At NO the key is dim with a shadow, at YES bright without one, and after the reset
            // bright with one.
            k.bright = st_.reset_state != kResetNo;
            k.shadow = st_.reset_state != kResetYes;
            break;
        case ITEM_PITOT_ZERO:
            k.text = hw.hw_pitot_zero_phase() == kPitotWaiting ? "ZERO" : "";
            break;
        case ITEM_FLUXON_CAL:
            if (mag.mag_cal_state() == MAG_CAL_IDLE) k.text = "CALIB";
            // "WAIT" matches right(), which ignores the key until the attitude is valid.
            if (mag.mag_cal_state() == MAG_CAL_COLLECTING)
                k.text = attitude_valid() ? "NEXT" : "WAIT";
            break;
        case ITEM_INT_MAG_CAL:
            if (mag.mag_cal_state() == MAG_CAL_IDLE) k.text = "CALIB";
            break;
        case ITEM_FLUXON_INSTL: {
            const int step = mag.level_state();
            if (step == kInstallStart) k.text = "INSTALL";
            // Compared as a range, so the installation steps between these two constants must stay
            // in numerical order.
            if (step >= kInstallInterference && step <= kInstallSave) k.text = "NEXT";
            break;
        }
        case ITEM_SIGNET_CFG:
            k.text = signet_.right_label();
            break;
        case ITEM_SIGNET_GTM: {
            // Grey while there is no connection or a request is still pending. The label itself
            // stays "ENABLE" throughout.
            const bool waiting = (hw.hw_xpdr_status() & kXpdrNotConnected) != 0 ||
                                 (gtm_request_ && hw.hw_gtm_pending());
            k.text = "ENABLE";
            k.colour = waiting ? kMenuGreyColour : kGtmReady;
            break;
        }
        default:
            break;
    }
    return k;
}

bool MenuProcedures::left_cancel(int item) const {
    // True in the middle of a run that can be called off. The internal magnetometer calibration is
    // not among them.
    if (item == ITEM_FLUXON_CAL) return c_.mag.mag_cal_state() == MAG_CAL_COLLECTING;
    if (item == ITEM_PITOT_ZERO) return c_.hw.hw_pitot_zero_phase() == kPitotMeasuring;
    return false;
}

int MenuProcedures::procedure_step(int item) const {
    switch (item) {
        case ITEM_PITOT_ZERO:
            return c_.hw.hw_pitot_zero_phase();
        case ITEM_FLUXON_INSTL:
            return c_.mag.level_state();
        case ITEM_FLUXON_CAL:
        case ITEM_INT_MAG_CAL:
            return c_.mag.mag_cal_state();
        case ITEM_GYRO_CAL:
            return c_.hw.hw_gyro_cal_state();
        case ITEM_RESET_TETHER:
            return st_.reset_state;
        case ITEM_SIGNET_CFG:
            return signet_.dialog_step();
        default:
            // -1 marks an item without steps, because 0 is a real step for others, such as the
            // gyro's idle state. The numbers come from different sources and can be compared just
            // within one item.
            return -1;
    }
}

}  // namespace orbis
