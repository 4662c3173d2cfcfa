/*
 * Drives a TrafficStore through the life of its records: taken from a pool, filled, then inserted,
 * merged into an existing target or released. Around that it checks the distances to the ownship,
 * eviction when 200 targets are held, ageing, the status rules and relative altitudes. The ownship
 * is a separate record, filled from a report, from navigation data or from the demo values in
 * OwnshipSources. StoreFixture gives each user a store of its own, and its report method returns
 * the record that stays in the list. Where a test checks the distance of a target, the ownship has
 * to be set before the target is reported.
 */
#include "traffic/traffic_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace orbis {
namespace {

struct StoreFixture {
    StoreFixture() : store(std::make_unique<TrafficStore>()) {}

    // Stores a report the way the link does: take, fill, then update or insert.
    PooledRecord* report(std::uint32_t address, std::int32_t lat = 0, std::int32_t lon = 0,
                         std::uint32_t extra_flags = 0) {
        PooledRecord* rec = store->traffic_take_record();
        rec->address = address;
        rec->flags = TF_ADDRESS | extra_flags;
        // A latitude and longitude of 0, 0 stand for a report without a position, so a test that
        // needs one passes a value other than zero.
        if (lat || lon) {
            rec->latitude = lat;
            rec->longitude = lon;
            rec->flags |= TF_POSITION;
        }
        // With a known address the list keeps the old record and rec just carries the new data, so
        // old is what the caller gets; otherwise rec itself joins the list.
        if (PooledRecord* old = store->traffic_find(address)) {
            store->traffic_update(old, rec);
            return old;
        }
        store->traffic_insert(rec);
        return rec;
    }

    // The address 0xC0FFEE matters to the target count test, which reports a target with the same
    // address.
    void ownship_at(std::int32_t lat, std::int32_t lon) {
        TrafficRecord own;
        own.address = 0xC0FFEE;
        own.latitude = lat;
        own.longitude = lon;
        own.flags = TF_ADDRESS | TF_POSITION | TF_GEOMETRIC_ALTITUDE;
        store->ownship_replace(own, OwnshipSources{});
    }

