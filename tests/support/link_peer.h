#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/framing.h"
#include "support/link_frames.h"

namespace orbis::test {

// Both ends of a bridge link in memory: what one instrument writes is queued for the reader
// it is attached to, and every frame written is kept, unescaped, for the test to look at.
class MemoryLink : public LinkByteSource, public LinkWriter {
  public:
    bool link_read_byte(std::uint8_t& b) override {
        if (bytes.empty()) return false;
        b = bytes.front();
        bytes.pop_front();
        return true;
    }
    void link_write(const std::uint8_t* data, std::size_t n) override {
        std::uint8_t output_switch = 1;
        for (std::size_t i = 0; i < n; ++i) {
            if (rx_.assemble_byte(data[i], output_switch))
                written.emplace_back(rx_.buffer(), rx_.buffer() + rx_.count());
        }
        if (peer != nullptr) peer->bytes.insert(peer->bytes.end(), data, data + n);
    }
    void queue(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

    std::deque<std::uint8_t> bytes;  // waiting to be read
    std::vector<Bytes> written;      // messages sent, check bytes included
    MemoryLink* peer = nullptr;      // where written bytes arrive

  private:
    FrameAssembler rx_;
};

// A 16-byte FOREFLIGHT waypoint record: five identifier characters, the hemisphere nibble and
// the packed decimal degrees, minutes, seconds and ten-thousandths of seconds.
struct Dms {
    int degrees, minutes, seconds, fraction;  // fraction: ten-thousandths of a second
};

inline Bytes waypoint_record(const char* ident, int hemisphere, Dms lat, Dms lon) {
    std::vector<int> nibbles = {hemisphere};
    auto digits = [&nibbles](int value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            int d = value;
            for (int k = 0; k < i; ++k)
                d /= 10;
            nibbles.push_back(d % 10);
        }
    };
    for (const auto& [a, n] : {std::pair{lat, 2}, std::pair{lon, 3}}) {
        digits(a.degrees, n);
        digits(a.minutes, 2);
        digits(a.seconds, 2);
        digits(a.fraction, 4);
    }
    Bytes rec(16, 0);
    for (int i = 0; i < 5 && ident[i] != '\0'; ++i)
        rec[i] = static_cast<std::uint8_t>(ident[i]);
    for (std::size_t k = 0; k < nibbles.size(); ++k)
        rec[5 + k / 2] |= static_cast<std::uint8_t>(k % 2 == 0 ? nibbles[k] << 4 : nibbles[k]);
    return rec;
}

}  // namespace orbis::test
