/*
 * Feeds hand-built link messages to the instrument's dispatcher and checks what reaches the
 * navigation record, flight plan, traffic store, alerts and partner state. Builder functions make
 * each message with its check field, and the fixture's take() hands it straight to
 * dispatch_message(), so framing plays no part except in the test that runs the reader. Tests that
 * expect navigation or flight plan data call flight_bag() first, because the dispatcher leaves
 * both alone for another source. Time moves by calling the cadence, and whatever the instrument
 * sends is read back from the memory link.
 */
#include "link/link_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "alerts/alerts.h"
#include "common/angles.h"
#include "core/cadence.h"
#include "link/framing.h"
#include "link/link_reader.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_instruments.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_frames.h"
#include "support/link_peer.h"
#include "traffic/traffic_store.h"
#include "ui/bug_editor.h"

namespace orbis::test {
namespace {

// Zero degrees, for tests that look at idents, kinds or freshness and not at the position.
constexpr Dms kNoMinutes{0, 0, 0, 0};

// An instrument with the demo flight off and an empty traffic store, writing to a memory link.
struct Messages : ::testing::Test, InstrumentFixture {
    Messages() {
        set(CFG_DEMO_MODE, 0);
        // Emptied after the demo is switched off, so that no demo target can come back into the
        // store.
        in->traffic.traffic_init();
        // Each message the instrument sends becomes one entry of wire.written, unframed, so tests
        // can index into it and verify its check directly.
        in->link.attach_writer(&wire);
    }
    // wire is destroyed before the InstrumentFixture base that holds the instrument, so the link
    // must let go of it first or it would keep a pointer to a dead object.
    ~Messages() override { in->link.attach_writer(nullptr); }

    void set(int id, int value) { in->settings.settings_set(id, value); }
    // Returns true only for a message counted as accepted. State sync and handled messages return
    // false although they were acted on, so a test must look at the counters to tell them from a
    // rejection.
    bool take(const Bytes& msg) {
        return in->link_messages.dispatch_message(msg.data(), msg.size(), false, counters);
    }
    // The flight bag feeds the navigation record.
    void flight_bag() {
        set(CFG_SERIAL_3, 1);
        set(CFG_WIRELESS_GPS, 1);
        // The settings above come before the choice of source, and the assert shows that the
        // choice took effect. A failed ASSERT leaves only this helper; the calling test runs on.
        in->nav_source.nav_source_set(NAV_SOURCE_FLIGHT_BAG);
        ASSERT_EQ(in->nav_source.nav_source(), NAV_SOURCE_FLIGHT_BAG);
    }
    // Calls the once-a-second step directly, so n seconds pass without stepping through the ticks
    // in between.
    void seconds(int n) {
        for (int i = 0; i < n; ++i)
            in->cadence.tick_1s();
    }

