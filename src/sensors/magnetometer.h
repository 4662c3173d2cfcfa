#pragma once

#include "sensors/mag_calibration.h"
#include "sensors/mag_math.h"
#include "sensors/mag_steadiness.h"

namespace orbis {

class HwAttitude;
class HwMagnetometer;
class Settings;

// Calibration states: X(value, name).
#define ORBIS_MAG_CAL_STATES(X) \
    X(0, MAG_CAL_IDLE)          \
    X(1, MAG_CAL_START)         \
    X(2, MAG_CAL_COLLECTING)    \
    X(3, MAG_CAL_COMPUTING)     \
    X(4, MAG_CAL_DONE)          \
    X(5, MAG_CAL_FAILED)        \
    X(6, MAG_CAL_RESET)

enum MagCalState : int {
#define ORBIS_MAG_CAL_ENUM(value, name) name = value,
    ORBIS_MAG_CAL_STATES(ORBIS_MAG_CAL_ENUM)
#undef ORBIS_MAG_CAL_ENUM
        MAG_CAL_STATE_COUNT
};

enum MagCalMethod : int { MAG_METHOD_ROSE = 0, MAG_METHOD_SWING = 1 };

// Told when the magnetometer changes a setting on its own (it leaves heading aiding), so that
// the setup menu reloads what it shows; unbound, nobody is told.
struct MagSettingTell {
    void* self = nullptr;
    void (*call)(void*) = nullptr;

    void operator()() const {
        if (call != nullptr) call(self);
    }
};

// The magnetic heading from the internal magnetometer or the remote one on serial port 4, its
// hard- and soft-iron correction, and the calibrations that produce the constants: the swing
// (four full circles), the twelve-point compass rose and the installation levelling.
class Magnetometer {
  public:
    static constexpr float kItemScale = 100000.0f;  // offsets and scales in the calibration table
    static constexpr long long kOffsetItemLimit = 80000000;
    static constexpr float kScaleLimit = 4.0f;
    static constexpr float kDefaultField = 50.0f;  // microtesla
    static constexpr int kSwingSteps = 3000;       // 600 s of 200 ms steps
    static constexpr int kSwingCircles = 4;
    static constexpr int kUnusableSteps = 4;  // more than this turns MAG1/MAG2 aiding off
    static constexpr int kLevelLastStep = 11;

    Magnetometer(Settings& settings, HwAttitude& hw_attitude, HwMagnetometer& hw_mag)
        : settings_(settings), hw_attitude_(hw_attitude), hw_mag_(hw_mag) {}

    void on_setting_changed(MagSettingTell tell) { setting_changed_ = tell; }

    // Start-up, and whenever the calibration or the source changes: the constants of the
    // selected source from the calibration table.
    void mag_init();
    // Every 200 ms, before the link reader.
    void mag_step();

    // Wrapped into 0 ... 360.
    float mag_heading() const;
    // -180 ... 180 as computed.
    float mag_heading_raw() const { return heading_; }
    bool mag_heading_valid() const { return heading_valid_; }
    bool mag_cal_valid() const { return cal_valid_; }

    // Only from idle: saves "SPD ASST" and holds it off until the calibration ends.
    void mag_cal_start();
    // Gives "SPD ASST" back when the calibration it ends was still holding it.
    void mag_cal_reset();
    int mag_cal_state() const { return state_; }
    // 0 twelve-point, 1 swing; anything else is ignored.
    void mag_cal_method(int value);
    int method() const { return method_; }
    bool collecting() const { return collecting_; }
    // Swing progress, percent.
    int mag_cal_progress() const;
    // "SPD ASST" back to its saved value (a saved value outside 0..1 reads 1), when it differs.
    void restore_speed_assist();
    // "SPD ASST" as the pilot set it: the saved value while a calibration holds it at 0.
    int speed_assist_kept() const;

