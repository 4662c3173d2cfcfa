/*
 * Checks how serial ports are found, probed, ordered and printed, without relying on the machine's
 * own adapters. FakeTree builds a small device directory and kernel directory in a temporary
 * place, and the listing is pointed at them through PortRoots. Pseudo-terminals stand behind two
 * of the names, so a probe can really open them, and a transport holding one makes it show as in
 * use.
 */
#include "host/serial_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/serial_transport.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace orbis {
namespace {

namespace fs = std::filesystem;

TEST(SerialPorts, StatusTexts) {
    const std::pair<int, const char*> cases[] = {
        {0, "Not Present"}, {1, "Available"}, {2, "In Use"},
        {3, "Korvanta"},    {4, "Unknown"},   {-1, "Unknown"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_STREQ(port_status_text(status), text) << status;
}

// A device tree of its own: two USB adapters (pseudo-terminals behind the names, one held by a
// transport), 13 adapters that have gone, two UARTs the kernel knows but that are not fitted and
// a UART name without a kernel device: 17 ports to list.
struct FakeTree {
    // The member initialisers have already run in declaration order, each path built from the one
    // before and both pseudo-terminals open. The first call creates the device directory itself,
    // so it must precede the links placed there. Links to "missing" dangle on purpose: the name
    // exists but no device answers.
    FakeTree() {
        fs::create_directories(dev / "serial" / "by-id");
        fs::create_symlink(held.name, dev / "ttyUSB0");
        fs::create_symlink(free.name, dev / "ttyUSB1");
        // Relative to by-id, this leads back to ttyUSB1 in the device directory. The link's own
        // name becomes that port's description.
        fs::create_symlink("../../ttyUSB1", dev / "serial" / "by-id" / "usb-Maker_Bridge-if00");
        fs::create_directories(sys / "ttyUSB0" / "device");
        fs::create_directories(root / "drivers" / "ftdi_sio");
        // ttyUSB0 has no by-id name, so its description is the last part of this driver link.
        fs::create_symlink(root / "drivers" / "ftdi_sio", sys / "ttyUSB0" / "device" / "driver");
        fs::create_symlink(root / "missing", dev / "ttyS0");  // no kernel device: not listed
        for (const char* uart : {"ttyS1", "ttyS2"}) {
            fs::create_symlink(root / "missing", dev / uart);
            fs::create_directories(sys / uart / "device");
        }
        for (int i = 0; i < 13; ++i)
            fs::create_symlink(root / "missing", dev / ("ttyACM" + std::to_string(i)));
        fs::create_symlink(root / "missing", dev / "ttyUSBx");  // not a port name
    }
    PortRoots roots() const { return {dev.string(), sys.string()}; }

    test::TempDir dir;
    fs::path root = dir.file("tree");
    fs::path dev = root / "dev";
    fs::path sys = root / "sys";
    test::PtyPair held, free;
};

TEST(SerialPorts, ListsPresentPortsFirstWithTheirStatusAndDescription) {
    FakeTree tree;
    ASSERT_TRUE(tree.held.ok() && tree.free.ok());
    SerialTransport holder;
    std::string message;
    ASSERT_TRUE(holder.serial_open(tree.held.name, 9600, message)) << message;

    const std::vector<SerialPort> ports = ports_enumerate(tree.roots());
    // Seventeen candidates against a limit of 16. Indexes 2 to 14 are ttyACM0 to ttyACM12 in
    // numeric order, so 2 comes before 10; index 15 is ttyS1, and ttyS2 is cut off.
    ASSERT_EQ(ports.size(), kMaxPorts);
    const std::string d = tree.dev.string();
    EXPECT_EQ(ports[0].port_name, d + "/ttyUSB0");
    EXPECT_EQ(ports[0].port_number, 0);
    EXPECT_EQ(ports[0].status, PORT_IN_USE);
    EXPECT_EQ(ports[0].description, "ftdi_sio");
    EXPECT_EQ(ports[1].port_name, d + "/ttyUSB1");
    EXPECT_EQ(ports[1].status, PORT_AVAILABLE);
    EXPECT_EQ(ports[1].description, "usb-Maker_Bridge-if00");
    // Then the absent ones in their order, adapters before the UARTs, cut at 16.
    for (std::size_t i = 2; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].status, PORT_NOT_PRESENT) << i;
        const std::string name = i < 15 ? "/ttyACM" + std::to_string(i - 2) : "/ttyS1";
        EXPECT_EQ(ports[i].port_name, d + name) << i;
    }

    holder.serial_close();
    // A new listing probes again, so the closed port changes from in use to available at once.
    EXPECT_EQ(ports_enumerate(tree.roots())[0].status, PORT_AVAILABLE);
}

TEST(SerialPorts, FormatIsOneAlignedLinePerPort) {
    // Names are padded to six characters and statuses to nine, the length of "Available". A longer
    // name is kept whole and pushes its line out, an unlisted status such as 9 prints as Unknown,
    // and an empty description keeps its brackets.
    const std::vector<SerialPort> ports = {
        {3, "COM3", "USB Serial Port", PORT_AVAILABLE},
        {0, "/dev/ttyS0", "serial8250", PORT_IN_USE},
        {1, "S1", "", 9},
    };
    EXPECT_EQ(ports_format(ports),
              "COM3  : Available (USB Serial Port)\n"
              "/dev/ttyS0: In Use    (serial8250)\n"
              "S1    : Unknown   ()\n");
    EXPECT_EQ(ports_format({}), "");
}

TEST(SerialPorts, ProbeOfAMissingDeviceIsNotPresent) {
    EXPECT_EQ(port_probe("/dev/orbis-no-such-port"), PORT_NOT_PRESENT);
}

}  // namespace
}  // namespace orbis
