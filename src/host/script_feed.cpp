/*
 * Joins a script action's words into one sentence at parse time and, when the action runs,
 * delivers it to the session's feed stamped with the tick count times kTickMs.
 */
#include "host/script_feed.h"

#include "host/host_run.h"
#include "host/session.h"
#include "host/sim_feed_parse.h"

namespace orbis {

bool parse_feed_sentence(const std::vector<std::string>& args, ScriptAction& out,
                         std::string& error) {
    if (args.empty()) {
        error = "no sentence";
        return false;
    }
    for (const std::string& word : args)
        out.text += (out.text.empty() ? "" : " ") + word;
    // The joining blanks count too: words of 3 and 4 characters make 8.
    if (out.text.size() > kMaxSimSentence) {
        error = "a sentence of more than " + std::to_string(kMaxSimSentence) + " characters";
        return false;
    }
    return true;
}

bool apply_feed_sentence(SimSession& session, const ScriptAction& action, std::string&) {
    session.sim_feed().deliver(session, action.text, session.ticks() * kTickMs);
    return true;
}

}  // namespace orbis
