/*
 * Turns the display surface of a frame into the window picture and measures how long composing
 * takes. A frame runs from begin_frame through the composition into the returned pixels to
 * end_frame, which records the time and marks the picture stale; window_picture redraws only on
 * request. Its first call draws the bezel, the outlines and the whole display rectangle, later
 * ones just the spans worked out in the constructor. The Presenter holds a reference to the
 * assets, so they must outlive it.
 */
#include "host/presenter.h"

#include <algorithm>
#include <cmath>

#include "common/embedded.h"
#include "host/bezel_input.h"
#include "host/png_io.h"

namespace orbis {
namespace {

bool load_asset(const char* name, int width, int height, HostImage& out, std::string& error) {
    const EmbeddedFile file = embedded_file(name);
    if (file.data == nullptr) {
        error = std::string("built-in picture ") + name + " is missing";
        return false;
    }
    if (!png_decode(file.data, file.size, out, error)) {
        error = std::string(name) + ": " + error;
        return false;
    }
    // The exact size matters because shown_spans and present_spans index both pictures with the
    // constants, not with the picture's own width; a smaller one would be read past its end.
    if (out.width != width || out.height != height) {
        error = std::string(name) + " is " + std::to_string(out.width) + " x " +
                std::to_string(out.height) + ", expected " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    return true;
}

// A 1-pixel outline covering columns x..x+w-1 and rows y..y+h-1.
void draw_outline(HostImage& img, const OutlineRect& r, Pixel colour) {
    for (int x = r.x; x < r.x + r.w; ++x) {
        img.at(x, r.y) = colour;
        img.at(x, r.y + r.h - 1) = colour;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        img.at(r.x, y) = colour;
        img.at(r.x + r.w - 1, y) = colour;
    }
}

// One display row through the round opening onto the bezel; the pictures never overlap, which
// lets the loop vectorise.
void mask_row(Pixel* __restrict dst, const Pixel* __restrict src, const Pixel* __restrict mask,
              const Pixel* __restrict bezel, int n) {
    // The operations are bitwise, not a blend: display 0xFFFFFFFF under mask 0xFF808080 and over
    // bezel 0xFF101010 gives 0xFF909090.
    for (int x = 0; x < n; ++x)
        dst[x] = (src[x] & mask[x]) | bezel[x];
}

}  // namespace

std::chrono::steady_clock::time_point program_start() {
    // A local static is set at the first call and keeps that instant. A plain global could be read
    // by another file's initialiser before it was set.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

namespace {
// Takes the start as the program loads.
const auto kProgramStart = program_start();
}  // namespace

bool load_bezel_assets(BezelAssets& out, std::string& error) {
    return load_asset("bezel.png", kWindowWidth, kWindowHeight, out.bezel, error) &&
           load_asset("mask.png", kDisplayWidth, kDisplayHeight, out.mask, error);
}

void ComposeTimes::add(std::chrono::nanoseconds t) {
    // Negative times count as 0 and those from 99,999 us up share the last bucket, so the index
    // stays in range. Division truncates: 1,999 ns goes into bucket 1. The maximum keeps its
    // nanoseconds.
    const std::int64_t ns = std::max<std::int64_t>(0, t.count());
    const std::int64_t us = std::min<std::int64_t>(ns / 1000, kBuckets - 1);
    ++buckets_[static_cast<std::size_t>(us)];
    ++count_;
    max_ns_ = std::max(max_ns_, ns);
}

double ComposeTimes::percentile_us(double percent) const {
    if (count_ == 0) return 0.0;
    // The rank counts from 0: with 5 frames, 50 percent gives ceil(2.5) = 3 and rank 2, the third
    // fastest. At 0 percent the fastest frame is taken. The first bucket whose running total
    // exceeds the rank holds the frame.
    const double wanted = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * count_);
    const std::uint64_t rank = wanted < 1.0 ? 0 : static_cast<std::uint64_t>(wanted) - 1;
    std::uint64_t seen = 0;
    for (int us = 0; us < kBuckets; ++us) {
        seen += buckets_[static_cast<std::size_t>(us)];
        if (seen > rank) return static_cast<double>(us);
    }
    return static_cast<double>(kBuckets - 1);
}

// The spans are computed once, here, so the assets must already be loaded and must not change
// afterwards. The histogram goes on the heap, as its counters take 400,000 bytes.
Presenter::Presenter(const BezelAssets& assets)
    : assets_(assets),
      spans_(shown_spans(assets)),
      window_(kWindowWidth, kWindowHeight),
      times_(std::make_unique<ComposeTimes>()) {}

// The composition writes every pixel of the surface (its last step composites the layers into
// the whole of it), so the last frame's pixels need no clearing first.
Pixel* Presenter::begin_frame() {
    started_ = std::chrono::steady_clock::now();
    return surface_.data();
}

void Presenter::end_frame() {
    times_->add(std::chrono::steady_clock::now() - started_);
    window_stale_ = true;
}

void Presenter::mark_presented() {
    if (presented_) return;
    presented_ = true;
    startup_us_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                            program_start())
                      .count();
}

// The spans are enough after the first drawing because nothing outside them depends on the
// display. The returned reference is to the same image each time, so a later redraw changes what
// the caller sees.
const HostImage& Presenter::window_picture() {
    if (!window_drawn_) {
        present(assets_, surface_, window_);
        window_drawn_ = true;
    } else if (window_stale_) {
        present_spans(assets_, spans_, surface_, window_);
    }
    window_stale_ = false;
    return window_;
}

// The off-screen image starts black and ORs the bezel over everything, so outside the display
// rectangle it is the bezel, and inside it the masked display OR the bezel. The outlines lie
// outside the display rectangle.
void Presenter::present(const BezelAssets& assets, const DisplaySurface& display,
                        HostImage& window) {
    // The copy below writes the full bezel, so a window of another size is replaced first.
    if (window.width != kWindowWidth || window.height != kWindowHeight)
        window = HostImage(kWindowWidth, kWindowHeight);
    std::copy(assets.bezel.px.begin(), assets.bezel.px.end(), window.px.begin());
    for (const OutlineRect& r : kZoneOutlines)
        draw_outline(window, r, kOutlineColour);
    present_display(assets, display, window);
}

void Presenter::present_display(const BezelAssets& assets, const DisplaySurface& display,
                                HostImage& window) {
    ShownSpans whole;
    // Full-width spans rewrite every column of the display rectangle, whatever the mask hides.
    whole.fill({0, kDisplayWidth});
    present_spans(assets, whole, display, window);
}

Presenter::ShownSpans Presenter::shown_spans(const BezelAssets& assets) {
    ShownSpans spans;
    for (int r = 0; r < kShownRows; ++r) {
        const Pixel* mask = assets.mask.px.data() + (kFirstShownRow + r) * kDisplayWidth;
        const Pixel* bezel =
            &assets.bezel.px[static_cast<std::size_t>(kDisplayOriginY + r) * kWindowWidth +
                             kDisplayOriginX];
        // A row without a visible column keeps first at the right edge and end at 0; the min below
        // then makes it the empty span {0, 0}.
        int first = kDisplayWidth;
        int end = 0;
        for (int x = 0; x < kDisplayWidth; ++x) {
            // A mask bit that the bezel also has changes nothing, since the OR sets it anyway.
            // Mask 0xFF303030 over bezel 0xFF202020 leaves 0x00101010, so the column counts; mask
            // 0xFF202020 leaves 0 and it is skipped. Such columns between two visible ones stay in
            // the span and come out as bezel.
            if ((mask[x] & ~bezel[x]) == 0) continue;
            first = std::min(first, x);
            end = x + 1;
        }
        spans[static_cast<std::size_t>(r)] = {static_cast<std::int16_t>(std::min(first, end)),
                                              static_cast<std::int16_t>(end)};
    }
    return spans;
}

void Presenter::present_spans(const BezelAssets& assets, const ShownSpans& spans,
                              const DisplaySurface& display, HostImage& window) {
    for (int r = 0; r < kShownRows; ++r) {
        // For r = 0 and first = 10, display and mask start at index 1 * 320 + 10 = 330, bezel and
        // window at row 92, column 79. An empty span copies nothing.
        const ShownSpan span = spans[static_cast<std::size_t>(r)];
        const int x = span.first;
        const Pixel* src = display.data() + (kFirstShownRow + r) * kDisplayWidth + x;
        const Pixel* mask = assets.mask.px.data() + (kFirstShownRow + r) * kDisplayWidth + x;
        const int y = kDisplayOriginY + r;
        const Pixel* bezel =
            &assets.bezel.px[static_cast<std::size_t>(y) * kWindowWidth + kDisplayOriginX + x];
        mask_row(&window.at(kDisplayOriginX + x, y), src, mask, bezel, span.end - x);
    }
}

}  // namespace orbis
