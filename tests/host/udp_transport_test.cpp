#include "host/udp_transport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/udp_peer.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::free_port;
using test::Peer;

// Reads until nothing is waiting, retrying briefly so that loopback delivery has happened.
Bytes read_all(UdpTransport& t) {
    Bytes got;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint8_t b = 0;
        while (t.read_byte(b))
            got.push_back(b);
        if (!got.empty()) break;
        usleep(2000);
    }
    return got;
}

Bytes counting(std::size_t n, std::uint8_t first = 0) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

// The transport on 127.0.0.1:port, its peer on 127.0.0.2 with the same port: two ends on one
// machine, as two simulators would run.
struct UdpPair {
    explicit UdpPair(bool any_sender = false) : peer("127.0.0.2", port) {
        UdpConfig c{"127.0.0.2", port, "127.0.0.1", any_sender};
        opened = t.udp_open(c, message);
    }
    std::uint16_t port = free_port();
    LinkCounters counters;
    UdpTransport t{counters};
    Peer peer;
    std::string message;
    bool opened = false;
};

TEST(UdpTransport, DatagramsAreDeliveredWholeOneAfterTheOther) {
    UdpPair p;
    ASSERT_TRUE(p.opened) << p.message;
    ASSERT_TRUE(p.peer.bound());
    std::uint8_t b = 0;
    EXPECT_FALSE(p.t.read_byte(b)) << "nothing waiting: returns at once";
    p.peer.send_to("127.0.0.1", p.port, {1, 2, 3});
    p.peer.send_to("127.0.0.1", p.port, {});
    p.peer.send_to("127.0.0.1", p.port, {4, 5});
    usleep(20000);
    // Byte by byte: the first datagram whole, then the empty one ends this drain.
    Bytes got;
    while (p.t.read_byte(b))
        got.push_back(b);
    EXPECT_EQ(got, (Bytes{1, 2, 3}));
    EXPECT_EQ(read_all(p.t), (Bytes{4, 5}));
    // A datagram longer than the buffer delivers its first 1600 bytes; the rest is lost.
    p.peer.send_to("127.0.0.1", p.port, counting(2000));
    p.peer.send_to("127.0.0.1", p.port, {0xEE});
    const Bytes big = read_all(p.t);
    ASSERT_EQ(big.size(), UdpTransport::kBufferSize + 1);
    EXPECT_EQ(Bytes(big.begin(), big.end() - 1), counting(UdpTransport::kBufferSize));
    EXPECT_EQ(big.back(), 0xEE);
    EXPECT_EQ(p.counters.other_senders, 0u);
}

// One reader pass: the bytes up to the first read that finds nothing.
Bytes one_pass(UdpTransport& t) {
    Bytes got;
    std::uint8_t b = 0;
    while (t.read_byte(b))
        got.push_back(b);
    return got;
}

