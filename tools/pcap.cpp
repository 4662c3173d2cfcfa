/*
 * Converts UDP datagrams to and from packet captures. For writing, pcap_record wraps a datagram in
 * Ethernet, IPv4 and UDP headers, and PcapWriter puts one classic file header before the records.
 * For reading, PcapReader::open chooses the classic or the block format from the first four bytes,
 * and next then loops until it finds a UDP datagram, the end or an error. Both formats hand their
 * frames to udp_from_frame, which picks a parser by link type. Byte order, interfaces and the last
 * time persist between calls, so open must succeed before next.
 */
#include "pcap.h"

#include <cerrno>
#include <cstring>

#include "link/byte_order.h"

namespace orbis::tool {

namespace {

constexpr std::uint32_t kClassicMicro = 0xA1B2C3D4;
constexpr std::uint32_t kClassicNano = 0xA1B23C4D;
// Its bytes 0A 0D 0D 0A read the same in both directions, so it can be recognised before the byte
// order is known.
constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr std::uint32_t kLinkEthernet = 1;
// A capture's records beyond this are not UDP datagrams of a receiver.
constexpr std::size_t kMaxRecord = 262144;
constexpr std::size_t kMaxBlock = kMaxRecord + 4096;
constexpr std::size_t kEthernet = 14;
constexpr std::size_t kIpv4 = 20;
constexpr std::size_t kUdp = 8;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v >> 16));
    put16(out, static_cast<std::uint16_t>(v));
}

void put32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The one's-complement sum of the internet checksum, not yet folded.
std::uint32_t ones_sum(const std::uint8_t* p, std::size_t n, std::uint32_t sum) {
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += be16(p + i);
    // An odd last byte counts as the high half of a word, so 12 34 56 sums 0x1234 + 0x5600 =
    // 0x6834. Only the last piece of a chained sum may therefore have an odd length.
    if (n % 2 != 0) sum += std::uint32_t{p[n - 1]} << 8;
    return sum;
}

std::uint16_t fold(std::uint32_t sum) {
    // One pass may carry again: 0x2FFFE gives 0xFFFE + 2 = 0x10000, and only a second pass gives
    // 1, whose complement 0xFFFE is returned.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

bool udp_from_ipv4(const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
    if (n < kIpv4 || (p[0] >> 4) != 4) return false;
    const std::size_t header = std::size_t{p[0] & 0x0Fu} * 4;
    const std::size_t total = be16(p + 2);
    // 0x3FFF covers the more-fragments flag and the offset but not don't-fragment, so the 0x4000
    // that pcap_record writes passes. Even a first fragment is refused, since its payload is
    // incomplete.
    const bool fragment = (be16(p + 6) & 0x3FFF) != 0;
    // total may be smaller than n, because short Ethernet frames are padded; working from total
    // keeps the padding out of the payload. A packet cut short by the capture has total above n
    // and is refused.
    if (header < kIpv4 || total < header + kUdp || total > n || fragment || p[9] != 17)
        return false;
    const std::uint8_t* udp = p + header;
    const std::size_t length = be16(udp + 4);
    if (length < kUdp || length > total - header) return false;
    out.source = be32(p + 12);
    out.destination = be32(p + 16);
    out.source_port = be16(udp);
    out.destination_port = be16(udp + 2);
    out.payload.assign(udp + kUdp, udp + length);
    return true;
}

// Without extension headers: a receiver's datagrams carry none.
bool udp_from_ipv6(const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
    constexpr std::size_t kIpv6 = 40;
    if (n < kIpv6 + kUdp || (p[0] >> 4) != 6 || p[6] != 17) return false;
    const std::size_t payload = be16(p + 4);
    if (payload > n - kIpv6) return false;
    const std::uint8_t* udp = p + kIpv6;
    const std::size_t length = be16(udp + 4);
    if (length < kUdp || length > payload) return false;
    out.source = 0;
    out.destination = 0;
    out.source_port = be16(udp);
    out.destination_port = be16(udp + 2);
    out.payload.assign(udp + kUdp, udp + length);
    return true;
}

bool udp_from_ip(const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
    if (n == 0) return false;
    return (p[0] >> 4) == 4 ? udp_from_ipv4(p, n, out) : udp_from_ipv6(p, n, out);
}

bool udp_from_ethertype(std::uint16_t type, const std::uint8_t* p, std::size_t n,
                        UdpDatagram& out) {
    return (type == 0x0800 || type == 0x86DD) && udp_from_ip(p, n, out);
}

bool udp_from_ethernet(const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
    // The type field follows two 6-byte addresses. Each VLAN tag pushes it 4 bytes further, so
    // with one tag the loop ends with at = 16 and the packet starts at 18. The bound is tested
    // before each read, and again before n - at - 2 could wrap.
    std::size_t at = 12;
    while (at + 2 <= n && (be16(p + at) == 0x8100 || be16(p + at) == 0x88A8))
        at += 4;
    if (at + 2 > n) return false;
    return udp_from_ethertype(be16(p + at), p + at + 2, n - at - 2, out);
}

// BSD loopback: the address family in a four-byte word of either byte order.
bool udp_from_null(const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
    return n > 4 && udp_from_ip(p + 4, n - 4, out);
}

struct LinkLayer {
    std::uint32_t type;
    bool (*take)(const std::uint8_t*, std::size_t, UdpDatagram&);
};

// Maps a capture's link type to the parser for its frames. The two inline rows differ in where the
// protocol type stands: at offset 14 of a 16-byte header, or at offset 0 of a 20-byte one.
constexpr LinkLayer kLinkLayers[] = {
    {0, udp_from_null},
    {1, udp_from_ethernet},
    {12, udp_from_ip},
    {14, udp_from_ip},
    {101, udp_from_ip},
    {108, udp_from_null},
    {113,
     [](const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
         return n >= 16 && udp_from_ethertype(be16(p + 14), p + 16, n - 16, out);
     }},
    {228, udp_from_ip},
    {229, udp_from_ip},
    {276,
     [](const std::uint8_t* p, std::size_t n, UdpDatagram& out) {
         return n >= 20 && udp_from_ethertype(be16(p), p + 20, n - 20, out);
     }},
};

}  // namespace

