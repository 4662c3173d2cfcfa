// The actions scripts know. A new action is one row of kActions with its parser and its
// apply function; the parser checks everything, so that a bad script fails before it runs.
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "host/bezel_input.h"
#include "host/script.h"
#include "host/script_feed.h"
#include "host/script_keys.h"
#include "host/script_link.h"
#include "host/session.h"
#include "host/state_json.h"
#include "host/texts_json.h"
#include "hw/sim_values.h"
#include "settings/settings.h"

namespace orbis {
namespace {

using Args = std::vector<std::string>;

// Bound for one cw or ccw action; it also keeps the narrowing to int exact.
constexpr std::int64_t kMaxKnobSteps = 1000;

// Both limits are inclusive. Parsers call this first, so that they may index `args` afterwards.
bool want_count(const Args& args, std::size_t min, std::size_t max, std::string& error) {
    if (args.size() >= min && args.size() <= max) return true;
    error = "wrong number of arguments";
    return false;
}

// Appends to `out.numbers`, so the order of the calls in a parser fixes the index at which its
// apply function finds each value.
bool parse_number(const std::string& text, std::int64_t min, std::int64_t max, const char* what,
                  ScriptAction& out, std::string& error) {
    std::int64_t v = 0;
    if (!parse_integer(text, min, max, v)) {
        error = std::string(what) + " '" + text + "' is not a number from " + std::to_string(min) +
                " to " + std::to_string(max);
        return false;
    }
    out.numbers.push_back(v);
    return true;
}

// --- Mouse ---

bool parse_point(const Args& args, ScriptAction& out, std::string& error) {
    // Signed 16-bit range: negative points and points beyond the picture are accepted, and the
    // cast to int in the apply functions loses nothing.
    constexpr std::int64_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int16_t>::max();
    return want_count(args, 2, 2, error) && parse_number(args[0], lo, hi, "X", out, error) &&
           parse_number(args[1], lo, hi, "Y", out, error);
}

bool apply_down(SimSession& s, const ScriptAction& a, std::string&) {
    s.mouse_button(true, static_cast<int>(a.numbers[0]), static_cast<int>(a.numbers[1]));
    return true;
}

bool apply_up(SimSession& s, const ScriptAction& a, std::string&) {
    s.mouse_button(false, static_cast<int>(a.numbers[0]), static_cast<int>(a.numbers[1]));
    return true;
}

// --- Controls by name ---

struct NamedZone {
    const char* name;
    BezelZone zone;
};
constexpr NamedZone kControls[] = {
    {"knob", ZONE_KNOB_PUSH},
    {"left", ZONE_LEFT},
    {"right", ZONE_RIGHT},
};

bool parse_control(const Args& args, ScriptAction& out, std::string& error) {
    if (!want_count(args, 1, 1, error)) return false;
    for (const NamedZone& c : kControls) {
        if (args[0] != c.name) continue;
        // The zone travels as a plain number; apply_press and apply_release cast it back.
        out.numbers.push_back(c.zone);
        return true;
    }
    error = "'" + args[0] + "' is not knob, left or right";
    return false;
}

// Presses at the zone's centre through the same session call as `down`. The button stays down
// until a later `release` or `up`, so the script's ticks decide how long it is held.
bool apply_press(SimSession& s, const ScriptAction& a, std::string&) {
    int x = 0, y = 0;
    zone_centre(static_cast<BezelZone>(a.numbers[0]), &x, &y);
    s.mouse_button(true, x, y);
    return true;
}

bool apply_release(SimSession& s, const ScriptAction& a, std::string&) {
    int x = 0, y = 0;
    zone_centre(static_cast<BezelZone>(a.numbers[0]), &x, &y);
    s.mouse_button(false, x, y);
    return true;
}

// --- Knob turns: a click on the turn arrow, the steps latch then set to the count ---

bool parse_turn(const Args& args, ScriptAction& out, std::string& error) {
    if (!want_count(args, 0, 1, error)) return false;
    if (args.empty()) {
        out.numbers.push_back(1);
        return true;
    }
    return parse_number(args[0], 1, kMaxKnobSteps, "N", out, error);
}

// Works on the latches directly instead of through the session's mouse call. The count is written
// after the press, so it replaces whatever step count the press left, and before the release, so
// both happen within one action.
void turn(SimSession& s, BezelZone zone, int steps) {
    int x = 0, y = 0;
    zone_centre(zone, &x, &y);
    ControlLatches& latches = s.hardware().latches();
    bezel_press(latches, x, y);
    latches.knob_steps = steps;
    bezel_release(latches, x, y);
}

bool apply_cw(SimSession& s, const ScriptAction& a, std::string&) {
    turn(s, ZONE_TURN_CW, static_cast<int>(a.numbers[0]));
    return true;
}

bool apply_ccw(SimSession& s, const ScriptAction& a, std::string&) {
    // The sign carries the direction: "ccw 3" writes -3 where "cw 3" writes 3.
    turn(s, ZONE_TURN_CCW, -static_cast<int>(a.numbers[0]));
    return true;
}

// --- Pictures ---

bool parse_file(const Args& args, ScriptAction& out, std::string& error) {
    if (!want_count(args, 1, 1, error)) return false;
    // The name is only stored here; a file that cannot be written shows up when the action runs.
    // Words are split at white space, so a name cannot contain blanks.
    out.text = args[0];
    return true;
}

bool apply_screenshot(SimSession& s, const ScriptAction& a, std::string& error) {
    return write_window_picture(s, a.text, error);
}

bool apply_display(SimSession& s, const ScriptAction& a, std::string& error) {
    return write_display_surface(s, a.text, error);
}

// --- Introspection: the last frame's texts, the instrument's state ---

bool apply_texts(SimSession& s, const ScriptAction& a, std::string& error) {
    return write_texts(s.instrument(), a.text, error);
}

bool apply_state(SimSession& s, const ScriptAction& a, std::string& error) {
    return write_state(s.instrument(), a.text, error);
}

// --- Settings: a word write, as the setup menu makes it ---

bool parse_setting(const Args& args, ScriptAction& out, std::string& error) {
    // VALUE may be written signed or as an unsigned 32-bit word, hence the range from INT32_MIN to
    // UINT32_MAX. The ID is checked against the setting count here, and apply_setting passes it on
    // without another check.
    return want_count(args, 2, 2, error) &&
           parse_number(args[0], 0, kSettingCount - 1, "ID", out, error) &&
           parse_number(args[1], std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::uint32_t>::max(), "VALUE", out, error);
}

bool apply_setting(SimSession& s, const ScriptAction& a, std::string&) {
    // Values above INT32_MAX are 32-bit words written in hexadecimal.
    const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.numbers[1]));
    // Thanks to the unsigned step in the conversion, -1 and 0xFFFFFFFF store the same word.
    s.settings().settings_set(static_cast<int>(a.numbers[0]), word);
    return true;
}

