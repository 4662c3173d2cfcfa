#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/asset_export.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;

bool cyan(Pixel p) {
    return red_of(p) == 0 && green_of(p) > 100 && green_of(p) == blue_of(p);
}

// The composed start-up frame two seconds in, as the simulator shows it. Saved next to the
// other test output (or into ORBIS_FRAME_DIR) so it can be looked at.
TEST(SplashFrame, TwoSecondsInShowsImageTextsAndDemoLabel) {
    InstrumentFixture f;
    f.run_ticks(100);
    const Pixel* frame = f.sink.surface.data();
    int demo = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 140; x < 180; ++x)
            demo += cyan(frame[y * kW + x]) ? 1 : 0;
    EXPECT_GT(demo, 20) << "DEMO1 in cyan at the top";
    int text = 0;
    for (int y = 131; y < 230; ++y)
        for (int x = 0; x < kW; ++x)
            text += frame[y * kW + x] != 0 ? 1 : 0;
    EXPECT_GT(text, 500) << "the fading texts below the image";
    const char* dir = std::getenv("ORBIS_FRAME_DIR");
    const std::string path =
        (std::filesystem::path(dir != nullptr ? dir : ::testing::TempDir()) / "splash_frame.png")
            .string();
    EXPECT_TRUE(write_png_argb(path, frame, kW, kDisplayHeight)) << path;
}

}  // namespace
}  // namespace orbis::test
