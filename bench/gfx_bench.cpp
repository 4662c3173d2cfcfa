#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/instrument.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "hw/sim_hardware.h"

namespace orbis {
namespace {

// Deterministic pixels with every alpha represented, a quarter of them transparent or opaque.
void fill_pattern(DisplaySurface& s, std::uint32_t seed) {
    std::uint32_t x = seed;
    for (Pixel& p : s.px) {
        x = x * 1664525u + 1013904223u;
        Pixel v = x;
        if ((x >> 7) % 4 == 0) v &= 0x00FFFFFFu;
        if ((x >> 7) % 4 == 1) v |= 0xFF000000u;
        p = v;
    }
}

void BM_CompositeLayer(benchmark::State& state) {
    auto dst = std::make_unique<DisplaySurface>();
    auto layer = std::make_unique<DisplaySurface>();
    auto base = std::make_unique<DisplaySurface>();
    fill_pattern(*layer, 1);
    fill_pattern(*base, 2);
    for (auto _ : state) {
        gfx_composite_layer(dst->data(), layer->data(), base->data());
        benchmark::DoNotOptimize(dst->px.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDisplayPixels);
}
BENCHMARK(BM_CompositeLayer);

void BM_Clear(benchmark::State& state) {
    auto layer = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        gfx_clear(layer->data());
        benchmark::DoNotOptimize(layer->px.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDisplayPixels);
}
BENCHMARK(BM_Clear);

// A fan of 36 lines through the display centre, like the ticks and shafts of a page.
void BM_LineAaFan(benchmark::State& state) {
    auto layer = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        for (int k = 0; k < 36; ++k) {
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

void BM_ComposeFrame(benchmark::State& state) {
    SimHardware sim;
    auto in = std::make_unique<Instrument>(sim);
    in->cadence.run_initialisers();
    auto surface = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        in->compose.compose_frame(surface->data());
        benchmark::DoNotOptimize(surface->px.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeFrame);

// One frame of the attitude page after the splash: the default demo flight (argument 1) or a
// steady picture with demo off (argument 0).
void BM_ComposeAttitudePage(benchmark::State& state) {
    SimHardware sim;
    auto in = std::make_unique<Instrument>(sim);
    in->cadence.run_initialisers();
    in->screens.screen_end();
    if (state.range(0) == 0) in->settings.settings_set(CFG_DEMO_MODE, 0);
    auto surface = std::make_unique<DisplaySurface>();
    for (auto _ : state) {
        in->compose.compose_frame(surface->data());
        benchmark::DoNotOptimize(surface->px.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeAttitudePage)->Arg(0)->Arg(1);

}  // namespace
}  // namespace orbis