    // Adds up over the take() calls of one test; a test that expects an exact count for a later
    // message resets it first.
    LinkCounters counters;
    MemoryLink wire;
};

// An ownship report at a position with an integrity of 8 (the builder leaves it 0, which
// carries no position).
Bytes ownship_report(double lat, double lon, float track, std::int32_t altitude = 4500,
                     std::uint32_t speed = 110) {
    ReportValues v;
    v.address = 0xC0FFEE;
    // Positions travel in units of 1e-7 degree: 40.0 becomes 400000000. Rounding, not truncating,
    // keeps a decimal that has no exact double from landing one unit short.
    v.latitude = static_cast<std::int32_t>(std::lround(lat * 1e7));
    v.longitude = static_cast<std::int32_t>(std::lround(lon * 1e7));
    v.altitude = altitude;
    v.ground_speed = speed;
    v.track = track;
    Bytes msg(kReportLength);
    build_report(msg.data(), MSG_OWNSHIP_REP, v);
    // Changing a byte after the message is built makes its check wrong, so the check is computed
    // again below. Without that the dispatcher would count a check failure and never look at the
    // position.
    msg[13] = 0x88;
    frame_check_compute(msg.data(), msg.size());
    return msg;
}

// A fixed position of 41.7 north, 91.5 west; only the address differs between calls.
// build_report() leaves a valid check, so the message can go to take() as it is.
Bytes traffic_report(std::uint32_t address) {
    ReportValues v;
    v.address = address;
    v.latitude = 417000000;
    v.longitude = -915000000;
    v.altitude = 4500;
    Bytes msg(kReportLength);
    build_report(msg.data(), MSG_TRAFFIC_REP, v);
    return msg;
}

// With default values the change mask is 0, which makes the message a request for the instrument's
// state and not a report of the sender's.
Bytes state_sync_message(const StateSyncValues& v) {
    Bytes msg(kStateSyncLength);
    build_state_sync(msg.data(), v);
    return msg;
}

// A FOREFLIGHT flight plan of the given records.
Bytes flight_plan(std::initializer_list<Bytes> records) {
    // Two id bytes, then the records back to back in the order given; the check goes on last
    // because it covers them. The first record ends up at plan index 1.
    Bytes body = {MSG_FOREFLIGHT, FF_FLIGHT_PLAN};
    for (const Bytes& r : records)
        append(body, r);
    return with_check(body);
}

// The leg carries two complete waypoint records, the start first. Swapping them would reverse the
// leg the dispatcher looks for in the plan.
Bytes active_leg(const Bytes& from, const Bytes& to) {
    Bytes body = {MSG_FOREFLIGHT, FF_ACTIVE_LEG};
    append(body, from);
    append(body, to);
    return with_check(body);
}

// The bridge's long identification naming the wireless GPS behind it.
Bytes bridge_identification(const char* gps_name, const char* device = "TETHER") {
    // The zero fill ends both strings. The device name starts at 19 and the GPS name at 39, so a
    // device name must stay under 20 characters to keep its terminator. An empty GPS name copies
    // nothing and leaves its field zero.
    Bytes body(199, 0);
    body[0] = MSG_FOREFLIGHT;
    body[1] = FF_IDENTIFICATION;
    body[2] = 2;
    std::memcpy(body.data() + 19, device, std::strlen(device));
    std::memcpy(body.data() + 39, gps_name, std::strlen(gps_name));
    return with_check(body);
}

Bytes identification(std::uint8_t hardware, std::uint64_t serial) {
    Bytes msg(kIdentificationLong, 0);
    msg[0] = MSG_IDENTIFICATION;
    msg[1] = 1;
    // These three bytes are the version, read back as "1.2.3" in the identity test.
    msg[2] = 1;
    msg[3] = 2;
    msg[4] = 3;
    msg[5] = hardware;
    // Low byte first: for 0x1122334455667788, msg[6] is 0x88 and msg[13] is 0x11.
    for (int i = 0; i < 8; ++i)
        msg[6 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
    // Copies the 15 characters without their terminator; the zero already in the next byte ends
    // the text. The check is computed after the last field is written.
    std::memcpy(msg.data() + 36, "PNR-TETHER-0001", 15);
    frame_check_compute(msg.data(), msg.size());
    return msg;
}

// The dispatcher must add one to exactly one of seven outcome counters per message and return true
// only for the accepted one. State sync is set to 2 because state messages are otherwise counted
// as rejected content.
TEST_F(Messages, EveryFrameCountsOnceByItsOutcome) {
    set(CFG_STATE_SYNC, 2);
    Bytes bad = traffic_report(0x111111);
    // Flips one bit after the check was computed, so the contents no longer match it.
    bad[5] ^= 0x40;
    Bytes heartbeat(kHeartbeatLength);
    build_heartbeat(heartbeat.data(), 0, 0, 0);
    Bytes co(kSensorCoLength);
    build_sensor_co(co.data(), 12, 0);
    Bytes status(kStatusLength);
    build_status(status.data(), StatusValues{});
    StateSyncValues sync;
    // Any set bit will do: a mask of 0 would turn the message into a request.
    sync.change_mask = SYNC_HEADING_BUG;
    // What a partner unit sends besides its state, and this unit's own state coming back.
    Bytes identity_block(kKorvantaIdentityLength);
    build_korvanta_identity(identity_block.data(), kDefaultSerial);
    Bytes partner_identification(kIdentificationLength);
    build_identification(partner_identification.data(), kDefaultSerial);
    Bytes bridge_reset(kKorvantaResetLength);
    build_bridge_reset(bridge_reset.data());
    StateSyncValues own;
    // Filled in by the instrument itself, so the dispatcher sees its own state come back and must
    // not count it as a partner's.
    in->sync.sync_build(own);
    struct Case {
        const char* what;
        Bytes msg;
        bool accepted;
        // A pointer to member, so that each row can name the one counter it expects to move.
        std::uint64_t LinkCounters::*counter;
    };
    const Case cases[] = {
        {"bad check", bad, false, &LinkCounters::check_failures},
        {"below 10", heartbeat, false, &LinkCounters::rejected_id},
        {"above 117", with_check({118, 1, 2}), false, &LinkCounters::rejected_id},
        {"not handled", with_check({MSG_UBX_PASSTHRU, 1, 2}), false, &LinkCounters::rejected_id},
        {"traffic", traffic_report(0x222222), true, &LinkCounters::accepted},
        {"short traffic", with_check({MSG_TRAFFIC_REP, 1, 2, 3}), false,
         &LinkCounters::rejected_content},
        {"TETHER identity", identification(kHardwareTether, 77), true, &LinkCounters::accepted},
        {"other identity", identification(kHardwareKestrel, 77), false,
         &LinkCounters::rejected_content},
        {"CO", co, true, &LinkCounters::accepted},
        {"other sensor", with_check({MSG_SENSOR, 9}), true, &LinkCounters::accepted},
        {"other FOREFLIGHT", with_check({MSG_FOREFLIGHT, 0x55}), true, &LinkCounters::accepted},
        {"KORVANTA status", status, false, &LinkCounters::handled},
        {"KORVANTA identity block", identity_block, false, &LinkCounters::handled},
        {"partner identification", partner_identification, false, &LinkCounters::handled},
        {"bridge reset", bridge_reset, false, &LinkCounters::handled},
        {"short KORVANTA status", with_check({MSG_KORVANTA, 0x41, KV_STATUS, 1, 0}), false,
         &LinkCounters::rejected_content},
        {"state sync", state_sync_message(sync), false, &LinkCounters::state_sync},
        {"own state sync", state_sync_message(own), false, &LinkCounters::own_state_sync},
    };
    for (const Case& c : cases) {
        // Starting each row from zero lets the checks ask for exactly 1, with nothing carried over
        // from the row before.
        counters = LinkCounters{};
        EXPECT_EQ(take(c.msg), c.accepted) << c.what;
        EXPECT_EQ(counters.*c.counter, 1u) << c.what;
        // The sum catches a message counted twice. out_of_range is left out because it is counted
        // on top of state_sync, not in its place.
        const std::uint64_t total =
            counters.check_failures + counters.rejected_id + counters.rejected_content +
            counters.accepted + counters.state_sync + counters.own_state_sync + counters.handled;
        EXPECT_EQ(total, 1u) << c.what;
    }
    counters = LinkCounters{};
    // An empty message with a null pointer must be turned down as bad content, before its id or
    // check is read.
    EXPECT_FALSE(in->link_messages.dispatch_message(nullptr, 0, true, counters));
    EXPECT_EQ(counters.rejected_content, 1u);
}

// A partner that sends nothing but its state does not keep the link alive.
TEST_F(Messages, StateSyncAloneLetsTheLinkGoLost) {
    set(CFG_STATE_SYNC, 2);
    set(CFG_STATE_SYNC_BITS, 0x1FF);
    MemoryLink peer;
    // This test goes through the reader, not take(), because link activity is what it measures.
    in->link_reader.attach_source(&peer);
    StateSyncValues v;
    v.change_mask = SYNC_HEADING_BUG;
    v.heading_bug = 123;
    // One message a second for six seconds, longer than the five silent seconds after which the
    // link counts as lost. If state messages counted as activity, the link would still be up at
    // the end.
    for (int s = 0; s < 6; ++s) {
        peer.queue(framed(state_sync_message(v)));
        run_ticks(Cadence::kTicksPerSecond);
    }
    // peer is a local and dies before the fixture, so the reader must be detached from it here.
    in->link_reader.attach_source(nullptr);
    EXPECT_EQ(in->link_reader.counters().state_sync, 6u);
    EXPECT_EQ(in->link_reader.counters().accepted, 0u);
    EXPECT_EQ(in->bug.bug_get(), 123.0f) << "the messages were applied all the same";
    EXPECT_TRUE(in->link.link_lost());
}

// The track is kept twice: in whole degrees in the traffic record and unrounded in the navigation
// record. Both subtract an easterly variation, so 90 true with about 10 east gives 80 magnetic.
TEST_F(Messages, OwnshipTrackIsMadeMagneticWithTheModelsVariation) {
    flight_bag();
    // About 10 degrees east here; the report's track byte reads back as 90.
    const double lat = 40.0, lon = -111.0;
    // The expected value is computed at altitude 0 while the report gives 4500, so the comparisons
    // below allow 0.01 degree.
    const float variation = Navigation::nav_model_variation(400000000, -1110000000, 0.0f);
    // Guards the numbers of this test: the 80 expected further down holds only while the model
    // gives about 10 degrees here.
    ASSERT_NEAR(variation, 10.0f, 0.5f);
    ASSERT_TRUE(take(ownship_report(lat, lon, 90.0f)));
    const TrafficRecord& own = in->traffic.traffic_ownship();
    ASSERT_TRUE(own.has(TF_TRACK));
    ASSERT_EQ(own.track, 90);
    ASSERT_TRUE(own.has(TF_MAGNETIC_TRACK));
    EXPECT_EQ(own.magnetic_track, 80);
    EXPECT_TRUE(in->nav.nav_magvar_valid());
    EXPECT_NEAR(in->nav.nav_magvar(), variation, 0.01f);
    EXPECT_NEAR(in->nav.nav_track(), 90.0f - variation, 0.01f) << "unrounded in the record";
    EXPECT_NEAR(in->nav.nav_latitude(), 40.0f, 1e-4f);
    EXPECT_EQ(in->nav.nav_ground_speed(), 110);
}

// Other sources keep their own variation and track; a report without any altitude computes no
// variation at all.
TEST_F(Messages, VariationNeedsAnAltitudeAndTheRecordNeedsTheFlightBag) {
    // Without the flight bag as source the traffic record still gets its magnetic track and the
    // position counts as available, but the navigation record is untouched.
    ASSERT_TRUE(take(ownship_report(40.0, -111.0, 90.0f)));
    EXPECT_TRUE(in->traffic.traffic_ownship().has(TF_MAGNETIC_TRACK));
    EXPECT_FALSE(in->nav.nav_magvar_valid());
    EXPECT_FALSE(in->nav.nav_track_valid());
    EXPECT_TRUE(in->link_messages.tether_position_available());

    flight_bag();
    // Empties the store again, so that the report without an altitude does not build on the one
    // before.
    in->traffic.traffic_init();
    // The position is still taken. Only the variation, and the magnetic track that depends on it,
    // stay invalid.
    ASSERT_TRUE(take(ownship_report(40.0, -111.0, 90.0f, kReportAltitudeNone)));
    EXPECT_FALSE(in->nav.nav_magvar_valid());
    EXPECT_FALSE(in->nav.nav_track_valid());
    EXPECT_TRUE(in->nav.nav_position_valid());
}

// The ownship record has two writers: the instrument puts in its own pressure altitude, and a
// report fills in the rest. A report that overwrote the whole record would lose the 8199 until the
// next update.
TEST_F(Messages, OwnshipReportKeepsTheInstrumentsPressureAltitude) {
    in->link_messages.ownship_pressure_altitude_update();
    const std::int32_t own = in->traffic.traffic_ownship().own_pressure_altitude;
    EXPECT_EQ(own, 8199);
    ASSERT_TRUE(take(ownship_report(40.0, -111.0, 90.0f)));
    EXPECT_TRUE(in->traffic.ownship_valid());
    EXPECT_TRUE(in->traffic.traffic_ownship().has(TF_OWN_PRESSURE_ALTITUDE));
    EXPECT_EQ(in->traffic.traffic_ownship().own_pressure_altitude, own);
    EXPECT_EQ(in->traffic.ownship_age(), 0);

    sim.values().altitude_valid = false;
    in->link_messages.ownship_pressure_altitude_update();
    EXPECT_FALSE(in->traffic.traffic_ownship().has(TF_OWN_PRESSURE_ALTITUDE));
    // Losing the altitude clears the flag and also replaces the number, so the old 8199 cannot be
    // read by mistake.
    EXPECT_EQ(in->traffic.traffic_ownship().own_pressure_altitude, 0x7FFFFFFF);
}

// A plan of three waypoints (stored from index 1) ends at the all-zero record; its kinds and
// hemispheres come from the records.
TEST_F(Messages, FlightPlanWaypointsKindsAndHemispheres) {
    flight_bag();
    // Ends the plan. The LATER record behind it must not be stored, or the length below would be 5
    // or more.
    const Bytes zero(16, 0);
    ASSERT_TRUE(
        take(flight_plan({waypoint_record("HD-12", 0xE, {33, 30, 0, 0}, {112, 0, 0, 0}),
                          waypoint_record("h-3", 0xD, {47, 27, 36, 0}, {8, 33, 0, 0}),
                          waypoint_record("HX-1", 0xC, {10, 0, 1, 5000}, {20, 0, 0, 0}), zero,
                          waypoint_record("LATER", 0xF, {1, 0, 0, 0}, {1, 0, 0, 0})})));
    const FlightPlan& fp = in->fp;
    EXPECT_EQ(fp.fp_length(), 4) << "indexes 0 to 3";
    EXPECT_STREQ(fp.fp_ident(1), "HD-12");
    EXPECT_EQ(fp.fp_kind(1), WPT_KIND_HOLD_USER);
    EXPECT_EQ(fp.fp_kind(2), WPT_KIND_HOLD_USER);
    EXPECT_EQ(fp.fp_kind(3), WPT_KIND_GENERAL);
    EXPECT_EQ(fp.fp_sequence_flag(1), 1);
    // Degrees, minutes, seconds and ten-thousandths of a second add up: 33 + 30/60 is 33.5, 47 +
    // 27/60 + 36/3600 is 47.46, and 1 second with 5000 is 1.5 seconds. Code 0xE makes both values
    // negative, 0xD neither, and 0xC only the longitude.
    EXPECT_FLOAT_EQ(fp.fp_latitude(1), -33.5f);
    EXPECT_FLOAT_EQ(fp.fp_longitude(1), -112.0f);
    EXPECT_FLOAT_EQ(fp.fp_latitude(2), 47.46f);
    EXPECT_FLOAT_EQ(fp.fp_longitude(2), 8.55f);
    EXPECT_FLOAT_EQ(fp.fp_latitude(3), static_cast<float>(10.0 + 1.5 / 3600.0));
    EXPECT_FLOAT_EQ(fp.fp_longitude(3), -20.0f);
    EXPECT_TRUE(in->link_messages.flight_plan_received());
    EXPECT_TRUE(in->link_messages.flight_plan_changed());

    // The same plan again changes nothing.
    ASSERT_TRUE(take(active_leg(waypoint_record("HD-12", 0xE, {33, 30, 0, 0}, {112, 0, 0, 0}),
                                waypoint_record("h-3", 0xD, {47, 27, 36, 0}, {8, 33, 0, 0}))));
    // Taking the active leg has cleared the changed mark. The plan sent next must leave it clear,
    // which shows that it was compared with the stored one.
    EXPECT_FALSE(in->link_messages.flight_plan_changed());
    ASSERT_TRUE(take(flight_plan({waypoint_record("HD-12", 0xE, {33, 30, 0, 0}, {112, 0, 0, 0}),
                                  waypoint_record("h-3", 0xD, {47, 27, 36, 0}, {8, 33, 0, 0}),
                                  waypoint_record("HX-1", 0xC, {10, 0, 1, 5000}, {20, 0, 0, 0})})));
    EXPECT_FALSE(in->link_messages.flight_plan_changed());
}

// The kind follows from the ident alone. H- or HD- in either case gives 5, even with nothing after
// the hyphen; another letter, a hyphen left out or one in front gives 0.
TEST_F(Messages, WaypointKinds) {
    flight_bag();
    const struct {
        const char* ident;
        int kind;
    } cases[] = {{"HD-12", 5}, {"hd-12", 5}, {"h-3", 5},  {"H-", 5},
                 {"HX-1", 0},  {"KSEA", 0},  {"HD12", 0}, {"-H", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(take(flight_plan({waypoint_record(c.ident, 0xD, kNoMinutes, kNoMinutes)})));
        EXPECT_EQ(in->fp.fp_kind(1), c.kind) << c.ident;
    }
}

// Without the flight bag as the source only the freshness is noted; an unknown hemisphere gives
// a waypoint without a position rather than a wrong one.
TEST_F(Messages, FlightPlanNeedsTheFlightBagAndAKnownHemisphere) {
    ASSERT_TRUE(take(flight_plan({waypoint_record("KSEA", 0xD, {47, 0, 0, 0}, {122, 0, 0, 0})})));
    EXPECT_TRUE(in->link_messages.flight_plan_received());
    EXPECT_EQ(in->fp.fp_length(), 0);
    flight_bag();
    // The codes used for good records here, 0xC to 0xF, have their upper two bits set; 0x3 has
    // them clear. The waypoint is still stored, so those after it would keep their indexes.
    ASSERT_TRUE(take(flight_plan({waypoint_record("BAD", 0x3, {47, 0, 0, 0}, {122, 0, 0, 0})})));
    EXPECT_STREQ(in->fp.fp_ident(1), "BAD");
    EXPECT_FALSE(in->fp.fp_has_position(1));
}

// Guidance along the bridge's active leg. While the leg message is fresh the position does not
// sequence the plan; after it, the search starts at the active leg, or at the first leg when the
// plan has changed.
TEST_F(Messages, PositionsGuideAlongTheActiveLegAndSequenceThePlan) {
    // The plan runs north from A to B along 10 east, then east from B to C along 41 north. The
    // test position, 40.5 north and 10 east, lies halfway along the first leg.
    flight_bag();
    const Bytes a = waypoint_record("AAAAA", 0xD, {40, 0, 0, 0}, {10, 0, 0, 0});
    const Bytes b = waypoint_record("BBBBB", 0xD, {41, 0, 0, 0}, {10, 0, 0, 0});
    const Bytes c = waypoint_record("CCCCC", 0xD, {41, 0, 0, 0}, {11, 0, 0, 0});
    const Bytes c2 = waypoint_record("CCCCC", 0xD, {41, 0, 0, 0}, {12, 0, 0, 0});
    ASSERT_TRUE(take(flight_plan({a, b, c})));
    ASSERT_TRUE(take(active_leg(b, c)));
    EXPECT_EQ(in->fp.fp_from_index(), 2);
    EXPECT_EQ(in->fp.fp_to_index(), 3);
    // Beside the first leg, but the bridge's leg stands.
    ASSERT_TRUE(take(ownship_report(40.5, 10.0, 0.0f)));
    EXPECT_EQ(in->fp.fp_from_index(), 2);
    ASSERT_TRUE(in->nav.nav_dtk_valid());
    // The desired track is stored magnetic, so adding the variation gives the true course. It is
    // 89.7 and not 90 because the great circle between two points on 41 north starts slightly
    // toward the pole.
    EXPECT_NEAR(wrap360(in->nav.nav_dtk() + in->nav.nav_magvar()), 89.7f, 0.5f);
    EXPECT_TRUE(in->nav.nav_distance_valid());

    // Uses up the three seconds for which an active leg message stays fresh; from here on
    // positions may sequence the plan.
    seconds(3);
    ASSERT_TRUE(take(flight_plan({a, b, c})));
    ASSERT_TRUE(take(ownship_report(40.5, 10.0, 0.0f)));
    EXPECT_EQ(in->fp.fp_from_index(), 2) << "searched from the active leg on";

    // C moves one degree east, which makes this a changed plan although its idents are the same.
    ASSERT_TRUE(take(flight_plan({a, b, c2})));
    EXPECT_TRUE(in->link_messages.flight_plan_changed());
    ASSERT_TRUE(take(ownship_report(40.5, 10.0, 0.0f)));
    // The first position after the change clears the mark, so the next one searches from the
    // active leg again.
    EXPECT_FALSE(in->link_messages.flight_plan_changed());
    EXPECT_EQ(in->fp.fp_from_index(), 1);
    EXPECT_EQ(in->fp.fp_to_index(), 2);
    // Half a degree of latitude is 30 nautical miles to B, and a position on the leg's own
    // meridian has no cross-track error.
    EXPECT_NEAR(in->nav.nav_distance(), 30.0f, 0.5f);
    EXPECT_NEAR(in->nav.nav_xtk(), 0.0f, 0.1f);
}

TEST_F(Messages, TetherIdentityFromItsIdentification) {
    char version[16];
    // Before an identification arrives the version is an empty string, not leftover bytes in the
    // caller's buffer.
    in->link_messages.tether_version_text(version);
    EXPECT_STREQ(version, "");
    ASSERT_TRUE(take(identification(kHardwareTether, 0x1122334455667788ull)));
    ASSERT_TRUE(in->link_messages.tether_identity_present());
    EXPECT_EQ(in->link_messages.tether_identity().serial, 0x1122334455667788ull);
    EXPECT_STREQ(in->link_messages.tether_text(), "PNR-TETHER-0001");
    in->link_messages.tether_version_text(version);
    EXPECT_STREQ(version, "1.2.3");
    // A serial of all zero bits or all one bits is accepted as a message but gives no version
    // text. The braces give both list entries the same 64-bit type.
    for (std::uint64_t serial : {std::uint64_t{0}, ~std::uint64_t{0}}) {
        ASSERT_TRUE(take(identification(kHardwareTether, serial)));
        in->link_messages.tether_version_text(version);
        EXPECT_STREQ(version, "") << serial;
    }
}

// The reading lasts five once-a-second steps: still there after four, gone at the fifth. The alert
// sources must drop it at the same step, or an old level could go on feeding the alert.
TEST_F(Messages, CarbonMonoxideReadingStaysFiveSeconds) {
    Bytes co(kSensorCoLength);
    build_sensor_co(co.data(), 260, 2);
    ASSERT_TRUE(take(co));
    EXPECT_TRUE(in->link_messages.co_present());
    EXPECT_EQ(in->link_messages.co_reading().level, 260);
    EXPECT_EQ(in->link_messages.co_reading().state, 2);
    EXPECT_TRUE(in->alerts.sources().co_fitted);
    EXPECT_EQ(in->alerts.sources().co_ppm, 260);
    seconds(4);
    EXPECT_TRUE(in->link_messages.co_present());
    seconds(1);
    EXPECT_FALSE(in->link_messages.co_present());
    EXPECT_FALSE(in->alerts.sources().co_fitted);
}

// Each housekeeping call raises the level by one, from 0 to 180, and then starts over: call 181
// gives 180 and call 182 gives 0. The loop runs just far enough to see the wrap.
TEST_F(Messages, DemoFlightStepsTheCarbonMonoxideLevel) {
    set(CFG_DEMO_MODE, 85);
    for (int i = 0; i < 182; ++i) {
        in->link_messages.link_housekeeping();
        EXPECT_EQ(in->link_messages.co_reading().level, i % 181) << i;
    }
}

TEST_F(Messages, NewWirelessGpsRaisesItsAlertAndDropsTheOldData) {
    flight_bag();
    // Plants a cross-track error and a plan, so that there is old data to lose when the new name
    // arrives.
    in->nav.nav_set_xtk(1.0f);
    in->fp.fp_set_length(3);
    ASSERT_TRUE(take(bridge_identification("iPad Pro")));
    EXPECT_STREQ(in->link_messages.wireless_gps_name(), "iPad Pro");
    EXPECT_STREQ(in->alerts.sources().wireless_gps_name, "iPad Pro");
    EXPECT_EQ(in->alerts.alert_active(ALERT_NEW_WIRELESS_GPS), 1);
    EXPECT_FALSE(in->nav.nav_xtk_valid());
    EXPECT_EQ(in->fp.fp_length(), 0);

    // The same name again, or another device's, changes nothing.
    in->alerts.alerts_clear_all();
    // Put back after the drop above, so that a second, unwanted drop would show. The call takes
    // the last index, so 3 reads back as a length of 4.
    in->fp.fp_set_length(3);
    ASSERT_TRUE(take(bridge_identification("iPad Pro")));
    ASSERT_TRUE(take(bridge_identification("Other", "TETHER2")));
    EXPECT_EQ(in->alerts.alert_active(ALERT_NEW_WIRELESS_GPS), 0);
    EXPECT_EQ(in->fp.fp_length(), 4);
    // No name at all is stored quietly.
    ASSERT_TRUE(take(bridge_identification("")));
    EXPECT_STREQ(in->link_messages.wireless_gps_name(), "");
    EXPECT_EQ(in->alerts.alert_active(ALERT_NEW_WIRELESS_GPS), 0);
    EXPECT_EQ(in->fp.fp_length(), 4);
}

// A change mask of 0 asks for our state: the enabled items go back at once.
TEST_F(Messages, StateSyncRequestIsAnsweredAtOnce) {
    set(CFG_STATE_SYNC_BITS, SYNC_HEADING_BUG | SYNC_OBS | SYNC_BARO);
    // Makes the heading bug a known value that the reply must carry and the request must not
    // overwrite.
    in->bug.bug_set(275.0f);
    StateSyncValues request;
    request.heading_bug = 0xFFFF;  // also "none": must not be applied
    EXPECT_FALSE(take(state_sync_message(request)));
    EXPECT_TRUE(wire.written.empty()) << "ignored unless the partner is on this link";
    EXPECT_EQ(counters.rejected_content, 1u);

    set(CFG_STATE_SYNC, 2);
    EXPECT_FALSE(take(state_sync_message(request)));
    // Exactly one reply, written during the dispatch itself and without waiting for
    // periodic_send().
    ASSERT_EQ(wire.written.size(), 1u);
    StateSyncValues reply;
    ASSERT_TRUE(read_state_sync(wire.written[0].data(), wire.written[0].size(), reply));
    EXPECT_TRUE(frame_check_verify(wire.written[0].data(), wire.written[0].size()));
    EXPECT_EQ(reply.change_mask, SYNC_HEADING_BUG | SYNC_OBS) << "the baro was never set here";
    EXPECT_EQ(reply.heading_bug, 275);
    EXPECT_EQ(reply.oat, 9999);
    // Nothing is left marked as changed, so the periodic set has no reason to send the same state
    // once more.
    EXPECT_EQ(in->sync.sync_local_changes(), 0);
    EXPECT_EQ(in->bug.bug_get(), 275.0f);
}

// With no item enabled a request has nothing to answer: an answer would be a request itself,
// and two units would trade them at every reader pass.
TEST_F(Messages, StateSyncRequestWithNothingEnabledIsNotAnswered) {
    set(CFG_STATE_SYNC, 2);
    set(CFG_STATE_SYNC_BITS, 0);
    EXPECT_FALSE(take(state_sync_message(StateSyncValues{})));
    // The request was recognised and counted; only the reply is held back.
    EXPECT_EQ(counters.state_sync, 1u);
    EXPECT_TRUE(wire.written.empty());
}

// A partner's selected altitude beyond 0 .. 25000 is neither taken nor stored in setting 5; the
// link counts it.
TEST_F(Messages, OutOfRangeStateSyncValuesAreCounted) {
    set(CFG_STATE_SYNC, 2);
    set(CFG_STATE_SYNC_BITS, SYNC_SELECTED_ALTITUDE | SYNC_HEADING_BUG);
    const int stored = in->settings.settings_get(CFG_ALT_BUG);
    // Starts from the instrument's present values, so the altitude and heading bug are the only
    // differences.
    StateSyncValues v = in->sync.sync_values();
    v.change_mask = SYNC_SELECTED_ALTITUDE | SYNC_HEADING_BUG;
    v.heading_bug = 77;
    // Covers just below zero, far above the limit and both ends of the 32-bit range, where
    // careless arithmetic would overflow.
    for (const std::int32_t feet : {INT32_MIN, -100, 99999900, 2147483600}) {
        v.selected_altitude = feet;
        counters = LinkCounters{};
        EXPECT_FALSE(take(state_sync_message(v)));
        EXPECT_EQ(counters.state_sync, 1u) << feet;
        EXPECT_EQ(counters.out_of_range, 1u) << feet;
        EXPECT_EQ(in->settings.settings_get(CFG_ALT_BUG), stored) << feet;
        EXPECT_EQ(in->air_instruments.select().selected_altitude(), stored) << feet;
        // One bad value does not spoil the message: the heading bug beside it is still applied.
        EXPECT_EQ(in->bug.bug_get(), 77.0f) << feet;
    }
}

TEST_F(Messages, FreshnessCountsDownOnceASecond) {
    flight_bag();
    ASSERT_TRUE(take(ownship_report(40.0, -111.0, 90.0f)));
    ASSERT_TRUE(take(flight_plan({waypoint_record("A", 0xD, kNoMinutes, kNoMinutes)})));
    ASSERT_TRUE(take(active_leg(waypoint_record("A", 0xD, kNoMinutes, kNoMinutes),
                                waypoint_record("A", 0xD, kNoMinutes, kNoMinutes))));
    // A reference to the live counts, so the checks further down see them run down.
    const LinkFreshness& f = in->link_messages.freshness();
    EXPECT_EQ(f.position, 5u);
    EXPECT_EQ(f.flight_plan, 5u);
    EXPECT_EQ(f.active_leg, 3u);
    seconds(3);
    EXPECT_EQ(f.position, 2u);
    EXPECT_EQ(f.active_leg, 0u);
    // Eight seconds in all, more than the largest count. The counts are unsigned and must stop at
    // 0; wrapping round would make old data look fresh.
    seconds(5);
    EXPECT_FALSE(in->link_messages.tether_position_available());
    EXPECT_FALSE(in->link_messages.flight_plan_received());
}

// Reduces each message to one number for comparing sequences. KORVANTA messages become 1000 plus
// their subtype, beyond the range of a one-byte id. The subtype is byte 2 when byte 1 is 0x41,
// otherwise byte 5.
std::vector<int> ids_of(const std::vector<Bytes>& written) {
    std::vector<int> ids;
    for (const Bytes& m : written)
        ids.push_back(m[0] == MSG_KORVANTA ? 1000 + (m[1] == 0x41 ? m[2] : m[5]) : m[0]);
    return ids;
}

// Identity block first, the status with a peer on serial 3, the state with a partner there,
// the identification every fifth call.
TEST_F(Messages, PeriodicSendSet) {
    constexpr int kIdentity = 1000 + KV_IDENTITY;
    constexpr int kStatus = 1000 + KV_STATUS;
    constexpr int kSync = 1000 + KV_STATE_SYNC;
    set(CFG_SERIAL_3, 0);
    for (int i = 0; i < 6; ++i)
        in->link_messages.periodic_send();
    // Six calls send the identity block once and the identification twice, on calls 1 and 6.
    EXPECT_EQ(ids_of(wire.written),
              (std::vector<int>{kIdentity, MSG_IDENTIFICATION, MSG_IDENTIFICATION}));
    wire.written.clear();
    set(CFG_SERIAL_3, 2);
    set(CFG_STATE_SYNC, 2);
    set(CFG_STATE_SYNC_BITS, SYNC_HEADING_BUG);
    // One mark gives one state message: the first of the two calls sends it and the second has
    // only the status. Both fall between identifications, the next being due on call 11.
    in->sync.sync_mark(SYNC_HEADING_BUG);
    in->link_messages.periodic_send();
    in->link_messages.periodic_send();
    EXPECT_EQ(ids_of(wire.written), (std::vector<int>{kStatus, kSync, kStatus}));
    for (const Bytes& m : wire.written)
        EXPECT_TRUE(frame_check_verify(m.data(), m.size()));
}

// The simulator runs the periodic set only for a partner on this link.
TEST_F(Messages, SimulatorSendsOnlyToAStatePartner) {
    // Three seconds are enough to show that the once-a-second step sends nothing by itself.
    seconds(3);
    EXPECT_TRUE(wire.written.empty());
    set(CFG_SERIAL_3, 3);
    set(CFG_STATE_SYNC, 2);
    seconds(1);
    EXPECT_FALSE(wire.written.empty());
}

TEST_F(Messages, ResetTetherOnlyWithATetherOnSerialThree) {
    for (int serial3 : {0, 1, 2, 3}) {
        wire.written.clear();
        set(CFG_SERIAL_3, serial3);
        in->link_messages.reset_tether();
        // The empty test comes first because without a tether there may be no message to index.
        const bool sent = !wire.written.empty() && wire.written[0][2] == KV_BRIDGE_RESET;
        EXPECT_EQ(sent, serial3 == 1 || serial3 == 3) << serial3;
    }
}

}  // namespace
}  // namespace orbis::test
