/*
 * Turns scripted key and wheel actions into input for a session. The parse functions check the
 * words and pack them into the action's text and numbers; the apply functions read them back by
 * position, so each pair must agree on that layout. Both apply paths hand the input to the
 * session's InputRoute when one is set and otherwise drive the controls directly.
 */
#include "host/script_keys.h"

#include <cstdint>
#include <limits>

#include "host/bezel_input.h"
#include "host/session.h"

namespace orbis {
namespace {

// The error text in parse_wheel spells this limit out, so the two must change together.
constexpr std::int64_t kMaxWheelSteps = 100;

// A phase, or -1 for a tap.
struct NamedPhase {
    const char* name;
    int phase;
};
constexpr NamedPhase kPhases[] = {
    {"down", static_cast<int>(KeyPhase::kDown)},
    {"up", static_cast<int>(KeyPhase::kUp)},
    {"repeat", static_cast<int>(KeyPhase::kRepeat)},
};
// Shares numbers[0] with the KeyPhase values, so it must stay different from each of them.
constexpr int kTap = -1;

void send_key(SimSession& s, const KeyBinding& key, KeyPhase phase) {
    if (InputRoute* route = s.input_route()) {
        route->route_key(key, phase);
    } else {
        s.key(key.action, phase);
    }
}

}  // namespace

bool parse_key(const std::vector<std::string>& args, ScriptAction& out, std::string& error) {
    if (args.empty() || args.size() > 2) {
        error = "wrong number of arguments";
        return false;
    }
    const KeyBinding* key = find_key_binding(args[0]);
    if (key == nullptr) {
        error = "'" + args[0] + "' is not a key of the key map (see --help)";
        return false;
    }
    // Keeps the binding's own name rather than the typed word; apply_key looks the binding up
    // again from it.
    out.text = key->key;
    // A tap unless a phase word follows, which then overwrites this entry: `up` leaves
    // KeyPhase::kUp in numbers[0].
    out.numbers.push_back(kTap);
    if (args.size() == 1) return true;
    for (const NamedPhase& p : kPhases) {
        if (args[1] != p.name) continue;
        out.numbers[0] = p.phase;
        return true;
    }
    error = "'" + args[1] + "' is not down, up or repeat";
    return false;
}

bool apply_key(SimSession& s, const ScriptAction& a, std::string& error) {
    const KeyBinding* key = find_key_binding(a.text);
    if (key == nullptr) {
        error = "no key " + a.text;
        return false;
    }
    if (a.numbers[0] != kTap) {
        send_key(s, *key, static_cast<KeyPhase>(a.numbers[0]));
        return true;
    }
    send_key(s, *key, KeyPhase::kDown);
    send_key(s, *key, KeyPhase::kUp);
    return true;
}

bool parse_wheel(const std::vector<std::string>& args, ScriptAction& out, std::string& error) {
    if (args.size() != 1 && args.size() != 3) {
        error = "wrong number of arguments";
        return false;
    }
    std::int64_t steps = 0;
    if (!parse_integer(args[0], -kMaxWheelSteps, kMaxWheelSteps, steps) || steps == 0) {
        error = "N '" + args[0] + "' is not a step count from -100 to 100 other than 0";
        return false;
    }
    // The numbers must arrive empty: steps, x and y then sit at indexes 0, 1 and 2, matching the
    // argument indexes, so the loop below can overwrite the knob centre in place. `wheel -3 10 20`
    // ends as -3, 10, 20, while `wheel -3` keeps the centre.
    out.numbers.push_back(steps);
    int x = 0, y = 0;
    zone_centre(ZONE_KNOB_PUSH, &x, &y);
    out.numbers.push_back(x);
    out.numbers.push_back(y);
    constexpr std::int64_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!parse_integer(args[i], lo, hi, out.numbers[i])) {
            error = std::string(i == 1 ? "X" : "Y") + " '" + args[i] + "' is not a number from " +
                    std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
    }
    return true;
}

bool apply_wheel(SimSession& s, const ScriptAction& a, std::string&) {
    const int steps = static_cast<int>(a.numbers[0]);
    const int x = static_cast<int>(a.numbers[1]);
    const int y = static_cast<int>(a.numbers[2]);
    if (InputRoute* route = s.input_route()) {
        route->route_wheel(steps, x, y);
    } else {
        // With no route to take the pointer position, wheel_detents turns position and steps into
        // knob detents here.
        s.turn_knob(wheel_detents(x, y, steps));
    }
    return true;
}

}  // namespace orbis
