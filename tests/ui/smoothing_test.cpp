#include "ui/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace orbis::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool same(const Smoothing::Channel& a, const Smoothing::Channel& b) {
    return a.divisor == b.divisor && a.input == b.input && a.sum == b.sum && a.output == b.output;
}

// Each pass closes 1/N of the gap to the input; a preset starts the channel settled on its value.
// Before every pass the value is fed again, and the feed answers the previous pass's output.
TEST(Smoothing, StepsPresetsAndChannelsNeverSetUp) {
    struct Case {
        int n;
        float preset;  // NaN: none
        float input;
        std::vector<float> outputs;  // pass by pass
    };
    const Case cases[] = {
        {25, kNaN, 100.0f, {0.0f, 4.0f, 7.84f, 11.5264f, 15.065344f}},
        {25, 100.0f, 0.0f, {100.0f, 96.0f, 92.16f, 88.4736f}},
        {75, -10.0f, -10.0f, {-10.0f, -10.0f, -10.0f}},
        {1, kNaN, 42.0f, {0.0f, 42.0f, 42.0f}},
    };
    for (const Case& c : cases) {
        Smoothing s;
        s.smooth_setup(SMOOTH_VDI, c.n);
        if (!std::isnan(c.preset)) {
            EXPECT_EQ(s.smooth_preset(SMOOTH_VDI, c.preset), 0);
        }
        float previous = std::isnan(c.preset) ? 0.0f : c.preset;
        for (std::size_t pass = 0; pass < c.outputs.size(); ++pass) {
            EXPECT_FLOAT_EQ(s.smooth_feed(SMOOTH_VDI, c.input), previous) << c.n << " " << pass;
            s.smooth_run();
            EXPECT_NEAR(s.smooth_get(SMOOTH_VDI), c.outputs[pass], 1e-4f) << c.n << " " << pass;
            previous = s.smooth_get(SMOOTH_VDI);
        }
    }

    // A NaN preset reports the error and leaves the channel as it was, mid-step.
    Smoothing s;
    s.smooth_setup(SMOOTH_CDI_BAR, 25);
    s.smooth_feed(SMOOTH_CDI_BAR, 100.0f);
    s.smooth_run();
    s.smooth_run();
    const Smoothing::Channel before = s.channel(SMOOTH_CDI_BAR);
    EXPECT_NE(s.smooth_preset(SMOOTH_CDI_BAR, kNaN), 0);
    EXPECT_TRUE(same(s.channel(SMOOTH_CDI_BAR), before));
    s.smooth_run();
    EXPECT_NEAR(s.smooth_get(SMOOTH_CDI_BAR), 7.84f, 1e-4f);

    // A channel never set up has divisor 0 and comes out NaN; its neighbours are unaffected.
    EXPECT_TRUE(std::isnan(s.smooth_get(SMOOTH_CDI_BAR + 1)));
    EXPECT_TRUE(std::isnan(s.smooth_get(SMOOTH_CDI_BAR - 1)));
    EXPECT_EQ(s.channel(SMOOTH_CDI_BAR + 1).divisor, 0.0f);
}

}  // namespace
}  // namespace orbis::test
