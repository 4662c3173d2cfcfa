#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbis {

class SimSession;
struct ScriptActionDef;

// One parsed script line: what to do after `tick` ticks have completed.
struct ScriptAction {
    std::uint64_t tick = 0;
    int line = 0;
    const ScriptActionDef* def = nullptr;
    std::vector<std::int64_t> numbers;  // numeric arguments, as the action's parser stored them
    std::string text;                   // a file name or other word argument
    double value = 0.0;                 // a real-valued argument
};

// A script action: its name, its arguments for the usage text, a parser that checks the
// arguments (the words after the name) and fills the action, and what applying it does.
// Both return false with a message on failure.
struct ScriptActionDef {
    const char* name;
    const char* syntax;
    bool (*parse)(const std::vector<std::string>& args, ScriptAction& out, std::string& error);
    bool (*apply)(SimSession& session, const ScriptAction& action, std::string& error);
};

// Every action scripts know (script_actions.cpp: add new actions there).
std::span<const ScriptActionDef> script_actions();

struct Script {
    std::string name;  // the file name, for messages
    std::vector<ScriptAction> actions;
};

// Parses a whole script; on failure the message names the file and line.
bool parse_script(const std::string& name, const std::string& text, Script& out,
                  std::string& error);
bool load_script(const std::string& path, Script& out, std::string& error);

// Walks a parsed script alongside a run.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(const Script& script) : script_(script) {}

    // Applies every action due once `ticks` ticks have completed; stops at the first failure.
    bool apply_due(SimSession& session, std::uint64_t ticks, std::string& error);
    // Actions not applied yet (their tick lies beyond the run).
    std::size_t remaining() const { return script_.actions.size() - next_; }
    // The tick of the next action not applied, if any.
    std::uint64_t next_tick() const { return script_.actions[next_].tick; }

  private:
    const Script& script_;
    std::size_t next_ = 0;
};

// Parses a whole decimal (or 0x hexadecimal) integer within [min, max].
bool parse_integer(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out);
// The same for counts and tick numbers: no sign, at most max (below 2^62).
bool parse_count(const std::string& text, std::uint64_t max, std::uint64_t& out);

}  // namespace orbis
