#pragma once

#include <netinet/in.h>

#include <string>

namespace orbis::tool {

// "ADDR:PORT" with a dotted IPv4 address and a port from 1 to 65535.
bool parse_udp_endpoint(const std::string& text, sockaddr_in& out);

}  // namespace orbis::tool
