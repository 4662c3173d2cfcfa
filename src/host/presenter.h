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
// Each of the two alone.
bool load_bezel_picture(HostImage& out, std::string& error);
bool load_mask_picture(HostImage& out, std::string& error);

class BezelLoader;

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
    // Pictures still being decoded: the first window picture waits for them.
    explicit Presenter(BezelLoader& loader);

    Pixel* begin_frame() override;
    void end_frame() override;

    // The display surface of the last frame, before masking.
    const DisplaySurface& display() const { return surface_; }
    // The 480 x 625 picture of the last frame as the window shows it.
    const HostImage& window_picture();
    // Waits for the pictures; false, with the message, when they could not be decoded.
    bool assets_ready(std::string& error);
    const ComposeTimes& compose_times() const { return *times_; }
    // The host has shown the last frame: it becomes the one changed_rows() compares with. The
    // first time, the program's start-up time is taken.
    void mark_presented();
    // The shown rows [first, end) where the last frame differs from the last one presented (all
    // of them before the first): empty when the window would show the same picture again.
    struct ShownRows {
        int first = 0;
        int end = 0;
        bool empty() const { return first >= end; }
    };
    ShownRows changed_rows() const;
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
    // Within them, [open_first, open_end) is the widest run of columns the opening shows whole
    // (white mask over opaque black bezel), where the picture is the display made opaque.
    struct ShownSpan {
        std::int16_t first = 0;
        std::int16_t end = 0;
        std::int16_t open_first = 0;
        std::int16_t open_end = 0;
    };
    using ShownSpans = std::array<ShownSpan, kShownRows>;
    static ShownSpans shown_spans(const BezelAssets& assets);
    // present_display over the spans alone.
    static void present_spans(const BezelAssets& assets, const ShownSpans& spans,
                              const DisplaySurface& display, HostImage& window);

    // Shown row r (window row kDisplayOriginY + r) of the last frame straight into a picture
    // held elsewhere, such as the window's framebuffer: writes `row[x]` for the display columns
    // x of the row's span and returns the span. Outside the spans the window picture is the
    // bezel, so a copy that already holds an earlier window picture needs nothing more.
    ShownSpan draw_shown_row(int r, Pixel* row);

  private:
    // Shown row r of `display` over its span into `row` (display column x at row[x]).
    static void draw_row(const BezelAssets& assets, const ShownSpan& span, int r,
                         const DisplaySurface& display, Pixel* row);
    // The pictures, and the spans computed from them, once the loader is done.
    const BezelAssets& assets();

    BezelLoader* loader_ = nullptr;
    const BezelAssets* assets_ = nullptr;
    DisplaySurface surface_{};
    ShownSpans spans_{};
    HostImage window_;  // sized by its first drawing: a run may never need it
    bool window_drawn_ = false;
    bool window_stale_ = true;
    std::chrono::steady_clock::time_point started_{};
    double startup_us_ = 0.0;
    bool presented_ = false;
    std::unique_ptr<DisplaySurface> shown_;  // the display as last presented
    std::unique_ptr<ComposeTimes> times_;
};

}  // namespace orbis
