#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orbis {

// True for the baud rates the serial transport can set.
bool serial_baud_supported(long baud);

// The bridge link over a serial device: 8 data bits, no parity, one stop bit, no flow control,
// DTR and RTS held inactive. The device is held exclusively while open.
//
// A device that goes away while open (an adapter unplugged, the far end of a pseudo-terminal
// closed) is closed at the read that finds it gone and then retried once a second by
// serial_upkeep(), which also says, once, that it was lost and that it is back.
class SerialTransport {
  public:
    // Ticks of 20 ms between attempts to reopen a lost device.
    static constexpr std::uint64_t kRetryTicks = 50;

    SerialTransport() = default;
    ~SerialTransport() { serial_close(); }
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;

    // False with the message for the user; the transport is then closed.
    bool serial_open(const std::string& device, long baud, std::string& message);
    void serial_close();
    bool is_open() const { return fd_ >= 0; }

    // Never waits: false when no byte has arrived (or the device has gone).
    bool read_byte(std::uint8_t& b);
    // Writes what the device takes at once; returns the number of bytes written.
    std::size_t write(const std::uint8_t* data, std::size_t n);

    // The device was lost and has not been reopened yet.
    bool lost() const { return lost_; }
    // Once a tick: true with a message for the user when the device has been lost or reopened
    // since the last call. A lost device is retried every kRetryTicks.
    bool serial_upkeep(std::uint64_t tick, std::string& message);

  private:
    bool open_device(std::string& message);
    void lose();

    int fd_ = -1;
    std::string device_;
    long baud_ = 0;
    bool lost_ = false;
    bool loss_reported_ = false;
    std::uint64_t next_retry_ = 0;
};

// Opens a serial device for reading and writing without waiting, not as a controlling terminal,
// and takes its lock (LOCK_EX, not waiting): -1 with errno set when it cannot be opened or
// another holder has the lock. Then lowers DTR and RTS, which opening raised.
int serial_open_device(const std::string& path);

}  // namespace orbis
