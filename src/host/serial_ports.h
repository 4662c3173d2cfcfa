#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orbis {

// Port statuses: X(value, name, text); any other value reads "Unknown".
#define ORBIS_PORT_STATUSES(X)            \
    X(0, PORT_NOT_PRESENT, "Not Present") \
    X(1, PORT_AVAILABLE, "Available")     \
    X(2, PORT_IN_USE, "In Use")           \
    X(3, PORT_KORVANTA, "Korvanta")

enum PortStatus : int {
#define ORBIS_PORT_STATUS_ENUM(value, name, text) name = value,
    ORBIS_PORT_STATUSES(ORBIS_PORT_STATUS_ENUM)
#undef ORBIS_PORT_STATUS_ENUM
};

const char* port_status_text(int status);

// One serial device of this machine.
struct SerialPort {
    int port_number = -1;     // the number ending the device name (ttyUSB3: 3)
    std::string port_name;    // the device path, for --serial
    std::string description;  // its /dev/serial/by-id name, else its product or driver
    int status = PORT_NOT_PRESENT;
};

inline constexpr std::size_t kMaxPorts = 16;

// Where the serial devices are looked for: the device directory and the kernel's tty classes.
struct PortRoots {
    std::string dev = "/dev";
    std::string sys = "/sys/class/tty";
};

// The serial devices (USB adapters, then on-board UARTs), each probed for its status; the ones
// present come first, at most kMaxPorts of them.
std::vector<SerialPort> ports_enumerate(const PortRoots& roots = {});

// Opens the device briefly: Available when it opens and can be locked, In Use when it is
// locked or cannot be opened, Not Present when there is no device behind the name.
int port_probe(const std::string& path);

// One line per port: "%-6s: %-9s (%s)\n" with the name, the status text and the description.
std::string ports_format(const std::vector<SerialPort>& ports);

}  // namespace orbis
