#include "host/udp_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/udp_bind_reason.h"

namespace orbis {
namespace {

// The limited broadcast address or the broadcast address of one of this machine's networks.
bool is_broadcast(in_addr a) {
    if (a.s_addr == htonl(INADDR_BROADCAST)) return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
        if (!(i->ifa_flags & IFF_BROADCAST) || i->ifa_broadaddr == nullptr ||
            i->ifa_broadaddr->sa_family != AF_INET)
            continue;
        const auto* b = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        found = b->sin_addr.s_addr == a.s_addr;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool parse_ipv4(const std::string& text, in_addr& out) {
    return inet_pton(AF_INET, text.c_str(), &out) == 1;
}

bool is_dotted_ipv4(const std::string& text) {
    in_addr a{};
    return parse_ipv4(text, a);
}

bool parse_udp_endpoint(const std::string& text, UdpConfig& out) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    if (!is_dotted_ipv4(host) || port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long n = std::stoul(port);
    if (n < 1 || n > 65535) return false;
    out.host = host;
    out.port = static_cast<std::uint16_t>(n);
    return true;
}

bool UdpTransport::udp_open(const UdpConfig& config, std::string& message) {
    udp_close();
    in_addr host{}, local{};
    local.s_addr = htonl(INADDR_ANY);
    if (!parse_ipv4(config.host, host) ||
        (!config.bind_address.empty() && !parse_ipv4(config.bind_address, local))) {
        message = "Failed to bind to socket with error " + std::to_string(EINVAL);
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        message = "Socket failed with error " + std::to_string(errno);
        return false;
    }
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr = local;
    const std::uint16_t bind_port = config.bind_port != 0 ? config.bind_port : config.port;
    bound.sin_port = htons(bind_port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0) {
        const int error = errno;
        // The instrument's own text, then what the user can do about it.
        message = "Failed to bind to socket with error " + std::to_string(error) + " (" +
                  udp_bind_reason(error, config.bind_address, bind_port) + ")";
        close(fd);
        return false;
    }
    // Reads never wait; a broadcast peer needs the permission to send to it; the kernel's
    // backlog has a fixed bound.
    const bool broadcast = is_broadcast(host);
    const int on = 1;
    const int receive_buffer = kReceiveBufferBytes;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer) != 0 ||
        (broadcast && setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)) {
        message = "Failed to set socket options";
        close(fd);
        return false;
    }
    fd_ = fd;
    destination_ = sockaddr_in{};
    destination_.sin_family = AF_INET;
    destination_.sin_addr = host;
    destination_.sin_port = htons(config.port);
    filter_senders_ = !broadcast && !config.any_sender;
    length_ = position_ = 0;
    end_pass();
    return true;
}

void UdpTransport::udp_close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    length_ = position_ = 0;
    end_pass();
}

// Takes the next datagram from the peer into the buffer; a longer one than the buffer is cut.
// Datagrams from elsewhere are dropped on the way, so they do not hide the peer's behind them.
bool UdpTransport::receive() {
    if (pass_datagrams_ >= kPassDatagrams) {
        drop_backlog();
        return end_pass();
    }
    while (pass_receives_ < kPassReceives) {
        ++pass_receives_;
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got = recvfrom(fd_, buffer_.data(), buffer_.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (filter_senders_ && from.sin_addr.s_addr != destination_.sin_addr.s_addr) {
            ++counters_.other_senders;
            continue;
        }
        if (got == 0) break;  // an empty datagram ends the pass, as nothing waiting does
        length_ = static_cast<std::size_t>(got);
        position_ = 0;
        ++pass_datagrams_;
        if (tap_ != nullptr) tap_->link_chunk(buffer_.data(), length_);
        return true;
    }
    return end_pass();
}

// What is waiting once the pass has its share is older than what the peer sends next.
void UdpTransport::drop_backlog() {
    while (pass_receives_ < kPassReceives) {
        ++pass_receives_;
        const ssize_t got = recv(fd_, buffer_.data(), buffer_.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return;
        ++counters_.datagrams_dropped;
    }
}

// The read that finds nothing ends the pass; the next read starts another.
bool UdpTransport::end_pass() {
    pass_datagrams_ = pass_receives_ = 0;
    return false;
}

bool UdpTransport::read_byte(std::uint8_t& b) {
    if (length_ == 0 && (fd_ < 0 || !receive())) return false;
    b = buffer_[position_++];
    if (position_ == length_) length_ = position_ = 0;
    return true;
}

void UdpTransport::write(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0 || data == nullptr) return;
    sendto(fd_, data, n, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&destination_),
           sizeof destination_);
}

}  // namespace orbis
