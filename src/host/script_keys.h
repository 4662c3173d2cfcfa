#pragma once

#include <string>
#include <vector>

#include "host/script.h"

namespace orbis {

class SimSession;

// The script action `key NAME [down|up|repeat]`: a key of the key map (names as --help lists
// them, letter case and spaces ignored); without a phase a tap, down then up. The window takes
// it through its event queue like a typed key; headless, the controls get it directly and the
// window's own keys do nothing.
bool parse_key(const std::vector<std::string>& args, ScriptAction& out, std::string& error);
bool apply_key(SimSession& session, const ScriptAction& action, std::string& error);

// The script action `wheel N [X Y]`: N mouse-wheel steps (positive away from the user) with the
// pointer at picture point (X, Y), by default the knob's centre.
bool parse_wheel(const std::vector<std::string>& args, ScriptAction& out, std::string& error);
bool apply_wheel(SimSession& session, const ScriptAction& action, std::string& error);

}  // namespace orbis
