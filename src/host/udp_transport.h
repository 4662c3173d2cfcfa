#pragma once

#include <netinet/in.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/link_options.h"
#include "host/link_tap.h"
#include "link/link_counters.h"

namespace orbis {

// True for a dotted IPv4 address ("192.168.1.20"), the only form the transports take.
bool parse_ipv4(const std::string& text, in_addr& out);

// The bridge link over one UDP socket. Received datagrams are consumed byte by byte, one at a
// time: the next one is received only once the previous one has been delivered whole. Datagrams
// from any address but the peer's are dropped (and counted) unless the peer is a broadcast
// address or any sender is allowed.
//
// A reader pass (the reads up to the first one that finds nothing) takes at most
// kPassDatagrams datagrams; the backlog beyond them is read and dropped (counted in
// datagrams_dropped), so a flood costs each pass a bounded time and the link stays current.
// The kernel holds at most kReceiveBufferBytes between passes.
class UdpTransport {
  public:
    static constexpr std::size_t kBufferSize = 1600;
    // Several times what a bridge sends: a report per target a second for a full traffic pool
    // (200) comes to 40 datagrams a pass at five passes a second.
    static constexpr int kPassDatagrams = 128;
    // Receive calls in one pass, dropped datagrams included.
    static constexpr int kPassReceives = 4096;
    static constexpr int kReceiveBufferBytes = 256 * 1024;

    explicit UdpTransport(LinkCounters& counters) : counters_(counters) {}
    ~UdpTransport() { udp_close(); }
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    // False with the message for the user; the transport is then closed.
    bool udp_open(const UdpConfig& config, std::string& message);
    void udp_close();
    bool is_open() const { return fd_ >= 0; }
    // Whether datagrams from other addresses are dropped.
    bool filters_senders() const { return filter_senders_; }

    // Never waits: false when no byte has arrived.
    bool read_byte(std::uint8_t& b);
    // One datagram to the peer; nothing when closed. Send errors are not reported.
    void write(const std::uint8_t* data, std::size_t n);
    // Shown every datagram taken from the peer (nullptr: none).
    void set_tap(LinkTap* tap) { tap_ = tap; }

  private:
    bool receive();
    void drop_backlog();
    bool end_pass();

    LinkCounters& counters_;
    int fd_ = -1;
    sockaddr_in destination_{};
    bool filter_senders_ = true;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    LinkTap* tap_ = nullptr;
    int pass_datagrams_ = 0;
    int pass_receives_ = 0;
};

}  // namespace orbis
