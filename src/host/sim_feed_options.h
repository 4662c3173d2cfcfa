#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbis {

// Where the flight-simulator feed comes from: a UDP port, a recorded file, or both.
struct SimFeedOptions {
    static constexpr std::uint16_t kDefaultPort = 49002;

    std::uint16_t port = 0;         // 0: no socket
    std::string bind_address;       // dotted IPv4; empty: every local address
    std::string file;               // empty: none
    std::vector<std::string> from;  // dotted IPv4 senders taken; empty: every sender

    bool any() const { return port != 0 || !file.empty(); }
};

}  // namespace orbis
