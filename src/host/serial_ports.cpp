#include "host/serial_ports.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include "host/serial_transport.h"

namespace orbis {
namespace fs = std::filesystem;
namespace {

// Device name families, in the order they are listed. On-board UARTs are listed only when the
// kernel has a device behind the name (it reserves many more names than there are UARTs).
struct Family {
    const char* prefix;
    bool needs_kernel_device;
};
constexpr Family kFamilies[] = {{"ttyUSB", false}, {"ttyACM", false}, {"ttyS", true}};
constexpr std::size_t kOtherFamily = std::size(kFamilies);  // by-id links to other names

struct Candidate {
    std::size_t family;
    int number;
    std::string name;  // under /dev
};

// The number ending a device name, or -1 when the name does not end in digits after `prefix`.
int trailing_number(const std::string& name, std::size_t prefix) {
    if (name.size() <= prefix || name.size() - prefix > 6) return -1;
    int n = 0;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

int any_trailing_number(const std::string& name) {
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9')
        --i;
    return trailing_number(name, i);
}

std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The USB product name a few levels above the tty's device, else the name of the first driver
// above it that is not one of the kernel's generic serial-port drivers.
std::string kernel_description(const PortRoots& roots, const std::string& name) {
    constexpr int kLevels = 4;
    std::error_code ec;
    const fs::path device = fs::canonical(fs::path(roots.sys) / name / "device", ec);
    if (ec) return "";
    fs::path p = device;
    for (int up = 0; up < kLevels && p.has_relative_path(); ++up, p = p.parent_path())
        if (fs::exists(p / "product", ec)) return first_line(p / "product");
    p = device;
    for (int up = 0; up < kLevels && p.has_relative_path(); ++up, p = p.parent_path()) {
        const fs::path driver = fs::read_symlink(p / "driver", ec);
        if (!ec && driver.string().find("/serial-base/") == std::string::npos)
            return driver.filename().string();
    }
    return "";
}

// The /dev/serial/by-id names, by the device name they lead to.
std::map<std::string, std::string> by_id_names(const PortRoots& roots) {
    std::map<std::string, std::string> names;
    std::error_code ec;
    fs::path dev = fs::path(roots.dev).lexically_normal();
    if (!dev.has_filename()) dev = dev.parent_path();  // a trailing '/'
    for (const fs::directory_entry& e : fs::directory_iterator(dev / "serial" / "by-id", ec)) {
        // The link itself, not what the device node might lead to in turn.
        std::error_code link_ec;
        const fs::path target = fs::read_symlink(e.path(), link_ec);
        if (link_ec) continue;
        const fs::path device = (e.path().parent_path() / target).lexically_normal();
        if (device.parent_path() != dev) continue;
        names.emplace(device.filename().string(), e.path().filename().string());
    }
    return names;
}

std::vector<Candidate> candidates(const PortRoots& roots,
                                  const std::map<std::string, std::string>& by_id) {
    std::vector<Candidate> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(roots.dev, ec)) {
        const std::string name = e.path().filename().string();
        for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
            const Family& fam = kFamilies[f];
            const std::size_t prefix = std::char_traits<char>::length(fam.prefix);
            const int number = name.rfind(fam.prefix, 0) == 0 ? trailing_number(name, prefix) : -1;
            if (number < 0) continue;
            if (fam.needs_kernel_device && !fs::exists(fs::path(roots.sys) / name / "device", ec))
                continue;
            found.push_back({f, number, name});
        }
    }
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : by_id) {
        const std::string& name = entry.first;
        const bool listed = std::any_of(found.begin(), found.end(),
                                        [&](const Candidate& c) { return c.name == name; });
        if (!listed) found.push_back({kOtherFamily, any_trailing_number(name), name});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.family != b.family) return a.family < b.family;
        if (a.number != b.number) return a.number < b.number;
        return a.name < b.name;
    });
    return found;
}

}  // namespace

const char* port_status_text(int status) {
    switch (status) {
#define ORBIS_PORT_STATUS_CASE(value, name, text) \
    case value:                                   \
        return text;
        ORBIS_PORT_STATUSES(ORBIS_PORT_STATUS_CASE)
#undef ORBIS_PORT_STATUS_CASE
        default:
            return "Unknown";
    }
}

int port_probe(const std::string& path) {
    const int fd = serial_open_device(path);
    if (fd < 0) {
        const bool absent = errno == ENOENT || errno == ENXIO || errno == ENODEV || errno == EIO;
        return absent ? PORT_NOT_PRESENT : PORT_IN_USE;
    }
    serial_struct info{};
    const bool no_uart = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
    close(fd);
    return no_uart ? PORT_NOT_PRESENT : PORT_AVAILABLE;
}

std::vector<SerialPort> ports_enumerate(const PortRoots& roots) {
    const std::map<std::string, std::string> by_id = by_id_names(roots);
    std::vector<SerialPort> ports;
    for (const Candidate& c : candidates(roots, by_id)) {
        SerialPort p;
        p.port_number = c.number;
        p.port_name = (fs::path(roots.dev) / c.name).string();
        const auto id = by_id.find(c.name);
        p.description = id != by_id.end() ? id->second : kernel_description(roots, c.name);
        p.status = port_probe(p.port_name);
        ports.push_back(std::move(p));
    }
    std::stable_partition(ports.begin(), ports.end(),
                          [](const SerialPort& p) { return p.status != PORT_NOT_PRESENT; });
    if (ports.size() > kMaxPorts) ports.resize(kMaxPorts);
    return ports;
}

std::string ports_format(const std::vector<SerialPort>& ports) {
    const auto padded = [](std::string s, std::size_t width) {
        if (s.size() < width) s.resize(width, ' ');
        return s;
    };
    std::string text;
    for (const SerialPort& p : ports)
        text += padded(p.port_name, 6) + ": " + padded(port_status_text(p.status), 9) + " (" +
                p.description + ")\n";
    return text;
}

}  // namespace orbis
