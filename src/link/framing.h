#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "traffic/traffic_store.h"

namespace orbis {

class TrafficStore;

// Frame assembler states.
#define ORBIS_ASSEMBLER_STATES(X) \
    X(0, ASM_IDLE)                \
    X(1, ASM_IN_FRAME)            \
    X(2, ASM_ESCAPE)              \
    X(3, ASM_COMPLETE)            \
    X(4, ASM_TEXT_LINE)

enum AssemblerState : std::uint32_t {
#define ORBIS_ASSEMBLER_STATE_ENUM(value, name) name = value,
    ORBIS_ASSEMBLER_STATES(ORBIS_ASSEMBLER_STATE_ENUM)
#undef ORBIS_ASSEMBLER_STATE_ENUM
};

// Frame assembler flag bits.
inline constexpr std::uint8_t kAsmEnded = 0x01;
inline constexpr std::uint8_t kAsmOverflow = 0x04;
inline constexpr std::uint8_t kAsmEmptyFlag = 0x08;

inline constexpr std::uint8_t kFrameFlag = 0x7E;
inline constexpr std::uint8_t kFrameEscape = 0x7D;
inline constexpr std::uint8_t kEscapeXor = 0x20;
inline constexpr std::uint8_t kTextStart = '$';

inline constexpr std::size_t kReceiveCapacity = 1306;
inline constexpr std::size_t kBuildAreaSize = 1312;
inline constexpr std::size_t kFrameDataCapacity = 1450;
inline constexpr std::size_t kFrameBufferSize = kFrameDataCapacity + 2;

// Receive side of one port: the GDL 90 asynchronous framing and '$' text lines.
class FrameAssembler {
  public:
    FrameAssembler() { clear(); }

    void clear();
    // Takes one received byte; true exactly when a complete frame (count() bytes, check bytes
    // included) is in the buffer. A '$' that opens a text line in the idle state switches the
    // given output switch off.
    bool assemble_byte(std::uint8_t b, std::uint8_t& output_switch);

    std::uint32_t state() const { return state_; }
    std::uint8_t flags() const { return flags_; }
    void clear_flags() { flags_ = 0; }
    std::uint16_t count() const { return count_; }
    const std::uint8_t* buffer() const { return buffer_.data(); }

  private:
    void store(std::uint8_t b);

    std::uint32_t state_ = ASM_IDLE;
    std::uint8_t flags_ = 0;
    std::uint16_t count_ = 0;
    std::array<std::uint8_t, kReceiveCapacity + 1> buffer_{};  // + the NUL after a text line
};

// Escapes a message into a frame buffer between flags; returns the frame length.
std::size_t encode_frame(const std::uint8_t* msg, std::size_t n,
                         std::array<std::uint8_t, kFrameBufferSize>& frame);

// Where outgoing frames of the bridge link go (the host's link transport).
class LinkWriter {
  public:
    virtual ~LinkWriter() = default;
    virtual void link_write(const std::uint8_t* data, std::size_t n) = 0;
};

// Where received bytes of the bridge link come from (the host's link transport). Never waits:
// a byte is delivered only when one has already arrived.
class LinkByteSource {
  public:
    virtual ~LinkByteSource() = default;
    // True with one byte in `b`; false when none is waiting.
    virtual bool link_read_byte(std::uint8_t& b) = 0;
};

// The byte layer of the bridge link: receive assembler, output switch, outgoing buffers and the
// link-activity counter.
class LinkFraming {
  public:
    explicit LinkFraming(TrafficStore& traffic) : traffic_(traffic) {}

    void init();
    void attach_writer(LinkWriter* writer) { writer_ = writer; }

    FrameAssembler& assembler() { return rx_; }
    bool receive_byte(std::uint8_t b) { return rx_.assemble_byte(b, output_switch_); }

    // The message build area for the builders, and the frame sends.
    std::uint8_t* build_area() { return build_.data(); }
    void send_frame(std::size_t n);
    void send_raw(const std::uint8_t* msg, std::size_t n);
    const std::array<std::uint8_t, kFrameBufferSize>& frame_buffer() const { return frame_; }

    void set_output_switch(bool on) { output_switch_ = on ? 1 : 0; }
    bool output_switch() const { return output_switch_ != 0; }

    void link_activity_reset() { activity_ = 0; }
    void link_activity_tick(std::uint16_t limit);
    bool link_lost() const { return activity_ > 4; }
    std::uint16_t link_activity() const { return activity_; }

    void set_second_flag() { second_flag_ = 1; }
    bool take_second_flag();
    // The reader's once-a-second work after draining the link, when the flag is set: traffic
    // ageing, the link-activity tick and the traffic status. True when it ran.
    bool second_upkeep(const OwnshipSources& src);

  private:
    TrafficStore& traffic_;
    FrameAssembler rx_;
    LinkWriter* writer_ = nullptr;
    std::uint8_t output_switch_ = 1;
    std::uint16_t activity_ = 0;
    std::uint8_t second_flag_ = 0;
    std::array<std::uint8_t, kBuildAreaSize> build_{};
    std::array<std::uint8_t, kFrameBufferSize> frame_{};
};

}  // namespace orbis
