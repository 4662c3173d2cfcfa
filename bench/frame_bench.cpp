// A composed frame of every page of the default demo, and the frame passes between frames.
#include "bench_support.h"
#include "core/cadence.h"
#include "menus/setup_menu.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/input_decoder.h"
#include "ui/smoothing.h"
#include "ui/unit_function.h"

namespace orbis::bench {
namespace {

struct Page {
    const char* name;
    int unit_function;
    int field_set;
    int style;
};

constexpr Page kPages[] = {
    {"attitude_legacy", UF_AI, 0, UI_STYLE_LEGACY},
    {"attitude_efis", UF_AI, 0, UI_STYLE_EFIS},
    {"attitude_vintage", UF_AI, 0, UI_STYLE_VINTAGE},
    {"heading_rose", UF_DG, 0, UI_STYLE_LEGACY},
    {"heading_hsi", UF_DG, 1, UI_STYLE_LEGACY},
    {"heading_arc", UF_DG, 2, UI_STYLE_LEGACY},
    {"traffic", UF_MFD, 0, UI_STYLE_LEGACY},
    {"course_deviation", UF_CDI, 0, UI_STYLE_LEGACY},
    {"transponder", UF_AI, 3, UI_STYLE_LEGACY},
};

void BM_ComposedFrame(benchmark::State& state) {
    const Page& p = kPages[state.range(0)];
    state.SetLabel(p.name);
    PageRig rig(p.unit_function, p.field_set, p.style);
    run_against_floor(state, [&] { rig.frame(); });
}
BENCHMARK(BM_ComposedFrame)->DenseRange(0, static_cast<int>(std::size(kPages)) - 1);

// The SETUP menu open over the default demo page.
void BM_ComposedFrameSetupMenu(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    rig.in->dispatch.open_menu(0);
    rig.frame();
    if (!rig.in->menu.menu_active()) state.SkipWithError("the menu did not open");
    run_against_floor(state, [&] { rig.frame(); });
}
BENCHMARK(BM_ComposedFrameSetupMenu);

// The default demo page with demo mode off: a still picture.
void BM_ComposedFrameDemoOff(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    rig.in->settings.settings_set(CFG_DEMO_MODE, 0);
    run_against_floor(state, [&] { rig.frame(); });
}
BENCHMARK(BM_ComposedFrameDemoOff);

// One of the nine frame passes between composed frames: the smoothing channels, the input
// decoder and the dispatcher.
void BM_FramePassWithoutCompose(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    Instrument& in = *rig.in;
    run_against_floor(state, [&] {
        in.smooth.smooth_run();
        in.input.input_decode();
        in.dispatch.dispatch_event();
    });
}
BENCHMARK(BM_FramePassWithoutCompose);

// A whole 20 ms tick: ten passes, one of them composing.
void BM_Tick(benchmark::State& state) {
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    run_against_floor(state, [&] { rig.in->cadence.run_tick(rig.sink); });
}
BENCHMARK(BM_Tick);

}  // namespace
}  // namespace orbis::bench
