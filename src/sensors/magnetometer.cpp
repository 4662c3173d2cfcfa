/*
 * Turns magnetometer readings into a heading and runs the calibrations that supply its constants.
 * mag_init comes first: it picks the source and loads offsets, scales and mounting from the
 * calibration table. Each mag_step then reads the axes, feeds a running collection, computes
 * heading and steadiness, and last does one step of the calibration state machine through a table
 * indexed by state and method. The two halves share collecting_ and the sample records. Levelling
 * stands apart and changes only the mounting angles and the step counter.
 */
#include "sensors/magnetometer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "common/angles.h"
#include "hw/hw_attitude.h"
#include "hw/hw_magnetometer.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// Calibration table items, x, y, z.
constexpr int kInternalOffsetItems[3] = {1, 2, 3};
constexpr int kInternalScaleItems[3] = {4, 8, 12};
constexpr int kRemoteOffsetItems[3] = {22, 23, 24};
constexpr int kRemoteScaleItems[3] = {25, 26, 27};
// Tenths of a degree.
constexpr int kItemMountRoll = 19;
constexpr int kItemMountPitch = 18;
constexpr int kItemMountYaw = 17;
constexpr int kItemLevelPitch = 15;
constexpr int kItemLevelRoll = 16;
// Tenths of a microtesla, and the byte that says it was entered.
constexpr int kItemField = 20;
constexpr int kItemFieldEntered = 21;

constexpr int kAidNone = 0;
constexpr int kAidMag1 = 1;
constexpr int kAidMag2 = 2;
constexpr int kAidRemote = 3;
constexpr int kSerial4Remote = 1;
constexpr int kLevelJumpFrom = 4;
constexpr int kLevelJumpTo = 7;
constexpr float kDegreesPerRadian = 57.29578f;

// Float division keeps the fraction: item 15 gives 1.5, where integer division would give 1.
float tenths(int item_value) {
    return static_cast<float>(item_value) / 10.0f;
}

}  // namespace

// Per state, the twelve-point and the swing work of one step.
const Magnetometer::CalStep Magnetometer::kCalSteps[MAG_CAL_STATE_COUNT] = {
    {nullptr, nullptr},
    {&Magnetometer::rose_begin, &Magnetometer::swing_begin},
    {&Magnetometer::rose_collecting, &Magnetometer::swing_collecting},
    {&Magnetometer::rose_compute, &Magnetometer::swing_compute},
    {&Magnetometer::done, &Magnetometer::done},
    {nullptr, nullptr},
    {&Magnetometer::reset_done, &Magnetometer::reset_done},
};

void Magnetometer::mag_init() {
    const Settings& s = settings_;
    heading_ = 0.0f;
    heading_valid_ = false;
    // Neutral constants go in before loading, because load_constants leaves offset_ or scale_
    // untouched when it refuses the stored values.
    offset_ = {};
    scale_ = {1.0f, 1.0f, 1.0f};
    remote_ = s.settings_get(CFG_SERIAL_4) == kSerial4Remote;
    if (remote_) {
        load_constants(kRemoteOffsetItems, kRemoteScaleItems);
        mounting_ = {tenths(s.calib_get(kItemMountRoll)), tenths(s.calib_get(kItemMountPitch)),
                     tenths(s.calib_get(kItemMountYaw))};
        expected_field_ = s.calib_get_byte(kItemFieldEntered) != 0 ? tenths(s.calib_get(kItemField))
                                                                   : kDefaultField;
    } else {
        load_constants(kInternalOffsetItems, kInternalScaleItems);
        mounting_ = {};
    }
    rebuild_mounting();
    for (int i = 0; i < kRosePoints; ++i) {
        rose_[i].heading = i * 30;
        rose_[i].remaining = RoseRecord::kSamples;
    }
    // Parked on the last record so that the first mag_rose_next wraps round to record 0, heading
    // 0.
    rose_index_ = kRosePoints - 1;
}