// --- Simulated hardware values, named as their operations without "hw_" ---

bool parse_hw(const Args& args, ScriptAction& out, std::string& error) {
    if (!want_count(args, 2, 2, error)) return false;
    const SimValueKind kind = sim_value_kind(args[0]);
    if (kind == SimValueKind::kUnknown) {
        error = "'" + args[0] + "' is not a simulated hardware value";
        return false;
    }
    const char* begin = args[1].c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    // Refuses text without a number, trailing characters and range errors. The limit test is
    // negated so that "nan", which strtod accepts, fails as well; "inf" fails the limit itself.
    if (end == begin || *end != '\0' || errno != 0 ||
        !(v >= -kSimValueLimit && v <= kSimValueLimit)) {
        error = "VALUE '" + args[1] + "' is not a number within +-1e9";
        return false;
    }
    // The comparison is on the parsed number, so "1.0" is as good as "1" for a flag, while 0.5 is
    // refused.
    if (kind == SimValueKind::kFlag && v != 0.0 && v != 1.0) {
        error = "VALUE '" + args[1] + "' is not 0 or 1 (" + args[0] + " is a flag)";
        return false;
    }
    out.text = args[0];
    out.value = v;
    return true;
}

bool apply_hw(SimSession& s, const ScriptAction& a, std::string& error) {
    // The value is looked up by name again at this point, and a refusal stops the script at this
    // line.
    if (sim_set_value(s.hardware(), a.text, a.value)) return true;
    error = "cannot set '" + a.text + "'";
    return false;
}

// --- Time: pause, resume, single steps ---

bool parse_nothing(const Args& args, ScriptAction&, std::string& error) {
    return want_count(args, 0, 0, error);
}

// Without an argument it is one step. The lower bound of 1 keeps the conversion to unsigned in
// apply_step exact.
bool parse_steps(const Args& args, ScriptAction& out, std::string& error) {
    if (!want_count(args, 0, 1, error)) return false;
    if (args.empty()) {
        out.numbers.push_back(1);
        return true;
    }
    return parse_number(args[0], 1, static_cast<std::int64_t>(TimeControl::kMaxSteps), "N", out,
                        error);
}

bool apply_pause(SimSession& s, const ScriptAction&, std::string&) {
    s.time().pause();
    return true;
}

bool apply_resume(SimSession& s, const ScriptAction&, std::string&) {
    s.time().resume();
    return true;
}

bool apply_step(SimSession& s, const ScriptAction& a, std::string&) {
    s.time().step(static_cast<std::uint64_t>(a.numbers[0]));
    return true;
}

// Each row must pair an apply function with a parser that fills what it reads: the apply functions
// here index `numbers` without checking its size. The second column is quoted in the usage part of
// a failed line's message.
constexpr ScriptActionDef kActions[] = {
    {"down", "X Y", parse_point, apply_down},
    {"up", "X Y", parse_point, apply_up},
    {"press", "knob|left|right", parse_control, apply_press},
    {"release", "knob|left|right", parse_control, apply_release},
    {"cw", "[N]", parse_turn, apply_cw},
    {"ccw", "[N]", parse_turn, apply_ccw},
    {"screenshot", "FILE", parse_file, apply_screenshot},
    {"display", "FILE", parse_file, apply_display},
    {"texts", "FILE", parse_file, apply_texts},
    {"state", "FILE", parse_file, apply_state},
    {"setting", "ID VALUE", parse_setting, apply_setting},
    {"hw", "NAME VALUE", parse_hw, apply_hw},
    {"link", "HEX...", parse_link_bytes, apply_link_bytes},
    {"feed", "SENTENCE", parse_feed_sentence, apply_feed_sentence},
    {"key", "NAME [down|up|repeat]", parse_key, apply_key},
    {"wheel", "N [X Y]", parse_wheel, apply_wheel},
    {"pause", "", parse_nothing, apply_pause},
    {"resume", "", parse_nothing, apply_resume},
    {"step", "[N]", parse_steps, apply_step},
};

}  // namespace

std::span<const ScriptActionDef> script_actions() {
    // The table has static storage, so the row pointers kept in parsed actions stay valid for the
    // whole run.
    return kActions;
}

}  // namespace orbis
