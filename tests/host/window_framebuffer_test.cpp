// What the window really shows: SDL's dummy video driver saves its framebuffer at every update,
// so the frames drawn straight into it can be compared with the window picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/png_io.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The last framebuffer the driver saved, as 0x??RRGGBB pixels.
Surface last_frame(const TempDir& dir) {
    std::vector<std::string> frames = dir.files();
    std::erase_if(frames, [](const std::string& f) { return !f.ends_with(".bmp"); });
    if (frames.size() < 2) return nullptr;  // the repaint and at least one frame after it
    std::sort(frames.begin(), frames.end());
    Surface bmp(SDL_LoadBMP(dir.file(frames.back()).c_str()));
    if (!bmp) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(bmp.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Frames after the first are drawn into the framebuffer over the display's spans alone, at the
// window's scale; the screenshot is the window picture of the same last frame.
TEST(WindowFramebuffer, ShowsTheWindowPictureAtEveryScale) {
    for (const int scale : {1, 3}) {
        TempDir dir;
        const std::string cmd = "cd '" + dir.file("") +
                                "' && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 " +
                                ORBIS_SIM_BINARY + " --ticks 12 --scale " + std::to_string(scale) +
                                " --screenshot shot.png >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        HostImage shot;
        std::string error;
        ASSERT_TRUE(png_read_file(dir.file("shot.png"), shot, error)) << error;
        const Surface frame = last_frame(dir);
        ASSERT_TRUE(frame) << SDL_GetError();
        ASSERT_EQ(frame->w, shot.width * scale);
        ASSERT_EQ(frame->h, shot.height * scale);
        int wrong = 0;
        for (int y = 0; y < frame->h; ++y) {
            const auto* row = reinterpret_cast<const Pixel*>(
                static_cast<const char*>(frame->pixels) + y * frame->pitch);
            for (int x = 0; x < frame->w; ++x)
                wrong += (row[x] & 0xFFFFFFu) != (shot.at(x / scale, y / scale) & 0xFFFFFFu);
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

}  // namespace
}  // namespace orbis::test
