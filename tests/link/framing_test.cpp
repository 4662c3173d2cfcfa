/*
 * Tests the byte framing of the serial link from the check value up to the link's own state. A
 * message gets a two-byte check, is wrapped in 0x7E flags with 0x7E and 0x7D escaped, and is fed
 * back byte by byte to an assembler that must return the same bytes. The later tests drive
 * LinkFraming inside a whole instrument: there a text line can switch output off, and a count of
 * silent seconds marks the link lost and changes the traffic status.
 */
#include "link/framing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "link/frame_check.h"
#include "support/instrument_fixture.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds bytes to an assembler and collects the frames it completes.
struct Receiver {
    // Copies a frame out as soon as assemble_byte reports it, before a later byte can reuse the
    // assembler's buffer. The copies hold message and check bytes, without flags or escapes.
    std::vector<Bytes> feed(const Bytes& bytes) {
        std::vector<Bytes> frames;
        for (std::uint8_t b : bytes)
            if (rx.assemble_byte(b, output_switch))
                frames.emplace_back(rx.buffer(), rx.buffer() + rx.count());
        return frames;
    }
    // Keeps its state between feed calls, so a frame may be opened in one call and closed in the
    // next.
    FrameAssembler rx;
    // Starts on; the assembler sets it to 0 when a text line comes in.
    std::uint8_t output_switch = 1;
};

// frame_check_compute takes the length with the check included and fills the last two bytes, hence
// the resize first: a 2-byte message becomes 4 bytes.
Bytes with_check(Bytes msg) {
    msg.resize(msg.size() + 2);
    frame_check_compute(msg.data(), msg.size());
    return msg;
}

// Returns the wire form from opening to closing flag, cut to the length the encoder reports.
Bytes encoded(const Bytes& msg) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t n = encode_frame(msg.data(), msg.size(), frame);
    return Bytes(frame.begin(), frame.begin() + static_cast<long>(n));
}

TEST(FrameCheck, HeartbeatExampleOfTheInterfaceSpecification) {
    // The example is also in the copied vector file; take it from there.
    std::ifstream f(std::string(ORBIS_TEST_DATA_DIR) + "/data/adsb_vectors.json");
    const auto v = nlohmann::json::parse(f)["gdl90"][0];
    Bytes msg = {0x00, 0x81, 0x41, 0xDB, 0xD0, 0x08, 0x02};
    EXPECT_EQ(frame_check(msg.data(), msg.size()), v["crc"].get<int>());
    const Bytes full = with_check(msg);
    // The check goes out low byte first.
    EXPECT_EQ(full[7], 0xB3);
    EXPECT_EQ(full[8], 0x8B);
    EXPECT_TRUE(frame_check_verify(full.data(), full.size()));
    EXPECT_EQ(encoded(full),
              (Bytes{0x7E, 0x00, 0x81, 0x41, 0xDB, 0xD0, 0x08, 0x02, 0xB3, 0x8B, 0x7E}));
}

TEST(FrameCheck, VerifyRejectsShortFramesAndAnyChangedByte) {
    const Bytes m = with_check({0x0A, 0x01});
    EXPECT_TRUE(frame_check_verify(m.data(), 4));
    EXPECT_FALSE(frame_check_verify(m.data(), 3));
    EXPECT_FALSE(frame_check_verify(m.data(), 0));
    // The loop runs over the check bytes too, so damage there must be caught as well as in the
    // message.
    for (std::size_t i = 0; i < m.size(); ++i) {
        Bytes bad = m;
        bad[i] ^= 0x10;
        EXPECT_FALSE(frame_check_verify(bad.data(), bad.size())) << i;
    }
}

TEST(FrameAssembler, EscapedBytesComeOutAsTheyWentIn) {
    // Message bytes and check bytes that need escaping; search for a check that does too.
    Bytes msg;
    // The check cannot be chosen directly, so two filler bytes vary until one of its bytes is 0x7E
    // or 0x7D.
    for (int extra = 0; extra < 4096; ++extra) {
        msg = with_check({0x14, 0x7E, 0x7D, 0x20, static_cast<std::uint8_t>(extra),
                          static_cast<std::uint8_t>(extra >> 8)});
        const std::uint8_t lo = msg[msg.size() - 2], hi = msg[msg.size() - 1];
        if (lo == 0x7E || lo == 0x7D || hi == 0x7E || hi == 0x7D) break;
    }
    const Bytes frame = encoded(msg);
    // Two flags and the escapes of 0x7E and 0x7D in the body add 4 bytes. More than 4 proves a
    // third escape, so this also fails if the search found nothing.
    EXPECT_GT(frame.size(), msg.size() + 4);  // at least three escapes
    Receiver r;
    const auto frames = r.feed(frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], msg);
    EXPECT_TRUE(frame_check_verify(frames[0].data(), frames[0].size()));
}