// The offsets count only while every stored one is within its limit; the internal scales fall
// back to 1 when any is out of range, while an out-of-range remote scale spoils the calibration.
void Magnetometer::load_constants(const int* offset_items, const int* scale_items) {
    const Settings& s = settings_;
    bool offsets_ok = true;
    for (int i = 0; i < 3; ++i) {
        // Widened before taking the magnitude, since that of the lowest int does not fit an int.
        // The limit of 80000000 divided by kItemScale admits offsets up to 800 either way.
        if (std::llabs(static_cast<long long>(s.calib_get(offset_items[i]))) > kOffsetItemLimit)
            offsets_ok = false;
    }
    if (offsets_ok) {
        offset_ = {s.calib_get(offset_items[0]) / kItemScale,
                   s.calib_get(offset_items[1]) / kItemScale,
                   s.calib_get(offset_items[2]) / kItemScale};
    }
    const MagVector scale{s.calib_get(scale_items[0]) / kItemScale,
                          s.calib_get(scale_items[1]) / kItemScale,
                          s.calib_get(scale_items[2]) / kItemScale};
    const bool scales_ok = std::fabs(scale.x) <= kScaleLimit && std::fabs(scale.y) <= kScaleLimit &&
                           std::fabs(scale.z) <= kScaleLimit;
    if (scales_ok || remote_) scale_ = scale;
    cal_valid_ = offsets_ok && (scales_ok || !remote_);
}

// Must follow every change to mounting_: heading_compute and rose_collect use only the matrix, not
// the angles.
void Magnetometer::rebuild_mounting() {
    mounting_matrix_ = mag_rotation(mounting_.x, mounting_.y, mounting_.z);
}

float Magnetometer::mag_heading() const {
    // heading_ runs from -180 to 180, so -90 is returned as 270.
    return wrap360(heading_);
}

MagVector Magnetometer::read_axes() const {
    if (remote_)
        return {hw_mag_.hw_remote_mag_x(), hw_mag_.hw_remote_mag_y(), hw_mag_.hw_remote_mag_z()};
    return {hw_mag_.hw_mag_x(), hw_mag_.hw_mag_y(), hw_mag_.hw_mag_z()};
}

bool Magnetometer::usable() const {
    return (hw_mag_.hw_mag_present() && settings_.settings_get(CFG_AID_MODE) != kAidRemote) ||
           hw_mag_.hw_mag_own_tilt();
}

void Magnetometer::mag_step() {
    const MagVector raw = read_axes();
    if (usable())
        usable_step(raw);
    else
        unusable_step();
    if (state_ == MAG_CAL_IDLE) return;
    const CalStep& step = kCalSteps[state_];
    // DONE and FAILED last until mag_cal_reset. FAILED has no work in the table, hence the null
    // test.
    void (Magnetometer::*work)() = method_ == MAG_METHOD_SWING ? step.swing : step.rose;
    if (work != nullptr) (this->*work)();
}

// Five unusable steps in a row take the internal magnetometer out of heading aiding.
void Magnetometer::unusable_step() {
    // Held at INT_MAX so that a long outage cannot overflow the count.
    if (invalid_passes_ < INT_MAX) ++invalid_passes_;
    heading_ = 0.0f;
    heading_valid_ = false;
    const int aid = settings_.settings_get(CFG_AID_MODE);
    // Switching the aiding off makes this condition false, so the setting is written and the
    // listener told once, not on every further unusable step.
    if (!remote_ && invalid_passes_ > kUnusableSteps && (aid == kAidMag1 || aid == kAidMag2)) {
        settings_.settings_set(CFG_AID_MODE, kAidNone);
        setting_changed_();
    }
}

void Magnetometer::usable_step(const MagVector& raw) {
    invalid_passes_ = 0;
    // Collection comes before the cal_valid_ return, so that samples for a new calibration can be
    // gathered while the stored one is invalid.
    if (collecting_ && method_ == MAG_METHOD_SWING) swing_collect(raw);
    if (collecting_ && method_ == MAG_METHOD_ROSE) rose_collect(raw);
    // On this path heading_valid_ stays false, as mag_init left it when the constants were
    // refused.
    if (!cal_valid_) return;
    const bool own_tilt = hw_mag_.hw_mag_own_tilt();
    const float pitch = own_tilt ? hw_mag_.hw_mag_pitch() : hw_attitude_.hw_pitch();
    const float roll = own_tilt ? hw_mag_.hw_mag_roll() : hw_attitude_.hw_roll();
    heading_ = heading_compute(raw, pitch, roll, remote_ && own_tilt, &levelled_);
    heading_valid_ = true;
    if (!remote_) steadiness_step(raw);
}

