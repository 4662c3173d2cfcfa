#include "sensors/mag_steadiness.h"

#include <cmath>

namespace orbis {

bool MagSteadiness::add_reading(const MagVector& raw) {
    ring_[ring_index_] = raw;
    if (++ring_index_ == kRing) {
        ring_index_ = 0;
        rings_full_ = true;
    }
    return rings_full_;
}

// Each axis summed in ring order, then divided.
MagVector MagSteadiness::mean() const {
    MagVector sum;
    for (const MagVector& v : ring_) {
        sum.x += v.x;
        sum.y += v.y;
        sum.z += v.z;
    }
    return {sum.x / kRing, sum.y / kRing, sum.z / kRing};
}

// The first change is taken from 0: until it leaves the window a steady heading far from north
// reads as unsteady.
bool MagSteadiness::add_heading(float heading, bool* steady) {
    float d = heading - previous_;
    if (d >= 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    previous_ = heading;
    changes_[window_index_] = d;
    if (++window_index_ == kWindow) {
        window_index_ = 0;
        window_full_ = true;
    }
    if (!window_full_) return false;
    float sum = 0.0f;
    float sum_abs = 0.0f;
    for (float c : changes_) {
        sum += c;
        sum_abs += std::fabs(c);
    }
    const float mean = sum / kWindow;
    const float mean_abs = sum_abs / kWindow;
    *steady = std::fabs(mean) < kMeanLimit && mean_abs < kMeanAbsLimit;
    return true;
}

}  // namespace orbis