TEST(FrameAssembler, BackToBackFlagsOpenOneFrame) {
    Receiver r;
    Bytes stream = {0x7E, 0x7E, 0x7E};
    EXPECT_TRUE(r.feed(stream).empty());
    EXPECT_TRUE(r.rx.flags() & kAsmEmptyFlag);
    const Bytes msg = with_check({0x14, 1, 2, 3});
    // Sent without an opening flag, since the last of the three flags already opened the frame.
    // The bytes also go in unescaped, so a changed message must not contain 0x7E or 0x7D, in its
    // check either.
    Bytes rest(msg);
    rest.push_back(0x7E);
    const auto frames = r.feed(rest);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], msg);
}

TEST(FrameAssembler, OverlongFrameIsDroppedAndTheNextIsReceived) {
    for (std::size_t body : {kReceiveCapacity, kReceiveCapacity + 1, kReceiveCapacity + 50}) {
        SCOPED_TRACE(body);
        Receiver r;
        Bytes stream = {0x7E};
        // 0x11 needs no escape, so the number of bytes sent is the number stored. The length limit
        // is tested at its last accepted value and one above.
        stream.insert(stream.end(), body, 0x11);
        stream.push_back(0x7E);
        const auto first = r.feed(stream);
        if (body <= kReceiveCapacity) {
            ASSERT_EQ(first.size(), 1u);
            EXPECT_EQ(first[0].size(), body);
            continue;
        }
        EXPECT_TRUE(first.empty());
        // The overflow left the assembler idle; the closing flag just opened a new frame.
        const Bytes msg = with_check({0x14, 9});
        // Its opening flag directly follows the one that closed the overlong frame, so this also
        // relies on repeated flags opening one frame.
        Bytes next = encoded(msg);
        const auto frames = r.feed(next);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], msg);
    }
}

TEST(FrameAssembler, TextLineIsConsumedAndSwitchesOutputOff) {
    Receiver r;
    const std::string line = "$PGRMV,1,2,3*00\r\n";
    EXPECT_TRUE(r.feed(Bytes(line.begin(), line.end())).empty());
    EXPECT_EQ(r.output_switch, 0);
    EXPECT_EQ(r.rx.state(), ASM_IDLE);
    EXPECT_TRUE(r.rx.flags() & kAsmEnded);
    // Framed messages still arrive afterwards.
    const Bytes msg = with_check({0x14, 5});
    EXPECT_EQ(r.feed(encoded(msg)).size(), 1u);
}

TEST(FrameAssembler, BytesBetweenFramesAreIgnored) {
    Receiver r;
    // Stray bytes must avoid 0x7E and 0x24 ('$'), which would start a frame or a text line.
    Bytes stream = {0x00, 0x41, 0x7D, 0xFF};
    const Bytes msg = with_check({0x14, 7});
    const Bytes frame = encoded(msg);
    stream.insert(stream.end(), frame.begin(), frame.end());
    const auto frames = r.feed(stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], msg);
}

TEST(FrameEncoder, MessageTooLongForTheBufferIsCutAndClosed) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const Bytes plain(2000, 0x11);
    EXPECT_EQ(encode_frame(plain.data(), plain.size(), frame), kFrameBufferSize);
    EXPECT_EQ(frame[kFrameBufferSize - 1], 0x7E);
    // Escape pairs stop while a pair still fits: 724 pairs reach data byte 1448.
    const Bytes flags(2000, 0x7E);
    // 0x7E becomes the pair 0x7D 0x5E. The frame is the opening flag, 724 pairs and the closing
    // flag, 1450 bytes, and 0x5E just before the end shows that the last pair was not split.
    const std::size_t n = encode_frame(flags.data(), flags.size(), frame);
    EXPECT_EQ(n, 1 + 2 * 724 + 1u);
    EXPECT_EQ(frame[n - 1], 0x7E);
    EXPECT_EQ(frame[n - 2], 0x5E);
}

