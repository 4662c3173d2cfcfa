#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/link_options.h"
#include "host/link_tap.h"
#include "host/serial_transport.h"
#include "host/udp_transport.h"
#include "link/framing.h"
#include "link/link_counters.h"

namespace orbis {

// The host side of the bridge link as the firmware sees it. Reads take the datagrams a script
// delivered first, then the UDP transport when it is open, else the serial one; writes go to
// UDP when it is open, else to the serial device, else nowhere.
class LinkTransport : public LinkByteSource, public LinkWriter {
  public:
    // Script datagrams are as large as UDP ones at most.
    static constexpr std::size_t kMaxDatagram = UdpTransport::kBufferSize;

    explicit LinkTransport(LinkCounters& counters) : udp_(counters) {}

    // Opens the transport the options ask for, if any; false with the message for the user.
    bool open(const LinkOptions& options, std::string& message);

    bool link_read_byte(std::uint8_t& b) override;
    void link_write(const std::uint8_t* data, std::size_t n) override;

    // A datagram as a peer would send it, read at the next reader pass; cut to kMaxDatagram.
    void deliver_datagram(const std::vector<std::uint8_t>& bytes);

    // Shown every chunk taken from here on: scripted datagrams whole as their first byte is
    // read, UDP datagrams as received, serial bytes as one chunk per uninterrupted run of reads
    // (at most kMaxDatagram). nullptr: none.
    void set_tap(LinkTap* tap);

    // The host's share after every tick: what became of the serial device (lost, reopened)
    // goes to `report`, once each time.
    void upkeep(std::uint64_t tick, const std::function<void(const std::string&)>& report);

    UdpTransport& udp() { return udp_; }
    SerialTransport& serial() { return serial_; }

  private:
    bool read_serial(std::uint8_t& b);
    void end_serial_chunk();

    UdpTransport udp_;
    SerialTransport serial_;
    std::deque<std::vector<std::uint8_t>> scripted_;
    std::size_t scripted_position_ = 0;
    LinkTap* tap_ = nullptr;
    std::array<std::uint8_t, kMaxDatagram> serial_chunk_{};
    std::size_t serial_chunk_length_ = 0;
};

}  // namespace orbis
