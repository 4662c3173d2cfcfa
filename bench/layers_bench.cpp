// The whole-layer operations beside a plain memcpy of one layer and the compositing floor.
#include "bench_support.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "ui/unit_function.h"

namespace orbis::bench {
namespace {

// Working layers owned by a single benchmark, kept apart from FloorSurfaces so that the floor
// measured afterwards does not run on the same memory. The two inputs use different seeds and so
// hold different pixels; dst gets no pattern.
struct Three {
    std::unique_ptr<DisplaySurface> dst = std::make_unique<DisplaySurface>();
    std::unique_ptr<DisplaySurface> layer = std::make_unique<DisplaySurface>();
    std::unique_ptr<DisplaySurface> base = std::make_unique<DisplaySurface>();
    Three() {
        fill_pattern(*layer, 1);
        fill_pattern(*base, 2);
    }
};

// Does the same copy as layer_memcpy_ns, so x_memcpy should come out near 1; a clear departure
// shows how noisy the run is.
void BM_LayerMemcpy(benchmark::State& state) {
    Three t;
    run_against_floor(state,
                      [&] { std::memcpy(t.dst->data(), t.base->data(), sizeof(DisplaySurface)); });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof(DisplaySurface)));
}
BENCHMARK(BM_LayerMemcpy);

// Repeats the work of compositing_floor_ns on the same surfaces, so x_floor should be near 1.
// Surfaces 2 and 4 are copied from 0, and 3 and 5 from 1.
void BM_CompositingFloor(benchmark::State& state) {
    FloorSurfaces& f = FloorSurfaces::get();
    run_against_floor(state, [&] {
        gfx_clear(f.s[0]->data());
        gfx_clear(f.s[1]->data());
        for (int k = 0; k < 4; ++k)
            std::memcpy(f.s[2 + k]->data(), f.s[k % 2]->data(), sizeof(DisplaySurface));
    });
}
BENCHMARK(BM_CompositingFloor);

void BM_Clear(benchmark::State& state) {
    Three t;
    run_against_floor(state, [&] { gfx_clear(t.dst->data()); });
}
BENCHMARK(BM_Clear);

// Every pixel's alpha random: the worst case, no block can be skipped or copied.
void BM_CompositeLayerRandomAlpha(benchmark::State& state) {
    Three t;
    run_against_floor(state,
                      [&] { gfx_composite_layer(t.dst->data(), t.layer->data(), t.base->data()); });
    state.SetItemsProcessed(state.iterations() * kDisplayPixels);
}
BENCHMARK(BM_CompositeLayerRandomAlpha);

// The same with each form of the blend: 0 scalar, 1 SSE2, 2 AVX2.
void BM_CompositeLayerRandomAlphaIsa(benchmark::State& state) {
    // The choice of blend outlives this benchmark, so the current one is remembered here and put
    // back after the loop. Without that, later benchmarks would run with whichever form was tried
    // last.
    const CompositeIsa chosen = gfx_composite_isa();
    if (!gfx_use_composite_isa(static_cast<CompositeIsa>(state.range(0)))) {
        state.SkipWithError("not on this processor");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "scalar" : state.range(0) == 1 ? "sse2" : "avx2");
    Three t;
    run_against_floor(state,
                      [&] { gfx_composite_layer(t.dst->data(), t.layer->data(), t.base->data()); });
    gfx_use_composite_isa(chosen);
}
BENCHMARK(BM_CompositeLayerRandomAlphaIsa)->DenseRange(0, 2);

// The layers of a demo attitude frame at its final composite.
void BM_CompositeLayerDemoFrame(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    Three t;
    // The rig is not ticked inside the loop, so each iteration composites the layers as the
    // warm-up left them.
    run_against_floor(state, [&] {
        gfx_composite_layer(t.dst->data(), rig.in->layers.front(), rig.in->layers.back());
    });
}
BENCHMARK(BM_CompositeLayerDemoFrame);

void BM_Flatten(benchmark::State& state) {
    Three t;
    // The copy restores dst before every flatten, so each iteration starts from the same pixels.
    // Its cost is part of the result: an x_memcpy of 3 leaves about 2 for the flatten itself.
    run_against_floor(state, [&] {
        std::memcpy(t.dst->data(), t.layer->data(), sizeof(DisplaySurface));
        gfx_flatten(t.base->data(), t.dst->data());
    });
}
BENCHMARK(BM_Flatten);

// The attitude page's sweep: composite, the ring vignette, composite, clear.
void BM_FlattenWithVignette(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    const Sprite& ring = rig.in->sprites.sprite(IMG_RING_BACKGROUND);
    // A single band starting at 0 with the full display height, so the vignette is applied over
    // the whole layer.
    const LayerBand band{ring.pixels, 0, kDisplayHeight, kDisplayWidth};
    Three t;
    run_against_floor(state, [&] {
        std::memcpy(t.dst->data(), t.layer->data(), sizeof(DisplaySurface));
        gfx_flatten_twice(t.base->data(), t.dst->data(), &band, 1);
    });
}
BENCHMARK(BM_FlattenWithVignette);

}  // namespace
}  // namespace orbis::bench
