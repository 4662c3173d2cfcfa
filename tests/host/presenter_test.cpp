/*
 * Checks how a display surface becomes the window picture: the surface is ANDed with a mask, its
 * rows 1 to 234 are placed in the window, the bezel is ORed over them and the zone outlines are
 * drawn. Synthetic assets with known bits isolate these steps, while the real assets are used for
 * shape checks and golden pictures. The partial updates are held to one rule, that they must end
 * in the same pixels as a full presentation. The last tests cover the tracking of changed rows
 * between frames and the frame-time statistics.
 */
#include "host/presenter.h"

#include <gtest/gtest.h>

#include "host/bezel_input.h"
#include "host/session.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/golden.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr Pixel kGrey = 0xFF808080u;

// Loads the assets once, on first use, and shares them between tests by const reference. The
// lambda returns a value, so it has to use EXPECT: ASSERT works in functions returning void.
const BezelAssets& real_assets() {
    static const BezelAssets assets = [] {
        BezelAssets a;
        std::string error;
        EXPECT_TRUE(load_bezel_assets(a, error)) << error;
        return a;
    }();
    return assets;
}

// A display surface where every pixel tells its position: red = x, green = y, blue = x ^ y.
DisplaySurface position_pattern() {
    // A channel holds 8 bits and a row has 320 pixels, so red wraps: x = 300 gives red 44.
    DisplaySurface s;
    for (int y = 0; y < kDisplayHeight; ++y)
        for (int x = 0; x < kDisplayWidth; ++x)
            s.px[y * kDisplayWidth + x] = argb(0xFF, x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    return s;
}

// Client position of display pixel (x, row).
int client_x(int x) {
    return kDisplayOriginX + x;
}
// Row 0 is never shown, so row 1 lands on the first client row, hence the - 1. With the origin at
// 92, row 234 lands at 92 + 234 - 1 = 325.
int client_y(int row) {
    return kDisplayOriginY + row - 1;
}

TEST(BezelAssets, HaveTheirSizesAndTheMaskShape) {
    const BezelAssets& a = real_assets();
    ASSERT_EQ(a.bezel.width, 480);
    ASSERT_EQ(a.bezel.height, 625);
    ASSERT_EQ(a.mask.width, 320);
    ASSERT_EQ(a.mask.height, 240);
    for (int x = 0; x < kDisplayWidth; ++x)
        EXPECT_EQ(a.mask.at(x, 0), 0xFF000000u) << "row 0 is never shown, x " << x;
    // White inside radius 159 about (160, 150), black outside, grey levels only.
    EXPECT_EQ(a.mask.at(160, 150), 0xFFFFFFFFu);
    // (160, 1) is 149 pixels from the centre and (10, 150) is 150, both inside the radius of 159.
    // The corners below are about 219 and 182 away, so they are black.
    EXPECT_EQ(a.mask.at(160, 1), 0xFFFFFFFFu);
    EXPECT_EQ(a.mask.at(10, 150), 0xFFFFFFFFu);
    EXPECT_EQ(a.mask.at(0, 1), 0xFF000000u);
    EXPECT_EQ(a.mask.at(319, 239), 0xFF000000u);
    // Counts the pixels that are neither black nor white; a mask with a hard edge would give 0.
    int soft = 0;
    for (Pixel m : a.mask.px) {
        EXPECT_EQ(alpha_of(m), 255u);
        EXPECT_EQ(red_of(m), green_of(m));
        EXPECT_EQ(red_of(m), blue_of(m));
        soft += (red_of(m) != 0 && red_of(m) != 255);
    }
    EXPECT_GT(soft, 100) << "the edge is anti-aliased";
}

TEST(BezelAssets, BezelIsBlackWhereverTheMaskShowsTheDisplay) {
    const BezelAssets& a = real_assets();
    for (int row = 1; row <= kShownRows; ++row)
        for (int x = 0; x < kDisplayWidth; ++x) {
            // The bezel is ORed over the display, so a colour bit set under even a partly open
            // mask pixel would tint the picture. Fully masked pixels are skipped because the bezel
            // artwork belongs there.
            if (a.mask.at(x, row) == 0xFF000000u) continue;
            ASSERT_EQ(a.bezel.at(client_x(x), client_y(row)) & 0xFFFFFFu, 0u) << x << ", " << row;
        }
}

// Small assets with known bits, to see each step of the presentation on its own.
BezelAssets synthetic_assets() {
    BezelAssets a;
    // Opaque black and a white mask are the neutral values: ORing 0xFF000000 leaves the colour
    // alone and forces alpha to 255, and ANDing with white changes nothing. The few pixels set
    // below are thus the sole places where a step shows.
    a.bezel = HostImage(kWindowWidth, kWindowHeight, 0xFF000000u);
    a.mask = HostImage(kDisplayWidth, kDisplayHeight, 0xFFFFFFFFu);
    a.mask.at(10, 10) = 0xFF0F0F0F;
    a.bezel.at(client_x(10), client_y(10)) = 0;  // lets the display's alpha through
    a.mask.at(11, 10) = 0xFF000000;
    a.bezel.at(client_x(12), client_y(10)) = 0xFF400000;  // ORed over the display
    a.bezel.at(5, 5) = 0xFF123456;
    return a;
}

TEST(Presenter, MasksCopiesRowsOneTo234AndOrsTheBezel) {
    const BezelAssets a = synthetic_assets();
    DisplaySurface d;
    // Half alpha makes it visible whether alpha takes part in the AND and OR. At (10, 10) the
    // bezel is 0, so 0x80FFFFFF & 0xFF0F0F0F = 0x800F0F0F reaches the window unchanged.
    d.px.fill(0x80FFFFFF);
    d.px[10 * kDisplayWidth + 12] = 0xFF00FF00;
    HostImage w;
    Presenter::present(a, d, w);
    ASSERT_EQ(w.width, 480);
    ASSERT_EQ(w.height, 625);
    // AND with the mask, bit by bit, on the whole word.
    EXPECT_EQ(w.at(client_x(10), client_y(10)), 0x800F0F0Fu);
    // The mask leaves 0x80000000 and the bezel's OR brings alpha back to 255.
    EXPECT_EQ(w.at(client_x(11), client_y(10)), 0xFF000000u);
    // 0xFF00FF00 | 0xFF400000 = 0xFF40FF00: both colours survive, as the bezel is merged and not
    // painted over.
    EXPECT_EQ(w.at(client_x(12), client_y(10)), 0xFF40FF00u);
    // Rows 1 and 234 land at client rows 92 and 325; rows 0 and 235 are not shown.
    EXPECT_EQ(w.at(69, 92), 0xFFFFFFFFu);
    EXPECT_EQ(w.at(388, 325), 0xFFFFFFFFu);
    // One pixel beyond each edge: the display covers client columns 69 to 388 and rows 92 to 325,
    // and everything here must still be bezel.
    EXPECT_EQ(w.at(69, 91), 0xFF000000u);
    EXPECT_EQ(w.at(69, 326), 0xFF000000u);
    EXPECT_EQ(w.at(68, 200), 0xFF000000u);
    EXPECT_EQ(w.at(389, 200), 0xFF000000u);
    EXPECT_EQ(w.at(5, 5), 0xFF123456u);
}

TEST(Presenter, OutlinesAreOneGreyPixelWideAndCoverWidthColumns) {
    HostImage w;
    Presenter::present(synthetic_assets(), DisplaySurface{}, w);
    for (const OutlineRect& r : kZoneOutlines) {
        // Last column and row that belong to the outline. The rectangle covers w columns starting
        // at r.x, so r.x + r.w is already outside.
        const int x1 = r.x + r.w - 1;
        const int y1 = r.y + r.h - 1;
        for (auto [x, y] : {std::pair{r.x, r.y},
                            {x1, r.y},
                            {r.x, y1},
                            {x1, y1},
                            {r.x + r.w / 2, r.y},
                            {r.x, r.y + r.h / 2}})
            EXPECT_EQ(w.at(x, y), kGrey) << x << ", " << y;
        EXPECT_EQ(w.at(r.x - 1, r.y + 5), 0xFF000000u);
        EXPECT_EQ(w.at(x1 + 1, r.y + 5), 0xFF000000u);
        EXPECT_EQ(w.at(r.x + 5, y1 + 1), 0xFF000000u);
        EXPECT_EQ(w.at(r.x + 5, r.y + 1), 0xFF000000u) << "inside stays";
    }
}

TEST(Presenter, DisplayUpdateEqualsAFullPresentation) {
    const BezelAssets& a = real_assets();
    HostImage incremental, full;
    // Starts from a full picture of quite different content, so a pixel the partial update forgets
    // keeps its old colour and breaks the comparison.
    Presenter::present(a, position_pattern(), incremental);
    DisplaySurface other;
    other.px.fill(0xFF3366CCu);
    Presenter::present_display(a, other, incremental);
    Presenter::present(a, other, full);
    EXPECT_EQ(incremental.px, full.px);
}

// Outside the shown spans the picture is the bezel whatever the display holds, so updating the
// spans alone gives the full presentation; the spans leave out the bezel around the opening.
TEST(Presenter, SpanUpdateEqualsAFullPresentation) {
    const BezelAssets& a = real_assets();
    const Presenter::ShownSpans spans = Presenter::shown_spans(a);
    int covered = 0;
    for (const Presenter::ShownSpan& s : spans) {
        // A span is half-open, from first up to but not including end, and may be empty.
        ASSERT_LE(0, s.first);
        ASSERT_LE(s.first, s.end);
        ASSERT_LE(s.end, kDisplayWidth);
        covered += s.end - s.first;
    }
    // Fewer pixels than the whole rectangle proves that the spans really skip the masked corners.
    EXPECT_LT(covered, kDisplayWidth * kShownRows);
    // White and all-zero fills put every bit of the display at 1 and at 0, alpha included, so a
    // pixel wrongly left out of the spans shows up under one of them.
    for (const Pixel fill : {0xFF3366CCu, 0xFFFFFFFFu, 0x00000000u}) {
        HostImage incremental, full;
        Presenter::present(a, position_pattern(), incremental);
        DisplaySurface other;
        other.px.fill(fill);
        Presenter::present_spans(a, spans, other, incremental);
        Presenter::present(a, other, full);
        EXPECT_EQ(incremental.px, full.px) << std::hex << fill;
    }
}

TEST(Presenter, PatternThroughTheRealBezel) {
    HostImage w;
    Presenter::present(real_assets(), position_pattern(), w);
    EXPECT_TRUE(matches_golden("window_pattern", w));
}

// Unit function 2 draws nothing, so once the splash is dismissed the display is black.
TEST(Presenter, FiftyTicksShowTheBezelOutlinesAndABlackDisplay) {
    SimSession session(real_assets());
    session.start();
    session.instrument().screens.screen_end();
    session.instrument().settings.settings_set(CFG_UNIT_FUNCTION, 2);
    for (int i = 0; i < 50; ++i)
        session.tick();
    const HostImage& w = session.presenter().window_picture();
    for (const OutlineRect& r : kZoneOutlines) {
        EXPECT_EQ(w.at(r.x, r.y), kGrey);
        EXPECT_EQ(w.at(r.x + r.w - 1, r.y + r.h - 1), kGrey);
    }
    // Client (229, 241) is display pixel (160, 150), the centre of the mask; the others lie near
    // the left, top and bottom of the opening.
    for (auto [x, y] : {std::pair{229, 241}, {69 + 160, 92}, {100, 241}, {229, 325}})
        EXPECT_EQ(w.at(x, y), 0xFF000000u) << x << ", " << y;
    EXPECT_TRUE(matches_golden("window_50_ticks", w));
}

// Only the shown rows count: row 0 and rows past 234 never reach the window.
TEST(Presenter, ChangedRowsSpanTheShownRowsThatDifferFromThePresentedFrame) {
    Presenter presenter(real_assets());
    // Runs one whole frame, begin, draw and end, and returns the changed rows as a half-open
    // range. Index 0 stands for display row 1.
    const auto frame = [&](auto&& draw) {
        Pixel* px = presenter.begin_frame();
        draw(px);
        presenter.end_frame();
        const Presenter::ShownRows rows = presenter.changed_rows();
        return std::pair{rows.first, rows.end};
    };
    const auto set = [](Pixel* px, int y, Pixel v) { px[y * kDisplayWidth + 7] = v; };
    EXPECT_EQ(frame([](Pixel*) {}), std::pair(0, kShownRows)) << "nothing presented yet";
    presenter.mark_presented();
    EXPECT_EQ(frame([](Pixel*) {}), std::pair(0, 0)) << "the same frame";
    EXPECT_EQ(frame([&](Pixel* px) {
                  set(px, 0, kGrey);
                  set(px, 235, kGrey);
              }),
              std::pair(0, 0))
        << "unshown rows";
    EXPECT_EQ(frame([&](Pixel* px) {
                  set(px, 5, kGrey);
                  set(px, 100, kGrey);
              }),
              std::pair(4, 100));
    // Row 5 has index 4, and the range still starts there because the frame that drew it was never
    // marked as presented. Row 234 has index 233, so the end is 234. Changes add up until
    // mark_presented, and skipping a presentation loses none.
    EXPECT_EQ(frame([&](Pixel* px) { set(px, 234, 1); }), std::pair(4, 234)) << "not presented";
    presenter.mark_presented();
    EXPECT_EQ(frame([](Pixel*) {}), std::pair(0, 0));
}

TEST(ComposeTimes, MedianAndMaximum) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    ComposeTimes t;
    EXPECT_EQ(t.median_us(), 0.0);
    for (int us : {30, 10, 20, 500000, 40})
        t.add(microseconds(us));
    t.add(nanoseconds(-5));  // a clock that stepped back counts as 0
    EXPECT_EQ(t.count(), 6u);
    EXPECT_EQ(t.median_us(), 20.0);  // lower median of 0, 10, 20, 30, 40, 500000
    EXPECT_EQ(t.max_us(), 500000.0);
    // Times are cut to whole microseconds, so 20.999 counts as 20. The seven values are now 0, 10,
    // 20, 20, 30, 40, 500000 with 20 in the middle; rounding up would give 21.
    t.add(nanoseconds(20999));
    EXPECT_EQ(t.median_us(), 20.0);
}

TEST(ComposeTimes, PercentilesTakeTheFrameOfThatRank) {
    using std::chrono::microseconds;
    ComposeTimes t;
    EXPECT_EQ(t.percentile_us(99.0), 0.0);
    for (int us = 1; us <= 200; ++us)
        t.add(microseconds(us));
    // With the values 1 to 200 the rank equals the time: 50% of 200 is rank 100 and 99% is rank
    // 198. A request for 0% still returns the first frame.
    EXPECT_EQ(t.percentile_us(50.0), 100.0);
    EXPECT_EQ(t.percentile_us(99.0), 198.0);
    EXPECT_EQ(t.percentile_us(100.0), 200.0);
    EXPECT_EQ(t.percentile_us(0.0), 1.0);
    t.add(microseconds(5000000));  // beyond the histogram: the last bucket
    EXPECT_EQ(t.percentile_us(100.0), 99999.0);
    // The maximum is kept apart from the histogram, so it stays exact where the percentile stops
    // at 99999.
    EXPECT_EQ(t.max_us(), 5000000.0);
}

}  // namespace
}  // namespace orbis::test
