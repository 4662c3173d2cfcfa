/*
 * Turns key names and wheel steps into changes of the control latches, and lists the bindings for
 * --help. A name is looked up as an action, key_latch_change() reduces action and phase to a
 * detent, a press or a release, and KeyControls applies that to the latches. KeyControls holds
 * back releases and detents that the firmware could otherwise miss, so after_tick() has to follow
 * every tick to let them through.
 */
#include "host/key_map.h"

#include <algorithm>
#include <cctype>

#include "host/bezel_input.h"

namespace orbis {
namespace {

// Compares key names as scripts may write them.
bool same_key_name(std::string_view a, std::string_view b) {
    // Gives the next character that is not a space, in lower case, or -1 at the end. The cast is
    // needed because tolower() is undefined for negative char values.
    const auto next = [](std::string_view s, std::size_t& i) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        return i < s.size() ? std::tolower(static_cast<unsigned char>(s[i++])) : -1;
    };
    std::size_t i = 0, j = 0;
    for (;;) {
        const int ca = next(a, i);
        const int cb = next(b, j);
        // Covers different lengths too, as the shorter name yields -1 first. "keypad+" and "Keypad
        // +" both read k, e, y, p, a, d, + and then -1, so they match.
        if (ca != cb) return false;
        if (ca < 0) return true;
    }
}

struct ActionRule {
    KeyAction action;
    LatchChange::Kind kind;  // kDetent or kPress
    int detent;
    Control control;
};

// An action without a row here changes no latch, which is how the window and sensor actions pass
// through key_latch_change().
constexpr ActionRule kRules[] = {
    {KeyAction::kKnobCcw, LatchChange::kDetent, -1, Control::kKnob},
    {KeyAction::kKnobCw, LatchChange::kDetent, 1, Control::kKnob},
    {KeyAction::kKnobPush, LatchChange::kPress, 0, Control::kKnob},
    {KeyAction::kLeftButton, LatchChange::kPress, 0, Control::kLeft},
    {KeyAction::kRightButton, LatchChange::kPress, 0, Control::kRight},
};

// Returns a reference, so callers can set and clear the latch through it.
int& latch_of(ControlLatches& l, Control c) {
    switch (c) {
        case Control::kLeft:
            return l.left_pressed;
        case Control::kRight:
            return l.right_pressed;
        case Control::kKnob:
        default:
            return l.knob_pressed;
    }
}

// The knob's zones together: push below, the two turn arrows above it.
struct Box {
    // Starts inside out, so the first zone's edges replace all four values. Left untouched, it
    // would contain no point.
    int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
};
constexpr Box knob_box() {
    Box b;
    for (const ZoneRect& z : kBezelZones) {
        if (z.zone != ZONE_KNOB_PUSH && z.zone != ZONE_TURN_CCW && z.zone != ZONE_TURN_CW) continue;
        b.x0 = std::min(b.x0, z.x0);
        b.x1 = std::max(b.x1, z.x1);
        b.y0 = std::min(b.y0, z.y0);
        b.y1 = std::max(b.y1, z.y1);
    }
    return b;
}
constexpr Box kKnobBox = knob_box();

struct ActionHelp {
    KeyAction action;
    const char* what;
};
// Sets the order of the help lines. An action missing here is left out of the help even if keys
// are bound to it.
constexpr ActionHelp kActionHelp[] = {
    {KeyAction::kKnobCcw, "one knob detent counter-clockwise, repeating"},
    {KeyAction::kKnobCw, "one knob detent clockwise, repeating"},
    {KeyAction::kKnobPush, "push the knob while held"},
    {KeyAction::kLeftButton, "push the left button while held"},
    {KeyAction::kRightButton, "push the right button while held"},
    {KeyAction::kScreenshot, "save the window picture as orbis-NNNN.png"},
    {KeyAction::kScaleUp, "enlarge the window (scale up to 4)"},
    {KeyAction::kScaleDown, "shrink the window (scale down to 1)"},
    {KeyAction::kLinkCounters, "print the link counters as one JSON line"},
    {KeyAction::kMute, "mute or unmute the sound"},
    {KeyAction::kPause, "pause or resume the ticks"},
    {KeyAction::kStep, "while paused, run one tick"},
    {KeyAction::kSlower, "halve the speed (down to 0.25)"},
    {KeyAction::kFaster, "double the speed (up to 8)"},
    {KeyAction::kBankLeft, "sensor panel: bank 5 degrees further left"},
    {KeyAction::kBankRight, "sensor panel: bank 5 degrees further right"},
    {KeyAction::kPitchUp, "sensor panel: pitch 1 degree up"},
    {KeyAction::kPitchDown, "sensor panel: pitch 1 degree down"},
    {KeyAction::kHeadingLeft, "sensor panel: heading 5 degrees left"},
    {KeyAction::kHeadingRight, "sensor panel: heading 5 degrees right"},
    {KeyAction::kAirspeedUp, "sensor panel: airspeed 5 knots faster"},
    {KeyAction::kAirspeedDown, "sensor panel: airspeed 5 knots slower"},
    {KeyAction::kAltitudeUp, "sensor panel: altitude 100 feet higher"},
    {KeyAction::kAltitudeDown, "sensor panel: altitude 100 feet lower"},
};
// Width of the key column, not counting the two spaces of indent before it.
constexpr std::size_t kHelpColumn = 29;

}  // namespace

