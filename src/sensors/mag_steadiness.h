#pragma once

#include <array>

#include "sensors/mag_math.h"

namespace orbis {

// Whether the magnetic heading holds still: the raw readings are averaged over five steps, the
// heading of the average is differenced step to step, and the last 50 changes (10 s at the
// 200 ms step) must be small on average and in magnitude.
class MagSteadiness {
  public:
    static constexpr int kRing = 5;
    static constexpr int kWindow = 50;
    static constexpr float kMeanLimit = 0.125f;
    static constexpr float kMeanAbsLimit = 0.75f;

    // Adds one raw reading; true once the rings are full, so that mean() means something.
    bool add_reading(const MagVector& raw);
    MagVector mean() const;
    // Adds the heading of the current mean; true once the window is full, with the verdict.
    bool add_heading(float heading, bool* steady);

    bool rings_full() const { return rings_full_; }
    bool window_full() const { return window_full_; }

  private:
    std::array<MagVector, kRing> ring_{};
    int ring_index_ = 0;
    bool rings_full_ = false;
    float previous_ = 0.0f;
    std::array<float, kWindow> changes_{};
    int window_index_ = 0;
    bool window_full_ = false;
};

}  // namespace orbis
