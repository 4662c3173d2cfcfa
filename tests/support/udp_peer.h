/*
 * Lets a test send and catch IPv4 datagrams through a bound UDP socket that closes with its owner.
 * Peer binds on construction, so datagrams sent to it from then on queue in the kernel until
 * receive() takes them one at a time. Binding to port 0 lets the system choose, and port() then
 * tells which port it chose.
 */
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace orbis::test {

inline sockaddr_in endpoint(const char* address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

// A test-side UDP socket on a loopback address.
class Peer {
  public:
    Peer(const char* address, std::uint16_t port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        const sockaddr_in a = endpoint(address, port);
        bound_ = bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        const timeval wait{1, 0};  // receives in the tests wait at most a second
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~Peer() { close(fd_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool bound() const { return bound_; }
    std::uint16_t port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    void send_to(const char* address, std::uint16_t port,
                 const std::vector<std::uint8_t>& data) const {
        const sockaddr_in a = endpoint(address, port);
        sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    std::vector<std::uint8_t> receive() const {
        std::vector<std::uint8_t> buf(2048);
        const ssize_t n = recv(fd_, buf.data(), buf.size(), 0);
        // A timeout or error makes n negative and gives an empty vector, the same result as an
        // empty datagram. One longer than 2048 bytes is cut to the buffer.
        buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buf;
    }

  private:
    int fd_;
    bool bound_ = false;
};

// A port free on every loopback address right now.
inline std::uint16_t free_port() {
    // The probe closes on return, which leaves the port for the caller to bind.
    const Peer probe("0.0.0.0", 0);
    return probe.port();
}

}  // namespace orbis::test
