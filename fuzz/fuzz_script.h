#pragma once

// The script parser under fuzzing: any bytes as a script. A parse error is an answer, not a
// finding; a script that parses and is short is also played on one headless session that lives
// for the whole run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_instrument.h"
#include "host/script.h"
#include "host/session.h"
#include "traffic/traffic_store.h"

namespace orbis::fuzz {

inline constexpr std::uint64_t kScriptMaxTicks = 10;
inline constexpr std::size_t kScriptMaxActions = 32;

inline SimSession& fuzz_session() {
    static const std::unique_ptr<SimSession> session = [] {
        static BezelAssets assets;
        std::string error;
        require(load_bezel_assets(assets, error));
        auto s = std::make_unique<SimSession>(assets);
        s->start();
        return s;
    }();
    return *session;
}

// The picture outputs are left out (files named by the input, and slow to encode); the JSON
// outputs go to /dev/null, so that their writers see every state a script can make.
inline bool playable(const ScriptAction& a) {
    return std::strcmp(a.def->name, "screenshot") != 0 && std::strcmp(a.def->name, "display") != 0;
}

inline bool writes_json(const ScriptAction& a) {
    return std::strcmp(a.def->name, "texts") == 0 || std::strcmp(a.def->name, "state") == 0;
}

// Plays the actions at their ticks, counted from now, as a host would.
inline void play_script(const Script& script) {
    SimSession& session = fuzz_session();
    const std::uint64_t start = session.ticks();
    std::string error;
    for (const ScriptAction& action : script.actions) {
        while (session.ticks() - start < action.tick)
            session.tick();
        if (!playable(action)) continue;
        ScriptAction a = action;
        if (writes_json(a)) a.text = "/dev/null";
        require(a.def->apply(session, a, error) || !error.empty());
    }
    session.tick();
    require(session.instrument().traffic.invariants_hold(true));
}

inline void fuzz_script(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (!parse_script("fuzz", text, script, error)) {
        // One line naming the place: "fuzz:LINE: ...".
        require(error.rfind("fuzz:", 0) == 0 && error.find('\n') == std::string::npos);
        return;
    }
    std::uint64_t previous = 0;
    for (const ScriptAction& a : script.actions) {
        require(a.def != nullptr && a.tick >= previous && a.line >= 1);
        previous = a.tick;
    }
    if (script.actions.size() <= kScriptMaxActions &&
        (script.actions.empty() || script.actions.back().tick <= kScriptMaxTicks))
        play_script(script);
}

}  // namespace orbis::fuzz
