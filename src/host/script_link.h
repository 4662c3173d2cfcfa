#pragma once

#include <string>
#include <vector>

#include "host/script.h"

namespace orbis {

class SimSession;

// The script action `link HEX...`: the bytes, written as hexadecimal words (each an even number
// of digits), reach the bridge link as one datagram from the peer, read at the next 200 ms
// reader pass. At most one datagram's worth.
bool parse_link_bytes(const std::vector<std::string>& args, ScriptAction& out, std::string& error);
bool apply_link_bytes(SimSession& session, const ScriptAction& action, std::string& error);

}  // namespace orbis
