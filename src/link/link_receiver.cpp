#include "link/link_receiver.h"

namespace orbis {

void LinkReceiver::link_reader(const OwnshipSources& src) {
    constexpr std::uint8_t kStaleFlags = kAsmEnded | kAsmOverflow | kAsmEmptyFlag;
    FrameAssembler& rx = framing_.assembler();
    std::uint8_t b = 0;
    while (source_ != nullptr && source_->link_read_byte(b)) {
        ++counters_.bytes;
        if (framing_.receive_byte(b)) {
            ++counters_.frames;
            // The assembler reuses its buffer from the next byte on; the dispatcher is done
            // with the frame when it returns.
            if (link_dispatch_frame(ctx_, rx.buffer(), rx.count(), false, src)) {
                framing_.set_output_switch(true);
                framing_.link_activity_reset();
            }
        } else if (rx.flags() & kStaleFlags) {
            rx.clear_flags();
        }
    }
    framing_.second_upkeep(src);
}

}  // namespace orbis
