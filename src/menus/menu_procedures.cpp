#include "menus/menu_procedures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/text_format.h"
#include "core/instrument.h"
#include "menus/procedure_tables.h"

namespace orbis {
namespace {

// Compass calibration states.
constexpr int kCalIdle = 0;
constexpr int kCalStarting = 1;
constexpr int kCalCollecting = 2;
constexpr int kCalComputing = 3;
constexpr int kCalDone = 4;
constexpr int kCalFailed = 5;
constexpr int kRoseMethod = 0;
constexpr int kSwingMethod = 1;

// Gyro calibration run states.
constexpr int kGyroIdle = 0;
constexpr int kGyroStabilise = 1;
constexpr int kGyroBusy = 2;
constexpr int kGyroSaving = 3;
constexpr int kGyroDone = 4;
constexpr int kGyroFailed = 5;
constexpr int kSensorOptionIndex = 4;
constexpr int kSensorImu = 85;
constexpr int kSensorOther = 170;

// The remote magnetometer's installation steps.
constexpr int kInstallStart = 0;
constexpr int kInstallAlign = 1;
constexpr int kInstallInterference = 2;
constexpr int kInstallOrient = 3;
constexpr int kInstallAngles = 4;
constexpr int kInstallRoll = 5;
constexpr int kInstallPitch = 6;
constexpr int kInstallSave = 7;
constexpr int kInstallComplete = 8;
constexpr int kInstallIncomplete = 10;
constexpr int kInstallFinal = 11;
constexpr int kAngleLimit = 100;
constexpr int kSaveYes = 0;
constexpr int kSaveAsk = 1;
constexpr int kSaveNo = 2;
constexpr const char* kSaveChoices[] = {"YES", "Y/N?", "NO"};
constexpr int kInstallWait = 30;  // 300 ms

constexpr int kPitotWaiting = 2;
constexpr int kPitotMeasuring = 1;
constexpr int kPitotComplete = 1;
constexpr int kPitotFailed = 2;

constexpr int kResetNo = 0;
constexpr int kResetYes = 1;
constexpr int kResetComplete = 2;

constexpr int kXpdrNotConnected = 0x01;
constexpr Pixel kGtmReady = 0xFFFFFFFF;

constexpr char kSpinner[] = "-\\|/";

// Whole degrees 1..360 as the rose prompts show them.
int rose_degrees(int h) {
    return h == 0 ? 360 : h;
}

int positive_mod(long v, int n) {
    const long r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// "Roll Right 1.5 Pitch Up 2.0"
void angle_text(char* out, std::size_t size, float roll, float pitch) {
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

int rounded(float v) {
    return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

}  // namespace

bool MenuProcedures::attitude_valid() const {
    return in_.hw.hw_ahrs_valid();
}

void MenuProcedures::value(const char* text, int style, Pixel colour) {
    in_.prompt.set_value(text, style, colour);
}

void MenuProcedures::message(const char* l1, const char* l2, const char* l3, Pixel colour) {
    in_.prompt.set_message(l1, l2, l3, colour);
}

void MenuProcedures::load() {
    orientation_ = orientation_index(in_.settings.calib_get_byte(13));
}

void MenuProcedures::draw(int item, bool entered, Pixel colour) {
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
    const Hardware& hw = in_.hw;
    in_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
    if (!hw.hw_align_complete_1() || !hw.hw_align_complete_2()) {
        message("Waiting for Align Complete...");
        return;
    }
    if (pitot_outcome_ == 0 && hw.hw_pitot_zero_phase() == kPitotWaiting) {
        message("Uncover Pitot.", "Aicraft must be stationary", "and in still air");
        return;
    }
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
    value("PRESS TO EXIT", PROMPT_VALUE_FONT5, colour);
}

// One step of the sensor's measurement; its end is kept until the item is entered again.
void MenuProcedures::pitot_measure() {
    float result = 0.0f;
    int status = -1;
    if (!in_.hw.hw_pitot_zero_step(&result, &status)) return;
    pitot_result_ = result;
    pitot_outcome_ = status == 0 ? kPitotComplete : kPitotFailed;
    if (status == 0) {
        items_.set_copy(ITEM_IAS_TRIM_LO, 0);
        items_.set_copy(ITEM_IAS_TRIM_HI, kTrimUnset);
    }
}

// ---- FLUXON INSTL -------------------------------------------------------------------------

void MenuProcedures::fluxon_install(bool entered, Pixel colour) {
    Magnetometer& mag = in_.mag;
    PromptBox& p = in_.prompt;
    if (!entered) {
        value("INSTALL MENU", PROMPT_VALUE_FONT5, colour);
        mag.level_set_state(0);
        return;
    }
    const int step = mag.level_state();
    if (step == kInstallStart) {
        p.set_title("FLUXON INSTL", 0, kMenuEnteredColour);
        value("PRESS INSTALL", PROMPT_VALUE_FONT5, colour);
        std::uint8_t block[Hardware::kVersionBlockSize] = {};
        in_.hw.hw_version_block_a(block);
        char version[40];
        if (block[0] == 0xFF) {
            text_format(version, sizeof version, "FLUXON Ver: Not detected");
        } else {
            text_format(version, sizeof version, "SW VER: %d.%d.%d 0x%08X", block[0], block[1],
                        block[2], in_.hw.hw_fill_word());
        }
        message("FLUXON Installation procedure", "Press right button to begin.", version);
        return;
    }
    in_.inactivity.inactivity_reset();
    install_step(step);
}

void MenuProcedures::install_step(int step) {
    PromptBox& p = in_.prompt;
    const Pixel v = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    const Pixel t = kMenuEnteredColour;
    char text[40];
    switch (step) {
        case kInstallAlign:
            p.set_title("ALIGN", 0, t);
            value("WAIT", PROMPT_VALUE_FONT5, v);
            message("FLUXON", "installation procedure.", "Waiting for Align complete...");
            if (in_.hw.hw_ahrs_valid()) in_.mag.level_step();
            return;
        case kInstallInterference:
            p.set_title("INTERFERENCE", 0, t);
            interference();
            value(interference_row(interference_row_), 0, v);
            return;
        case kInstallOrient:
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
            angle_text(text, sizeof text, in_.hw.hw_roll(), in_.hw.hw_pitch());
            message("Install the FLUXON to match", "these ORBIS angles closely", text);
            return;
        case kInstallRoll:
        case kInstallPitch: {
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
            value(kSaveChoices[std::clamp(save_choice_, 0, 2)], 0, v);
            p.set_right_arrow(save_choice_ < kSaveNo);
            p.set_left_arrow(save_choice_ > kSaveYes);
            const Hardware& hw = in_.hw;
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
    PromptBox& p = in_.prompt;
    if (interference_row_ < 0) {
        interference_row_ = 0;
        interference_min_ = 500.0f;
        interference_max_ = -500.0f;
        interference_min_row_ = 0;
        interference_max_row_ = 0;
    }
    const Hardware& hw = in_.hw;
    const bool remote = hw.hw_mag_remote_selected();
    const float x = remote ? hw.hw_remote_mag_x() : hw.hw_mag_x();
    const float y = remote ? hw.hw_remote_mag_y() : hw.hw_mag_y();
    const float z = remote ? hw.hw_remote_mag_z() : hw.hw_mag_z();
    const float expected = in_.mag.expected_field();
    const float m = std::sqrt(x * x + y * y + z * z);
    float d = expected > 0.0f ? (1.0f - m / expected) * 100.0f : 0.0f;
    if (!std::isfinite(d)) d = 0.0f;
    char l1[40];
    char l2[40];
    char l3[40];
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
    text_format(l1, sizeof l1, "Interference range: %d%%",
                rounded(std::fabs(interference_max_ - interference_min_)));
    text_format(l2, sizeof l2, "Min: %s %d", interference_row(interference_min_row_),
                rounded(interference_min_));
    text_format(l3, sizeof l3, "Max: %s %d", interference_row(interference_max_row_),
                rounded(interference_max_));
    message(l1, l2, l3);
    p.set_left_arrow(true);
}

void MenuProcedures::install_knob(int direction) {
    const int d = direction > 0 ? 1 : -1;
    switch (in_.mag.level_state()) {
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
    Magnetometer& mag = in_.mag;
    if (save_choice_ == kSaveAsk || !attitude_valid()) return;
    if (save_choice_ == kSaveNo) {
        save_choice_ = kSaveAsk;
        mag.level_set_state(kInstallIncomplete);
        return;
    }
    Hardware& hw = in_.hw;
    Settings& s = in_.settings;
    if (hw.hw_level_available()) {
        s.calib_set(16, rounded(hw.hw_level_roll() * 10.0f));
        s.calib_set(15, rounded(hw.hw_level_pitch() * 10.0f));
    } else {
        s.calib_set(16, entered_roll_);
        s.calib_set(15, entered_pitch_);
    }
    hw.hw_delay(kInstallWait);
    mag.level_install();
    mag.level_step();
}

// ---- FLUXON CAL and INT MAG CAL -----------------------------------------------------------

void MenuProcedures::fluxon_cal(bool entered, Pixel colour) {
    Magnetometer& mag = in_.mag;
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        mag.mag_cal_reset();
        return;
    }
    mag.mag_cal_method(kRoseMethod);
    const int state = mag.mag_cal_state();
    if (state == kCalIdle) {
        value("PRESS CALIB", PROMPT_VALUE_FONT5, colour);
        heading_ref_taken_ = false;
        message(
            "12 point compass rose", "calibration procedure.",
            attitude_valid() ? "Press right button to begin." : "Waiting for Align complete...");
        return;
    }
    in_.inactivity.inactivity_reset();
    if (state == kCalCollecting && rose_collecting_count(mag) != 0) rose_collecting();
    if (state >= kCalComputing) cal_outcome(state, "Previous calibration restored");
    if (!attitude_valid())
        message("12 point compass rose", "calibration procedure.", "Waiting for Align complete...");
}

void MenuProcedures::rose_collecting() {
    Magnetometer& mag = in_.mag;
    char text[40];
    char line[40];
    if (mag.mag_rose_active()) {
        if (!heading_ref_taken_) {
            heading_ref_taken_ = true;
            heading_ref_ = in_.hw.hw_heading();
        }
        text_format(line, sizeof line, "%d deg", rose_degrees(mag.mag_rose_heading()));
        message("Calibration in progress", "at", line);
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
    if (!heading_ref_taken_) {
        text_format(text, sizeof text, "%d", 360);
    } else {
        const int turned = positive_mod(rounded(in_.hw.hw_heading() - heading_ref_ + 360.0f), 360);
        const int a = positive_mod(turned - n + 540, 360) - 180;
        if (a < 0) {
            text_format(text, sizeof text, ">> %d >>", -a);
        } else if (a > 0) {
            text_format(text, sizeof text, "<< %d <<", a);
        } else {
            text_format(text, sizeof text, ">> %d <<", 0);
            colour = kMessageGreen;
        }
    }
    value(text, PROMPT_VALUE_FONT5, colour);
}

void MenuProcedures::cal_outcome(int state, const char* failed_line) {
    const Pixel c = kMenuEnteredColour;
    if (state == kCalComputing) {
        value("SAVING..", PROMPT_VALUE_FONT5, c);
        message("", "", "", kMessageGreen);
    } else if (state == kCalDone) {
        value("COMPLETE", PROMPT_VALUE_FONT5, c);
        message("Magnetic calibration", "successfully completed", "Press DONE", kMessageGreen);
    } else if (state == kCalFailed) {
        value("FAILED", PROMPT_VALUE_FONT5, c);
        message("Calibration failed", failed_line, "Please try again");
    }
}

void MenuProcedures::int_mag_cal(bool entered, Pixel colour) {
    Magnetometer& mag = in_.mag;
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        mag.mag_cal_reset();
        return;
    }
    mag.mag_cal_method(kSwingMethod);
    const int state = mag.mag_cal_state();
    if (state != kCalIdle) in_.inactivity.inactivity_reset();
    char line[16];
    switch (state) {
        case kCalIdle:
            value("PRESS CALIB", PROMPT_VALUE_FONT5, colour);
            message("Fly for ten minutes", "and execute two 360s", "in each direction.");
            return;
        case kCalStarting:
            value("WAIT..", PROMPT_VALUE_FONT5, colour);
            message("Calibration will", "begin automatically");
            return;
        case kCalCollecting:
            value("CALIBRATING..", PROMPT_VALUE_FONT5, colour);
            text_format(line, sizeof line, "%d%%", mag.mag_cal_progress());
            message("Calibration in progress", line);
            return;
        default:
            cal_outcome(state, "Previous calibration retained");
            return;
    }
}

// ---- GYRO CAL -----------------------------------------------------------------------------

void MenuProcedures::gyro_cal(bool entered, Pixel colour) {
    Hardware& hw = in_.hw;
    if (!entered) {
        value("PRESS TO CAL", PROMPT_VALUE_FONT5, colour);
        hw.hw_gyro_cal_cancel();
        return;
    }
    const int s = hw.hw_gyro_cal_step();
    if (s >= kGyroStabilise && s <= kGyroFailed) in_.inactivity.inactivity_reset();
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
            message("", "", "", kMessageGreen);
            return;
        case kGyroDone:
            value("COMPLETE", PROMPT_VALUE_FONT5, colour);
            message("Calibration successfully", "completed", "Press DONE", kMessageGreen);
            gyro_request_ = false;
            gyro_mark_ = false;
            return;
        case kGyroFailed:
            value("FAILED", PROMPT_VALUE_FONT5, colour);
            message("Calibration failed", "Previous calibration retained",
                    "Stabilize and try again");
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
    Hardware& hw = in_.hw;
    const Pixel c = kMenuEnteredColour;
    const char* sensor = hw.hw_sensor_word(kSensorOptionIndex) == kSensorImu ? "(IMU)" : "(PS)";
    char line[40];
    if (gyro_request_) {
        value("ALIGN", PROMPT_VALUE_FONT5, c);
        message("Align in progress", "Please wait");
        if (attitude_valid()) {
            hw.hw_gyro_cal_start();
        } else if (hw.hw_ticks() - gyro_start_ > static_cast<std::uint32_t>(kGyroAlignTimeout)) {
            hw.hw_gyro_cal_note(170, 1);
            gyro_request_ = false;
            hw.hw_align_timeout();
        }
        return;
    }
    const int w = hw.hw_warmup_remaining();
    if (w != 0) {
        value("WARMUP", PROMPT_VALUE_FONT5, c);
        text_format(line, sizeof line, "%d %d %s", w, s, sensor);
        message("Not ready to calibrate", "Please wait", line);
        return;
    }
    value("PRESS CALIB", PROMPT_VALUE_FONT5, c);
    text_format(line, sizeof line, "with no motion present %s", sensor);
    message("Gyro calibration must be", "performed while on ground,", line);
}

bool MenuProcedures::gyro_busy() const {
    return in_.hw.hw_gyro_cal_state() == kGyroBusy;
}

// ---- Monitors -----------------------------------------------------------------------------

void MenuProcedures::mag_monitor(bool entered, Pixel colour) {
    if (!entered) {
        value("PRESS TO VIEW", PROMPT_VALUE_FONT5, colour);
        return;
    }
    const Magnetometer& mag = in_.mag;
    in_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
    const MagVector mount = mag.mounting();
    const MagVector off = mag.offsets();
    const MagVector scale = mag.scales();
    const MagVector lev = mag.levelled();
    char status[8];
    char l1[48];
    char l2[48];
    char l3[48];
    text_format(status, sizeof status, "%02X", in_.hw.hw_mag_status() & 0xFF);
    text_format(l1, sizeof l1, "Trim RPY %2.1f, %2.1f, %2.1f 0x%s", static_cast<double>(mount.x),
                static_cast<double>(mount.y), static_cast<double>(mount.z), status);
    text_format(l2, sizeof l2, "%2.1f %2.1f %2.1f | %1.2f %1.2f", static_cast<double>(off.x),
                static_cast<double>(off.y), static_cast<double>(off.z),
                static_cast<double>(scale.x), static_cast<double>(scale.y));
    text_format(l3, sizeof l3, "XYZ %2.1f %2.1f %2.1f %3.0f", static_cast<double>(lev.x),
                static_cast<double>(lev.y), static_cast<double>(lev.z),
                static_cast<double>(mag.mag_heading()));
    message(l1, l2, l3);
}

void MenuProcedures::vibe_monitor(bool entered, Pixel colour) {
    Hardware& hw = in_.hw;
    if (!entered) {
        value("PRESS TO VIEW", PROMPT_VALUE_FONT5, colour);
        hw.hw_vibration_reset();
        return;
    }
    hw.hw_vibration_monitor(1);
    in_.inactivity.inactivity_reset();
    value("PRESS TO STOP", PROMPT_VALUE_FONT5, colour);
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
    PromptBox& p = in_.prompt;
    if (!entered) {
        value("PRESS TO RST", PROMPT_VALUE_FONT5, colour);
        return;
    }
    switch (st_.reset_state) {
        case kResetNo:
            value("NO", 0, colour);
            message("Wi-Fi settings will", "be restored to defaults!", "Are you sure?");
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
    Hardware& hw = in_.hw;
    if (!entered) {
        value(" PRESS TO SET ", PROMPT_VALUE_FONT5, colour);
        return;
    }
    value("PRESS TO EXIT", PROMPT_VALUE_FONT5, colour);
    if ((hw.hw_xpdr_status() & kXpdrNotConnected) != 0) {
        message("Not connected to", "SIGNET");
        gtm_request_ = false;
    } else if (!gtm_request_) {
        message("Press right button", "to enable GROUND TEST MODE", "for SIGNET");
    } else if (hw.hw_gtm_pending()) {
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
        in_.inactivity.inactivity_reset();
        message("GROUND TEST MODE active.", "Power off SIGNET to", "exit GROUND TEST MODE");
    }
}

void MenuProcedures::get_config(bool entered, Pixel colour) {
    ConfigQr& qr = in_.config_qr;
    if (!entered) {
        value("PRESS KNOB", PROMPT_VALUE_FONT5, colour);
        qr.withdraw();
        return;
    }
    qr.set_suppressed(false);
    qr.request();
    value(qr.drawn() ? "SCAN" : "WAIT", PROMPT_VALUE_FONT5, colour);
}

// ---- Buttons and knob ---------------------------------------------------------------------

void MenuProcedures::right(int item) {
    Hardware& hw = in_.hw;
    switch (item) {
        case ITEM_PITOT_ZERO:
            if (hw.hw_pitot_zero_phase() == kPitotWaiting && pitot_outcome_ == 0) pitot_measure();
            return;
        case ITEM_FLUXON_INSTL:
            install_right();
            return;
        case ITEM_FLUXON_CAL:
            if (!attitude_valid()) return;
            if (in_.mag.mag_cal_state() == kCalIdle) {
                in_.mag.mag_cal_start();
            } else if (in_.mag.mag_cal_state() == kCalCollecting && !in_.mag.mag_rose_active()) {
                in_.mag.mag_rose_next();
            }
            return;
        case ITEM_INT_MAG_CAL:
            if (in_.mag.mag_cal_state() == kCalIdle) in_.mag.mag_cal_start();
            return;
        case ITEM_GYRO_CAL:
            gyro_right();
            return;
        case ITEM_SIGNET_CFG:
            signet_.right();
            return;
        case ITEM_SIGNET_GTM:
            if (gtm_request_) return;
            hw.hw_gtm_request();
            gtm_request_ = true;
            gtm_frames_ = 0;
            return;
        default:
            return;
    }
}

void MenuProcedures::install_right() {
    Magnetometer& mag = in_.mag;
    switch (mag.level_state()) {
        case kInstallStart:
            mag.level_step();
            st_.sub_edit = true;
            interference_row_ = -1;
            save_choice_ = kSaveAsk;
            return;
        case kInstallAlign:
            if (attitude_valid()) mag.level_step();
            return;
        case kInstallOrient:
            in_.settings.calib_set_byte(13, orientation(orientation_).code);
            mag.level_step();
            return;
        case kInstallAngles:
            entered_roll_ = in_.settings.calib_get(16);
            entered_pitch_ = in_.settings.calib_get(15);
            mag.level_step();
            return;
        case kInstallInterference:
        case kInstallRoll:
        case kInstallPitch:
            mag.level_step();
            return;
        case kInstallSave:
            install_save();
            return;
        case kInstallComplete:
            st_.sub_edit = !st_.sub_edit;
            return;
        default:
            return;
    }
}

// Only with the run idle and the warm-up over; a sensor of neither option kind is told first.
void MenuProcedures::gyro_right() {
    Hardware& hw = in_.hw;
    if (hw.hw_gyro_cal_state() != kGyroIdle || hw.hw_warmup_remaining() != 0) return;
    const int option = hw.hw_sensor_word(kSensorOptionIndex);
    if (option != kSensorImu && option != kSensorOther) {
        gyro_mark_ = true;
        hw.hw_gyro_cal_note(85, 0);
    }
    gyro_start_ = hw.hw_ticks();
    gyro_request_ = true;
}

// The reset goes to the bridge on serial port 3 and, when it hangs on the second display,
// through that.
void MenuProcedures::right_hold(int item) {
    if (item != ITEM_RESET_TETHER) return;
    if (st_.reset_state == kResetYes) {
        const int serial_3 = in_.settings.settings_get(CFG_SERIAL_3);
        if (serial_3 == 1 || serial_3 == 3) peers_.link->tether_reset();
        if (peers_.link->kestrel_supplies_bridge()) peers_.link->kestrel_reset();
        st_.reset_state = kResetComplete;
    } else if (st_.reset_state == kResetComplete) {
        in_.dispatch.exit_all_modes();
    }
}

void MenuProcedures::step(int item, int direction) {
    switch (item) {
        case ITEM_FLUXON_INSTL:
            install_knob(direction);
            return;
        case ITEM_RESET_TETHER:
            if (direction > 0 && st_.reset_state == kResetNo) st_.reset_state = kResetYes;
            if (direction < 0 && st_.reset_state == kResetYes) st_.reset_state = kResetNo;
            return;
        case ITEM_SIGNET_CFG:
            if (signet_.dialog_step() >= 2) signet_.step(direction);
            return;
        default:
            return;
    }
}

bool MenuProcedures::holds_knob() const {
    return in_.hw.hw_gyro_cal_state() == kGyroBusy || in_.mag.mag_cal_state() == kCalCollecting ||
           in_.mag.level_state() > 0 || signet_.holds_knob();
}

void MenuProcedures::held_click(int item) {
    if (item == ITEM_SIGNET_CFG && signet_.holds_knob()) signet_.click();
}

void MenuProcedures::entered(int item) {
    if (item == ITEM_PITOT_ZERO) {
        in_.hw.hw_pitot_zero_start();
        pitot_outcome_ = 0;
        pitot_result_ = 0.0f;
    }
}

void MenuProcedures::left(int) {
    in_.config_qr.withdraw();
}

void MenuProcedures::close() {
    in_.mag.level_set_state(0);
    signet_.end();
    in_.hw.hw_vibration_reset();
    in_.config_qr.withdraw();
}

MenuProcedures::RightKey MenuProcedures::right_key(int item) const {
    const Hardware& hw = in_.hw;
    const Magnetometer& mag = in_.mag;
    RightKey k;
    k.colour = kMenuSetupColour;
    switch (item) {
        case ITEM_GYRO_CAL:
            if (hw.hw_gyro_cal_state() == kGyroIdle && hw.hw_warmup_remaining() == 0)
                k.text = "CALIB";
            break;
        case ITEM_RESET_TETHER:
            k.text = "RESET";
            k.bright = st_.reset_state != kResetNo;
            k.shadow = st_.reset_state != kResetYes;
            break;
        case ITEM_PITOT_ZERO:
            k.text = hw.hw_pitot_zero_phase() == kPitotWaiting ? "ZERO" : "";
            break;
        case ITEM_FLUXON_CAL:
            if (mag.mag_cal_state() == kCalIdle) k.text = "CALIB";
            if (mag.mag_cal_state() == kCalCollecting) k.text = attitude_valid() ? "NEXT" : "WAIT";
            break;
        case ITEM_INT_MAG_CAL:
            if (mag.mag_cal_state() == kCalIdle) k.text = "CALIB";
            break;
        case ITEM_FLUXON_INSTL: {
            const int step = mag.level_state();
            if (step == kInstallStart) k.text = "INSTALL";
            if (step >= kInstallInterference && step <= kInstallSave) k.text = "NEXT";
            break;
        }
        case ITEM_SIGNET_CFG:
            k.text = signet_.right_label();
            break;
        case ITEM_SIGNET_GTM: {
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
    if (item == ITEM_FLUXON_CAL) return in_.mag.mag_cal_state() == kCalCollecting;
    if (item == ITEM_PITOT_ZERO) return in_.hw.hw_pitot_zero_phase() == kPitotMeasuring;
    return false;
}

int MenuProcedures::procedure_step(int item) const {
    switch (item) {
        case ITEM_PITOT_ZERO:
            return in_.hw.hw_pitot_zero_phase();
        case ITEM_FLUXON_INSTL:
            return in_.mag.level_state();
        case ITEM_FLUXON_CAL:
        case ITEM_INT_MAG_CAL:
            return in_.mag.mag_cal_state();
        case ITEM_GYRO_CAL:
            return in_.hw.hw_gyro_cal_state();
        case ITEM_RESET_TETHER:
            return st_.reset_state;
        case ITEM_SIGNET_CFG:
            return signet_.dialog_step();
        default:
            return -1;
    }
}

}  // namespace orbis
