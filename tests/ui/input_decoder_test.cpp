/*
 * Checks which control events the input decoder produces, and on which cadence pass, by driving
 * the simulated knob and button latches of a whole instrument. A recording mode registered with
 * the dispatcher stamps each non-zero event with the pass count, and the tests compare the
 * resulting lists with expected ones. Timings are relative to a mark taken before the input, so
 * the first pass after it counts as 1. Reading the list also empties it, so a second check in the
 * same test sees just the newer events.
 */
#include "ui/input_decoder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "control_harness.h"
#include "core/cadence.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"

namespace orbis::test {
namespace {

// An always-open mode at the head of the modal chain sees every event the decoder produces.
struct EventProbe {
    explicit EventProbe(const Instrument& i) : in(i) {}
    bool mode_active() const { return true; }
    int mode_event(int e) {
        if (e != 0) seen.emplace_back(in.cadence.passes(), e);
        return 0;
    }
    void mode_end() {}

    // Events since the last call, with the pass count relative to `since`.
    std::vector<std::pair<long, int>> take(std::uint64_t since) {
        std::vector<std::pair<long, int>> out;
        for (auto [p, e] : seen)
            out.emplace_back(static_cast<long>(p - since), e);
        seen.clear();
        return out;
    }

    const Instrument& in;
    std::vector<std::pair<std::uint64_t, int>> seen;
};

struct Decoder : ControlHarness {
    // The base class is built first, so *in is valid when probe is initialised, and probe is
    // complete before this body registers it.
    Decoder() {
        set(CFG_DEMO_MODE, 0);
        in->dispatch.register_mode(MODE_SET_BARO, probe);
    }
    // The pass count from which the next events are timed; earlier events are dropped.
    std::uint64_t mark() {
        probe.seen.clear();
        return in->cadence.passes();
    }
    std::vector<int> events() {
        std::vector<int> out;
        for (auto [p, e] : probe.take(0))
            out.push_back(e);
        return out;
    }

