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

// Runs the window on the dummy driver in `dir` with the screenshot shot.png at the end.
void run_window(const TempDir& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir.file("") +
                            "' && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 " +
                            ORBIS_SIM_BINARY + " " + args + " --screenshot shot.png >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The framebuffer pixels that differ from the screenshot at that scale.
int differing_pixels(const TempDir& dir, int scale) {
    HostImage shot;
    std::string error;
    EXPECT_TRUE(png_read_file(dir.file("shot.png"), shot, error)) << error;
    const Surface frame = last_frame(dir);
    if (!frame || frame->w != shot.width * scale || frame->h != shot.height * scale) {
        ADD_FAILURE() << "no framebuffer of the window's size: " << SDL_GetError();
        return -1;
    }
    int wrong = 0;
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(static_cast<const char*>(frame->pixels) +
                                                         y * frame->pitch);
        for (int x = 0; x < frame->w; ++x)
            wrong += (row[x] & 0xFFFFFFu) != (shot.at(x / scale, y / scale) & 0xFFFFFFu);
    }
    return wrong;
}

int saved_frames(const TempDir& dir) {
    std::vector<std::string> files = dir.files();
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const auto& f) { return f.ends_with(".bmp"); }));
}

// Frames after the first are drawn into the framebuffer over the display's spans alone, at the
// window's scale; the screenshot is the window picture of the same last frame.
TEST(WindowFramebuffer, ShowsTheWindowPictureAtEveryScale) {
    for (const int scale : {1, 3}) {
        TempDir dir;
        run_window(dir, "--ticks 12 --scale " + std::to_string(scale));
        EXPECT_EQ(differing_pixels(dir, scale), 0) << "scale " << scale;
    }
}

// A frame the window already shows is not presented again: past the splash screen (ended by a
// knob click) a still page settles within a few frames and then the window idles, while the
// demo flight presents every frame. Frames updating only some rows leave the same picture.
TEST(WindowFramebuffer, IdlesWhileTheDisplayStaysTheSame) {
    struct Case {
        const char* name;
        const char* script;
        bool idles;
    };
    const Case cases[] = {
        {"demo off", "0 setting 6 0\n1 press knob\n2 release knob\n", true},
        {"demo", "1 press knob\n2 release knob\n", false},
    };
    constexpr int kTicks = 100;
    for (const Case& c : cases) {
        TempDir dir;
        write_text(dir.file("run.script"), c.script);
        run_window(dir, "--ticks " + std::to_string(kTicks) + " --script run.script");
        const int frames = saved_frames(dir);
        if (c.idles) {
            EXPECT_LT(frames, kTicks / 4) << c.name;
        } else {
            EXPECT_GT(frames, kTicks * 3 / 4) << c.name;
        }
        EXPECT_EQ(differing_pixels(dir, 1), 0) << c.name;
    }
}

}  // namespace
}  // namespace orbis::test
