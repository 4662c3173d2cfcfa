#include "host/window_scale.h"

#include <gtest/gtest.h>

namespace orbis::test {
namespace {

TEST(WindowScale, LargestScaleThatFitsTheScreenWithItsTitleBar) {
    struct Case {
        int requested, width, height, scale;
    };
    constexpr Case kCases[] = {
        {4, 1920, 1080, 1},  // 1250 lines at scale 2 do not fit a full HD screen
        {2, 1920, 1040, 1},  // nor its usable area under a panel
        {4, 3840, 2160, 3},  // 4K: 1875 lines and the title bar
        {4, 3840, 2539, 3},  // one line short of scale 4 with its title bar
        {4, 3840, 2540, 4},   {2, 3840, 2160, 2},  // never above what was asked
        {3, 800, 600, 1},                          // too small even for scale 1: still 1
        {4, 0, 0, 4},                              // screen unknown: as asked
        {9, 0, 0, kMaxScale},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(fitting_scale(c.requested, c.width, c.height), c.scale)
            << c.requested << " on " << c.width << " x " << c.height;
}

}  // namespace
}  // namespace orbis::test
