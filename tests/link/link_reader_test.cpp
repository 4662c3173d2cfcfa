/*
 * Drives the link reader with raw bytes and checks its counters against what ends up in the
 * traffic store. Bytes from the attached source are framed, checked and dispatched; once the
 * second flag is set, the same reader call also does the upkeep that ages targets. Tests either
 * let run_ticks() call the reader through the cadence or call it directly and set the flag by
 * hand. Those that count link targets use ReaderFixture, which switches the demo off so that its
 * targets do not mix in.
 */
#include "link/link_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "link/framing.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_frames.h"
#include "traffic/traffic_store.h"

namespace orbis::test {
namespace {

// The demo writes its four targets once a second; once it stops, the reader's once-a-second
// upkeep ages them out 13 seconds after their last report.
TEST(LinkReader, DemoTrafficAgesOutThirteenSecondsAfterItsLastReport) {
    InstrumentFixture f;
    // Three seconds let the demo put its targets in the store before it is stopped.
    f.run_ticks(3 * Cadence::kTicksPerSecond);
    ASSERT_EQ(f.in->traffic.target_count(), 4);
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.run_ticks(12 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->traffic.target_count(), 4);
    // Now 14 seconds after the stop. Checking at 12 and 14 leaves a second on either side of the
    // limit, so the exact tick of the last report does not matter.
    f.run_ticks(2 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->traffic.target_count(), 0);
}

TEST(LinkReader, LinkIsLostAfterFiveSilentSeconds) {
    InstrumentFixture f;
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.run_ticks(4 * Cadence::kTicksPerSecond);
    EXPECT_FALSE(f.in->link.link_lost());
    f.run_ticks(2 * Cadence::kTicksPerSecond);
    // The count reads 5 after six seconds, and the traffic status reports the lost link too.
    EXPECT_EQ(f.in->link.link_activity(), 5);
    EXPECT_EQ(f.in->traffic.traffic_status(), TRAFFIC_NO_LINK);
}

// A transport whose bytes the test queues.
class QueuedSource : public LinkByteSource {
  public:
    // Returning false tells the reader that nothing is waiting and ends its pass; b is then left
    // as it was.
    bool link_read_byte(std::uint8_t& b) override {
        if (bytes.empty()) return false;
        b = bytes.front();
        bytes.pop_front();
        return true;
    }
    // Adds at the back, so streams queued in several calls are read in order.
    void queue(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    std::deque<std::uint8_t> bytes;
};

struct ReaderFixture : InstrumentFixture {
    // Demo off and an empty store, so that only the link's targets are in it.
    ReaderFixture() {
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        in->traffic.traffic_init();
        in->link_reader.attach_source(&source);
    }
    // source is destroyed before the base that holds the reader, so the reader must be detached
    // from it first.
    ~ReaderFixture() { in->link_reader.attach_source(nullptr); }
    // One direct reader call drains the whole queue without moving time. An empty stream is useful
    // too: it runs the upkeep alone.
    void read(const Bytes& stream) {
        source.queue(stream);
        in->link_reader.link_reader();
    }
    TrafficStore& traffic() { return in->traffic; }
    const LinkCounters& counters() { return in->link_reader.counters(); }
    QueuedSource source;
};

// A 1090_BASIC message whose squitter cannot pass its parity check.
Bytes bad_parity_1090() {
    // The message check is correct, so the frame gets as far as decoding and counts as rejected
    // content, not as a check failure.
    Bytes msg = {MSG_1090_BASIC, 0x10, 0x20, 0x30, 0x8D, 0x4B, 0x1A, 0x2C, 0x58,
                 0x99,           0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x00};
    return framed(with_check(msg));
}

Bytes short_traffic_report() {
    // Five bytes with a correct check: only the length is wrong.
    return framed(with_check({MSG_TRAFFIC_REP, 0x00, 0xAB, 0xCD, 0xEF}));
}

TEST(LinkReader, DrainsTheTransportCountingEveryOutcome) {
    ReaderFixture f;
    Bytes stream = {0x01, 0x02, 0x03};  // noise between frames is ignored
    append(stream, report_frame(MSG_TRAFFIC_REP, 0xA1B2C3, "N42TX"));
    Bytes corrupted = report_frame(MSG_TRAFFIC_REP, 0x0D0E0F);
    // Changed after framing, so the check inside no longer fits the contents.
    corrupted[10] ^= 0x01;
    append(stream, corrupted);
    Bytes heartbeat(kHeartbeatLength);
    build_heartbeat(heartbeat.data(), 3600, 0, 0);
    append(stream, framed(heartbeat));
    append(stream, report_frame(MSG_OWNSHIP_REP, 0x00C0FE));
    ExtGpsValues gps;  // merged into the ownship: its altitude replaces the report's
    gps.fix = 3;
    gps.altitude = 5200.0f;
    gps.latitude = 417100000;
    Bytes ext(kExtGpsLength);
    build_ext_gps(ext.data(), gps);
    append(stream, framed(ext));
    append(stream, short_traffic_report());
    append(stream, bad_parity_1090());
    f.read(stream);

    const LinkCounters& c = f.counters();
    EXPECT_EQ(c.bytes, stream.size());
    // Seven frames: one fails its check, the heartbeat is refused by id, the short and bad-parity
    // ones by content, and the target, ownship and GPS messages are accepted. The noise adds to
    // bytes only.
    EXPECT_EQ(c.frames, 7u);
    EXPECT_EQ(c.check_failures, 1u);
    EXPECT_EQ(c.rejected_id, 1u);
    EXPECT_EQ(c.rejected_content, 2u);
    EXPECT_EQ(c.accepted, 3u);
    EXPECT_TRUE(f.source.bytes.empty());

    const PooledRecord* target = f.traffic().traffic_find(0xA1B2C3);
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->callsign, "N42TX");
    // The 24-bit field has 180 / 2^23 degree per step, about 0.0000215, which is 215 in units of
    // 1e-7.
    EXPECT_NEAR(target->latitude, 417000000, 215);  // one step of the 24-bit wire field
    EXPECT_EQ(f.traffic().traffic_find(0x0D0E0F), nullptr);
    // The ownship is held apart from the pool and does not count as a target.
    EXPECT_EQ(f.traffic().active_count(), 1);
    EXPECT_TRUE(f.traffic().ownship_valid());
    EXPECT_EQ(f.traffic().traffic_ownship().address, 0x00C0FEu);
    EXPECT_EQ(f.traffic().traffic_ownship().latitude, 417100000);
    EXPECT_NEAR(f.traffic().traffic_ownship().geometric_altitude, 5200, 1);
    EXPECT_TRUE(f.traffic().invariants_hold());
}

TEST(LinkReader, SameAddressTwiceIsOneTargetTakingTheSecondReport) {
    ReaderFixture f;
    Bytes stream = report_frame(MSG_TRAFFIC_REP, 0x123456, "FIRST");
    append(stream, report_frame(MSG_TRAFFIC_REP, 0x123456, "SECOND"));
    f.read(stream);
    // The second report must update the record found by address; taking a new one would leave two.
    EXPECT_EQ(f.traffic().active_count(), 1);
    ASSERT_NE(f.traffic().traffic_find(0x123456), nullptr);
    EXPECT_STREQ(f.traffic().traffic_find(0x123456)->callsign, "SECOND");
}

TEST(LinkReader, ReportsThatDoNotDecodeLeaveThePoolWhole) {
    ReaderFixture f;
    Bytes stream;
    // Twice as many failures of each kind as the pool has records. If a failed decode kept its
    // record, the pool would run dry well before the end.
    for (int i = 0; i < 2 * TrafficStore::kPoolSize; ++i) {
        append(stream, bad_parity_1090());
        append(stream, short_traffic_report());
    }
    f.read(stream);
    // Two rejected messages a round for 2 * kPoolSize rounds.
    EXPECT_EQ(f.counters().rejected_content, 4u * TrafficStore::kPoolSize);
    EXPECT_EQ(f.traffic().active_count(), 0);
    // Every record is still free: a full pool of distinct targets fits.
    stream.clear();
    for (std::uint32_t a = 1; a <= TrafficStore::kPoolSize; ++a)
        append(stream, report_frame(MSG_TRAFFIC_REP, a));
    f.read(stream);
    EXPECT_EQ(f.traffic().active_count(), TrafficStore::kPoolSize);
    EXPECT_TRUE(f.traffic().invariants_hold());
}

TEST(LinkReader, AcceptedFrameSwitchesOutputOnAndResetsActivity) {
    ReaderFixture f;
    LinkFraming& link = f.in->link;
    // Brings the activity count to 3, so that a reset to 0 can be told from no change.
    for (int i = 0; i < 3; ++i)
        link.link_activity_tick(kLinkLostSeconds);
    const std::string text = "$GPRMC,1,2,3*00\r\n";
    f.read(Bytes(text.begin(), text.end()));
    EXPECT_FALSE(link.output_switch());
    EXPECT_EQ(f.counters().frames, 0u);
    EXPECT_EQ(link.assembler().flags(), 0) << "the ended line's flag is cleared";
    // A rejected frame changes neither; an accepted one both.
    f.read(short_traffic_report());
    EXPECT_FALSE(link.output_switch());
    EXPECT_EQ(link.link_activity(), 3);
    f.read(report_frame(MSG_TRAFFIC_REP, 0x777777));
    EXPECT_TRUE(link.output_switch());
    EXPECT_EQ(link.link_activity(), 0);
}

TEST(LinkReader, CadenceReadsEvery200MsAndUpkeepAgesUnrefreshedTargets) {
    ReaderFixture f;
    f.source.queue(report_frame(MSG_TRAFFIC_REP, 0x4D4D4D));
    // Ten ticks make 200 ms, so after nine the reader has not yet run and the frame still waits in
    // the source.
    f.run_ticks(9);
    EXPECT_EQ(f.counters().bytes, 0u);
    f.run_ticks(1);
    EXPECT_EQ(f.counters().accepted, 1u);
    ASSERT_NE(f.traffic().traffic_find(0x4D4D4D), nullptr);
    // No further report: the target leaves the store at the 13th once-a-second upkeep.
    for (int s = 1; s <= kTrafficAgeLimit; ++s) {
        // Checked before each upkeep, so the target must survive twelve and be gone after the
        // thirteenth.
        EXPECT_NE(f.traffic().traffic_find(0x4D4D4D), nullptr) << s;
        f.in->link.set_second_flag();
        f.read({});
    }
    EXPECT_EQ(f.traffic().traffic_find(0x4D4D4D), nullptr);
}

TEST(LinkReader, NoSourceReadsNothingButStillRunsTheUpkeep) {
    InstrumentFixture f;
    f.in->link.set_second_flag();
    f.in->link_reader.link_reader();
    EXPECT_EQ(f.in->link_reader.counters().bytes, 0u);
    // The reader has already taken the flag, which shows that its once-a-second part ran without a
    // source.
    EXPECT_FALSE(f.in->link.take_second_flag());
}

}  // namespace
}  // namespace orbis::test