    // Twelve-point: the next record becomes current and collects its samples.
    void mag_rose_next();
    int mag_rose_heading() const { return rose_[rose_index_].heading; }
    int mag_rose_next_heading() const { return rose_[(rose_index_ + 1) % kRosePoints].heading; }
    bool mag_rose_active() const { return rose_[rose_index_].active; }
    int rose_index() const { return rose_index_; }
    const RoseRecord& rose_record(int i) const { return rose_[i]; }

    // What the menus show.
    const MagVector& offsets() const { return offset_; }
    const MagVector& scales() const { return scale_; }
    // Roll, pitch and yaw of the mounting, degrees.
    const MagVector& mounting() const { return mounting_; }
    const MagVector& levelled() const { return levelled_; }
    float expected_field() const { return expected_field_; }
    int invalid_passes() const { return invalid_passes_; }
    bool remote_source() const { return remote_; }
    int swing_time_remaining() const { return swing_time_; }
    int swing_circles_remaining() const { return swing_circles_; }
    const SwingCoverage& swing_coverage() const { return coverage_; }
    const MagVector& provisional_offsets() const { return provisional_; }

    // Installation levelling with the aircraft level; the mounting angles are stored.
    void level_install();
    // Yaw mounting from calibration item 17.
    void level_set_yaw();
    // The levelling procedure's step counter 0 ... 11.
    void level_step();
    int level_state() const { return level_state_; }
    void level_set_state(int step);

    // A magnetometer reported over the bridge link (the link sets it).
    void set_link_external_mag(bool present) { link_external_ = present; }
    bool link_external_mag() const { return link_external_; }
    // One reported over the link, or "SERIAL 4" given to the remote magnetometer.
    bool external_mag_in_use() const;
    // Data of an external magnetometer: the link's or the hardware's.
    bool external_mag_data_present() const;

  private:
    struct CalStep {
        void (Magnetometer::*rose)();
        void (Magnetometer::*swing)();
    };
    static const CalStep kCalSteps[MAG_CAL_STATE_COUNT];

    MagVector read_axes() const;
    bool usable() const;
    void unusable_step();
    void usable_step(const MagVector& raw);
    // Heading of a raw reading (mounted first when asked) levelled with pitch and roll.
    float heading_compute(MagVector raw, float pitch, float roll, bool mounted,
                          MagVector* levelled) const;
    void steadiness_step(const MagVector& raw);
    void load_constants(const int* offset_items, const int* scale_items);
    void rebuild_mounting();

    void swing_collect(const MagVector& raw);
    void rose_collect(const MagVector& raw);
    void swing_begin();
    void swing_collecting();
    void swing_compute();
    void rose_begin();
    void rose_collecting();
    void rose_compute();
    void done();
    void reset_done();
    void fail_at_start();
    void store(const int* items, const MagVector& v);

    MagSettingTell setting_changed_;
    Settings& settings_;
    HwAttitude& hw_attitude_;
    HwMagnetometer& hw_mag_;
    bool remote_ = false;
    MagVector offset_;
    MagVector scale_{1.0f, 1.0f, 1.0f};
    MagVector mounting_;
    MagMatrix mounting_matrix_;
    MagVector levelled_;
    bool cal_valid_ = false;
    float heading_ = 0.0f;
    bool heading_valid_ = false;
    int invalid_passes_ = 0;
    float expected_field_ = kDefaultField;
    MagSteadiness steadiness_;

    int state_ = MAG_CAL_IDLE;
    int method_ = MAG_METHOD_ROSE;
    bool collecting_ = false;
    int saved_speed_assist_ = 0;

    SwingExtremes extremes_;
    MagVector provisional_;
    SwingCoverage coverage_;
    int swing_circles_ = 0;
    int swing_time_ = 0;

    RoseRecords rose_{};
    RoseLevelled rose_levelled_{};
    int rose_index_ = kRosePoints - 1;

    int level_state_ = 0;
    bool link_external_ = false;
};

}  // namespace orbis
