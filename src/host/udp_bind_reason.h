#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace orbis {

// Why a UDP port could not be bound, in words a user can act on. Shared by orbis-sim (beside the
// instrument's own message) and orbis-link.
inline std::string udp_bind_reason(int error, const std::string& address, unsigned port) {
    const std::string udp_port = "UDP port " + std::to_string(port);
    switch (error) {
        case EADDRINUSE:
            return udp_port + " is in use by another program";
        case EACCES:
            return udp_port + " needs more privileges than this program has";
        case EADDRNOTAVAIL:
            return address + " is not an address of this machine";
        default:
            return udp_port + ": " + std::strerror(error);
    }
}

}  // namespace orbis
