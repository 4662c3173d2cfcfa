// The tone synthesiser: one tick of samples (20 ms at 48 kHz) with one sound and with every
// sound of the table playing. x_realtime is how many times faster than the sound plays.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "host/tone_synth.h"

namespace orbis::bench {
namespace {

constexpr int kTickSamples = ToneSynth::kSampleRate / 50;

void run_synth(benchmark::State& state, int sounds) {
    ToneSynth synth;
    synth.set_level(10);
    for (int s = 0; s < sounds; ++s)
        synth.request(s, SOUND_START);
    std::array<std::int16_t, kTickSamples> out{};
    for (auto _ : state) {
        synth.render(out.data(), kTickSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(
        0.020 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SynthTickOneSound(benchmark::State& state) {
    run_synth(state, 1);
}
void BM_SynthTickEverySound(benchmark::State& state) {
    run_synth(state, static_cast<int>(kToneTable.size()));
}
void BM_SynthTickSilent(benchmark::State& state) {
    run_synth(state, 0);
}
BENCHMARK(BM_SynthTickSilent);
BENCHMARK(BM_SynthTickOneSound);
BENCHMARK(BM_SynthTickEverySound);

}  // namespace
}  // namespace orbis::bench
