#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbis {

// Where the UDP transport listens and sends: it binds `port` (or `bind_port`; on every local
// address, or on `bind_address` alone) and sends every datagram to `host`:`port`.
struct UdpConfig {
    std::string host;             // dotted IPv4 address of the peer
    std::uint16_t port = 0;       // 1 to 65535
    std::string bind_address;     // dotted IPv4; empty: every local address
    bool any_sender = false;      // take datagrams from every address, not only from `host`
    std::uint16_t bind_port = 0;  // the port received on; 0: `port`
};

// How the host carries the bridge link: over UDP, over a serial device, or neither.
struct LinkOptions {
    std::optional<UdpConfig> udp;
    std::string serial;  // device path; empty: none
    long baud = 0;
    bool realtime = false;  // headless: run the ticks in real time without a link too

    bool live() const { return udp.has_value() || !serial.empty(); }
};

// A dotted IPv4 address ("192.168.1.20"), the only form the transports take.
bool is_dotted_ipv4(const std::string& text);

// "HOST:PORT" with a dotted IPv4 host and a port from 1 to 65535.
bool parse_udp_endpoint(const std::string& text, UdpConfig& out);

}  // namespace orbis
