#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace orbis::tool {

// "ADDR:PORT" with a dotted IPv4 address and a port from 1 to 65535.
bool parse_udp_endpoint(const std::string& text, sockaddr_in& out);

// A local address to receive on, "ADDR[:PORT]" as orbis-sim's --udp-bind takes it; without a
// port, `default_port`.
bool parse_udp_bind(const std::string& text, std::uint16_t default_port, sockaddr_in& out);

}  // namespace orbis::tool
