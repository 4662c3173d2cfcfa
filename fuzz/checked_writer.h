#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "link/frame_check.h"
#include "link/framing.h"

namespace orbis::fuzz {

// What the instrument sends must be frames that pass their check.
class CheckedWriter : public LinkWriter {
  public:
    void link_write(const std::uint8_t* data, std::size_t n) override {
        std::uint8_t output_switch = 1;
        for (std::size_t i = 0; i < n; ++i)
            if (rx_.assemble_byte(data[i], output_switch))
                require(frame_check_verify(rx_.buffer(), rx_.count()));
    }

  private:
    FrameAssembler rx_;
};

}  // namespace orbis::fuzz