class RecordingWriter : public LinkWriter {
  public:
    // Copies the bytes, so they can be checked after the link has used its buffer again.
    void link_write(const std::uint8_t* data, std::size_t n) override {
        frames.emplace_back(data, data + n);
    }
    std::vector<Bytes> frames;
};

TEST(LinkFraming, OutputSwitchGatesSends) {
    test::InstrumentFixture fx;
    RecordingWriter w;
    LinkFraming& link = fx.in->link;
    link.attach_writer(&w);
    // Three message bytes and two for the check, which overwrites the 0x03 and 0x00 of the
    // literal.
    const std::size_t n = 5;
    std::memcpy(link.build_area(), "\x29\x01\x02\x03\x00", n);
    frame_check_compute(link.build_area(), n);
    link.send_frame(n);
    ASSERT_EQ(w.frames.size(), 1u);
    EXPECT_EQ(w.frames[0].front(), 0x7E);
    // A '$' text line switches output off; nothing is written until it is switched on again.
    for (char c : std::string("$GPRMC\r\n"))
        link.receive_byte(static_cast<std::uint8_t>(c));
    EXPECT_FALSE(link.output_switch());
    link.send_frame(n);
    EXPECT_EQ(w.frames.size(), 1u);
    link.set_output_switch(true);
    link.send_raw(w.frames[0].data() + 1, n);
    EXPECT_EQ(w.frames.size(), 2u);
    // The writer is destroyed before the fixture, so the link must let go of its pointer first.
    link.attach_writer(nullptr);
}

TEST(LinkFraming, ActivityCounterStopsAtFiveAndMarksTheLinkLost) {
    test::InstrumentFixture fx;
    LinkFraming& link = fx.in->link;
    fx.in->traffic.set_traffic_status(TRAFFIC_NORMAL);
    // Runs past 5 to show that the counter stays there instead of growing on, and that the status
    // changes at the fifth tick and not before.
    for (int s = 1; s <= 7; ++s) {
        link.link_activity_tick(kLinkLostSeconds);
        EXPECT_EQ(link.link_activity(), std::min(s, 5));
        EXPECT_EQ(link.link_lost(), s >= 5);
        EXPECT_EQ(fx.in->traffic.traffic_status(), s >= 5 ? TRAFFIC_NO_LINK : TRAFFIC_NORMAL);
    }
    link.link_activity_reset();
    EXPECT_FALSE(link.link_lost());
}

TEST(LinkFraming, SilentLinkIsLostAfterFiveSecondsOfUpkeep) {
    test::InstrumentFixture fx;
    LinkFraming& link = fx.in->link;
    TrafficRecord own;
    own.flags = TF_POSITION | TF_GEOMETRIC_ALTITUDE;
    fx.in->traffic.ownship_replace(own, OwnshipSources{});
    // This call must not count a silent second, or the loop below would lose the link at its
    // fourth pass instead of its fifth.
    EXPECT_FALSE(link.second_upkeep(OwnshipSources{}));  // only once the flag is set
    for (int s = 1; s <= 5; ++s) {
        // Upkeep uses the flag up, so it is set again for each simulated second.
        link.set_second_flag();
        EXPECT_TRUE(link.second_upkeep(OwnshipSources{}));
        EXPECT_EQ(fx.in->traffic.traffic_status(), s < 5 ? TRAFFIC_NORMAL : TRAFFIC_NO_LINK);
    }
    EXPECT_TRUE(link.link_lost());
    link.link_activity_reset();
    link.set_second_flag();
    // The reset clears the count; this upkeep then brings the traffic status back to normal.
    link.second_upkeep(OwnshipSources{});
    EXPECT_EQ(fx.in->traffic.traffic_status(), TRAFFIC_NORMAL);
    EXPECT_FALSE(link.link_lost());
}

TEST(LinkFraming, OnceASecondFlagIsSetByTheOneSecondTick) {
    test::InstrumentFixture fx;
    EXPECT_FALSE(fx.in->link.take_second_flag());
    fx.run_ticks(50);
    EXPECT_TRUE(fx.in->link.take_second_flag());
    // Taking the flag clears it, so one second is not handled twice.
    EXPECT_FALSE(fx.in->link.take_second_flag());
}

}  // namespace
}  // namespace orbis