float Magnetometer::heading_compute(MagVector raw, float pitch, float roll, bool mounted,
                                    MagVector* levelled) const {
    // The mounting comes before the offsets: rose_collect sums readings turned by this same
    // matrix, so the rose's constants belong to the turned axes.
    if (mounted) raw = mag_rotate(mounting_matrix_, raw);
    // The offset is subtracted before scaling. Raw 30 with offset 10 and scale 1.5 gives 30;
    // scaling first would give 35.
    const MagVector corrected{(raw.x - offset_.x) * scale_.x, (raw.y - offset_.y) * scale_.y,
                              (raw.z - offset_.z) * scale_.z};
    *levelled = mag_rotate(mag_rotation(roll, pitch, 0.0f), corrected);
    return mag_heading_of(*levelled);
}

// The mean of the rings is levelled with the aircraft's attitude whatever the tilt source.
void Magnetometer::steadiness_step(const MagVector& raw) {
    // The first verdict comes with the 54th reading: the fifth fills the ring and yields the first
    // heading, and the window needs 50 headings.
    if (!steadiness_.add_reading(raw)) return;
    MagVector levelled;
    const float hm = heading_compute(steadiness_.mean(), hw_attitude_.hw_pitch(),
                                     hw_attitude_.hw_roll(), false, &levelled);
    bool steady = false;
    if (steadiness_.add_heading(hm, &steady)) hw_mag_.hw_mag_heading_steady(steady);
}

bool Magnetometer::external_mag_in_use() const {
    // Reads the setting live, while remote_ is refreshed only by mag_init, so the two can differ
    // until mag_init runs again.
    return link_external_ || settings_.settings_get(CFG_SERIAL_4) == kSerial4Remote;
}

bool Magnetometer::external_mag_data_present() const {
    return link_external_ || hw_mag_.hw_ext_mag_present();
}

// --- Calibration ---

void Magnetometer::mag_cal_start() {
    if (state_ != MAG_CAL_IDLE) return;
    state_ = MAG_CAL_START;
    // Saved before the setting is cleared; the other way round the held 0 would be saved and later
    // "restored".
    saved_speed_assist_ = settings_.settings_get(CFG_SPD_ASST);
    settings_.settings_set(CFG_SPD_ASST, 0);
}

void Magnetometer::mag_cal_reset() {
    // Only these states still hold the assist at 0; the ways into DONE and FAILED have already
    // given it back.
    if (state_ == MAG_CAL_START || state_ == MAG_CAL_COLLECTING || state_ == MAG_CAL_COMPUTING)
        restore_speed_assist();
    // RESET lasts until the next mag_step, where reset_done moves on to IDLE; a mag_cal_start
    // before that is ignored.
    state_ = MAG_CAL_RESET;
}

void Magnetometer::mag_cal_method(int value) {
    if (value == MAG_METHOD_ROSE || value == MAG_METHOD_SWING) method_ = value;
}

void Magnetometer::restore_speed_assist() {
    const int saved =
        saved_speed_assist_ == 0 || saved_speed_assist_ == 1 ? saved_speed_assist_ : 1;
    // Compared first, so that the repeated calls from done() do not write an unchanged setting at
    // every step.
    if (settings_.settings_get(CFG_SPD_ASST) != saved) settings_.settings_set(CFG_SPD_ASST, saved);
}

int Magnetometer::speed_assist_kept() const {
    const bool held =
        state_ == MAG_CAL_START || state_ == MAG_CAL_COLLECTING || state_ == MAG_CAL_COMPUTING;
    if (!held) return settings_.settings_get(CFG_SPD_ASST);
    return saved_speed_assist_ == 0 || saved_speed_assist_ == 1 ? saved_speed_assist_ : 1;
}

int Magnetometer::mag_cal_progress() const {
    // Either limit can end the swing, so the larger estimate counts. With 2700 steps and 3 circles
    // left and 180 degrees of the current circle covered, time gives 10 and turns give 25 + 12 =
    // 37.
    const int by_time = (kSwingSteps - swing_time_) * 100 / kSwingSteps;
    int by_turns = (kSwingCircles * 100 - swing_circles_ * 100) / 4;
    if (coverage_.both_set())
        by_turns += mag_to_item((coverage_.high - coverage_.low) * 100.0f / 360.0f / 4.0f);
    return std::max(by_time, by_turns);
}

