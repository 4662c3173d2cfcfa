/*
 * Hands the firmware one byte at a time from scripted datagrams, UDP or serial, and shows the tap
 * the same bytes in chunks. Scripted datagrams wait in a queue and go first; serial bytes gather
 * in a buffer until a read finds nothing, the buffer fills or the tap changes.
 */
#include "host/link_transport.h"

#include <algorithm>

namespace orbis {

bool LinkTransport::open(const LinkOptions& options, std::string& message) {
    if (options.udp) return udp_.udp_open(*options.udp, message);
    if (!options.serial.empty()) return serial_.serial_open(options.serial, options.baud, message);
    return true;
}

bool LinkTransport::link_read_byte(std::uint8_t& b) {
    while (!scripted_.empty()) {
        const std::vector<std::uint8_t>& d = scripted_.front();
        // A used-up datagram is removed by the call after its last byte: with three bytes, the
        // fourth call pops it and goes on to the next source.
        if (scripted_position_ < d.size()) {
            if (scripted_position_ == 0 && tap_ != nullptr) tap_->link_chunk(d.data(), d.size());
            b = d[scripted_position_++];
            return true;
        }
        scripted_.pop_front();
        scripted_position_ = 0;
    }
    if (udp_.is_open()) return udp_.read_byte(b);
    return read_serial(b);
}

void LinkTransport::set_tap(LinkTap* tap) {
    // Bytes gathered so far belong to the old tap, so they are handed over before the pointer
    // changes.
    end_serial_chunk();
    tap_ = tap;
    udp_.set_tap(tap);
}

bool LinkTransport::read_serial(std::uint8_t& b) {
    if (!serial_.read_byte(b)) {
        end_serial_chunk();
        return false;
    }
    if (tap_ != nullptr) {
        serial_chunk_[serial_chunk_length_++] = b;
        // Emptying the full buffer at once keeps the next index in range.
        if (serial_chunk_length_ == serial_chunk_.size()) end_serial_chunk();
    }
    return true;
}

void LinkTransport::end_serial_chunk() {
    if (tap_ != nullptr && serial_chunk_length_ > 0)
        tap_->link_chunk(serial_chunk_.data(), serial_chunk_length_);
    serial_chunk_length_ = 0;
}

void LinkTransport::link_write(const std::uint8_t* data, std::size_t n) {
    if (data == nullptr) return;
    if (udp_.is_open()) {
        udp_.write(data, n);
    } else {
        serial_.write(data, n);
    }
}

void LinkTransport::deliver_datagram(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    scripted_.emplace_back(bytes.begin(),
                           bytes.begin() + static_cast<long>(std::min(bytes.size(), kMaxDatagram)));
}

void LinkTransport::upkeep(std::uint64_t tick,
                           const std::function<void(const std::string&)>& report) {
    std::string message;
    if (serial_.serial_upkeep(tick, message) && report) report(message);
}

}  // namespace orbis
