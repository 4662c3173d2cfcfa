/*
 * Shows the instrument's display surface through the round opening of the bezel picture and keeps
 * the timing of that work. A frame is composed between begin_frame and end_frame, then reaches the
 * screen through window_picture or row by row through draw_shown_row. mark_presented keeps a copy
 * of the surface, which changed_rows compares with the next frame to find the rows worth
 * redrawing. The pictures are given ready-made or fetched from a loader on first use; for each
 * row, precomputed spans limit the work to columns where the display can show.
 */
#include "host/presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "common/embedded.h"
#include "host/bezel_input.h"
#include "host/bezel_loader.h"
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
    // The sizes must match exactly because the row code indexes both pictures by the fixed window
    // and display widths, without consulting the picture's own.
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
    // A white mask passes the display and a zero mask leaves the bezel alone: with mask 0 and
    // bezel 0xFF202020 the result is 0xFF202020 whatever the display holds.
    for (int x = 0; x < n; ++x)
        dst[x] = (src[x] & mask[x]) | bezel[x];
}

// The same where the mask is white and the bezel opaque black.
void opaque_row(Pixel* __restrict dst, const Pixel* __restrict src, int n) {
    // Only the alpha byte can change: 0x00123456 becomes 0xFF123456, just as mask_row would give
    // there.
    for (int x = 0; x < n; ++x)
        dst[x] = src[x] | 0xFF000000u;
}

}  // namespace

std::chrono::steady_clock::time_point program_start() {
    // Being local to the function, the value is set by whichever call comes first, even one made
    // while another file's globals are being initialised.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

namespace {
// Takes the start as the program loads.
const auto kProgramStart = program_start();
}  // namespace

bool load_bezel_picture(HostImage& out, std::string& error) {
    return load_asset("bezel.png", kWindowWidth, kWindowHeight, out, error);
}

bool load_mask_picture(HostImage& out, std::string& error) {
    return load_asset("mask.png", kDisplayWidth, kDisplayHeight, out, error);
}

bool load_bezel_assets(BezelAssets& out, std::string& error) {
    return load_bezel_picture(out.bezel, error) && load_mask_picture(out.mask, error);
}

// Counts the time in buckets one microsecond wide: 2700 ns goes into bucket 2. The last bucket
// also takes everything longer, while max_ns_ keeps the longest time unrounded.
void ComposeTimes::add(std::chrono::nanoseconds t) {
    const std::int64_t ns = std::max<std::int64_t>(0, t.count());
    const std::int64_t us = std::min<std::int64_t>(ns / 1000, kBuckets - 1);
    ++buckets_[static_cast<std::size_t>(us)];
    ++count_;
    max_ns_ = std::max(max_ns_, ns);
}

// Nearest rank: for 50 percent of 5 samples, 2.5 rounds up to the third smallest, rank 2 counting
// from 0, and the walk stops at the first bucket that brings the running count above 2. The answer
// is a whole microsecond, rounded down, and cannot exceed the last bucket.
double ComposeTimes::percentile_us(double percent) const {
    if (count_ == 0) return 0.0;
    const double wanted = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * count_);
    const std::uint64_t rank = wanted < 1.0 ? 0 : static_cast<std::uint64_t>(wanted) - 1;
    std::uint64_t seen = 0;
    for (int us = 0; us < kBuckets; ++us) {
        seen += buckets_[static_cast<std::size_t>(us)];
        if (seen > rank) return static_cast<double>(us);
    }
    return static_cast<double>(kBuckets - 1);
}

// Keeps a pointer to the pictures, not a copy, so they must outlive the presenter.
Presenter::Presenter(const BezelAssets& assets)
    : assets_(&assets), spans_(shown_spans(assets)), times_(std::make_unique<ComposeTimes>()) {}

Presenter::Presenter(BezelLoader& loader)
    : loader_(&loader), times_(std::make_unique<ComposeTimes>()) {}

// With a loader, the pictures and the spans derived from them are filled in together on the first
// call.
const BezelAssets& Presenter::assets() {
    if (assets_ == nullptr) {
        assets_ = &loader_->get();
        spans_ = shown_spans(*assets_);
    }
    return *assets_;
}

bool Presenter::assets_ready(std::string& error) {
    if (loader_ != nullptr && !loader_->wait(error)) return false;
    // Fetches the pictures now, so the spans are in place before draw_shown_row reads them.
    assets();
    return true;
}

// The composition writes every pixel of the surface (its last step composites the layers into
// the whole of it), so the last frame's pixels need no clearing first.
Pixel* Presenter::begin_frame() {
    started_ = std::chrono::steady_clock::now();
    return surface_.data();
}

void Presenter::end_frame() {
    times_->add(std::chrono::steady_clock::now() - started_);
    // The window picture is not touched here; window_picture brings it up to date when next asked.
    window_stale_ = true;
}

void Presenter::mark_presented() {
    // The copy is allocated at the first presentation, which is also the only one that sets the
    // startup time.
    if (!shown_) shown_ = std::make_unique<DisplaySurface>();
    *shown_ = surface_;
    if (presented_) return;
    presented_ = true;
    startup_us_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                            program_start())
                      .count();
}

