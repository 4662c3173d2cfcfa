/*
 * Turns received bytes into frames or text lines, and outgoing messages into escaped frames.
 * FrameAssembler is a state machine fed one byte at a time; LinkFraming owns one, together with
 * the outgoing buffers, the output switch and the once-a-second work. A finished frame must be
 * used before the next byte is fed in, because the idle state then resets the count and flags.
 */
#include "link/framing.h"

#include "traffic/traffic_store.h"

namespace orbis {

void FrameAssembler::clear() {
    state_ = ASM_IDLE;
    flags_ = 0;
    count_ = 0;
    buffer_.fill(0);
}

void FrameAssembler::store(std::uint8_t b) {
    if (count_ < kReceiveCapacity) {
        buffer_[count_++] = b;
    } else {
        // The overlong input is given up; its remaining bytes are skipped in the idle state until
        // a flag or '$' arrives.
        flags_ |= kAsmOverflow;
        state_ = ASM_IDLE;
    }
}

bool FrameAssembler::assemble_byte(std::uint8_t b, std::uint8_t& output_switch) {
    switch (state_) {
        case ASM_IDLE:
            count_ = 0;
            flags_ = 0;
            if (b == kFrameFlag) {
                state_ = ASM_IN_FRAME;
            } else if (b == kTextStart) {
                output_switch = 0;
                state_ = ASM_TEXT_LINE;
                store(b);
            }
            return false;
        case ASM_IN_FRAME:
            if (b == kFrameEscape) {
                state_ = ASM_ESCAPE;
            } else if (b == kFrameFlag && count_ > 0) {
                flags_ |= kAsmEnded;
                state_ = ASM_IDLE;
                return true;
            } else if (b == kFrameFlag) {
                // With nothing stored yet, a second flag counts as another opening flag and the
                // frame may still follow.
                flags_ |= kAsmEmptyFlag;
            } else {
                store(b);
            }
            return false;
        case ASM_ESCAPE:
            // The state is set before store, so that an overflow there can still force the idle
            // state.
            state_ = ASM_IN_FRAME;
            store(b ^ kEscapeXor);
            return false;
        case ASM_TEXT_LINE: {
            // count_ is at least 1 here, since a text line starts by storing its '$'.
            const std::uint8_t last = buffer_[count_ - 1];
            if ((b == '\r' && last == '\n') || (b == '\n' && last == '\r')) {
                buffer_[count_] = 0;
                flags_ |= kAsmEnded;
                count_ = 0;
                state_ = ASM_IDLE;
            } else if (b == kTextStart) {
                count_ = 0;
                store(b);
            } else {
                store(b);
            }
            return false;
        }
        default:
            state_ = ASM_IDLE;
            return false;
    }
}

std::size_t encode_frame(const std::uint8_t* msg, std::size_t n,
                         std::array<std::uint8_t, kFrameBufferSize>& frame) {
    frame.fill(0);
    frame[0] = kFrameFlag;
    std::size_t pos = 1;  // data byte k (1-based) is at frame[k]
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = msg[i];
        if (b == kFrameFlag || b == kFrameEscape) {
            // A pair is never split, and a message that does not fit is cut short but still closed
            // by a flag. 0x7E goes out as 0x7D 0x5E.
            if (pos > kFrameDataCapacity - 2) break;
            frame[pos++] = kFrameEscape;
            frame[pos++] = b ^ kEscapeXor;
        } else {
            if (pos > kFrameDataCapacity) break;
            frame[pos++] = b;
        }
    }
    frame[pos++] = kFrameFlag;
    return pos;
}

void LinkFraming::init() {
    rx_.clear();
    output_switch_ = 1;
    activity_ = 0;
    second_flag_ = 0;
    build_.fill(0);
    frame_.fill(0);
}

void LinkFraming::send_raw(const std::uint8_t* msg, std::size_t n) {
    if (!output_switch_) return;
    const std::size_t len = encode_frame(msg, n, frame_);
    if (writer_) writer_->link_write(frame_.data(), len);
}

void LinkFraming::send_frame(std::size_t n) {
    send_raw(build_.data(), n < build_.size() ? n : build_.size());
}

void LinkFraming::link_activity_tick(std::uint16_t limit) {
    if (activity_ < limit) ++activity_;
    if (activity_ >= limit) traffic_.set_traffic_status(TRAFFIC_NO_LINK);
}

bool LinkFraming::second_upkeep(const OwnshipSources& src) {
    if (!take_second_flag()) return false;
    traffic_.traffic_age(kTrafficAgeLimit);
    // Ticks first, so that the status update sees the new activity count.
    link_activity_tick(kLinkLostSeconds);
    traffic_.traffic_status_update(kTrafficAgeLimit, activity_, src);
    return true;
}

bool LinkFraming::take_second_flag() {
    const bool set = second_flag_ != 0;
    second_flag_ = 0;
    return set;
}

}  // namespace orbis