void Magnetometer::store(const int* items, const MagVector& v) {
    // Fixed point with five decimals: a scale of 1.0 is stored as 100000. mag_to_item drops any
    // further digits and holds extreme values at the int range.
    settings_.calib_set(items[0], mag_to_item(v.x * kItemScale));
    settings_.calib_set(items[1], mag_to_item(v.y * kItemScale));
    settings_.calib_set(items[2], mag_to_item(v.z * kItemScale));
}

void Magnetometer::done() {
    restore_speed_assist();
}

// Nothing to calibrate with: the calibration ends before it began, "SPD ASST" back.
void Magnetometer::fail_at_start() {
    state_ = MAG_CAL_FAILED;
    restore_speed_assist();
}

void Magnetometer::reset_done() {
    state_ = MAG_CAL_IDLE;
}

void Magnetometer::swing_collect(const MagVector& raw) {
    extremes_.add(raw);
    // Kept apart from offset_, so the heading goes on using the old offsets until swing_compute
    // accepts the new ones.
    provisional_ = extremes_.midpoints();
    if (coverage_.add(hw_attitude_.hw_heading()) && swing_circles_ > 0) --swing_circles_;
}

void Magnetometer::swing_begin() {
    if (!hw_mag_.hw_mag_present()) return fail_at_start();
    coverage_.reset();
    extremes_.reset();
    swing_time_ = kSwingSteps;
    swing_circles_ = kSwingCircles;
    state_ = MAG_CAL_COLLECTING;
}

void Magnetometer::swing_collecting() {
    // Set after usable_step has run, so the first sample is taken on the following step.
    collecting_ = true;
    --swing_time_;
    // Ends on whichever comes first: the time running out or the last circle being counted.
    if (swing_time_ > 0 && swing_circles_ > 0) return;
    collecting_ = false;
    state_ = MAG_CAL_COMPUTING;
}

// The swing's offsets take effect at once; its scales are reset to 1 in the table.
void Magnetometer::swing_compute() {
    // An untouched count means no full circle was completed, which fails the swing. A timeout
    // after just one circle is still accepted.
    if (swing_circles_ == kSwingCircles) {
        state_ = MAG_CAL_FAILED;
    } else {
        offset_ = provisional_;
        store(kInternalOffsetItems, offset_);
        store(kInternalScaleItems, {1.0f, 1.0f, 1.0f});
        // Lets usable_step compute a heading from the next step on, even if mag_init had refused
        // the stored constants.
        cal_valid_ = true;
        state_ = MAG_CAL_DONE;
    }
    // The end of the computing pass, accepted or not, gives "SPD ASST" back.
    restore_speed_assist();
}

void Magnetometer::rose_collect(const MagVector& raw) {
    RoseRecord& r = rose_[rose_index_];
    // A record that has its samples goes inactive, so readings taken while turning to the next
    // heading stay out of the sums until mag_rose_next is called.
    if (!r.active) return;
    if (r.remaining > 0) {
        const MagVector m = mag_rotate(mounting_matrix_, raw);
        r.mag_sum = {r.mag_sum.x + m.x, r.mag_sum.y + m.y, r.mag_sum.z + m.z};
        r.accel_sum = {r.accel_sum.x + hw_mag_.hw_raw_accel_x(),
                       r.accel_sum.y + hw_mag_.hw_raw_accel_y(),
                       r.accel_sum.z + hw_mag_.hw_raw_accel_z()};
        r.pitch_sum += hw_attitude_.hw_pitch();
        r.roll_sum += hw_attitude_.hw_roll();
        ++r.count;
        --r.remaining;
    }
    if (r.remaining == 0) r.active = false;
}

void Magnetometer::mag_rose_next() {
    rose_index_ = (rose_index_ + 1) % kRosePoints;
    rose_[rose_index_].active = true;
}