    std::unique_ptr<TrafficStore> store;
};

TEST(TrafficStore, InitialListsAndInvariants) {
    StoreFixture f;
    EXPECT_EQ(f.store->active_count(), 0);
    EXPECT_EQ(f.store->traffic_first(), nullptr);
    EXPECT_TRUE(f.store->invariants_hold());
    PooledRecord* r = f.store->traffic_take_record();
    EXPECT_EQ(r->index, 0);
    // NaN marks a distance not yet known, which cannot be mistaken for a target at 0 NM.
    EXPECT_TRUE(std::isnan(r->distance));
    EXPECT_TRUE(f.store->invariants_hold());
    // Passing true also demands that no record is out on loan, so it fails while r is taken and
    // holds again after the release.
    EXPECT_FALSE(f.store->invariants_hold(true));  // between messages nothing is on loan
    f.store->traffic_release_record(r);
    f.store->traffic_release_record(r);  // a second release is ignored
    EXPECT_TRUE(f.store->invariants_hold(true));
}

TEST(TrafficStore, The201stTargetEvictsTheFarthest) {
    StoreFixture f;
    f.ownship_at(0, 0);
    // Address 77 is half a degree north, about 30 NM, while the others are at most 0.02 degrees
    // away. It is neither the oldest nor the newest, so its removal shows that distance decides.
    for (std::uint32_t a = 1; a <= 200; ++a)
        f.report(a, static_cast<std::int32_t>(a == 77 ? 5000000 : 1000 * a), 0);
    EXPECT_EQ(f.store->active_count(), 200);
    EXPECT_NEAR(f.store->traffic_find(77)->distance, 30.0f, 0.1f);
    f.report(201, 1000, 1000);
    EXPECT_EQ(f.store->active_count(), 200);
    EXPECT_EQ(f.store->traffic_find(77), nullptr);
    EXPECT_NE(f.store->traffic_find(201), nullptr);
    EXPECT_EQ(f.store->traffic_first()->address, 201u);
    EXPECT_TRUE(f.store->invariants_hold());
}

// With NaN distances no target is the farthest, so the store falls back to the head of the list.
// New records go in at the head, which makes address 200 the victim and not address 1.
TEST(TrafficStore, WithoutOwnshipDistancesAreNaNAndEvictionTakesTheHead) {
    StoreFixture f;
    for (std::uint32_t a = 1; a <= 200; ++a)
        f.report(a, 100000, 100000);
    EXPECT_TRUE(std::isnan(f.store->traffic_first()->distance));
    f.report(201, 1, 1);
    EXPECT_EQ(f.store->traffic_find(200), nullptr);  // the newest, at the head
    EXPECT_NE(f.store->traffic_find(1), nullptr);
    EXPECT_TRUE(f.store->invariants_hold());
}

TEST(TrafficStore, UpdateTakesPresenceFromTheNewReport) {
    StoreFixture f;
    // The target starts with a position, vertical rate and callsign, and an age of 7, so the test
    // can see each of them dropped or reset.
    PooledRecord* t = f.report(5, 10, 10, TF_VERTICAL_RATE | TF_CALLSIGN);
    t->vertical_rate = 500;
    std::strcpy(t->callsign, "ABC");
    t->age = 7;
    PooledRecord* rec = f.store->traffic_take_record();
    rec->address = 5;
    // The new report carries just the address and the track. Flags are replaced and not merged, so
    // values the latest report lacks do not linger as current.
    rec->flags = TF_ADDRESS | TF_TRACK;
    rec->track = 123;
    f.store->traffic_update(t, rec);
    EXPECT_FALSE(t->has(TF_VERTICAL_RATE));
    EXPECT_FALSE(t->has(TF_CALLSIGN));
    EXPECT_FALSE(t->has(TF_POSITION));
    EXPECT_EQ(t->track, 123);
    EXPECT_EQ(t->age, 0);
    EXPECT_EQ(f.store->active_count(), 1);
    EXPECT_TRUE(f.store->invariants_hold());
}

TEST(TrafficStore, AgeingRemovesTargetsAtThirteenSeconds) {
    StoreFixture f;
    f.report(1);
    f.report(2);
    // Twelve calls leave both targets in place. Target 2 is then reported again and starts from
    // age 0, so the thirteenth call removes target 1 alone.
    for (int s = 1; s <= 12; ++s)
        f.store->traffic_age(kTrafficAgeLimit);
    EXPECT_EQ(f.store->active_count(), 2);
    f.report(2);  // refreshed
    f.store->traffic_age(kTrafficAgeLimit);
    EXPECT_EQ(f.store->traffic_find(1), nullptr);
    EXPECT_NE(f.store->traffic_find(2), nullptr);
    EXPECT_EQ(f.store->active_count(), 1);
    EXPECT_TRUE(f.store->invariants_hold());
}

TEST(TrafficStore, StatusRules) {
    OwnshipSources gps;
    gps.gps_source_active = true;
    gps.nav_gps_valid = true;
    // The order of the rules shows in the cases: a lost link wins over a good ownship and GPS, and
    // a missing ownship is reported before its position or altitude is looked at. A link value of
    // 4 still counts as normal, while 5 is lost.
    const struct {
        const char* name;
        bool ownship;
        std::uint32_t own_flags;
        const OwnshipSources* src;
        std::uint16_t link;
        std::uint8_t status;
    } cases[] = {
        {"link lost", true, TF_POSITION | TF_GEOMETRIC_ALTITUDE, &gps, 5, TRAFFIC_NO_LINK},
        {"no gps, no ownship", false, 0, nullptr, 0, TRAFFIC_NO_GPS_SOURCE},
        {"gps, no ownship", false, 0, &gps, 0, TRAFFIC_NO_ADSB_IN},
        {"ownship without position", true, TF_GEOMETRIC_ALTITUDE, nullptr, 0, TRAFFIC_NO_GPS_FIX},
        {"ownship without altitude", true, TF_POSITION, nullptr, 0, TRAFFIC_NO_OWN_ALTITUDE},
        {"normal", true, TF_POSITION | TF_PRESSURE_ALTITUDE, nullptr, 4, TRAFFIC_NORMAL},
    };
    for (const auto& c : cases) {
        StoreFixture f;
        if (c.ownship) {
            TrafficRecord own;
            own.flags = c.own_flags;
            // Empty sources here keep the navigation data from filling gaps, so the ownship has
            // exactly the flags of the case. The sources under test go to traffic_status_update
            // instead.
            f.store->ownship_replace(own, OwnshipSources{});
        }
        f.store->traffic_status_update(kTrafficAgeLimit, c.link, c.src ? *c.src : OwnshipSources{});
        EXPECT_EQ(f.store->traffic_status(), c.status) << c.name;
    }
}

TEST(TrafficStore, OwnshipExpiresAfterThirteenSecondsKeepingItsOwnAltitude) {
    StoreFixture f;
    // Written straight into the ownship before any report, because this altitude must survive both
    // ownship_replace and the expiry.
    f.store->traffic_ownship().own_pressure_altitude = 4500;
    f.store->traffic_ownship().flags = TF_OWN_PRESSURE_ALTITUDE;
    f.ownship_at(10, 10);
    EXPECT_TRUE(f.store->traffic_ownship().has(TF_OWN_PRESSURE_ALTITUDE));  // kept by replace
    for (int s = 0; s < 13; ++s) {
        f.store->traffic_age(kTrafficAgeLimit);
        f.store->traffic_status_update(kTrafficAgeLimit, 0, OwnshipSources{});
    }
    EXPECT_FALSE(f.store->ownship_valid());
    // Expiry clears the position and the other report flags and leaves this one alone.
    EXPECT_EQ(f.store->traffic_ownship().flags, TF_OWN_PRESSURE_ALTITUDE);
}

TEST(TrafficStore, OwnshipGapsFromTheNavigationRecord) {
    StoreFixture f;
    OwnshipSources nav;
    nav.gps_source_active = true;
    nav.nav_position_valid = nav.ground_track_valid = true;
    nav.nav_latitude = 47.5;
    nav.nav_longitude = -122.0;
    nav.gps_altitude_valid = true;
    nav.gps_altitude = 1200.0f;
    nav.true_track = 270.0f;
    nav.altitude_valid = true;
    nav.pressure_altitude = 1100.0f;
    TrafficRecord report;
    // The report brings nothing but a time, so every value checked below must come from nav,
    // converted on the way: 47.5 degrees becomes 475000000, and the float track and altitudes
    // become integers.
    report.flags = TF_TIME;
    f.store->ownship_merge(report, nav);
    const TrafficRecord& o = f.store->traffic_ownship();
    EXPECT_EQ(o.latitude, 475000000);
    EXPECT_EQ(o.track, 270);
    EXPECT_EQ(o.pressure_altitude, 1100);
    EXPECT_TRUE(o.has(TF_GEOMETRIC_ALTITUDE));
    EXPECT_EQ(o.geometric_altitude, 1200);
    // The position in nav is still marked valid, but without an active GPS source it must not be
    // used. A second store is needed because the first already holds a position.
    nav.gps_source_active = false;
    StoreFixture g;
    g.store->ownship_merge(report, nav);
    EXPECT_FALSE(g.store->traffic_ownship().has(TF_POSITION));
}

// The navigation record holds no GPS altitude: a report without a track gets position and
// track from it but keeps its own geometric altitude (or none), never a made-up 0 ft.
TEST(TrafficStore, OwnshipGapsTakeNoAltitudeTheNavigationRecordLacks) {
    OwnshipSources nav;
    nav.gps_source_active = true;
    nav.nav_position_valid = nav.ground_track_valid = true;
    nav.nav_latitude = 47.5;
    nav.nav_longitude = -122.0;
    nav.true_track = 270.0f;
    for (bool reported : {true, false}) {
        StoreFixture f;
        TrafficRecord report;
        report.latitude = 475000000;
        report.longitude = -1220000000;
        report.geometric_altitude = 7100;
        // The second pass leaves the value 7100 in the record but not its flag, so the flag alone
        // must decide whether the altitude counts.
        report.flags = TF_POSITION | (reported ? TF_GEOMETRIC_ALTITUDE : 0u);
        f.store->ownship_replace(report, nav);
        f.store->traffic_status_update(kTrafficAgeLimit, 0, nav);
        const TrafficRecord& o = f.store->traffic_ownship();
        EXPECT_TRUE(o.has(TF_TRACK));
        EXPECT_EQ(o.track, 270);
        EXPECT_EQ(o.has(TF_GEOMETRIC_ALTITUDE), reported);
        TrafficRecord target;
        target.geometric_altitude = 7600;
        target.flags = TF_GEOMETRIC_ALTITUDE;
        // 7600 - 7100 gives 500 ft. Without an ownship altitude the two records share no kind of
        // altitude, and the result must be none and not a difference from 0 ft.
        const RelativeAltitude rel = TrafficStore::relative_altitude(o, target);
        EXPECT_EQ(rel.kind, reported ? REL_ALT_GEOMETRIC : REL_ALT_NONE);
        if (reported) {
            EXPECT_EQ(rel.feet, 500);
        }
    }
}

// No ownship report ever arrives in the demo flight: the demo generator stands in for it, so
// the targets get distances and the status is normal; without it the same targets have none.
TEST(TrafficStore, TheDemoFlightIsTheOwnshipReport) {
    OwnshipSources demo;
    demo.gps_source_active = true;
    demo.demo = true;
    demo.demo_latitude = 41.708759;
    demo.demo_longitude = -91.578018;
    demo.demo_altitude = 6000.0f;
    demo.demo_track = 347.0f;
    for (bool with_demo : {true, false}) {
        StoreFixture f;
        demo.demo = with_demo;
        // Twenty rounds are more than the thirteen after which an ownship expires, so the demo has
        // to renew it and not just set it once.
        for (int s = 0; s < 20; ++s) {
            f.store->traffic_age(kTrafficAgeLimit);
            f.store->traffic_status_update(kTrafficAgeLimit, 0, demo);
        }
        // 0.03 degrees north is 1.80 NM, and 0.05 degrees east is 2.24 NM after scaling by the
        // cosine of the latitude, which together make 2.875 NM.
        const PooledRecord* t = f.report(7, 417387590, -915280180);  // 0.03 N, 0.05 E
        EXPECT_EQ(f.store->ownship_valid(), with_demo);
        if (with_demo) {
            EXPECT_EQ(f.store->traffic_status(), TRAFFIC_NORMAL);
            EXPECT_NEAR(t->distance, 2.875f, 0.005f);
        } else {
            // gps_source_active is set here too, but nav_gps_valid is not, unlike the gps sources
            // in StatusRules, so the status is about the GPS source.
            EXPECT_EQ(f.store->traffic_status(), TRAFFIC_NO_GPS_SOURCE);
            EXPECT_TRUE(std::isnan(t->distance));
        }
    }
}

TEST(TrafficStore, RelativeAltitudePairings) {
    auto rec = [](std::uint32_t flags, std::int32_t own, std::int32_t pressure, std::int32_t geo) {
        TrafficRecord r;
        r.flags = flags;
        r.own_pressure_altitude = own;
        r.pressure_altitude = pressure;
        r.geometric_altitude = geo;
        return r;
    };
    const std::uint32_t own = TF_OWN_PRESSURE_ALTITUDE, pa = TF_PRESSURE_ALTITUDE,
                        geo = TF_GEOMETRIC_ALTITUDE;
    // Own pressure altitude on both sides comes first, then pressure altitude, then geometric. In
    // a pressure pairing a record's own pressure altitude stands in for its pressure altitude and
    // is preferred to it: 200 - 0 in the second case, 100 - 10 in the fourth. Pressure is not
    // paired with geometric, and 0x7FFFFFFF means no result.
    const struct {
        std::uint32_t a, b;
        std::int32_t feet;
        RelativeAltitudeKind kind;
    } cases[] = {
        {own | pa | geo, own | pa | geo, 100, REL_ALT_OWN_PRESSURE},
        {own | pa | geo, pa | geo, 200, REL_ALT_PRESSURE},
        {pa | geo, pa | geo, 200 - 10, REL_ALT_PRESSURE},
        {pa, own, 100 - 10, REL_ALT_PRESSURE},
        {geo | own, geo, 300 - 20, REL_ALT_GEOMETRIC},
        {geo, pa, 0x7FFFFFFF, REL_ALT_NONE},
    };
    for (const auto& c : cases) {
        // The six altitudes are chosen so that each pairing in the table gives a different
        // difference, which shows which fields were used.
        const TrafficRecord a = rec(c.a, 0, 10, 20);
        const TrafficRecord b = rec(c.b, 100, 200, 300);
        const RelativeAltitude r = TrafficStore::relative_altitude(a, b);
        EXPECT_EQ(r.kind, c.kind) << c.a << "/" << c.b;
        EXPECT_EQ(r.feet, c.feet) << c.a << "/" << c.b;
    }
}

TEST(TrafficStore, OffsetsAndTargetCount) {
    TrafficRecord from, to;
    from.flags = to.flags = TF_POSITION;
    // South is negative and east positive, in nautical miles: 111195 m / 1852 is about 60.04, and
    // the two legs together make about 84.9.
    to.latitude = -10000000;  // one degree south
    to.longitude = 10000000;  // one degree east
    EXPECT_NEAR(TrafficStore::north_offset(from, to), -111195 / 1852.0f, 1e-3);
    EXPECT_NEAR(TrafficStore::east_offset(from, to), 111195 / 1852.0f, 1e-3);
    EXPECT_GT(TrafficStore::distance(from, to), 84.0f);

    StoreFixture f;
    f.report(0xC0FFEE, 5, 5);  // the ownship's own transponder
    f.report(2, 5, 5);
    EXPECT_EQ(f.store->target_count(), 2);
    f.ownship_at(0, 0);
    // Once the ownship is known, the target with its address is no longer counted.
    EXPECT_EQ(f.store->target_count(), 1);
}

// The walks start beside the given record and skip those not drawn: from 4 the next is 2, passing
// over 3, and after 2 there is just the undrawn 1, so the result is null.
TEST(TrafficStore, DrawnSelectionWalks) {
    StoreFixture f;
    for (std::uint32_t a = 1; a <= 5; ++a)
        f.report(a);  // list from the head: 5 4 3 2 1
    f.store->traffic_find(4)->drawn = 1;
    f.store->traffic_find(2)->drawn = 1;
    EXPECT_EQ(f.store->first_drawn_from_head()->address, 4u);
    EXPECT_EQ(f.store->first_drawn_from_tail()->address, 2u);
    EXPECT_EQ(f.store->next_drawn(f.store->traffic_find(4))->address, 2u);
    EXPECT_EQ(f.store->prev_drawn(f.store->traffic_find(2))->address, 4u);
    EXPECT_EQ(f.store->next_drawn(f.store->traffic_find(2)), nullptr);
}

}  // namespace
}  // namespace orbis
