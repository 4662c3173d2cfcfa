/*
 * Drives the Kestrel through a fake packet channel and an in-memory serial port, then checks the
 * navigation, radio, flight plan and sync records it feeds and the packets it sends. Small
 * builders compose 32-bit words and wrap them in packets. The word and message tests hand packets
 * straight to kestrel_packet(); the reader test queues them, so delivery depends on the serial-1
 * setting and on bytes at the port. State builds up within a test: words are stored until a check
 * arrives, periodic calls are counted and sent packets pile up until cleared.
 */
#include "link/kestrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "link/framing.h"
#include "link/link_messages.h"
#include "link/nav_radio.h"
#include "nav/autopilot.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_frames.h"
#include "support/link_peer.h"
#include "traffic/traffic_store.h"
#include "ui/bug_editor.h"

namespace orbis::test {
namespace {

constexpr std::uint32_t kSsmNormal = 3;

// Channel 4 as a queue of packets each way.
struct Channel : PacketChannel {
    // With nothing queued it returns false and leaves buf and n untouched. A packet longer than
    // capacity is cut to fit and its tail is lost, since the whole packet leaves the queue.
    bool packet_receive(std::uint8_t* buf, std::size_t capacity, std::size_t& n) override {
        if (incoming.empty()) return false;
        const Bytes p = incoming.front();
        incoming.pop_front();
        n = p.size() < capacity ? p.size() : capacity;
        std::memcpy(buf, p.data(), n);
        return true;
    }
    void packet_send(const std::uint8_t* data, std::size_t n) override {
        sent.emplace_back(data, data + n);
    }
    // The sub-type is at byte 2 when byte 1 is 0x41, and otherwise at byte 5, as korvanta() lays
    // it out.
    int count(std::uint8_t subtype) const {
        int k = 0;
        for (const Bytes& p : sent)
            k += p[0] == MSG_KORVANTA && (p[1] == 0x41 ? p[2] : p[5]) == subtype;
        return k;
    }
    std::deque<Bytes> incoming;
    std::vector<Bytes> sent;
};

// A BNR word: the value's two's-complement field of `width` bits ending at bit 28.
std::uint32_t bnr_word(int label, int width, std::int32_t value, std::uint32_t ssm = kSsmNormal) {
    // The unsigned cast and the mask keep the low width bits of a negative value. For -1024 in 13
    // bits the field is 0x1C00, and the shift of 16 below makes it 0x1C000000, with the sign in
    // bit 28.
    const std::uint32_t field = static_cast<std::uint32_t>(value) & ((1u << width) - 1);
    return static_cast<std::uint32_t>(label) | field << (29 - width) | ssm << 29;
}

std::uint32_t word(int label, std::uint32_t bits, std::uint32_t ssm = kSsmNormal) {
    return static_cast<std::uint32_t>(label) | bits | ssm << 29;
}

// A KORVANTA long-header packet of the sub-type with the payload from byte 8 and a check.
Bytes korvanta(std::uint8_t subtype, const Bytes& payload, std::uint8_t version = 1) {
    // Payload index i becomes packet byte i + 8, which matters when a test fills in a payload by
    // index.
    Bytes p = {MSG_KORVANTA, 0, 0, 0, 0x41, subtype, version, 0};
    append(p, payload);
    return with_check(p);
}

// The word travels low byte first, so its label is packet byte 8 and its SSM is in byte 11.
Bytes arinc_packet(std::uint32_t w) {
    return korvanta(KV_ARINC_WORD,
                    {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                     static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 24)});
}

// The channel and port are members, and C++ destroys members before bases, so what
// InstrumentFixture holds outlives them. The destructor therefore has to detach both first.
struct KestrelTest : ::testing::Test, InstrumentFixture {
    KestrelTest() {
        set(CFG_DEMO_MODE, 0);
        in->kestrel.attach_channel(&channel);
        in->kestrel.attach_port(&port);
    }
    ~KestrelTest() override {
        in->kestrel.attach_channel(nullptr);
        in->kestrel.attach_port(nullptr);
    }
    void set(int id, int value) { in->settings.settings_set(id, value); }
    void packet(const Bytes& p) { in->kestrel.kestrel_packet(p.data(), p.size()); }
    void arinc(std::uint32_t w) { packet(arinc_packet(w)); }
    Kestrel& kestrel() { return in->kestrel; }
    Navigation& nav() { return in->nav; }
    Channel channel;
    MemoryLink port;
};

TEST_F(KestrelTest, ReaderRunsOnlyForAKestrelOnSerialOne) {
    in->traffic.traffic_init();
    set(CFG_SERIAL_1, 4);
    port.queue(report_frame(MSG_TRAFFIC_REP, 0x424242));
    channel.incoming.push_back(arinc_packet(bnr_word(0116, 19, 2048)));
    kestrel().kestrel_reader();
    EXPECT_FALSE(kestrel().reader_enabled());
    EXPECT_EQ(port.bytes.size(), report_frame(MSG_TRAFFIC_REP, 0x424242).size());
    EXPECT_EQ(channel.incoming.size(), 1u);

    set(CFG_SERIAL_1, 5);
    // The ticks come before the reader, so the zero expected below shows that bytes on this port
    // do not count as activity on the bridge link.
    for (int i = 0; i < 3; ++i)
        in->link.link_activity_tick(kLinkLostSeconds);
    in->link.set_output_switch(false);
    kestrel().kestrel_reader();
    EXPECT_TRUE(kestrel().reader_enabled());
    EXPECT_NE(in->traffic.traffic_find(0x424242), nullptr);
    EXPECT_EQ(in->link.link_activity(), 0);
    EXPECT_FALSE(in->link.output_switch()) << "the bridge link's switch is not this port's";
    EXPECT_EQ(kestrel().counters().accepted, 1u);
    EXPECT_TRUE(channel.incoming.empty());
    EXPECT_FLOAT_EQ(nav().nav_xtk(), -1.0f);

    // Packets wait until the port has delivered a byte.
    channel.incoming.push_back(arinc_packet(bnr_word(0116, 19, -4096)));
    // The call before consumed the report, so the port has no byte to give now and the packet
    // stays queued.
    kestrel().kestrel_reader();
    EXPECT_EQ(channel.incoming.size(), 1u);
}

// Label 114 at 0x0400 is 45 degrees true; with 10 degrees east the desired track is 35.
// Label 116 counts right of course negative: +2048 (1 NM) is stored as -1.
TEST_F(KestrelTest, LabelExamples) {
    // The 13-bit field counts 180/4096 degrees a step: 1024 steps are 45 degrees, and taking off
    // 10 degrees east leaves 35.
    nav().nav_set_magvar(10.0f);
    arinc(bnr_word(0114, 13, 0x0400));
    EXPECT_TRUE(nav().nav_dtk_valid());
    EXPECT_FLOAT_EQ(nav().nav_dtk(), 35.0f);
    arinc(bnr_word(0116, 19, 2048));
    EXPECT_FLOAT_EQ(nav().nav_xtk(), -1.0f);
    arinc(bnr_word(0116, 19, 2048, 0));
    EXPECT_FALSE(nav().nav_xtk_valid()) << "any other SSM invalidates";
}

// All the words go to one instrument and each value is read right after its own word, so state
// left by earlier rows is still there for later ones.
TEST_F(KestrelTest, LabelsIntoTheNavigationAndVlocRecords) {
    struct Case {
        const char* what;
        std::uint32_t word;
        float (*value)(Instrument&);
        float expected;
    };
    // The step depends on the label and the width. Angles spread 180 degrees over half the field:
    // -1024 of 4096 is -45, read as 315, and 1024 of 16384 is 11.25. Distance and speed count
    // eighths, so 100 gives 12.5 and 960 gives 120. Label 222 comes out reversed: 45 degrees is
    // stored as 225.
    const Case cases[] = {
        {"115 bearing", bnr_word(0115, 13, -1024),
         [](Instrument& i) { return i.nav.nav_waypoint_bearing(); }, 315.0f},
        {"117 vdev", bnr_word(0117, 15, -250), [](Instrument& i) { return i.nav.nav_vdev(); },
         -250.0f},
        {"121 roll", bnr_word(0121, 15, 1024),
         [](Instrument& i) { return i.nav.nav_roll_steering(); }, 11.25f},
        {"147 magvar", bnr_word(0147, 13, -512), [](Instrument& i) { return i.nav.nav_magvar(); },
         -22.5f},
        {"251 distance", bnr_word(0251, 16, 100),
         [](Instrument& i) { return i.nav.nav_distance(); }, 12.5f},
        {"310 latitude", bnr_word(0310, 21, 1 << 18),
         [](Instrument& i) { return i.nav.nav_latitude(); }, 45.0f},
        {"311 longitude", bnr_word(0311, 21, -(1 << 19)),
         [](Instrument& i) { return i.nav.nav_longitude(); }, -90.0f},
        {"312 speed", bnr_word(0312, 16, 960),
         [](Instrument& i) { return i.nav.nav_ground_speed_raw(); }, 120.0f},
        {"326 lateral scale", bnr_word(0326, 19, 4096),
         [](Instrument& i) { return i.nav.nav_lateral_scale(); }, 2.0f},
        {"327 vertical scale", bnr_word(0327, 16, 1600),
         [](Instrument& i) { return i.nav.nav_vertical_scale(); }, 100.0f},
        {"173 localizer", bnr_word(0173, 13, -1587),
         [](Instrument& i) { return i.vloc.vloc_lateral_dev(); }, -1.0f},
        {"174 glideslope", bnr_word(0174, 13, 896),
         [](Instrument& i) { return i.vloc.vloc_gs_dev(); }, 1.0f},
        {"222 VOR", bnr_word(0222, 13, 1024),
         [](Instrument& i) { return i.vloc.vloc_vor_bearing(); }, 225.0f},
    };
    for (const Case& c : cases) {
        arinc(c.word);
        EXPECT_NEAR(c.value(*in), c.expected, 0.01f) << c.what;
    }
    EXPECT_TRUE(nav().nav_gps_valid());
    EXPECT_EQ(in->vloc.vloc_loc(), 1);
    // SSM 1 is not normal, so this word must clear both the deviation's validity and the localizer
    // flag, although its value is zero.
    arinc(bnr_word(0173, 13, 0, 1));
    EXPECT_FALSE(in->vloc.vloc_lateral_dev_valid());
    EXPECT_EQ(in->vloc.vloc_loc(), 0);
}

TEST_F(KestrelTest, TrackNeedsTheVariationAndDiscretesTakeSsmZero) {
    // With no variation known the first word leaves the track invalid. A variation of zero counts
    // as known, but the track word has to be sent again after it.
    arinc(bnr_word(0313, 13, 1024));
    EXPECT_FALSE(nav().nav_track_valid());
    arinc(bnr_word(0147, 13, 0));
    arinc(bnr_word(0313, 13, 1024));
    EXPECT_FLOAT_EQ(nav().nav_track(), 45.0f);
    // Label 275: FROM bit 23, waypoint alert bit 10, message alert bit 26.
    arinc(word(0275, 1u << 23 | 1u << 10, 0));
    EXPECT_TRUE(nav().nav_from_valid());
    EXPECT_EQ(nav().nav_from(), 1);
    EXPECT_TRUE(nav().nav_wpt_alert());
    EXPECT_FALSE(nav().nav_msg_alert());
    arinc(word(0275, 0, 1));
    EXPECT_FALSE(nav().nav_from_valid());
    // Label 261: mode 24-26, phase 16-18, flags 19-22, LOI 23.
    arinc(word(0261, 5u << 24 | 2u << 16 | 0x9u << 19 | 1u << 23));
    ASSERT_TRUE(nav().nav_status_valid());
    EXPECT_EQ(nav().nav_status().mode, 5);
    EXPECT_EQ(nav().nav_status().phase, 2);
    // 0x9 sets bits 19 and 22, the two ends of the field, and LOI is the next bit up, so a field
    // cut one bit too wide or too narrow shows.
    EXPECT_EQ(nav().nav_status().flags, 0x9);
    EXPECT_TRUE(nav().nav_status().loi);
}

// With the flight bag as the source the navigator's words are ignored; the radio's and the
// selected course are not.
TEST_F(KestrelTest, FlightBagSourceKeepsOnlyTheRadioWords) {
    set(CFG_SERIAL_3, 1);
    set(CFG_WIRELESS_GPS, 1);
    in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
    in->obs.obs_set_auto(true);
    arinc(bnr_word(0116, 19, 2048));
    arinc(bnr_word(0310, 21, 1 << 18));
    arinc(bnr_word(0100, 13, 2048));
    arinc(bnr_word(0222, 13, 0));
    EXPECT_FALSE(nav().nav_xtk_valid());
    EXPECT_FALSE(nav().nav_position_valid());
    EXPECT_EQ(in->obs.obs_course(), 90.0f);
    EXPECT_EQ(in->nav_radio.course(), 90);
    EXPECT_FLOAT_EQ(in->vloc.vloc_vor_bearing(), 180.0f);
    // Only with the KESTREL as the GPS source at all.
    set(CFG_GPS_NAV_SRC, 0);
    // This word would select 45 degrees; the course staying at 90 shows it was ignored.
    arinc(bnr_word(0100, 13, 1024));
    EXPECT_EQ(in->obs.obs_course(), 90.0f);
}

TEST_F(KestrelTest, PlanLengthAndActiveLegWords) {
    // The length is one more than the field at bit 8, so 4 gives 5. The same field with SSM 1
    // gives 0 at the end of the test.
    arinc(word(0074, 4u << 8));
    EXPECT_EQ(in->fp.fp_length(), 5);
    // From 12 (tens in 16-19, units in 24-27), to 13 (tens 12-15, units 20-23).
    arinc(word(0075, 1u << 16 | 2u << 24 | 1u << 12 | 3u << 20));
    EXPECT_EQ(in->fp.fp_from_index(), 12);
    EXPECT_EQ(in->fp.fp_to_index(), 13);
    // The digits are all zero here, but with SSM 0 the result must be kNone, not index 0.
    arinc(word(0075, 0, 0));
    EXPECT_EQ(in->fp.fp_from_index(), FlightPlan::kNone);
    arinc(word(0074, 4u << 8, 1));
    EXPECT_EQ(in->fp.fp_length(), 0);
}

// The stored waypoint words make one waypoint when label 113 carries their check.
TEST_F(KestrelTest, WaypointRecordFromTheStoredWords) {
    // The third character fills bits 24-31, where other words carry the SSM, so these words are
    // built without word().
    auto chars = [](char a, char b, char c) {
        return static_cast<std::uint32_t>(a) << 8 | static_cast<std::uint32_t>(b) << 16 |
               static_cast<std::uint32_t>(c) << 24;
    };
    const std::uint32_t words[] = {
        word(0303, 7u << 16 | 3u << 12),  // index 7, kind 3, sequenced (bit 15 clear)
        chars('K', 'S', 'A') | 0304,
        chars('F', ' ', ' ') | 0305,
        (1u << 19) | 0306,  // 90 degrees x 1/2
        0x1C0000u | 0307,   // negative: -0x40000 of 2^21
        word(0330, 0),
        word(0331, 0),
    };
    std::uint32_t sum = 0;
    for (std::uint32_t w : words) {
        arinc(w);
        sum += w >> 8;
    }
    // This is the negated sum in 21 bits, so sum and check add up to zero: a sum of 5 gives
    // 0x1FFFFB, and together they make 0x200000. The shift by 8 left out the labels, and the mask
    // drops what came from above bit 28 of the words, the SSM included.
    const std::uint32_t data = (~(sum - 1)) & 0x1FFFFF;
    // Flipping the lowest bit spoils the check. The stored words must survive this failure, since
    // the right check below works without sending them again.
    arinc(word(0113, (data ^ 1) << 8));
    EXPECT_STREQ(in->fp.fp_ident(7), "") << "wrong check: nothing stored";
    arinc(word(0113, data << 8));
    EXPECT_STREQ(in->fp.fp_ident(7), "KSAF");
    EXPECT_EQ(in->fp.fp_kind(7), 3);
    EXPECT_EQ(in->fp.fp_sequence_flag(7), 1);
    // The label bits count as part of the fraction: 0306 is 198, which adds 180 * 198 / 2^20,
    // about 0.034 degrees, to the 90. That is far above the tolerance, so the expected value has
    // to include it.
    EXPECT_NEAR(in->fp.fp_latitude(7), 180.0 * ((1u << 19) | 0306) / (1u << 20), 1e-4);
    EXPECT_LT(in->fp.fp_longitude(7), 0.0f);
    EXPECT_EQ(in->fp.fp_arc(7), 1) << "a stored label 330 word";
    EXPECT_TRUE(in->link_messages.flight_plan_changed());
    EXPECT_EQ(kestrel().arinc().stored_word(0304), 0u) << "the store is cleared";
}

TEST_F(KestrelTest, ConfigurationQueryEveryTwentiethCallUntilOneArrives) {
    kestrel().kestrel_periodic_send();
    EXPECT_EQ(channel.count(KV_KESTREL_CONFIG), 0) << "reader not enabled yet";
    // Drops what the first call sent, so the 40 status packets counted below are one for each call
    // of the loop.
    channel.sent.clear();
    set(CFG_SERIAL_1, 5);
    kestrel().kestrel_reader();
    for (int i = 1; i <= 40; ++i)
        kestrel().kestrel_periodic_send();
    EXPECT_EQ(channel.count(KV_KESTREL_CONFIG), 2) << "calls 10 and 30";
    EXPECT_EQ(channel.count(KV_STATUS), 40);
    for (const Bytes& p : channel.sent) {
        if (p[5] != KV_KESTREL_CONFIG) continue;
        EXPECT_EQ(p.size(), Kestrel::kConfigSent);
        EXPECT_EQ(p[Kestrel::kCommandAt], 0);
    }
    Bytes config(28, 0);
    config[5] = 2;   // serial-2 device: TETHER
    config[15] = 3;  // serial-4 device (byte 23): TTH+ORBIS
    config[22] = 1;  // "DIGITAL AP" (byte 30)
    packet(korvanta(KV_KESTREL_CONFIG, config));
    EXPECT_TRUE(kestrel().kestrel_configured());
    EXPECT_TRUE(kestrel().kestrel_supplies_bridge());
    EXPECT_TRUE(in->ap.bridge_autopilot());
    channel.sent.clear();
    // Queries come 20 calls apart, so 40 calls in a row could not miss one that was still being
    // sent.
    for (int i = 0; i < 40; ++i)
        kestrel().kestrel_periodic_send();
    EXPECT_EQ(channel.count(KV_KESTREL_CONFIG), 0);
}

TEST_F(KestrelTest, SerialPortRowsSkipTheBridgeDevices) {
    // Values 2 and 3 are the bridge devices, TETHER and TTH+ORBIS, so stepping up from 0 gives 1,
    // 4 and 5 and then stops without wrapping.
    const int up[] = {1, 4, 5};
    kestrel().kestrel_config_set_row(KESTREL_SERIAL_2, 0);
    for (int v : up) {
        EXPECT_TRUE(kestrel().kestrel_config_step(KESTREL_SERIAL_2, +1));
        EXPECT_EQ(kestrel().kestrel_config_value(KESTREL_SERIAL_2), v);
    }
    EXPECT_FALSE(kestrel().kestrel_config_can_step(KESTREL_SERIAL_2, +1));
    EXPECT_STREQ(kestrel().kestrel_config_value_text(KESTREL_SERIAL_2), "NMEA 9600");
    for (int v : {4, 1, 0})
        ASSERT_TRUE(kestrel().kestrel_config_step(KESTREL_SERIAL_2, -1)) << v;
    EXPECT_EQ(kestrel().kestrel_config_value(KESTREL_SERIAL_2), 0);
    EXPECT_FALSE(kestrel().kestrel_config_step(KESTREL_SERIAL_2, -1));
    // Each change went out at once with command 1 and the line word of the device.
    ASSERT_EQ(channel.sent.size(), 7u);
    // The 7 packets are one for setting the row to 0 and three for each direction; the refused
    // step sent none. Do not use this reference after another packet is sent, as the vector may
    // move its elements when it grows.
    const Bytes& last = channel.sent.back();
    EXPECT_EQ(last[Kestrel::kCommandAt], 1);
    // The line word is low byte first from byte 9. The last change went back to 0, so 0x10009
    // belongs to that value.
    EXPECT_EQ(last[9] | last[10] << 8 | last[11] << 16, 0x10009);
    EXPECT_EQ(channel.sent[2][9], 0x01) << "NMEA 4800's line word 0x10001";
    // The other rows and their names.
    kestrel().kestrel_config_set_row(KESTREL_SERIAL_4, 1);  // not offered: ignored
    EXPECT_EQ(kestrel().kestrel_config_value(KESTREL_SERIAL_4), 0);
    kestrel().kestrel_config_step(KESTREL_SERIAL_4, +1);
    EXPECT_STREQ(kestrel().kestrel_config_value_text(KESTREL_SERIAL_4), "TETHER");
    kestrel().kestrel_config_step(KESTREL_RX1_SDI, +1);
    EXPECT_STREQ(kestrel().kestrel_config_value_text(KESTREL_RX1_SDI), "1 PILOT");
    EXPECT_STREQ(Kestrel::kestrel_config_title(KESTREL_TX_SPEED), "429 TX SPEED");
    EXPECT_STREQ(Kestrel::kestrel_config_title(KESTREL_SERIAL_3), " SERIAL 3 ");
}

TEST_F(KestrelTest, IdentityPacketsAndSentences) {
    Bytes id(kIdentificationLong, 0);
    id[0] = MSG_IDENTIFICATION;
    id[4] = 6;  // the kind word 0x25 leaves the count and the first two version bytes 0
    id[5] = kHardwareKestrel;
    std::memcpy(id.data() + 36, "KESTREL-SW-0042", 15);
    packet(id);
    ASSERT_TRUE(kestrel().kestrel_identity_present());
    EXPECT_STREQ(kestrel().kestrel_identity().text, "KESTREL-SW-0042");
    id[5] = kHardwareTether;
    packet(id);
    EXPECT_TRUE(in->link_messages.tether_identity_present());

    const std::string sentence = "$PMRRV25VSAF  ";
    packet(Bytes(sentence.begin(), sentence.end()));
    EXPECT_STREQ(in->nav_radio.station(), "SAF  ");
    // The same kind of sentence behind a four-byte header. It names another station, so the check
    // cannot pass on what the bare sentence left.
    Bytes wrapped = {MSG_NMEA_PASSTHRU, 0, 0, 0};
    const std::string other = "$PMRRV25VABQ  ";
    wrapped.insert(wrapped.end(), other.begin(), other.end());
    packet(wrapped);
    EXPECT_STREQ(in->nav_radio.station(), "ABQ  ");
}

TEST_F(KestrelTest, StateSyncThroughTheKestrel) {
    set(CFG_STATE_SYNC_BITS, SYNC_HEADING_BUG);
    // Left at its defaults, this set of values acts as a request: once sync is on, the same bytes
    // are answered with one state packet.
    StateSyncValues request;
    Bytes msg(kStateSyncLength);
    build_state_sync(msg.data(), request);
    packet(msg);
    EXPECT_TRUE(channel.sent.empty()) << "the partner is not the KESTREL";
    set(CFG_STATE_SYNC, 1);
    packet(msg);
    ASSERT_EQ(channel.count(KV_STATE_SYNC), 1);
    StateSyncValues v;
    v.change_mask = SYNC_HEADING_BUG;
    v.heading_bug = 77;
    build_state_sync(msg.data(), v);
    packet(msg);
    EXPECT_EQ(in->bug.bug_get(), 77.0f);
    // Pending changes go out with the periodic set; so does the steering with the flight bag.
    in->sync.sync_mark(SYNC_HEADING_BUG);
    // Removes the reply to the request, which would otherwise be counted with the periodic state
    // packet.
    channel.sent.clear();
    kestrel().kestrel_periodic_send();
    EXPECT_EQ(channel.count(KV_STATE_SYNC), 1);
    EXPECT_EQ(channel.count(KV_STEERING), 0);
    EXPECT_EQ(channel.sent.back()[0], MSG_IDENTIFICATION) << "call 0";
}

TEST_F(KestrelTest, ResetGoesOnTheChannel) {
    // The packet goes out at once, with no reader call or periodic send. The ASSERT ends the test
    // before sent[0] could be read from an empty list.
    kestrel().kestrel_reset();
    ASSERT_EQ(channel.count(KV_BRIDGE_RESET), 1);
    EXPECT_EQ(channel.sent[0].size(), kKorvantaResetLength);
}

}  // namespace
}  // namespace orbis::test