// The pilot's heading adjustment would bias the rose's headings: it is removed first.
void Magnetometer::rose_begin() {
    if (!hw_mag_.hw_mag_own_tilt() && !hw_mag_.hw_mag_present()) return fail_at_start();
    // Clears only the working copy. The table keeps the old offsets, which rose_compute reloads
    // through mag_init if the rose is rejected.
    offset_ = {};
    hw_attitude_.hw_heading_set_offset(0);
    rose_clear(rose_);
    rose_index_ = kRosePoints - 1;
    state_ = MAG_CAL_COLLECTING;
}

void Magnetometer::rose_collecting() {
    collecting_ = true;
    RoseRecord& last = rose_[kRosePoints - 1];
    // The index also starts on the last record, so it cannot mark the end alone; that record must
    // have used up its samples as well.
    if (rose_index_ != kRosePoints - 1 || last.remaining != 0) return;
    collecting_ = false;
    last.active = false;
    state_ = MAG_CAL_COMPUTING;
}

// An accepted rose is stored for the source in use and takes effect at the next mag_init; a
// rejected one brings the stored calibration back.
void Magnetometer::rose_compute() {
    const RoseResult result = rose_solve(rose_, rose_levelled_);
    if (result.accepted) {
        store(remote_ ? kRemoteOffsetItems : kInternalOffsetItems, result.offset);
        store(remote_ ? kRemoteScaleItems : kInternalScaleItems, result.scale);
        state_ = MAG_CAL_DONE;
    } else {
        state_ = MAG_CAL_FAILED;
        // mag_init leaves state_ alone, so FAILED remains visible after the reload.
        mag_init();
    }
    restore_speed_assist();
}

// --- Levelling ---

void Magnetometer::level_install() {
    Settings& s = settings_;
    if (hw_mag_.hw_level_available()) {
        // Rounded here because mag_to_item truncates: 1.27 degrees becomes 12.7 and is stored as
        // 13, not 12.
        s.calib_set(kItemLevelRoll, mag_to_item(std::round(10.0f * hw_mag_.hw_level_roll())));
        s.calib_set(kItemLevelPitch, mag_to_item(std::round(10.0f * hw_mag_.hw_level_pitch())));
    }
    const float ax = hw_mag_.hw_raw_accel_x();
    const float ay = hw_mag_.hw_raw_accel_y();
    const float az = hw_mag_.hw_raw_accel_z();
    // The reference is read back from the table, so it is the value just stored or, without a
    // level source, the earlier one. A reference roll of 2.0 and an accelerometer roll of 1.5 give
    // a mounting roll of 0.5, stored as 5.
    mounting_.x = tenths(s.calib_get(kItemLevelRoll)) - std::atan2(ay, az) * kDegreesPerRadian;
    // The square root is never negative, which keeps the accelerometer pitch within -90 to 90
    // degrees.
    mounting_.y = tenths(s.calib_get(kItemLevelPitch)) -
                  std::atan2(-ax, std::sqrt(az * az + ay * ay)) * kDegreesPerRadian;
    mounting_.z = tenths(s.calib_get(kItemMountYaw));
    // The table takes tenths cut toward zero while mounting_ keeps the full value: 1.27 degrees is
    // stored as 12 and reads 1.2 after a remote mag_init.
    s.calib_set(kItemMountPitch, mag_to_item(mounting_.y * 10.0f));
    s.calib_set(kItemMountRoll, mag_to_item(mounting_.x * 10.0f));
    rebuild_mounting();
}

void Magnetometer::level_set_yaw() {
    // Takes up a changed yaw item without a full mag_init, leaving roll and pitch as they are.
    mounting_.z = tenths(settings_.calib_get(kItemMountYaw));
    rebuild_mounting();
}

// The sensor that levels itself skips the manual steps 5 and 6.
void Magnetometer::level_step() {
    // With a level source step 4 is followed by 7, otherwise by 5. Step 11 is final: further calls
    // leave it there.
    if (level_state_ == kLevelJumpFrom && hw_mag_.hw_level_available())
        level_state_ = kLevelJumpTo;
    else if (level_state_ < kLevelLastStep)
        ++level_state_;
}

void Magnetometer::level_set_state(int step) {
    level_state_ = std::clamp(step, 0, kLevelLastStep);
}

}  // namespace orbis
