#include "host/serial_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace orbis {
namespace {

struct BaudRate {
    long baud;
    speed_t speed;
};

constexpr BaudRate kBaudRates[] = {
    {1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {3000000, B3000000}, {4000000, B4000000},
};

const BaudRate* find_baud(long baud) {
    for (const BaudRate& b : kBaudRates)
        if (b.baud == baud) return &b;
    return nullptr;
}

// Devices without modem lines (pseudo-terminals, some adapters) refuse the request; there is
// nothing to hold inactive on them.
bool lower_dtr_rts(int fd) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    return ioctl(fd, TIOCMBIC, &lines) == 0 || errno == ENOTTY || errno == EINVAL;
}

// 8N1, no hardware or software flow control, no line processing at all.
bool set_line(int fd, long baud) {
    const BaudRate* rate = find_baud(baud);
    termios t{};
    if (rate == nullptr || tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    return cfsetispeed(&t, rate->speed) == 0 && cfsetospeed(&t, rate->speed) == 0 &&
           tcsetattr(fd, TCSANOW, &t) == 0 && lower_dtr_rts(fd);
}

// A read returns at once, with a byte if one is waiting.
bool set_timeouts(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// With no byte waiting a read returns 0 on a device that is there and on one that has hung up
// alike; only the hang-up shows in poll.
bool hung_up(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

bool serial_baud_supported(long baud) {
    return find_baud(baud) != nullptr;
}

// The lines of a port another program holds are left alone.
int serial_open_device(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    lower_dtr_rts(fd);
    return fd;
}

bool SerialTransport::serial_open(const std::string& device, long baud, std::string& message) {
    serial_close();
    device_ = device;
    baud_ = baud;
    return open_device(message);
}

bool SerialTransport::open_device(std::string& message) {
    // Not shared: the lock, and exclusive mode against later opens by others.
    const int fd = serial_open_device(device_);
    if (fd < 0) {
        message = "Could not open TETHER on COM port " + device_;
        return false;
    }
    ioctl(fd, TIOCEXCL);
    ioctl(fd, TIOCCBRK);
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        message = "Could not get serial parameters";
    } else if (!set_line(fd, baud_)) {
        message = "Could not SET serial parameters";
    } else if (!set_timeouts(fd)) {
        message = "Could not set timeouts";
    } else {
        fd_ = fd;
        return true;
    }
    close(fd);
    return false;
}

void SerialTransport::serial_close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    lost_ = loss_reported_ = false;
}

bool SerialTransport::read_byte(std::uint8_t& b) {
    if (fd_ < 0) return false;
    ssize_t got = 0;
    do {
        got = read(fd_, &b, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1) return true;
    const bool gone = got < 0 ? errno != EAGAIN && errno != EWOULDBLOCK : hung_up(fd_);
    if (gone) lose();
    return false;
}

void SerialTransport::lose() {
    close(fd_);
    fd_ = -1;
    lost_ = true;
}

bool SerialTransport::serial_upkeep(std::uint64_t tick, std::string& message) {
    if (!lost_) return false;
    if (!loss_reported_) {
        loss_reported_ = true;
        next_retry_ = tick + kRetryTicks;
        message = "Lost TETHER on COM port " + device_ + "; retrying every second";
        return true;
    }
    if (tick < next_retry_) return false;
    next_retry_ = tick + kRetryTicks;
    std::string ignored;
    if (!open_device(ignored)) return false;
    lost_ = loss_reported_ = false;
    message = "Reopened TETHER on COM port " + device_;
    return true;
}

std::size_t SerialTransport::write(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0 || data == nullptr || n == 0) return 0;
    const ssize_t put = ::write(fd_, data, n);
    return put > 0 ? static_cast<std::size_t>(put) : 0;
}

}  // namespace orbis
