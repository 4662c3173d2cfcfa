#include "host/serial_transport.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

#include "host/serial_ports.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_available(SerialTransport& s) {
    Bytes got;
    for (int attempt = 0; attempt < 100 && got.empty(); ++attempt) {
        std::uint8_t b = 0;
        while (s.read_byte(b))
            got.push_back(b);
        if (got.empty()) usleep(2000);
    }
    return got;
}

TEST(SerialTransport, OpensRaw8N1WithoutFlowControlAndCarriesBytesBothWays) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialTransport s;
    std::string message;
    ASSERT_TRUE(s.serial_open(pty.name, 115200, message)) << message;

    termios t{};
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);  // the pair shares one set of line settings
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));

    std::uint8_t b = 0;
    EXPECT_FALSE(s.read_byte(b)) << "nothing waiting: returns at once";
    const Bytes in = {0x7E, 0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF, 0x7E};  // CR, LF, XON, XOFF raw
    ASSERT_EQ(write(pty.master, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    EXPECT_EQ(read_available(s), in);

    const Bytes out = {0x7E, 0x0A, 0x13, 0x7E};
    EXPECT_EQ(s.write(out.data(), out.size()), out.size());
    Bytes echoed(16);
    const ssize_t n = read(pty.master, echoed.data(), echoed.size());
    ASSERT_EQ(n, static_cast<ssize_t>(out.size()));
    echoed.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(echoed, out);
}

TEST(SerialTransport, FailuresGiveTheirMessageAndLeaveItClosed) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    test::write_text(dir.file("plain"), "not a terminal");
    SerialTransport holder;
    std::string message;
    ASSERT_TRUE(holder.serial_open(pty.name, 9600, message)) << message;

    struct Case {
        std::string device;
        long baud;
        std::string message;
    };
    const Case cases[] = {
        {"/dev/orbis-no-such-port", 9600,
         "Could not open TETHER on COM port /dev/orbis-no-such-port"},
        {pty.name, 9600, "Could not open TETHER on COM port " + pty.name},  // held above
        {dir.file("plain"), 9600, "Could not get serial parameters"},
    };
    for (const Case& c : cases) {
        SerialTransport s;
        std::string m;
        EXPECT_FALSE(s.serial_open(c.device, c.baud, m)) << c.device;
        EXPECT_EQ(m, c.message);
        EXPECT_FALSE(s.is_open());
        std::uint8_t b = 0;
        EXPECT_FALSE(s.read_byte(b));
        EXPECT_EQ(s.write(reinterpret_cast<const std::uint8_t*>("x"), 1), 0u);
    }
    holder.serial_close();
    SerialTransport s;
    EXPECT_FALSE(s.serial_open(pty.name, 12345, message));
    EXPECT_EQ(message, "Could not SET serial parameters");
    EXPECT_TRUE(s.serial_open(pty.name, 9600, message)) << "free again once closed";
}

TEST(SerialTransport, StandardBaudRatesOnly) {
    for (long baud : {1200L, 9600L, 38400L, 115200L, 921600L})
        EXPECT_TRUE(serial_baud_supported(baud)) << baud;
    for (long baud : {0L, -9600L, 9601L, 100000L})
        EXPECT_FALSE(serial_baud_supported(baud)) << baud;
}

}  // namespace
}  // namespace orbis