Presenter::ShownRows Presenter::changed_rows() const {
    // Nothing has been presented yet, so all rows count as changed.
    if (!shown_) return {0, kShownRows};
    const auto same = [&](int r) {
        const std::size_t at = static_cast<std::size_t>(kFirstShownRow + r) * kDisplayWidth;
        return std::memcmp(surface_.data() + at, shown_->data() + at,
                           kDisplayWidth * sizeof(Pixel)) == 0;
    };
    ShownRows rows{0, kShownRows};
    while (rows.first < rows.end && same(rows.first))
        ++rows.first;
    if (rows.empty()) return {};
    // Rows are trimmed from both ends only: if just rows 40 and 60 differ, the result is 40 up to
    // but not including 61, with the equal rows between them included.
    while (rows.end > rows.first && same(rows.end - 1))
        --rows.end;
    return rows;
}

const HostImage& Presenter::window_picture() {
    const BezelAssets& pictures = assets();
    // The first call draws bezel, outlines and display. Later ones redraw only the spans, as
    // nothing outside them depends on the display, and without a new frame the picture is returned
    // unchanged.
    if (!window_drawn_) {
        present(pictures, surface_, window_);
        window_drawn_ = true;
    } else if (window_stale_) {
        present_spans(pictures, spans_, surface_, window_);
    }
    window_stale_ = false;
    return window_;
}

// Column 0 of row is display column 0. Only the columns of the returned span are written, so the
// caller must leave the others out or fill them itself.
Presenter::ShownSpan Presenter::draw_shown_row(int r, Pixel* row) {
    const ShownSpan span = spans_[static_cast<std::size_t>(r)];
    draw_row(assets(), span, r, surface_, row);
    return span;
}

// The off-screen image starts black and ORs the bezel over everything, so outside the display
// rectangle it is the bezel, and inside it the masked display OR the bezel. The outlines lie
// outside the display rectangle.
void Presenter::present(const BezelAssets& assets, const DisplaySurface& display,
                        HostImage& window) {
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
    // Every column goes through the mask: the open run is empty and sits at the right edge, so the
    // first masked stretch of draw_row covers the whole row.
    whole.fill({0, kDisplayWidth, kDisplayWidth, kDisplayWidth});
    present_spans(assets, whole, display, window);
}

namespace {

constexpr Pixel kOpenMask = 0xFFFFFFFFu;
constexpr Pixel kOpenBezel = 0xFF000000u;

// The widest run of [first, end) where the opening shows the display whole.
std::pair<int, int> open_run(const Pixel* mask, const Pixel* bezel, int first, int end) {
    // With no open pixel the run stays empty at end, which makes draw_row treat the whole span as
    // masked.
    std::pair<int, int> best{end, end};
    for (int x = first; x < end;) {
        int stop = x;
        while (stop < end && mask[stop] == kOpenMask && bezel[stop] == kOpenBezel)
            ++stop;
        if (stop - x > best.second - best.first) best = {x, stop};
        // The pixel at stop has just failed the test, so the search resumes after it.
        x = stop + 1;
    }
    return best;
}

}  // namespace

Presenter::ShownSpans Presenter::shown_spans(const BezelAssets& assets) {
    ShownSpans spans;
    for (int r = 0; r < kShownRows; ++r) {
        const Pixel* mask = assets.mask.px.data() + (kFirstShownRow + r) * kDisplayWidth;
        const Pixel* bezel =
            &assets.bezel.px[static_cast<std::size_t>(kDisplayOriginY + r) * kWindowWidth +
                             kDisplayOriginX];
        int first = kDisplayWidth;
        int end = 0;
        for (int x = 0; x < kDisplayWidth; ++x) {
            // When each bit the mask lets through is already set in the bezel, the display cannot
            // alter the result: mask 0xFF000000 under bezel 0xFF101010 always gives the bezel.
            if ((mask[x] & ~bezel[x]) == 0) continue;
            first = std::min(first, x);
            end = x + 1;
        }
        // A row that shows nothing leaves first at the display width and end at 0; this turns it
        // into the empty span 0..0.
        first = std::min(first, end);
        const auto [open_first, open_end] = open_run(mask, bezel, first, end);
        spans[static_cast<std::size_t>(r)] = {
            static_cast<std::int16_t>(first), static_cast<std::int16_t>(end),
            static_cast<std::int16_t>(open_first), static_cast<std::int16_t>(open_end)};
    }
    return spans;
}

// Where the opening shows the display whole, the mask and the bezel change nothing but the
// alpha: leaving them unread there halves the memory the row touches.
void Presenter::draw_row(const BezelAssets& assets, const ShownSpan& span, int r,
                         const DisplaySurface& display, Pixel* row) {
    const std::size_t at = static_cast<std::size_t>(kFirstShownRow + r) * kDisplayWidth;
    const Pixel* src = display.data() + at;
    const Pixel* mask = assets.mask.px.data() + at;
    const Pixel* bezel =
        &assets.bezel
             .px[static_cast<std::size_t>(kDisplayOriginY + r) * kWindowWidth + kDisplayOriginX];
    const auto masked = [&](int from, int to) {
        mask_row(row + from, src + from, mask + from, bezel + from, to - from);
    };
    // Three adjoining stretches: a span of 10..470 with an open run of 40..440 masks columns 10 to
    // 39, copies 40 to 439 and masks 440 to 469.
    masked(span.first, span.open_first);
    opaque_row(row + span.open_first, src + span.open_first, span.open_end - span.open_first);
    masked(span.open_end, span.end);
}

void Presenter::present_spans(const BezelAssets& assets, const ShownSpans& spans,
                              const DisplaySurface& display, HostImage& window) {
    // Columns outside the spans keep what the window already holds, so the bezel must have been
    // drawn there before.
    for (int r = 0; r < kShownRows; ++r)
        draw_row(assets, spans[static_cast<std::size_t>(r)], r, display,
                 &window.at(kDisplayOriginX, kDisplayOriginY + r));
}

}  // namespace orbis
