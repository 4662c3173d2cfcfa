/*
 * Drives the serial transport over pseudo-terminals: the transport opens the named end as its port
 * and the test plays the device at the master end. Covered are the line settings, raw bytes in
 * both directions, the messages of failed opens, and the cycle of loss and reopening. In that
 * cycle a read discovers the loss, and serial_upkeep, called with a rising tick number, reports it
 * and retries until the device is back. Ticks are plain arguments, so no real seconds pass.
 */
#include "host/serial_transport.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "host/serial_ports.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Polls for up to 100 rounds of 2 ms, since bytes written at the master may take a moment to
// arrive. It returns after the first round that finds something, so callers send their bytes in
// one write. If nothing arrives the result is empty and the comparison fails instead of hanging.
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
    // Bytes a cooked line would change: ICRNL would turn 0x0D into 0x0A, ISTRIP would cut 0xFF to
    // 0x7F, and IXON would swallow 0x11 and 0x13.
    const Bytes in = {0x7E, 0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF, 0x7E};  // CR, LF, XON, XOFF raw
    ASSERT_EQ(write(pty.master, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    EXPECT_EQ(read_available(s), in);

    // Output processing could expand 0x0A to CR LF, making five bytes of four; the larger read
    // buffer leaves room for such an extra byte to show.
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
    // Holds the port during the cases below, so that opening it again fails with the same message
    // as a device that does not exist.
    ASSERT_TRUE(holder.serial_open(pty.name, 9600, message)) << message;

    struct Case {
        std::string device;
        long baud;
        std::string message;
    };
    // The plain file gets further than the other two: it opens, but has no terminal settings to
    // read, so its message differs.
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
    // The port has to be free first, or the odd baud rate would never be reached. The final open
    // also shows that the failed attempt did not keep the port.
    holder.serial_close();
    SerialTransport s;
    EXPECT_FALSE(s.serial_open(pty.name, 12345, message));
    EXPECT_EQ(message, "Could not SET serial parameters");
    EXPECT_TRUE(s.serial_open(pty.name, 9600, message)) << "free again once closed";
}

// Everything serial_upkeep says over `ticks` ticks from `from` on.
std::vector<std::string> upkeep_messages(SerialTransport& s, std::uint64_t from,
                                         std::uint64_t ticks) {
    std::vector<std::string> said;
    for (std::uint64_t t = from; t < from + ticks; ++t) {
        std::string m;
        // A true return means that this tick has something to report.
        if (s.serial_upkeep(t, m)) said.push_back(m);
    }
    return said;
}

// The device behind a link that is removed with the far end of its pseudo-terminal and comes
// back pointing at another: as an adapter unplugged and plugged in again.
TEST(SerialTransport, ALostDeviceIsReportedOnceAndReopenedWhenItReturns) {
    test::TempDir dir;
    const std::string device = dir.file("tether");
    auto first = std::make_unique<test::PtyPair>();
    ASSERT_TRUE(first->ok());
    // The transport knows only the link's name, so another pseudo-terminal can later take the
    // first one's place under the same name, and the messages quote that name.
    std::filesystem::create_symlink(first->name, device);
    SerialTransport s;
    std::string message;
    ASSERT_TRUE(s.serial_open(device, 115200, message)) << message;
    EXPECT_TRUE(upkeep_messages(s, 0, 200).empty()) << "nothing to say while it works";
    const Bytes before = {0x7E, 0x01, 0x7E};
    ASSERT_EQ(write(first->master, before.data(), before.size()), 3);
    EXPECT_EQ(read_available(s), before);

    close(first->master);
    // The closed number may be handed out again, for one to the second pair, so it must not stay
    // here.
    first->master = -1;
    std::filesystem::remove(device);
    std::uint8_t b = 0;
    // This read finds the far end gone. It marks the transport lost and closed, but the message
    // waits for the next upkeep.
    EXPECT_FALSE(s.read_byte(b));
    EXPECT_TRUE(s.lost());
    EXPECT_FALSE(s.is_open());
    const std::vector<std::string> lost = {"Lost TETHER on COM port " + device +
                                           "; retrying every second"};
    EXPECT_EQ(upkeep_messages(s, 200, 500), lost) << "once, not at every retry";
    EXPECT_FALSE(s.read_byte(b));
    EXPECT_EQ(s.write(before.data(), before.size()), 0u);

    test::PtyPair second;
    ASSERT_TRUE(second.ok());
    std::filesystem::create_symlink(second.name, device);
    const std::vector<std::string> back = {"Reopened TETHER on COM port " + device};
    // A window of kRetryTicks ticks holds one retry wherever the last one fell, so the reopening
    // must happen within it.
    EXPECT_EQ(upkeep_messages(s, 700, SerialTransport::kRetryTicks), back);
    EXPECT_TRUE(s.is_open());
    EXPECT_FALSE(s.lost());
    const Bytes after = {0x7E, 0x02, 0x7E};
    ASSERT_EQ(write(second.master, after.data(), after.size()), 3);
    EXPECT_EQ(read_available(s), after);
    EXPECT_TRUE(upkeep_messages(s, 750, 200).empty());
}

// Reads that find nothing leave a device that is there open, and a close is no loss.
TEST(SerialTransport, AQuietLineIsNotALoss) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialTransport s;
    std::string message;
    ASSERT_TRUE(s.serial_open(pty.name, 9600, message)) << message;
    std::uint8_t b = 0;
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(s.read_byte(b));
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(upkeep_messages(s, 0, 100).empty());
    // A deliberate close also stops the retries: upkeep stays silent although the device is still
    // there.
    s.serial_close();
    EXPECT_FALSE(s.lost()) << "closed on purpose";
    EXPECT_TRUE(upkeep_messages(s, 100, 100).empty());
}

TEST(SerialTransport, StandardBaudRatesOnly) {
    for (long baud : {1200L, 9600L, 38400L, 115200L, 921600L})
        EXPECT_TRUE(serial_baud_supported(baud)) << baud;
    // 9601 and 100000 are plausible numbers but not standard rates, so there is no rounding to the
    // nearest one.
    for (long baud : {0L, -9600L, 9601L, 100000L})
        EXPECT_FALSE(serial_baud_supported(baud)) << baud;
}

}  // namespace
}  // namespace orbis
