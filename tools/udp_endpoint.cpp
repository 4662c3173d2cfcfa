/*
 * Converts numeric address text into an IPv4 sockaddr_in in network byte order; the bind form
 * passes text holding a colon to the endpoint parser.
 */
#include "udp_endpoint.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>

namespace orbis::tool {

bool parse_udp_endpoint(const std::string& text, sockaddr_in& out) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = text.substr(0, colon), port = text.substr(colon + 1);
    // Digits only, since strtol would also take signs and leading spaces; five at most, so it
    // cannot overflow.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != port.npos)
        return false;
    const long p = std::strtol(port.c_str(), nullptr, 10);
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    // The cast wraps 70000 to 4464, but the range test below still fails it, with `out` already
    // overwritten.
    out.sin_port = htons(static_cast<std::uint16_t>(p));
    return p >= 1 && p <= 65535 && inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
}

bool parse_udp_bind(const std::string& text, std::uint16_t default_port, sockaddr_in& out) {
    if (text.find(':') != std::string::npos) return parse_udp_endpoint(text, out);
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(default_port);
    return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

}  // namespace orbis::tool
