#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orbis {

// SHA-256 (FIPS 180-4), for fingerprints of pictures that tests compare across hosts.
class Sha256 {
  public:
    Sha256();
    void update(const void* data, std::size_t size);
    // The digest of everything added; the object starts over afterwards.
    std::array<std::uint8_t, 32> finish();

  private:
    void block(const std::uint8_t* p);

    std::array<std::uint32_t, 8> h_{};
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes
};

// The digest of the bytes in lower-case hexadecimal.
std::string sha256_hex(const void* data, std::size_t size);

}  // namespace orbis
