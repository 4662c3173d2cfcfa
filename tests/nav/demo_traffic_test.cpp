/*
 * Checks the four traffic targets the demo places around the ownship, from the batch itself to the
 * records in the traffic store. demo_traffic_batch is tested alone with a given position; the
 * later tests run the whole instrument on its cadence, where each batch is built from the drifting
 * ownship position. Batches are written in demo mode 0x55 and stop in 0xAA. Repeated writes must
 * refresh the stored targets, not add to them.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/framing.h"
#include "nav/demo_flight.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "traffic/traffic_store.h"

namespace orbis::test {
namespace {

TEST(DemoTraffic, FourTargetsFromTheirTemplates) {
    struct Expected {
        float lat_offset, lon_offset;
        int own_altitude, track, speed;
        std::uint32_t address;
        int emitter;
        const char* callsign;
    };
    const Expected expected[] = {
        {0.03f, 0.05f, 6000, 300, 94, 5349, 1, "NX211"},
        {0.2f, -0.25f, 8000, 110, 153, 50172145, 2, "N16020"},
        {0.08f, -0.06f, 9000, 10, 238, 51460225, 2, "N51RH"},
        {0.13f, 0.15f, 9500, 200, 92, 50521110, 2, "N269VA"},
    };
    const float lat = 41.708759f;
    const float lon = -91.578018f;
    const DemoTrafficBatch batch = demo_traffic_batch(lat, lon);
    for (int i = 0; i < kDemoTargets; ++i) {
        const TrafficRecord& t = batch.targets[i];
        const Expected& e = expected[i];
        // Positions are in units of 1e-7 degrees: 41.708759 + 0.03 becomes about 417387590. The
        // offset is added in float on purpose, because one float step at this latitude is about 38
        // units and a sum kept in double could miss the tolerance of 1.
        EXPECT_NEAR(t.latitude, (lat + e.lat_offset) * 1e7, 1.0) << i;
        EXPECT_NEAR(t.longitude, (lon + e.lon_offset) * 1e7, 1.0) << i;
        EXPECT_EQ(t.own_pressure_altitude, e.own_altitude) << i;
        EXPECT_EQ(t.magnetic_track, e.track) << i;
        EXPECT_EQ(t.ground_speed, static_cast<std::uint32_t>(e.speed)) << i;
        EXPECT_EQ(t.address, e.address) << i;
        EXPECT_EQ(t.address_type, 0) << i;
        EXPECT_EQ(t.emitter_category, e.emitter) << i;
        EXPECT_EQ(std::string(t.callsign), e.callsign) << i;
        EXPECT_EQ(t.airborne, 1) << i;
        EXPECT_EQ(t.source, kSource1090) << i;
        EXPECT_EQ(t.fix_quality, 4) << i;
        EXPECT_EQ(t.satellites, 6) << i;
        EXPECT_EQ(t.time, 0u) << i;
        EXPECT_EQ(t.vertical_rate, 0) << i;
        EXPECT_EQ(t.alert_status, 0) << i;
        EXPECT_EQ(t.extrapolated, 0) << i;
    }
}

TEST(DemoTraffic, CarriesNoPressureOrGeometricAltitudeAndNoTrueTrack) {
    // The flags are read from the first target only, and the position passed in does not matter to
    // them. The altitude travels as own pressure altitude and the track as magnetic track, so the
    // flags of their ordinary counterparts must stay clear.
    const TrafficRecord t = demo_traffic_batch(0.0f, 0.0f).targets[0];
    for (const std::uint32_t set :
         {TF_MAGNETIC_TRACK, TF_TIME, TF_ADDRESS, TF_POSITION, TF_GROUND_SPEED, TF_CALLSIGN,
          TF_VERTICAL_RATE, TF_ADDRESS_TYPE, TF_EMITTER_CATEGORY, TF_ALERT_STATUS, TF_AIRBORNE,
          TF_EXTRAPOLATED, TF_FIX_QUALITY, TF_SATELLITES, TF_OWN_PRESSURE_ALTITUDE,
          TF_EMERGENCY_CODE})
        EXPECT_NE(t.flags & set, 0u) << set;
    for (const std::uint32_t clear : {TF_PRESSURE_ALTITUDE, TF_GEOMETRIC_ALTITUDE, TF_TRACK})
        EXPECT_EQ(t.flags & clear, 0u) << clear;
}

// Every composed frame and the one-second work write the targets, in demo mode 1 only.
TEST(DemoTraffic, WrittenOnEveryFrameAndEverySecondInDemoModeOne) {
    InstrumentFixture f;
    // Counted as a difference, since setting up the fixture may already have written batches.
    const long before = f.in->demo.traffic_writes();
    f.run_ticks(Cadence::kTicksPerSecond);
    // One write for each tick's frame plus one from the one-second work.
    EXPECT_EQ(f.in->demo.traffic_writes() - before, Cadence::kTicksPerSecond + 1);
    const float lat = f.in->demo.state().ownship_latitude;
    // The tolerance is smaller than one float step of latitude, so the last batch must come from
    // the latitude the flight has now, not from an earlier step.
    EXPECT_NEAR(f.in->demo.last_traffic().targets[0].latitude, (lat + 0.03f) * 1e7, 1.0);
    f.in->settings.settings_set(CFG_DEMO_MODE, 0xAA);
    // Taken after the switch to 0xAA; from here the count must stand still for a full second.
    const long quiet = f.in->demo.traffic_writes();
    f.run_ticks(Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->demo.traffic_writes(), quiet);
}

}  // namespace
}  // namespace orbis::test

namespace orbis::test {
namespace {

// The writes reach the traffic store: four targets, refreshed rather than duplicated, and a
// live link.
TEST(DemoTraffic, TargetsLandInTheTrafficStoreOnce) {
    InstrumentFixture f;
    // Three seconds write every target many times over, which would show up as extra records if a
    // write did not find its earlier one.
    f.run_ticks(3 * Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->traffic.active_count(), kDemoTargets);
    EXPECT_TRUE(f.in->traffic.invariants_hold());
    EXPECT_EQ(f.in->link.link_activity(), 0);
    int found = 0;
    for (const char* callsign : {"NX211", "N16020", "N51RH", "N269VA"}) {
        // The walk does not stop at the first match, so a second record with the same callsign
        // would be counted too.
        for (PooledRecord* r = f.in->traffic.traffic_first(); r != nullptr;
             r = f.in->traffic.traffic_next(r)) {
            if (std::string(r->callsign) == callsign) ++found;
        }
    }
    EXPECT_EQ(found, kDemoTargets);
}

}  // namespace
}  // namespace orbis::test
