#include "host/key_map.h"

#include <gtest/gtest.h>

#include <cctype>

#include "host/bezel_input.h"
#include "host/options.h"
#include "host/script.h"
#include "host/session.h"

namespace orbis::test {
namespace {

// One name and the action it must give; kNone is the answer for a name that is not bound. The
// table mixes letter case and drops spaces, so "Keypad Enter" and "keypadenter" must agree, while
// "Left Shift" must not be taken for "Left", nor "Keypad" for one of the keypad keys.
struct KeyCase {
    const char* name;
    KeyAction action;
};

// Every binding by the window system's name, and as scripts may spell it.
const KeyCase kKeys[] = {
    {"Left", KeyAction::kKnobCcw},
    {",", KeyAction::kKnobCcw},
    {"Right", KeyAction::kKnobCw},
    {".", KeyAction::kKnobCw},
    {"Space", KeyAction::kKnobPush},
    {"return", KeyAction::kKnobPush},
    {"Keypad Enter", KeyAction::kKnobPush},
    {"keypadenter", KeyAction::kKnobPush},
    {"A", KeyAction::kLeftButton},
    {"a", KeyAction::kLeftButton},
    {"[", KeyAction::kLeftButton},
    {"D", KeyAction::kRightButton},
    {"]", KeyAction::kRightButton},
    {"F12", KeyAction::kScreenshot},
    {"p", KeyAction::kScreenshot},
    {"+", KeyAction::kScaleUp},
    {"=", KeyAction::kScaleUp},
    {"Keypad +", KeyAction::kScaleUp},
    {"keypad+", KeyAction::kScaleUp},
    {"-", KeyAction::kScaleDown},
    {"Keypad -", KeyAction::kScaleDown},
    {"L", KeyAction::kLinkCounters},
    {"M", KeyAction::kMute},
    {"m", KeyAction::kMute},
    {"Pause", KeyAction::kPause},
    {"F5", KeyAction::kPause},
    {"f6", KeyAction::kStep},
    {"F7", KeyAction::kSlower},
    {"F8", KeyAction::kFaster},
    {"Q", KeyAction::kBankLeft},
    {"e", KeyAction::kBankRight},
    {"R", KeyAction::kPitchUp},
    {"F", KeyAction::kPitchDown},
    {"Z", KeyAction::kHeadingLeft},
    {"X", KeyAction::kHeadingRight},
    {"T", KeyAction::kAirspeedUp},
    {"G", KeyAction::kAirspeedDown},
    {"Y", KeyAction::kAltitudeUp},
    {"H", KeyAction::kAltitudeDown},
    {"Up", KeyAction::kNone},
    {"W", KeyAction::kNone},
    {"", KeyAction::kNone},
    {"Keypad", KeyAction::kNone},
    {"Left Shift", KeyAction::kNone},
    {"F1", KeyAction::kNone},
};

TEST(KeyMap, KeyNamesGiveTheirActions) {
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(key_action(c.name), c.action) << "'" << c.name << "'";
}

// What one key event must do to the latches. Turn keys act again on a repeat, so holding one keeps
// turning the knob; button keys act on down and up only, since a repeat arrives while the button
// is already held.
struct ChangeCase {
    KeyAction action;
    KeyPhase phase;
    LatchChange change;
};

// A value-initialised change must mean "leave the latches alone"; it is the expected result for
// actions that belong to the host, such as the screenshot or mute.
constexpr LatchChange kNothing{};
// The sign is the direction: -1 is one detent counter-clockwise, 1 is one clockwise.
constexpr LatchChange detent(int d) {
    return {LatchChange::kDetent, d, Control::kKnob};
}
constexpr LatchChange press(Control c) {
    return {LatchChange::kPress, 0, c};
}
constexpr LatchChange release(Control c) {
    return {LatchChange::kRelease, 0, c};
}

const ChangeCase kChanges[] = {
    {KeyAction::kKnobCcw, KeyPhase::kDown, detent(-1)},
    {KeyAction::kKnobCcw, KeyPhase::kRepeat, detent(-1)},
    {KeyAction::kKnobCcw, KeyPhase::kUp, kNothing},
    {KeyAction::kKnobCw, KeyPhase::kDown, detent(1)},
    {KeyAction::kKnobCw, KeyPhase::kRepeat, detent(1)},
    {KeyAction::kKnobCw, KeyPhase::kUp, kNothing},
    {KeyAction::kKnobPush, KeyPhase::kDown, press(Control::kKnob)},
    {KeyAction::kKnobPush, KeyPhase::kRepeat, kNothing},
    {KeyAction::kKnobPush, KeyPhase::kUp, release(Control::kKnob)},
    {KeyAction::kLeftButton, KeyPhase::kDown, press(Control::kLeft)},
    {KeyAction::kLeftButton, KeyPhase::kRepeat, kNothing},
    {KeyAction::kLeftButton, KeyPhase::kUp, release(Control::kLeft)},
    {KeyAction::kRightButton, KeyPhase::kDown, press(Control::kRight)},
    {KeyAction::kRightButton, KeyPhase::kUp, release(Control::kRight)},
    {KeyAction::kScreenshot, KeyPhase::kDown, kNothing},
    {KeyAction::kScaleUp, KeyPhase::kDown, kNothing},
    {KeyAction::kScaleDown, KeyPhase::kRepeat, kNothing},
    {KeyAction::kLinkCounters, KeyPhase::kDown, kNothing},
    {KeyAction::kMute, KeyPhase::kDown, kNothing},
    {KeyAction::kNone, KeyPhase::kDown, kNothing},
};

TEST(KeyMap, KeyEventsGiveLatchChanges) {
    for (const ChangeCase& c : kChanges)
        EXPECT_EQ(key_latch_change(c.action, c.phase), c.change)
            << static_cast<int>(c.action) << " phase " << static_cast<int>(c.phase);
}

// The hits include two opposite corners, (201, 381) and (264, 439), and the misses step one pixel
// past each side: x 200 and 265, y 380 and 440. Over the knob the step count passes through with
// its sign, so -3 stays -3; elsewhere it becomes 0.
TEST(KeyMap, WheelTurnsTheKnobOnlyOverItsZones) {
    struct Case {
        int x, y, steps, detents;
    };
    const Case cases[] = {
        {232, 422, 1, 1}, {232, 422, -3, -3}, {201, 381, 2, 2},  {264, 439, -1, -1},
        {200, 400, 1, 0}, {265, 400, 1, 0},   {232, 380, 1, 0},  {232, 440, 1, 0},
        {176, 404, 1, 0}, {291, 404, 1, 0},   {-232, 422, 1, 0}, {0, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheel_detents(c.x, c.y, c.steps), c.detents) << c.x << "," << c.y;
}

// A tick as the firmware sees the latches: it takes the steps, reads the buttons.
struct Seen {
    int steps, knob, left, right;
    bool operator==(const Seen&) const = default;
};

// Latches and key state together, without a session, so a test can place key events exactly
// between two ticks.
struct Controls {
    ControlLatches latches;
    KeyControls keys;

    Seen tick() {
        // The snapshot comes before after_tick, which may release a tapped button or hand over the
        // next queued detent; taken later, it would show the following tick's input.
        const Seen s{latches.knob_steps, latches.knob_pressed, latches.left_pressed,
                     latches.right_pressed};
        // Taking the steps empties the latch, which makes room for the next queued detent.
        latches.knob_steps = 0;
        keys.after_tick(latches);
        return s;
    }
};

TEST(KeyControls, ATapShorterThanATickIsSeenThenReleased) {
    for (const KeyAction a :
         {KeyAction::kKnobPush, KeyAction::kLeftButton, KeyAction::kRightButton}) {
        // Fresh state for each key, so that a release still waiting from one cannot affect the
        // next.
        Controls c;
        c.keys.key(c.latches, a, KeyPhase::kDown);
        c.keys.key(c.latches, a, KeyPhase::kUp);
        const Seen first = c.tick();
        // Exactly one latch is set, whichever button the key stands for.
        EXPECT_EQ(first.knob + first.left + first.right, 1) << static_cast<int>(a);
        EXPECT_EQ(c.tick(), (Seen{0, 0, 0, 0})) << static_cast<int>(a);
    }
}

TEST(KeyControls, AHeldKeyHoldsAndRepeatsChangeNothing) {
    Controls c;
    c.keys.key(c.latches, KeyAction::kKnobPush, KeyPhase::kDown);
    for (int i = 0; i < 5; ++i) {
        c.keys.key(c.latches, KeyAction::kKnobPush, KeyPhase::kRepeat);
        EXPECT_EQ(c.tick(), (Seen{0, 1, 0, 0}));
    }
    c.keys.key(c.latches, KeyAction::kKnobPush, KeyPhase::kUp);
    EXPECT_EQ(c.latches.knob_pressed, 0) << "a release after a seen press is at once";
}

// Two keys share one button, so the downs are counted: after two downs, one up still leaves it
// pressed. The count must stop at zero, or the stray third up would cancel the next down.
TEST(KeyControls, BothKeysOfAButtonHoldItUntilTheLastIsUp) {
    Controls c;
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kDown);  // A
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kDown);  // [
    c.tick();
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kUp);
    EXPECT_EQ(c.tick(), (Seen{0, 0, 1, 0}));
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kUp);
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kUp);  // stray: no effect
    EXPECT_EQ(c.tick(), (Seen{0, 0, 0, 0}));
    c.keys.key(c.latches, KeyAction::kLeftButton, KeyPhase::kDown);
    EXPECT_EQ(c.tick(), (Seen{0, 0, 1, 0})) << "a stray key-up leaves no debt";
}

