/*
 * Times three drawing routines in isolation: antialiased lines, a rotated image and shadowed text.
 * Each benchmark prepares its inputs once outside the timed loop, then draws repeatedly into one
 * heap-allocated layer that is never cleared between iterations. After every pass the layer is
 * marked as used, because otherwise the optimiser could discard the drawing.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// A fan of 36 lines through the display centre, like the ticks and shafts of a page.
void BM_LineAaFan(benchmark::State& state) {
    auto layer = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        for (int k = 0; k < 36; ++k) {
            // The step is ten degrees in radians, so 36 steps make a full turn. For k = 9 the line
            // runs from about (160, 140) to (160, 270).
            const float a = static_cast<float>(k) * 0.17453292f;
            const float c = std::cos(a), s = std::sin(a);
            gfx_line_aa(layer->data(), kDisplayWidth, kDisplayHeight, 160.0f + 20.0f * c,
                        120.0f + 20.0f * s, 160.0f + 150.0f * c, 120.0f + 150.0f * s, 0xFFFFFFFF);
        }
        benchmark::DoNotOptimize(layer->px.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 36);
}
BENCHMARK(BM_LineAaFan);

void BM_DrawRotated134x24(benchmark::State& state) {
    auto layer = std::make_unique<DisplaySurface>();
    std::vector<Pixel> image(134 * 24);
    // The forced top byte makes every source pixel opaque, while the product varies the colours.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = 0xFF000000u | static_cast<Pixel>(i * 2654435761u >> 8);
    Matrix m;
    gfx_rotate_matrix(&m, -0.3f);
    for (auto _ : state) {
        gfx_draw_rotated_centred(layer->data(), kDisplayWidth, kDisplayHeight, image.data(), 134,
                                 24, 160.0f, 120.0f, m, 0.0f);
        benchmark::DoNotOptimize(layer->px.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawRotated134x24);

// A line of text in the readout font, with its shadow, as the pages draw their labels.
void BM_TextWithShadow(benchmark::State& state) {
    Settings settings;
    Fonts fonts(settings);
    auto layer = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        // The shadow goes first, one pixel right and down, so that the white text lands on top of
        // it.
        fonts.font_draw_text(layer->data(), kDisplayWidth, kDisplayHeight, 6, 41, 101, 0xFF303030,
                             "ALT 12180 ft");
        fonts.font_draw_text(layer->data(), kDisplayWidth, kDisplayHeight, 6, 40, 100, 0xFFFFFFFF,
                             "ALT 12180 ft");
        benchmark::DoNotOptimize(layer->px.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextWithShadow);

}  // namespace
}  // namespace orbis