    EventProbe probe{*in};
};

using Events = std::vector<int>;
using Timed = std::vector<std::pair<long, int>>;

// The knob goes down on pass 1 and up on pass 100, one pass before a hold would fire on 101, so
// the release still reports EV_KNOB_UP.
TEST(InputDecoder, ShortKnobPushGivesDownThenUp) {
    Decoder d;
    d.knob(1);
    d.pass(98);
    d.knob(0);
    EXPECT_EQ(d.events(), (Events{EV_KNOB_DOWN, EV_KNOB_UP}));
}

TEST(InputDecoder, LongHoldFiresOnceOnTheHundredthPassAndSwallowsTheRelease) {
    Decoder d;
    const auto t0 = d.mark();
    // The push runs pass 1 itself and the hold follows 100 passes later, on 101. Once the hold has
    // fired, letting go yields no EV_KNOB_UP.
    d.knob(1);
    d.pass(150);
    d.knob(0);
    d.pass(5);
    EXPECT_EQ(d.probe.take(t0), (Timed{{1, EV_KNOB_DOWN}, {101, EV_KNOB_HOLD}}));
}

TEST(InputDecoder, EveryPushRestartsAllHoldCounts) {
    Decoder d;
    d.knob(1);
    d.pass(59);
    const auto t0 = d.mark();
    // The left push restarts the knob's count as well, so the knob's hold comes at 101, 160 passes
    // after its own push. The left hold follows at 102, a pass of its own.
    d.left(1);  // 60 passes after the knob push
    d.pass(101);
    EXPECT_EQ(d.probe.take(t0),
              (Timed{{1, EV_LEFT_DOWN}, {101, EV_KNOB_HOLD}, {102, EV_LEFT_HOLD}}));
}

TEST(InputDecoder, BothButtonsTogetherAndTheirHolds) {
    Decoder d;
    const auto t0 = d.mark();
    d.left(1);
    d.right(1);
    d.pass(101);
    // Writing the latches directly releases both buttons within one pass, which gives a single
    // EV_BOTH_UP at 104. It comes although both holds have fired, unlike the knob's release after
    // a hold.
    d.sim.latches().left_pressed = 0;
    d.sim.latches().right_pressed = 0;
    d.pass(3);
    EXPECT_EQ(d.probe.take(t0), (Timed{{1, EV_LEFT_DOWN},
                                       {2, EV_BOTH_DOWN},
                                       {102, EV_LEFT_HOLD},
                                       {103, EV_RIGHT_HOLD},
                                       {104, EV_BOTH_UP}}));
}

TEST(InputDecoder, ReleasingTheTwoButtonsInTurnKeepsTimingTheOneStillHeld) {
    Decoder d;
    d.left(1);
    d.right(1);
    d.pass(10);
    const auto t0 = d.mark();
    d.left(0);  // swallowed; both stays set because right is still down
    // The left release on pass 1 restarts the count: the right hold comes at 101, not at 90, which
    // would be 100 passes after the right push.
    d.pass(100);
    d.right(0);
    EXPECT_EQ(d.probe.take(t0), (Timed{{101, EV_RIGHT_HOLD}, {102, EV_BOTH_UP}}));
}

TEST(InputDecoder, KnobStepsWaitWhileAPushIsReported) {
    Decoder d;
    // Setting the latch runs no pass, so the step and the push meet in the same one. The push goes
    // first and the step stays latched.
    d.sim.latches().knob_steps = 1;
    d.right(1);
    EXPECT_EQ(d.events(), (Events{EV_RIGHT_DOWN}));
    EXPECT_EQ(d.sim.latches().knob_steps, 1);
    d.pass();
    EXPECT_EQ(d.events(), (Events{EV_KNOB_CW}));
}

TEST(InputDecoder, KnobSpeedAndAccelerationStep) {
    struct Case {
        int steps;
        int event;
        int speed;
        int step;
    };
    // Speed is twice the number of steps in either direction, and one event covers them all. The
    // step size is 1 at speed 2, then equals the speed up to 40: 45 steps give speed 90 but step
    // 40.
    for (const Case c : {Case{1, EV_KNOB_CW, 2, 1}, Case{-1, EV_KNOB_CCW, 2, 1},
                         Case{2, EV_KNOB_CW, 4, 4}, Case{-5, EV_KNOB_CCW, 10, 10},
                         Case{20, EV_KNOB_CW, 40, 40}, Case{45, EV_KNOB_CW, 90, 40}}) {
        Decoder d;
        d.turn(c.steps);
        EXPECT_EQ(d.events(), (Events{c.event})) << c.steps;
        EXPECT_EQ(d.in->input.knob_speed(), c.speed) << c.steps;
        EXPECT_EQ(d.in->input.knob_step(), c.step) << c.steps;
    }
}

TEST(InputDecoder, QuietPassResetsKnobSpeed) {
    Decoder d;
    d.turn(-5);
    d.pass();
    EXPECT_EQ(d.in->input.knob_speed(), 0);
    EXPECT_EQ(d.in->input.knob_step(), 1);
}

TEST(InputDecoder, ControlHeldAtStartUpGivesNoPushButItsRelease) {
    SimHardware sim;
    // Both latches are set before start_up, so the controls are already down when the passes
    // begin.
    sim.latches().knob_pressed = 1;
    sim.latches().left_pressed = 1;
    auto in = std::make_unique<Instrument>(sim);
    EventProbe probe(*in);
    in->dispatch.register_mode(MODE_SET_BARO, probe);
    CaptureSink sink;
    in->cadence.start_up(sink);
    // Demo off before the first page frame: its alert would take the knob release.
    in->settings.settings_set(CFG_DEMO_MODE, 0);
    in->screens.screen_end();
    for (int i = 0; i < 20; ++i)
        in->cadence.frame_pass(sink);
    sim.latches().knob_pressed = 0;
    in->cadence.frame_pass(sink);
    // The left button is released one pass after the knob, which fixes the order of the two
    // events.
    sim.latches().left_pressed = 0;
    in->cadence.frame_pass(sink);
    Events got;
    for (auto [p, e] : probe.take(0))
        got.push_back(e);
    EXPECT_EQ(got, (Events{EV_KNOB_UP, EV_LEFT_UP}));
}

}  // namespace
}  // namespace orbis::test
