#pragma once

#include <cstddef>
#include <cstdint>

namespace orbis {

// Sees every chunk of bytes the link transport hands the firmware, as it is taken: a datagram
// from the peer, a serial read, a datagram a script or a replay delivered.
class LinkTap {
  public:
    virtual void link_chunk(const std::uint8_t* data, std::size_t n) = 0;

  protected:
    ~LinkTap() = default;
};

}  // namespace orbis
