#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/atomic_file.h"

namespace orbis::tool {

// One UDP datagram of a capture. Addresses and ports in host order; the time in microseconds
// since the Unix epoch.
struct UdpDatagram {
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    std::uint16_t source_port = 0;
    std::uint16_t destination_port = 0;
    std::int64_t time_us = 0;
    std::vector<std::uint8_t> payload;
};

inline constexpr std::uint32_t kLoopback = 0x7F000001;
// The largest payload an IPv4 UDP datagram carries.
inline constexpr std::size_t kMaxUdpPayload = 65507;

// Serialises a datagram as a classic pcap record of an Ethernet frame (the form of a Linux
// loopback capture): record header, Ethernet, IPv4 and UDP headers with their checksums.
std::vector<std::uint8_t> pcap_file_header();
std::vector<std::uint8_t> pcap_record(const UdpDatagram& d, std::uint16_t ip_id);

// A capture file written whole or not at all: the file appears when close() succeeds.
class PcapWriter {
  public:
    bool open(const std::string& path, std::string& error);
    bool datagram(const UdpDatagram& d);
    bool close(std::string& error);

  private:
    AtomicFile file_;
    std::uint16_t ip_id_ = 0;
};

// Reads the UDP datagrams of a classic pcap or a pcapng file, one record at a time (nothing
// is read ahead beyond one record, whatever the file's size).
class PcapReader {
  public:
    enum class Status { kDatagram, kEnd, kBad };

    PcapReader() = default;
    ~PcapReader();
    PcapReader(const PcapReader&) = delete;
    PcapReader& operator=(const PcapReader&) = delete;

    bool open(const std::string& path, std::string& error);
    // The next UDP datagram; kBad with the reason in error.
    Status next(UdpDatagram& out, std::string& error);
    // Records that were not IPv4/IPv6 UDP, were cut short by the capture, or were fragments.
    std::size_t skipped() const { return skipped_; }

  private:
    bool read_exact(void* to, std::size_t n);
    Status next_classic(UdpDatagram& out, std::string& error);
    Status next_block(UdpDatagram& out, std::string& error);
    std::uint32_t u32(const std::uint8_t* p) const;
    std::uint16_t u16(const std::uint8_t* p) const;

    struct Interface {
        std::uint16_t link_type = 0;
        std::int64_t ticks_per_second = 1000000;
    };

    std::FILE* file_ = nullptr;
    std::string name_;
    bool ng_ = false;
    bool swapped_ = false;
    std::int64_t ticks_per_second_ = 1000000;
    std::uint32_t link_type_ = 0;
    std::vector<Interface> interfaces_;
    std::vector<std::uint8_t> record_;
    std::int64_t last_time_us_ = 0;
    std::size_t skipped_ = 0;
};

// The UDP datagram in a captured frame of the given link type; false for anything else.
bool udp_from_frame(std::uint32_t link_type, const std::uint8_t* frame, std::size_t size,
                    UdpDatagram& out);

}  // namespace orbis::tool