// A flood: more datagrams waiting than one pass takes. The pass takes its share in order, the
// backlog is dropped and counted, and what the peer sends next is current again.
TEST(UdpTransport, APassTakesABoundedShareAndDropsTheBacklog) {
    struct Case {
        int sent;
        bool flood;
    };
    for (const Case c : {Case{UdpTransport::kPassDatagrams, false}, Case{300, true}}) {
        SCOPED_TRACE(c.sent);
        UdpPair p;
        ASSERT_TRUE(p.opened) << p.message;
        for (int i = 0; i < c.sent; ++i)
            p.peer.send_to("127.0.0.1", p.port, {static_cast<std::uint8_t>(i), 0xA5});
        usleep(20000);
        const Bytes first = one_pass(p.t);
        const int taken = std::min(c.sent, UdpTransport::kPassDatagrams);
        ASSERT_EQ(first.size(), 2u * static_cast<std::size_t>(taken));
        for (int i = 0; i < taken; ++i)
            ASSERT_EQ(first[2 * static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
        if (c.flood) {
            // Loopback queues what the receive buffer holds; the kernel drops the rest unseen.
            EXPECT_GE(p.counters.datagrams_dropped, 1u);
            EXPECT_LE(p.counters.datagrams_dropped, static_cast<std::uint64_t>(c.sent - taken));
        } else {
            EXPECT_EQ(p.counters.datagrams_dropped, 0u);
        }
        EXPECT_TRUE(one_pass(p.t).empty()) << "the backlog is gone";
        p.peer.send_to("127.0.0.1", p.port, {0x7E, 0x7E});
        EXPECT_EQ(read_all(p.t), (Bytes{0x7E, 0x7E}));
    }
}

TEST(UdpTransport, WritesGoToThePeerAddressAndPort) {
    UdpPair p;
    ASSERT_TRUE(p.opened) << p.message;
    p.t.write(counting(40).data(), 40);
    EXPECT_EQ(p.peer.receive(), counting(40));
    p.t.write(nullptr, 5);  // absent data: nothing is sent
    p.t.udp_close();
    p.t.write(counting(3).data(), 3);
    std::uint8_t b = 0;
    EXPECT_FALSE(p.t.read_byte(b));
}

TEST(UdpTransport, DatagramsFromOtherAddressesAreDroppedAndCounted) {
    struct Case {
        const char* name;
        bool any_sender;
        const char* host;  // the transport's peer
        bool foreign_delivered;
    };
    const Case cases[] = {
        {"peer only", false, "127.0.0.2", false},
        {"--udp-any-sender", true, "127.0.0.2", true},
        {"broadcast peer", false, "255.255.255.255", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = free_port();
        LinkCounters counters;
        UdpTransport t(counters);
        std::string message;
        ASSERT_TRUE(t.udp_open({c.host, port, "127.0.0.1", c.any_sender}, message)) << message;
        EXPECT_EQ(t.filters_senders(), !c.foreign_delivered);
        const Peer stranger("127.0.0.3", 0);
        const Peer peer("127.0.0.2", 0);
        // The stranger's datagram arrives first; it must not hide the peer's behind it.
        stranger.send_to("127.0.0.1", port, {0x51});
        usleep(5000);
        peer.send_to("127.0.0.1", port, {0x52});
        usleep(20000);
        const Bytes expected = c.foreign_delivered ? Bytes{0x51, 0x52} : Bytes{0x52};
        EXPECT_EQ(read_all(t), expected);
        EXPECT_EQ(counters.other_senders, c.foreign_delivered ? 0u : 1u);
    }
}

TEST(UdpTransport, BindFailureGivesTheInstrumentsMessageAndTheReasonAndStaysClosed) {
    UdpPair first;
    ASSERT_TRUE(first.opened) << first.message;
    const std::string port = std::to_string(first.port);
    struct Case {
        UdpConfig config;
        std::string message;
    };
    const Case cases[] = {
        {{"127.0.0.2", first.port, "", false},
         "Failed to bind to socket with error " + std::to_string(EADDRINUSE) + " (UDP port " +
             port + " is in use by another program)"},
        // The port in use given by --udp-bind ADDR:PORT, the peer's port free.
        {{"127.0.0.2", 9, "127.0.0.1", false, first.port},
         "Failed to bind to socket with error " + std::to_string(EADDRINUSE) + " (UDP port " +
             port + " is in use by another program)"},
        // A documentation address (RFC 5737) is no address of this machine.
        {{"127.0.0.2", first.port, "192.0.2.1", false},
         "Failed to bind to socket with error " + std::to_string(EADDRNOTAVAIL) +
             " (192.0.2.1 is not an address of this machine)"},
    };
    for (const Case& c : cases) {
        LinkCounters counters;
        UdpTransport second(counters);
        std::string message;
        EXPECT_FALSE(second.udp_open(c.config, message));
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(second.is_open());
        std::uint8_t b = 0;
        EXPECT_FALSE(second.read_byte(b));
    }
}

TEST(UdpTransport, BindPortReceivesWhileSendsGoToThePeersPort) {
    const Peer peer("127.0.0.2", 0);
    const std::uint16_t local = free_port();
    LinkCounters counters;
    UdpTransport t(counters);
    std::string message;
    ASSERT_TRUE(t.udp_open({"127.0.0.2", peer.port(), "127.0.0.1", false, local}, message))
        << message;
    peer.send_to("127.0.0.1", local, {0x7E});
    usleep(20000);
    EXPECT_EQ(read_all(t), Bytes{0x7E});
    const std::uint8_t out = 0x42;
    t.write(&out, 1);
    EXPECT_EQ(peer.receive(), Bytes{0x42});
}

TEST(UdpTransport, DottedAddressesOnly) {
    in_addr a{};
    EXPECT_TRUE(parse_ipv4("192.168.10.1", a));
    for (const char* bad : {"", "localhost", "1.2.3", "1.2.3.256", "1.2.3.4 ", "::1"})
        EXPECT_FALSE(parse_ipv4(bad, a)) << bad;
}

}  // namespace
}  // namespace orbis