// Fills addresses, ports and payload but not time_us, which the caller must set from the record.
// An unknown link type gives false, so PcapReader counts its frames as skipped.
bool udp_from_frame(std::uint32_t link_type, const std::uint8_t* frame, std::size_t size,
                    UdpDatagram& out) {
    for (const LinkLayer& l : kLinkLayers)
        if (l.type == link_type) return l.take(frame, size, out);
    return false;
}

std::vector<std::uint8_t> pcap_file_header() {
    std::vector<std::uint8_t> h;
    put32le(h, kClassicMicro);
    put32le(h, 2 | 4u << 16);  // version 2.4
    put32le(h, 0);             // time zone
    put32le(h, 0);             // accuracy
    put32le(h, kMaxRecord);
    put32le(h, kLinkEthernet);
    return h;
}

// Builds a 16-byte little-endian record header and then a big-endian frame. A 32-byte payload
// gives a UDP length of 40, an IP length of 60 and a frame of 74 bytes, written as both the
// captured and the original length.
std::vector<std::uint8_t> pcap_record(const UdpDatagram& d, std::uint16_t ip_id) {
    const std::size_t udp_length = kUdp + d.payload.size();
    const std::size_t frame = kEthernet + kIpv4 + udp_length;
    std::vector<std::uint8_t> r;
    r.reserve(16 + frame);
    const std::int64_t seconds = d.time_us >= 0 ? d.time_us / 1000000 : 0;
    put32le(r, static_cast<std::uint32_t>(seconds));
    put32le(r, static_cast<std::uint32_t>(d.time_us >= 0 ? d.time_us % 1000000 : 0));
    put32le(r, static_cast<std::uint32_t>(frame));
    put32le(r, static_cast<std::uint32_t>(frame));
    r.insert(r.end(), 12, 0);  // no hardware addresses, as on loopback
    put16(r, 0x0800);
    const std::size_t ip = r.size();
    put16(r, 0x4500);
    put16(r, static_cast<std::uint16_t>(kIpv4 + udp_length));
    put16(r, ip_id);
    put16(r, 0x4000);  // don't fragment
    put16(r, 64 << 8 | 17);
    // The checksum field must be zero while the sum is taken, and the addresses must be in place,
    // so the result is patched in at offset 10 afterwards.
    put16(r, 0);
    put32(r, d.source);
    put32(r, d.destination);
    const std::uint16_t ip_sum = fold(ones_sum(r.data() + ip, kIpv4, 0));
    r[ip + 10] = static_cast<std::uint8_t>(ip_sum >> 8);
    r[ip + 11] = static_cast<std::uint8_t>(ip_sum);
    const std::size_t udp = r.size();
    put16(r, d.source_port);
    put16(r, d.destination_port);
    put16(r, static_cast<std::uint16_t>(udp_length));
    put16(r, 0);
    r.insert(r.end(), d.payload.begin(), d.payload.end());
    std::uint32_t pseudo = ones_sum(r.data() + ip + 12, 8, 0) + 17 + udp_length;
    std::uint16_t udp_sum = fold(ones_sum(r.data() + udp, udp_length, pseudo));
    if (udp_sum == 0) udp_sum = 0xFFFF;  // zero would mean "no checksum"
    r[udp + 6] = static_cast<std::uint8_t>(udp_sum >> 8);
    r[udp + 7] = static_cast<std::uint8_t>(udp_sum);
    return r;
}

