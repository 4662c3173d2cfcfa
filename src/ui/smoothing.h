#pragma once

#include <array>

namespace orbis {

// Smoothing channel numbers and their owners' filter lengths.
enum SmoothChannel : int {
    SMOOTH_SLIP_BALL = 0,
    SMOOTH_HEADING_A = 1,
    SMOOTH_HEADING_B = 2,
    SMOOTH_CROSS_TRACK = 31,
    SMOOTH_RANGE_A = 32,
    SMOOTH_RANGE_B = 33,
    SMOOTH_HEADING_ROSE = 37,
    SMOOTH_VDI = 38,
    SMOOTH_CDI_BAR = 39,
    SMOOTH_DATA_FIELD = 42,
    SMOOTH_CHANNEL_COUNT = 43,
};

// The bank of first-order filters, run once per frame pass.
class Smoothing {
  public:
    struct Channel {
        float divisor = 0.0f;
        float input = 0.0f;
        float sum = 0.0f;
        float output = 0.0f;
    };

    void smooth_run();
    void smooth_setup(int channel, int n);
    float smooth_feed(int channel, float x);
    float smooth_get(int channel) const { return channels_[channel].output; }
    void smooth_clear(int channel) { channels_[channel].sum = 0.0f; }
    // Returns non-zero and changes nothing when x is not a number.
    int smooth_preset(int channel, float x);

    const Channel& channel(int c) const { return channels_[c]; }

  private:
    std::array<Channel, SMOOTH_CHANNEL_COUNT> channels_{};
};

}  // namespace orbis
