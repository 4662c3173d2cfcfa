#pragma once

// Shared pieces of the benchmarks: the compositing floor and the memcpy they are measured
// against in the same run, and a started instrument showing a chosen page.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cadence.h"
#include "core/instrument.h"
#include "gfx/layers.h"
#include "hw/sim_hardware.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "ui/compose.h"

namespace orbis::bench {

// Deterministic pixels with every alpha represented, a quarter of them transparent or opaque.
inline void fill_pattern(DisplaySurface& s, std::uint32_t seed) {
    std::uint32_t x = seed;
    for (Pixel& p : s.px) {
        x = x * 1664525u + 1013904223u;
        Pixel v = x;
        if ((x >> 7) % 4 == 0) v &= 0x00FFFFFFu;
        if ((x >> 7) % 4 == 1) v |= 0xFF000000u;
        p = v;
    }
}

// Time per call of fn in nanoseconds: the median of nine batches of `calls` calls.
template <class F>
double median_ns(F&& fn, int calls) {
    using Clock = std::chrono::steady_clock;
    std::array<double, 9> t{};
    for (double& v : t) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            fn();
        v = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
    }
    std::nth_element(t.begin(), t.begin() + 4, t.end());
    return t[4];
}

// Surfaces for the floor, apart from any the benchmarks use.
struct FloorSurfaces {
    std::array<std::unique_ptr<DisplaySurface>, 6> s;
    FloorSurfaces() {
        for (auto& p : s) {
            p = std::make_unique<DisplaySurface>();
            fill_pattern(*p, 7);
        }
    }
    static FloorSurfaces& get() {
        static FloorSurfaces f;
        return f;
    }
};

// One plain copy of a layer.
inline double layer_memcpy_ns() {
    FloorSurfaces& f = FloorSurfaces::get();
    return median_ns(
        [&] {
            std::memcpy(f.s[0]->data(), f.s[1]->data(), sizeof(DisplaySurface));
            benchmark::ClobberMemory();
        },
        200);
}

// What any frame must cost at least: two layer clears and four plain layer copies (the
// composites of a frame read two layers and write one).
inline double compositing_floor_ns() {
    FloorSurfaces& f = FloorSurfaces::get();
    return median_ns(
        [&] {
            gfx_clear(f.s[0]->data());
            gfx_clear(f.s[1]->data());
            for (int k = 0; k < 4; ++k)
                std::memcpy(f.s[2 + k]->data(), f.s[k % 2]->data(), sizeof(DisplaySurface));
            benchmark::ClobberMemory();
        },
        100);
}

// Runs the loop of a benchmark timing it, then reports the time per iteration as multiples of
// the floor and of a layer memcpy measured right after, in the same run.
template <class F>
void run_against_floor(benchmark::State& state, F&& body) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double per =
        std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["x_floor"] = per / compositing_floor_ns();
    state.counters["x_memcpy"] = per / layer_memcpy_ns();
}

// A frame sink with a fresh surface, as the host supplies it.
class BenchSink : public FrameSink {
  public:
    Pixel* begin_frame() override {
        surface.px.fill(0);
        return surface.data();
    }
    void end_frame() override {}
    DisplaySurface surface{};
};

// A started instrument past its splash screen, showing a page of the default demo flight.
struct PageRig {
    PageRig(int unit_function, int field_set, int style) : in(std::make_unique<Instrument>(sim)) {
        in->cadence.start_up(sink);
        in->screens.screen_end();
        in->settings.settings_set(CFG_UNIT_FUNCTION, unit_function);
        in->settings.settings_set(CFG_FIELD_SET, field_set);
        in->settings.settings_set(CFG_UI_STYLE, style);
        for (int i = 0; i < 150; ++i)
            in->cadence.run_tick(sink);
    }
    // One composed frame, as the frame pass asks for it.
    void frame() { in->compose.compose_frame(surface->data()); }

    SimHardware sim;
    std::unique_ptr<Instrument> in;
    BenchSink sink;
    std::unique_ptr<DisplaySurface> surface = std::make_unique<DisplaySurface>();
};

}  // namespace orbis::bench
