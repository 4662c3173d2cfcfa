#pragma once

#include <array>
#include <string>
#include <string_view>

#include "hw/sim_hardware.h"

namespace orbis {

// What a key does. The controls set the same latches the mouse zones set; the others belong
// to the window (the headless host has no use for them).
enum class KeyAction {
    kNone,
    kKnobCcw,
    kKnobCw,
    kKnobPush,
    kLeftButton,
    kRightButton,
    kScreenshot,
    kScaleUp,
    kScaleDown,
    kLinkCounters,
    kMute,
    // Time control, in both hosts.
    kPause,
    kStep,
    kSlower,
    kFaster,
    // The sensor panel: nudges of the simulated hardware's values, in both hosts.
    kBankLeft,
    kBankRight,
    kPitchUp,
    kPitchDown,
    kHeadingLeft,
    kHeadingRight,
    kAirspeedUp,
    kAirspeedDown,
    kAltitudeUp,
    kAltitudeDown,
};

struct KeyBinding {
    const char* key;  // the key's name as the window system names it (SDL_GetKeyName)
    KeyAction action;
};

inline constexpr KeyBinding kKeyBindings[] = {
    {"Left", KeyAction::kKnobCcw},
    {",", KeyAction::kKnobCcw},
    {"Right", KeyAction::kKnobCw},
    {".", KeyAction::kKnobCw},
    {"Space", KeyAction::kKnobPush},
    {"Return", KeyAction::kKnobPush},
    {"Keypad Enter", KeyAction::kKnobPush},
    {"A", KeyAction::kLeftButton},
    {"[", KeyAction::kLeftButton},
    {"D", KeyAction::kRightButton},
    {"]", KeyAction::kRightButton},
    {"F12", KeyAction::kScreenshot},
    {"P", KeyAction::kScreenshot},
    {"+", KeyAction::kScaleUp},
    {"=", KeyAction::kScaleUp},
    {"Keypad +", KeyAction::kScaleUp},
    {"-", KeyAction::kScaleDown},
    {"Keypad -", KeyAction::kScaleDown},
    {"L", KeyAction::kLinkCounters},
    {"M", KeyAction::kMute},
    {"Pause", KeyAction::kPause},
    {"F5", KeyAction::kPause},
    {"F6", KeyAction::kStep},
    {"F7", KeyAction::kSlower},
    {"F8", KeyAction::kFaster},
    {"Q", KeyAction::kBankLeft},
    {"E", KeyAction::kBankRight},
    {"R", KeyAction::kPitchUp},
    {"F", KeyAction::kPitchDown},
    {"Z", KeyAction::kHeadingLeft},
    {"X", KeyAction::kHeadingRight},
    {"T", KeyAction::kAirspeedUp},
    {"G", KeyAction::kAirspeedDown},
    {"Y", KeyAction::kAltitudeUp},
    {"H", KeyAction::kAltitudeDown},
};

// The binding of the key named `name`: letter case and spaces do not matter, so that scripts
// can write "space" or "keypad+". Null for a key that does nothing.
const KeyBinding* find_key_binding(std::string_view name);
KeyAction key_action(std::string_view name);

enum class KeyPhase { kDown, kRepeat, kUp };

enum class Control { kKnob, kLeft, kRight };

// What one key event asks of the controls.
struct LatchChange {
    enum Kind { kNothing, kDetent, kPress, kRelease } kind = kNothing;
    int detent = 0;                    // kDetent: -1 counter-clockwise, +1 clockwise
    Control control = Control::kKnob;  // kPress, kRelease
    bool operator==(const LatchChange&) const = default;
};

// Turn keys give a detent on every key-down, auto-repeats included; push keys press on the
// first key-down and release on key-up, ignoring repeats. Window actions change no latch.
LatchChange key_latch_change(KeyAction action, KeyPhase phase);

// Wheel steps at picture point (x, y) as knob detents: over the knob (the bounding box of its
// push and turn zones) one detent per step, wheel up (away from the user) clockwise; elsewhere
// none.
int wheel_detents(int x, int y, int steps);

// The latches as keys and the wheel drive them, with the mouse's rule that every press reaches
// the firmware: a release is held until a tick has seen the press, and detents wait in a short
// queue, one per tick, each exactly what one click on a turn arrow gives.
class KeyControls {
  public:
    static constexpr int kMaxQueuedDetents = 16;

    void key(ControlLatches& latches, KeyAction action, KeyPhase phase);
    void turn(ControlLatches& latches, int detents);
    // Called after every tick.
    void after_tick(ControlLatches& latches);
    // Lets go of every key held (the window lost the keyboard, so no key-up will come).
    void release_all(ControlLatches& latches);

  private:
    struct Held {
        int keys = 0;  // keys down for this control (each control has two or three)
        bool press_unseen = false;
        bool release_held = false;
    };
    void press(ControlLatches& latches, Control c);
    void release(ControlLatches& latches, Control c);
    void feed(ControlLatches& latches);

    std::array<Held, 3> held_{};
    int queued_ = 0;
};

// The keys for --help: one line per action, its keys and what it does.
std::string key_help_text();

}  // namespace orbis
