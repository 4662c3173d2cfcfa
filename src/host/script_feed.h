#pragma once

#include <string>
#include <vector>

#include "host/script.h"

namespace orbis {

class SimSession;

// The script action `feed SENTENCE`: one flight-simulator sentence (the words joined by single
// blanks) through the feed's parser, as if it had arrived at the action's tick. A sentence the
// feed rejects is counted, not a script error.
bool parse_feed_sentence(const std::vector<std::string>& args, ScriptAction& out,
                         std::string& error);
bool apply_feed_sentence(SimSession& session, const ScriptAction& action, std::string& error);

}  // namespace orbis
