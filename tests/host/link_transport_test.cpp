/*
 * Reads a LinkTransport byte by byte until it has nothing more to give, and compares the result
 * with what was put in as scripted datagrams, through a pseudo-terminal acting as the serial
 * device, or over loopback UDP. The tap tests attach a ChunkLog to the same object, so that chunk
 * boundaries are checked beside the plain byte stream. Bytes sent from outside need a short sleep
 * before the drain, because a drain ends at the first moment nothing is waiting.
 */
#include "host/link_transport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "support/pty_pair.h"
#include "support/udp_peer.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The chunks a recording would get.
struct ChunkLog : LinkTap {
    // Copies the bytes, so the log does not depend on how long the caller's buffer lives.
    void link_chunk(const std::uint8_t* data, std::size_t n) override {
        chunks.emplace_back(data, data + n);
    }
    std::vector<Bytes> chunks;
};

// An empty result means only that nothing was waiting at that moment; the transport can be drained
// again later.
Bytes drain(LinkTransport& t) {
    Bytes got;
    std::uint8_t b = 0;
    while (t.link_read_byte(b))
        got.push_back(b);
    return got;
}

TEST(LinkTransport, ScriptedDatagramsWithNoTransportOpen) {
    LinkCounters counters;
    LinkTransport t(counters);
    EXPECT_EQ(drain(t), Bytes{});
    t.deliver_datagram({1, 2});
    // An empty datagram adds no byte and must not end the drain early: the 3 behind it still
    // arrives.
    t.deliver_datagram({});
    t.deliver_datagram({3});
    EXPECT_EQ(drain(t), (Bytes{1, 2, 3}));
    // Longer than kMaxDatagram: the excess is cut off, not delivered as a second piece.
    t.deliver_datagram(Bytes(2000, 0x55));
    EXPECT_EQ(drain(t).size(), LinkTransport::kMaxDatagram);
    const Bytes out = {0x7E, 0x7E};
    t.link_write(out.data(), out.size());  // nowhere to go: dropped
    t.link_write(nullptr, 4);
}

TEST(LinkTransport, ScriptedBytesComeBeforeTheSerialDeviceAndWritesReachIt) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    LinkCounters counters;
    LinkTransport t(counters);
    LinkOptions options;
    options.serial = pty.name;
    options.baud = 57600;
    std::string message;
    ASSERT_TRUE(t.open(options, message)) << message;
    const std::uint8_t from_device[] = {0x20, 0x21};
    ASSERT_EQ(write(pty.master, from_device, 2), 2);
    // Time for the bytes to cross the pseudo-terminal; without it the drain could stop after 0x10.
    usleep(10000);
    // Queued after the device's bytes were written, yet expected first: the order goes by source,
    // not by arrival.
    t.deliver_datagram({0x10});
    EXPECT_EQ(drain(t), (Bytes{0x10, 0x20, 0x21}));
    const std::uint8_t out[] = {0x7E, 0x01, 0x7E};
    t.link_write(out, sizeof out);
    std::uint8_t got[8] = {};
    EXPECT_EQ(read(pty.master, got, sizeof got), 3);
    EXPECT_EQ(got[1], 0x01);
}

TEST(LinkTransport, OpenPassesTheTransportsMessageOn) {
    LinkCounters counters;
    LinkTransport t(counters);
    std::string message;
    EXPECT_TRUE(t.open(LinkOptions{}, message)) << "no transport asked for";
    LinkOptions serial;
    serial.serial = "/dev/orbis-no-such-port";
    serial.baud = 9600;
    EXPECT_FALSE(t.open(serial, message));
    EXPECT_EQ(message, "Could not open TETHER on COM port /dev/orbis-no-such-port");
    // A failed open must leave neither transport open.
    EXPECT_FALSE(t.serial().is_open());
    EXPECT_FALSE(t.udp().is_open());
}

// The tap sees what the firmware takes, in the order it takes it: scripted datagrams whole (cut
// as read), then the serial bytes of one drain as one chunk; nothing once it is removed.
TEST(LinkTransport, TapSeesScriptedDatagramsAndSerialRunsAsTaken) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    LinkCounters counters;
    LinkTransport t(counters);
    LinkOptions options;
    options.serial = pty.name;
    options.baud = 115200;
    std::string message;
    ASSERT_TRUE(t.open(options, message)) << message;
    ChunkLog log;
    t.set_tap(&log);
    t.deliver_datagram({1, 2});
    t.deliver_datagram(Bytes(2000, 3));
    EXPECT_TRUE(log.chunks.empty()) << "nothing taken yet";
    const std::uint8_t from_device[] = {0x20, 0x21, 0x22};
    ASSERT_EQ(write(pty.master, from_device, 3), 3);
    usleep(10000);
    // The 2000-byte datagram counts with its cut length here, as it does in its chunk.
    EXPECT_EQ(drain(t).size(), 2 + LinkTransport::kMaxDatagram + 3);
    ASSERT_EQ(log.chunks.size(), 3u);
    EXPECT_EQ(log.chunks[0], (Bytes{1, 2}));
    EXPECT_EQ(log.chunks[1], Bytes(LinkTransport::kMaxDatagram, 3));
    EXPECT_EQ(log.chunks[2], (Bytes{0x20, 0x21, 0x22}));
    EXPECT_EQ(drain(t), Bytes{});
    EXPECT_EQ(log.chunks.size(), 3u) << "an empty drain is no chunk";

    // Removing the tap must not disturb reading: both sources still deliver their bytes below.
    t.set_tap(nullptr);
    t.deliver_datagram({9});
    ASSERT_EQ(write(pty.master, from_device, 1), 1);
    usleep(10000);
    EXPECT_EQ(drain(t), (Bytes{9, 0x20}));
    EXPECT_EQ(log.chunks.size(), 3u);
}

// Over UDP each datagram from the peer is a chunk of its own, even when one drain reads several;
// a stranger's datagram, dropped, is none.
TEST(LinkTransport, TapSeesEachUdpDatagram) {
    const std::uint16_t port = test::free_port();
    LinkCounters counters;
    LinkTransport t(counters);
    LinkOptions options;
    options.udp = UdpConfig{"127.0.0.2", port, "127.0.0.1", false};
    std::string message;
    ASSERT_TRUE(t.open(options, message)) << message;
    ChunkLog log;
    t.set_tap(&log);
    const test::Peer peer("127.0.0.2", 0), stranger("127.0.0.3", 0);
    ASSERT_TRUE(peer.bound() && stranger.bound());
    peer.send_to("127.0.0.1", port, {0x7E, 0x01});
    // Sent between the two accepted datagrams, so if it got through, 0x66 would show in the middle
    // of the drain and as an extra chunk.
    stranger.send_to("127.0.0.1", port, {0x66});
    peer.send_to("127.0.0.1", port, {0x7E, 0x02, 0x03});
    usleep(20000);
    EXPECT_EQ(drain(t), (Bytes{0x7E, 0x01, 0x7E, 0x02, 0x03}));
    ASSERT_EQ(log.chunks.size(), 2u);
    EXPECT_EQ(log.chunks[0], (Bytes{0x7E, 0x01}));
    EXPECT_EQ(log.chunks[1], (Bytes{0x7E, 0x02, 0x03}));
}

}  // namespace
}  // namespace orbis
