#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orbis {

// True for the baud rates the serial transport can set.
bool serial_baud_supported(long baud);

// The bridge link over a serial device: 8 data bits, no parity, one stop bit, no flow control,
// DTR and RTS held inactive. The device is held exclusively while open.
class SerialTransport {
  public:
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

  private:
    int fd_ = -1;
};

// Opens a serial device for reading and writing without waiting, not as a controlling terminal,
// and takes its lock (LOCK_EX, not waiting): -1 with errno set when it cannot be opened or
// another holder has the lock. Then lowers DTR and RTS, which opening raised.
int serial_open_device(const std::string& path);

}  // namespace orbis