TEST(KeyControls, DetentsReachTheFirmwareOnePerTick) {
    Controls c;
    // One down and two repeats give +3. The key-up adds nothing and the opposite key takes one
    // back, leaving 2 to be handed out over two ticks.
    for (int i = 0; i < 3; ++i)
        c.keys.key(c.latches, KeyAction::kKnobCw, i == 0 ? KeyPhase::kDown : KeyPhase::kRepeat);
    c.keys.key(c.latches, KeyAction::kKnobCw, KeyPhase::kUp);
    c.keys.key(c.latches, KeyAction::kKnobCcw, KeyPhase::kDown);
    EXPECT_EQ(c.tick().steps, 1);
    EXPECT_EQ(c.tick().steps, 1);
    EXPECT_EQ(c.tick().steps, 0) << "+3 and -1 leave two detents";
    c.keys.turn(c.latches, -100);
    int total = 0;
    // Twice the cap in ticks is enough to drain the queue at one detent a tick and to show that
    // nothing follows it.
    for (int i = 0; i < 2 * KeyControls::kMaxQueuedDetents; ++i) {
        const int s = c.tick().steps;
        EXPECT_GE(s, -1);
        total += s;
    }
    EXPECT_EQ(total, -KeyControls::kMaxQueuedDetents) << "a long spin is capped";
}

