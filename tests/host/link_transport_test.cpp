#include "host/link_transport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "support/pty_pair.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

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
    t.deliver_datagram({});
    t.deliver_datagram({3});
    EXPECT_EQ(drain(t), (Bytes{1, 2, 3}));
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
    usleep(10000);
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
    EXPECT_FALSE(t.serial().is_open());
    EXPECT_FALSE(t.udp().is_open());
}

}  // namespace
}  // namespace orbis
