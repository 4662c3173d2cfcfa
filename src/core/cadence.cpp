/*
 * Drives the instrument through time. Start-up walks one table of routines and then makes a first
 * frame pass; after that run_tick() makes ten passes per 20 ms tick, with the 200 ms and 500 ms
 * work between the first and second, and the once-a-second table after every 50th tick. Each pass
 * runs smoothing, input decoding and dispatch, and one pass in ten also composes a frame into the
 * sink's surface. The repaint countdown carries over from tick to tick, so which pass of a tick
 * paints depends on the passes made before it.
 */
#include "core/cadence.h"

#include "alerts/alerts.h"
#include "core/instrument.h"
#include "gfx/sprites.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "link/nav_radio.h"
#include "menus/setup_menu.h"
#include "nav/autopilot.h"
#include "nav/demo_flight.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/attitude_display.h"
#include "pages/attitude/slip_indicator.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "pages/traffic/traffic_page.h"
#include "screens/screens.h"
#include "sensors/air_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"
#include "ui/brightness.h"
#include "ui/bug_editor.h"
#include "ui/compose.h"
#include "ui/dispatcher.h"
#include "ui/inactivity.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"
#include "ui/vdi.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

// A routine of one of the cadence tables; the row numbers are those of the firmware's tables.
struct Routine {
    // Only a label for the trace. The tables run in array order, so gaps in the numbering (there
    // is no start-up row 6) have no effect, and moving an entry changes the order whatever its
    // number.
    int row;
    // A plain function pointer. The lambdas in the tables must therefore capture nothing and reach
    // everything through the instrument.
    void (*run)(Instrument&);
};

// Start-up initialisers, in their order. Rows owned by subsystems not built yet are absent.
constexpr Routine kStartUp[] = {
    {1, [](Instrument& in) { in.settings.settings_power_on_defaults(); }},
    {2, [](Instrument& in) { in.input.input_reset(); }},
    {3, [](Instrument& in) { in.sprites.assets_load(); }},
    {4, [](Instrument& in) { in.screens.screen_show(SCREEN_SPLASH); }},
    {5, [](Instrument& in) { in.bug.bug_init(); }},
    {7, [](Instrument& in) { in.air_instruments.init_altitude(); }},
    {8, [](Instrument& in) { in.alerts.alerts_clear_all(); }},
    {9, [](Instrument& in) { in.prompt.clear(); }},
    {10, [](Instrument& in) { in.fields.fields_load(); }},
    // Kept tables hold the layouts of an earlier run; only a start from the defaults needs them.
    {11,
     [](Instrument& in) {
         if (!in.settings.tables_kept()) in.fields.fields_reset();
     }},
    {12,
     [](Instrument& in) {
         in.attitude.attitude_reset();
         in.slip.slip_reset();
     }},
    {13, [](Instrument& in) { in.address_editor.load(); }},
    {14, [](Instrument& in) { in.traffic_page.init(); }},
    {15, [](Instrument& in) { in.smooth.smooth_setup(SMOOTH_SLIP_BALL, 75); }},
    {16, [](Instrument& in) { in.heading.build_strips(); }},
    {17, [](Instrument& in) { in.air_instruments.init_speed_arc(); }},
    {18, [](Instrument& in) { in.menu.menu_load(); }},
    {19, [](Instrument& in) { in.xpdr.init(); }},
    {20, [](Instrument& in) { in.obs.obs_init(); }},
    {21, [](Instrument& in) { in.brightness.brightness_init(); }},
    {22,
     [](Instrument& in) {
         in.air.air_data_init();
         in.mag.mag_init();
     }},
    {23,
     [](Instrument& in) {
         in.link.init();
         in.link_reader.init();
         in.traffic.traffic_init();
         in.adsb.clear();
         in.gdl90.reset();
         in.link_messages.init();
         in.nav_radio.init();
         in.kestrel.init();
     }},
    // The navigation record, then the source and the autopilot mode that follow from the
    // installation.
    {24,
     [](Instrument& in) {
         in.nav.nav_reset();
         in.nav_source.nav_source_init();
         in.ap.ap_restore();
         in.sync.init();
     }},
    {25, [](Instrument& in) { in.demo.demo_init(); }},
    {26, [](Instrument& in) { in.hw.hw_xpdr_defaults(); }},
    {27, [](Instrument& in) { in.vdi.vdev_init(); }},
    {28, [](Instrument& in) { in.smooth.smooth_setup(SMOOTH_CDI_BAR, 25); }},
};