// The right button is held by two downs, yet a single release_all must clear it; the knob and
// button presses still last the one tick in which they are first seen.
TEST(KeyControls, LosingTheKeyboardReleasesEveryHeldKey) {
    Controls c;
    c.keys.key(c.latches, KeyAction::kKnobPush, KeyPhase::kDown);
    c.keys.key(c.latches, KeyAction::kRightButton, KeyPhase::kDown);
    c.keys.key(c.latches, KeyAction::kRightButton, KeyPhase::kDown);
    c.keys.release_all(c.latches);
    EXPECT_EQ(c.tick(), (Seen{0, 1, 0, 1})) << "presses not yet seen still reach the firmware";
    EXPECT_EQ(c.tick(), (Seen{0, 0, 0, 0}));
}

TEST(KeyMap, HelpListsEveryBoundKey) {
    const std::string usage = usage_text();
    for (const KeyBinding& b : kKeyBindings) {
        // Punctuation keys are looked up in quotes, as '[' for example, because a bare mark could
        // match ordinary text in the usage.
        const std::string name = std::string(b.key).size() == 1 && !std::isalnum(*b.key)
                                     ? std::string("'") + b.key + "'"
                                     : std::string(b.key);
        EXPECT_NE(usage.find(name), std::string::npos) << b.key;
    }
    const std::string keys = key_help_text();
    EXPECT_NE(usage.find(keys), std::string::npos);
    std::size_t start = 0;
    // The length leaves out the line feed, so 80 visible characters still pass.
    for (std::size_t end; (end = keys.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << keys.substr(start, end - start);
}

// Loaded once, on first use, and shared afterwards. The check is an EXPECT because a fatal
// assertion cannot be used in a function that returns a value.
const BezelAssets& assets() {
    static const BezelAssets a = [] {
        BezelAssets b;
        std::string error;
        EXPECT_TRUE(load_bezel_assets(b, error)) << error;
        return b;
    }();
    return a;
}

// Headless, scripted keys and wheel steps drive the latches as the window's events would.
TEST(KeyMap, ScriptedKeysAndWheelReachTheLatchesHeadless) {
    // Tick 2 queues two detents, which appear after ticks 2 and 3. The wheel step without a
    // position turns the knob, while the one at 100, 100 misses it and leaves 0. The button
    // pressed at 6 has been seen by tick 8, so its release there shows at once.
    Script script;
    std::string error;
    ASSERT_TRUE(parse_script("k.txt",
                             "1 key Space\n"
                             "2 key right down\n2 key Right repeat\n2 key Right up\n"
                             "4 wheel -1\n"
                             "5 wheel 3 100 100\n"
                             "6 key ] down\n"
                             "8 key ] up\n",
                             script, error))
        << error;
    SimSession session(assets());
    session.start();
    ScriptPlayer player(script);
    std::vector<Seen> seen;
    // Runs one tick past the last scripted event, to show that the latches stay at rest.
    for (std::uint64_t t = 1; t <= 9; ++t) {
        session.tick();  // the firmware takes its inputs; the latches read after it...
        ASSERT_TRUE(player.apply_due(session, t, error)) << error;
        const ControlLatches& l = session.hardware().latches();  // ...are the next tick's
        seen.push_back({l.knob_steps, l.knob_pressed, l.left_pressed, l.right_pressed});
    }
    const std::vector<Seen> expected = {
        {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0},
        {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0},
    };
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace orbis::test