const KeyBinding* find_key_binding(std::string_view name) {
    // The first match wins. The result points into the constant table, so it stays valid and is
    // not the caller's to free.
    for (const KeyBinding& b : kKeyBindings)
        if (same_key_name(name, b.key)) return &b;
    return nullptr;
}

KeyAction key_action(std::string_view name) {
    const KeyBinding* b = find_key_binding(name);
    return b != nullptr ? b->action : KeyAction::kNone;
}

LatchChange key_latch_change(KeyAction action, KeyPhase phase) {
    for (const ActionRule& r : kRules) {
        if (r.action != action) continue;
        // Key-down and repeat both give a detent, so a held turn key keeps turning; key-up gives
        // nothing.
        if (r.kind == LatchChange::kDetent)
            return phase == KeyPhase::kUp ? LatchChange{}
                                          : LatchChange{LatchChange::kDetent, r.detent};
        // press() counts keys, so repeats must not reach it: one key-down with two repeats would
        // count 3, and the single key-up would leave 2 and the latch set.
        if (phase == KeyPhase::kRepeat) return {};
        return {phase == KeyPhase::kDown ? LatchChange::kPress : LatchChange::kRelease, 0,
                r.control};
    }
    return {};
}

int wheel_detents(int x, int y, int steps) {
    // The edges belong to the box. The box also takes in any gaps between the three zones.
    const bool over = x >= kKnobBox.x0 && x <= kKnobBox.x1 && y >= kKnobBox.y0 && y <= kKnobBox.y1;
    return over ? steps : 0;
}

void KeyControls::key(ControlLatches& latches, KeyAction action, KeyPhase phase) {
    const LatchChange c = key_latch_change(action, phase);
    switch (c.kind) {
        case LatchChange::kDetent:
            turn(latches, c.detent);
            break;
        case LatchChange::kPress:
            press(latches, c.control);
            break;
        case LatchChange::kRelease:
            release(latches, c.control);
            break;
        case LatchChange::kNothing:
            break;
    }
}

void KeyControls::turn(ControlLatches& latches, int detents) {
    // Opposite turns cancel: with 3 queued, a turn of -5 leaves -2. Detents beyond 16 either way
    // are dropped, so a fast wheel cannot keep the knob turning long afterwards.
    queued_ = std::clamp(queued_ + detents, -kMaxQueuedDetents, kMaxQueuedDetents);
    // Tried at once, so that a detent goes into an empty latch without waiting for a tick to end.
    feed(latches);
}

// A detent goes into the steps latch once the firmware has taken the previous one, so that
// each reaches it as a single step (two in one latch would count as a fast turn).
void KeyControls::feed(ControlLatches& latches) {
    // A latch back at zero means the previous step was taken. A turn of 3 on an empty latch and
    // queue sets it to 1 and leaves 2 queued for later ticks.
    if (latches.knob_steps != 0 || queued_ == 0) return;
    const int step = queued_ > 0 ? 1 : -1;
    latches.knob_steps = step;
    queued_ -= step;
}

void KeyControls::press(ControlLatches& latches, Control c) {
    Held& h = held_[static_cast<std::size_t>(c)];
    // A second key for a control already held is only counted; the latch is set by the first.
    if (h.keys++ > 0) return;
    latch_of(latches, c) = 1;
    h.press_unseen = true;
    // Cancels a release still waiting from an earlier tap in the same tick. Otherwise after_tick()
    // would clear the latch while this key is down.
    h.release_held = false;
}

void KeyControls::release(ControlLatches& latches, Control c) {
    Held& h = held_[static_cast<std::size_t>(c)];
    // The zero test ignores a key-up whose press was already let go by release_all(). With another
    // key of this control still down, the latch stays set.
    if (h.keys == 0 || --h.keys > 0) return;
    if (h.press_unseen) {
        // No tick has run since the press, so clearing the latch now would hide it from the
        // firmware; after_tick() does it instead.
        h.release_held = true;
    } else {
        latch_of(latches, c) = 0;
    }
}

void KeyControls::after_tick(ControlLatches& latches) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        Held& h = held_[i];
        // The tick that just ran had the latch set, so a later release may clear it directly.
        h.press_unseen = false;
        if (!h.release_held) continue;
        h.release_held = false;
        // The index stands for the control, so held_ needs one entry per Control value, in the
        // order of the enum.
        latch_of(latches, static_cast<Control>(i)) = 0;
    }
    feed(latches);
}

void KeyControls::release_all(ControlLatches& latches) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].keys == 0) continue;
        // Reduces several held keys to one, so a single release() reaches zero and still holds
        // back a press no tick has seen. Queued detents are left alone.
        held_[i].keys = 1;
        release(latches, static_cast<Control>(i));
    }
}

std::string key_help_text() {
    std::string text;
    for (const ActionHelp& h : kActionHelp) {
        std::string keys;
        for (const KeyBinding& b : kKeyBindings) {
            if (b.action != h.action) continue;
            if (!keys.empty()) keys += ", ";
            // A lone punctuation key is quoted, so that the comma key shows as ',' and cannot be
            // taken for the separator.
            keys += std::string_view(b.key).size() == 1 && !std::isalnum(*b.key)
                        ? std::string("'") + b.key + "'"
                        : std::string(b.key);
        }
        // Pads to the column but always leaves at least one space: "Space, Return, Keypad Enter"
        // has 27 characters and gets two.
        keys.resize(std::max<std::size_t>(keys.size() + 1, kHelpColumn), ' ');
        text += "  " + keys + h.what + "\n";
    }
    return text;
}

}  // namespace orbis
