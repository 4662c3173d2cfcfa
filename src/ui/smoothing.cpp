#include "ui/smoothing.h"

#include <cmath>

namespace orbis {

void Smoothing::smooth_run() {
    for (Channel& c : channels_) {
        // A channel never set up has divisor 0 and yields NaN, as the firmware's did; nobody
        // reads such a channel.
        const float y = c.sum / c.divisor;
        c.output = y;
        c.sum = c.sum + (c.input - y);
    }
}

void Smoothing::smooth_setup(int channel, int n) {
    Channel& c = channels_[channel];
    c.divisor = static_cast<float>(n);
    c.input = 0.0f;
    c.sum = 0.0f;
    c.output = 0.0f;
}

float Smoothing::smooth_feed(int channel, float x) {
    channels_[channel].input = x;
    return channels_[channel].output;
}

int Smoothing::smooth_preset(int channel, float x) {
    if (std::isnan(x)) return 1;
    Channel& c = channels_[channel];
    c.sum = x * c.divisor;
    c.output = x;
    c.input = x;
    return 0;
}

}  // namespace orbis