bool PcapWriter::open(const std::string& path, std::string& error) {
    if (!file_.open(path, error)) return false;
    // Written at once, so that a recording without datagrams is still a valid capture.
    const std::vector<std::uint8_t> h = pcap_file_header();
    return file_.write(h.data(), h.size());
}

bool PcapWriter::datagram(const UdpDatagram& d) {
    const std::vector<std::uint8_t> r = pcap_record(d, ip_id_++);
    return file_.write(r.data(), r.size());
}

bool PcapWriter::close(std::string& error) {
    return file_.commit(error);
}

PcapReader::~PcapReader() {
    if (file_ != nullptr) std::fclose(file_);
}

// swapped_ false means a little-endian file and true a big-endian one, whatever the host's own
// order.
std::uint16_t PcapReader::u16(const std::uint8_t* p) const {
    return static_cast<std::uint16_t>(swapped_ ? be16(p) : le16(p));
}

std::uint32_t PcapReader::u32(const std::uint8_t* p) const {
    return swapped_ ? be32(p) : le32(p);
}

bool PcapReader::read_exact(void* to, std::size_t n) {
    return std::fread(to, 1, n, file_) == n;
}

bool PcapReader::open(const std::string& path, std::string& error) {
    name_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::uint8_t magic[4];
    if (!read_exact(magic, 4)) {
        error = path + ": not a capture (too short)";
        return false;
    }
    const std::uint32_t le = u32(magic);
    swapped_ = false;
    if (le == kSectionHeader) {
        ng_ = true;
        // next_block must see the section header itself, as it takes the byte order from it.
        std::fseek(file_, 0, SEEK_SET);
        return true;
    }
    for (const bool s : {false, true}) {
        swapped_ = s;
        const std::uint32_t m = u32(magic);
        if (m == kClassicMicro || m == kClassicNano) {
            ticks_per_second_ = m == kClassicMicro ? 1000000 : 1000000000;
            std::uint8_t rest[20];
            if (!read_exact(rest, sizeof rest)) break;
            link_type_ = u32(rest + 16) & 0xFFFF;
            return true;
        }
    }
    error = path + ": not a pcap or pcapng capture";
    return false;
}

PcapReader::Status PcapReader::next(UdpDatagram& out, std::string& error) {
    return ng_ ? next_block(out, error) : next_classic(out, error);
}

PcapReader::Status PcapReader::next_classic(UdpDatagram& out, std::string& error) {
    for (;;) {
        std::uint8_t h[16];
        const std::size_t got = std::fread(h, 1, sizeof h, file_);
        if (got == 0) return Status::kEnd;
        // The captured length, not the original one at h + 12, says how many bytes follow. It is
        // checked before the resize, so a corrupt value cannot ask for gigabytes.
        const std::uint32_t size = got == sizeof h ? u32(h + 8) : 0;
        if (got != sizeof h || size > kMaxRecord) {
            error =
                name_ + ": " +
                (got != sizeof h ? std::string("the last record is cut short")
                                 : "a record larger than " + std::to_string(kMaxRecord) + " bytes");
            return Status::kBad;
        }
        record_.resize(size);
        if (!read_exact(record_.data(), size)) {
            error = name_ + ": the last record is cut short";
            return Status::kBad;
        }
        if (udp_from_frame(link_type_, record_.data(), size, out)) {
            const std::int64_t sub = u32(h + 4);
            out.time_us = std::int64_t{u32(h)} * 1000000 + sub * 1000000 / ticks_per_second_;
            last_time_us_ = out.time_us;
            return Status::kDatagram;
        }
        ++skipped_;
    }
}

