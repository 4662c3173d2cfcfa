#include <benchmark/benchmark.h>

#include <cstdint>

#include "sensors/mag_variation.h"

namespace orbis {
namespace {

// One position report's worth: two initialisations and two degree-12 syntheses.
void BM_MagvarAt(benchmark::State& state) {
    std::int32_t lat = 515000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(magvar_at(lat, -1000000, 0.0f, 2026.0833f));
        lat ^= 1;  // a fresh position every time, as from the link
    }
}
BENCHMARK(BM_MagvarAt);

}  // namespace
}  // namespace orbis