// Once-a-second routines, in their order.
constexpr Routine kOneSecond[] = {
    {1, [](Instrument& in) { in.link_messages.ownship_pressure_altitude_update(); }},
    {2, [](Instrument& in) { in.input.blink_toggle(); }},
    {3, [](Instrument& in) { in.inactivity.inactivity_tick(); }},
    {4, [](Instrument& in) { in.screens.screen_tick(); }},
    {5, [](Instrument& in) { in.nav.nav_tick(); }},
    {6, [](Instrument& in) { in.hw.hw_xpdr_tick(); }},
    {7, [](Instrument& in) { in.xpdr.once_a_second(); }},
    {8, [](Instrument& in) { in.fp.fp_tick(); }},
    {9, [](Instrument& in) { in.demo.demo_traffic(); }},
    {10, [](Instrument& in) { in.link_messages.link_housekeeping(); }},
    {11, [](Instrument& in) { in.link_messages.co_tick(); }},
    {12,
     [](Instrument& in) {
         in.vloc.vloc_tick();
         in.nav_radio.radio_tick();
     }},
    {13, [](Instrument& in) { in.sync.sync_tick(); }},
};

}  // namespace

void Cadence::run_initialisers() {
    for (const Routine& r : kStartUp) {
        // The trace hears of a row before its routine runs, so a routine that never returns is
        // still the last one reported.
        if (trace_ != nullptr) trace_->routine(TABLE_START_UP, r.row);
        r.run(in_);
    }
}

void Cadence::start_up(FrameSink& sink) {
    run_initialisers();
    // The countdown starts at 1, so this first pass takes it to 0 and paints. It is then reloaded
    // with 10, which puts later paints on the tenth pass of each tick, after that tick's periodic
    // work.
    frame_pass(sink);
}

// The first four steps run in every pass, painted or not, so input is handled ten times per tick
// while the display is composed once. Decoding comes before dispatch so that an event can be acted
// on in the pass that decoded it, and a frame shows the state those steps leave behind.
bool Cadence::frame_pass(FrameSink& sink) {
    ++passes_;
    in_.smooth.smooth_run();
    in_.input.input_decode();
    in_.dispatch.dispatch_event();
    in_.dispatch.commit_on_close();
    // Passes that leave the countdown above 0 stop here and never touch the sink, so begin_frame()
    // and end_frame() are always called as a pair.
    if (--repaint_countdown_ != 0) return false;
    Pixel* surface = sink.begin_frame();
    in_.compose.compose_frame(surface);
    sink.end_frame();
    ++frames_;
    repaint_countdown_ = kPassesPerTick;
    return true;
}

// The tick's first pass runs before its periodic work, the other nine after it.
void Cadence::tick_20ms(FrameSink& sink) {
    // The clock moves by 2 per 20 ms tick, so one count stands for 10 ms: 20 counts are 200 ms and
    // 50 counts are 500 ms.
    in_.hw.hw_clock_advance(2);
    frame_pass(sink);
    // Read once, so both tests see the same instant. Starting from 0, the 200 ms work falls on
    // every 10th tick and the 500 ms work on every 25th; at count 100 both are due and the 200 ms
    // work goes first. The tests need an exact multiple, so a step that jumps over one would skip
    // that work.
    const std::uint32_t clock = in_.hw.hw_ticks();
    if (clock % 20 == 0) work_200ms();
    if (clock % 50 == 0) work_500ms();
    // Counts from 1 because the tick's first pass has already been made above.
    for (int i = 1; i < kPassesPerTick; ++i)
        frame_pass(sink);
}

// Only this method advances the tick count. A host that calls tick_20ms() directly gets passes and
// periodic work but must call tick_1s() itself. The one-second work follows all ten passes, so
// what it changes is first seen by the passes of the next tick.
void Cadence::run_tick(FrameSink& sink) {
    tick_20ms(sink);
    ++ticks_;
    if (ticks_ % kTicksPerSecond == 0) tick_1s();
}

// After the table, the simulator's own output schedule on the bridge link.
void Cadence::tick_1s() {
    for (const Routine& r : kOneSecond) {
        if (trace_ != nullptr) trace_->routine(TABLE_ONE_SECOND, r.row);
        r.run(in_);
    }
    in_.link_messages.scheduled_send();
}

// The magnetometer step comes first, so that the reports the link sends carry its heading.
void Cadence::work_200ms() {
    if (trace_ != nullptr) trace_->periodic(200);
    in_.mag.mag_step();
    in_.link_reader.link_reader();
}

void Cadence::work_500ms() {
    if (trace_ != nullptr) trace_->periodic(500);
    in_.air_instruments.alerter_500ms();
}

}  // namespace orbis