PcapReader::Status PcapReader::next_block(UdpDatagram& out, std::string& error) {
    for (;;) {
        std::uint8_t h[12];
        const std::size_t got = std::fread(h, 1, sizeof h, file_);
        if (got == 0) return Status::kEnd;
        if (got != sizeof h) {
            error = name_ + ": the last block is cut short";
            return Status::kBad;
        }
        std::uint32_t type = u32(h);
        if (type == kSectionHeader) {
            // Each section may have its own byte order, so this must run before total is read.
            // Little-endian is tried first: the bytes 1A 2B 3C 4D read as 0x4D3C2B1A, which fails,
            // and match once swapped_ is true.
            swapped_ = false;
            if (u32(h + 8) != kByteOrderMagic) swapped_ = true;
            if (u32(h + 8) != kByteOrderMagic) {
                error = name_ + ": a section with an unknown byte order";
                return Status::kBad;
            }
            interfaces_.clear();
        }
        const std::uint32_t total = u32(h + 4);
        // 12 is an empty block: type, length and trailing length. record_ then holds just the 4
        // bytes already in h, and nothing more is read.
        if (total < 12 || total % 4 != 0 || total > kMaxBlock) {
            error = name_ + ": a block of " + std::to_string(total) + " bytes";
            return Status::kBad;
        }
        // The body after the type and length words, the trailing length word included.
        record_.resize(total - 8);
        std::memcpy(record_.data(), h + 8, 4);
        if (!read_exact(record_.data() + 4, record_.size() - 4)) {
            error = name_ + ": the last block is cut short";
            return Status::kBad;
        }
        const std::uint8_t* b = record_.data();
        const std::size_t body = record_.size() - 4;
        if (type == 1 && body >= 8) {
            Interface i;
            i.link_type = u16(b);
            for (std::size_t at = 8; at + 4 <= body;) {
                const std::uint16_t code = u16(b + at), length = u16(b + at + 2);
                if (code == 0 || at + 4 + length > body) break;
                if (code == 9 && length == 1) {
                    const std::uint8_t r = b[at + 4];
                    const int exponent = r & 0x7F;
                    // The high bit selects powers of two: 6 gives 1000000 ticks a second, 0x8A
                    // gives 1024. The decimal loop stops at 18 because 10^19 does not fit in a
                    // signed 64-bit value; a binary exponent of 62 or more gives 0, and packets
                    // then get time 0.
                    if (r & 0x80) {
                        i.ticks_per_second = exponent < 62 ? std::int64_t{1} << exponent : 0;
                    } else {
                        i.ticks_per_second = 1;
                        for (int e = 0; e < exponent && e < 18; ++e)
                            i.ticks_per_second *= 10;
                    }
                }
                // Option values are padded to 4 bytes, so one of length 1 advances at by 8.
                at += 4 + ((length + 3u) & ~3u);
            }
            // Pushed even when the link type has no parser, because the position in the list is
            // the id that packet blocks refer to.
            interfaces_.push_back(i);
        } else if (type == 6 && body >= 20) {
            const std::uint32_t id = u32(b);
            const std::uint32_t size = u32(b + 12);
            if (id < interfaces_.size() && size <= body - 20 &&
                udp_from_frame(interfaces_[id].link_type, b + 20, size, out)) {
                const std::uint64_t ticks = std::uint64_t{u32(b + 4)} << 32 | u32(b + 8);
                const std::int64_t rate = interfaces_[id].ticks_per_second;
                // Quotient and remainder are scaled apart, because ticks * 1000000 would overflow
                // 64 bits for present-day nanosecond times. At 10^9 ticks a second, 1500000123456
                // ticks are 1500 s with 123456 left over, giving 1500000123 microseconds.
                out.time_us = rate > 0 ? static_cast<std::int64_t>(
                                             ticks / static_cast<std::uint64_t>(rate) * 1000000 +
                                             ticks % static_cast<std::uint64_t>(rate) * 1000000 /
                                                 static_cast<std::uint64_t>(rate))
                                       : 0;
                last_time_us_ = out.time_us;
                return Status::kDatagram;
            }
            ++skipped_;
        } else if (type == 3 && body >= 4 && !interfaces_.empty()) {
            // A simple packet names no interface, so the section's first one applies. The bytes up
            // to body may include padding, which the lengths in the IP header leave out.
            if (udp_from_frame(interfaces_[0].link_type, b + 4, body - 4, out)) {
                out.time_us = last_time_us_;  // a simple packet carries no time of its own
                return Status::kDatagram;
            }
            ++skipped_;
        }
    }
}

}  // namespace orbis::tool
