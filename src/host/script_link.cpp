/*
 * Decodes hexadecimal words into byte values held in the action's numbers, then narrows them back
 * to bytes and delivers them to the session's link as one datagram.
 */
#include "host/script_link.h"

#include <cstdint>

#include "common/hex_digit.h"
#include "host/link_transport.h"
#include "host/session.h"

namespace orbis {

bool parse_link_bytes(const std::vector<std::string>& args, ScriptAction& out, std::string& error) {
    if (args.empty()) {
        error = "no bytes";
        return false;
    }
    for (const std::string& word : args) {
        // Checked for each word, so word[i + 1] below exists and no byte spans two words: `A B` is
        // refused, `AB` is one byte.
        if (word.size() % 2 != 0) {
            error = "'" + word + "' is not whole bytes (two hexadecimal digits each)";
            return false;
        }
        for (std::size_t i = 0; i < word.size(); i += 2) {
            const int hi = hex_digit(word[i]), lo = hex_digit(word[i + 1]);
            if (hi < 0 || lo < 0) {
                error = "'" + word + "' is not hexadecimal";
                return false;
            }
            // Tested before the push, so exactly kMaxDatagram bytes still pass.
            if (out.numbers.size() == LinkTransport::kMaxDatagram) {
                error = "more than " + std::to_string(LinkTransport::kMaxDatagram) +
                        " bytes in one datagram";
                return false;
            }
            // `3F` gives 3 * 16 + 15 = 63; two digits reach at most 255, so apply_link_bytes
            // narrows without loss.
            out.numbers.push_back(hi * 16 + lo);
        }
    }
    return true;
}

bool apply_link_bytes(SimSession& session, const ScriptAction& action, std::string&) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(action.numbers.size());
    for (const std::int64_t b : action.numbers)
        bytes.push_back(static_cast<std::uint8_t>(b));
    session.link().deliver_datagram(bytes);
    return true;
}

}  // namespace orbis
