#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/cadence.h"
#include "gfx/surface.h"
#include "host/host_image.h"

namespace orbis {

// Size of the window picture: the whole bezel, the client area of the window.
inline constexpr int kWindowWidth = 480;
inline constexpr int kWindowHeight = 625;
// Where display row 1 lands in the window picture; rows 1 to 234 are shown.
inline constexpr int kDisplayOriginX = 69;
inline constexpr int kDisplayOriginY = 92;
inline constexpr int kFirstShownRow = 1;
inline constexpr int kShownRows = 234;
// The part of the window picture that changes from frame to frame.
inline constexpr int kDisplayRectX = kDisplayOriginX;
inline constexpr int kDisplayRectY = kDisplayOriginY;
inline constexpr int kDisplayRectW = kDisplayWidth;
inline constexpr int kDisplayRectH = kShownRows;

// The two built-in pictures the presentation needs.
struct BezelAssets {
    HostImage bezel;  // 480 x 625, opaque
    HostImage mask;   // 320 x 240, opaque grey levels
};

// When the program started: the first use, or the loading of the host library, whichever comes
// first (a static initialiser takes it before main).
std::chrono::steady_clock::time_point program_start();

// Decodes bezel.png and mask.png from the binary and checks their sizes.
bool load_bezel_assets(BezelAssets& out, std::string& error);

// Time of the frame composition, in whole microseconds, kept as a histogram so that a window
// left running for days needs no more memory than a short run.
class ComposeTimes {
  public:
    void add(std::chrono::nanoseconds t);
    std::uint64_t count() const { return count_; }
    double median_us() const { return percentile_us(50.0); }
    // The time that `percent` of the frames took at most: the frame of rank
    // ceil(percent / 100 · count) in time order, to the microsecond (the lower median for 50).
    double percentile_us(double percent) const;
    double max_us() const { return static_cast<double>(max_ns_) / 1000.0; }

  private:
    static constexpr int kBuckets = 100000;  // 1 us each; slower frames share the last
    std::array<std::uint32_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    std::int64_t max_ns_ = 0;
};

// The host end of the frame output: owns the display surface the firmware composes into,
// times the composition and turns the last frame into the window picture (mask, bezel,
// zone outlines).
class Presenter : public FrameSink {
  public:
    explicit Presenter(const BezelAssets& assets);

    Pixel* begin_frame() override;
    void end_frame() override;

    // The display surface of the last frame, before masking.
    const DisplaySurface& display() const { return surface_; }
    // The 480 x 625 picture of the last frame as the window shows it.
    const HostImage& window_picture();
    const ComposeTimes& compose_times() const { return *times_; }
    // The host has shown a frame: the first time, the program's start-up time is taken.
    void mark_presented();
    // From the program's start to the first frame shown, in microseconds (0 before it).
    double startup_us() const { return startup_us_; }

    // One frame through the presentation: the window picture for that display surface.
    static void present(const BezelAssets& assets, const DisplaySurface& display,
                        HostImage& window);
    // The same for a window picture that already holds the bezel and the outlines: only the
    // display rectangle changes from frame to frame.
    static void present_display(const BezelAssets& assets, const DisplaySurface& display,
                                HostImage& window);

    // Per shown row, the columns [first, end) where the window picture depends on the display:
    // outside them the mask keeps no bit that the bezel lacks, so the picture is the bezel.
    struct ShownSpan {
        std::int16_t first = 0;
        std::int16_t end = 0;
    };
    using ShownSpans = std::array<ShownSpan, kShownRows>;
    static ShownSpans shown_spans(const BezelAssets& assets);
    // present_display over the spans alone.
    static void present_spans(const BezelAssets& assets, const ShownSpans& spans,
                              const DisplaySurface& display, HostImage& window);

  private:
    const BezelAssets& assets_;
    DisplaySurface surface_{};
    ShownSpans spans_{};
    HostImage window_;
    bool window_drawn_ = false;
    bool window_stale_ = true;
    std::chrono::steady_clock::time_point started_{};
    double startup_us_ = 0.0;
    bool presented_ = false;
    std::unique_ptr<ComposeTimes> times_;
};

}  // namespace orbis
