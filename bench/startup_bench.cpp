// Start-up: decoding the built-in images, and the whole instrument up to its first frame.
#include "bench_support.h"
#include "core/cadence.h"
#include "gfx/sprites.h"

namespace orbis::bench {
namespace {

void BM_DecodeImages(benchmark::State& state) {
    auto sprites = std::make_unique<Sprites>();
    for (auto _ : state) {
        sprites->assets_load();
        benchmark::DoNotOptimize(sprites->sprite(0).pixels);
    }
    state.SetItemsProcessed(state.iterations() * IMG_COUNT);
}
BENCHMARK(BM_DecodeImages)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        SimHardware sim;
        auto in = std::make_unique<Instrument>(sim);
        BenchSink sink;
        in->cadence.start_up(sink);
        benchmark::DoNotOptimize(sink.surface.px.data());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbis::bench
