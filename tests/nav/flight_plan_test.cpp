/*
 * Exercises the flight plan: storing waypoints, choosing the active leg and ageing the data.
 * Waypoints go in by index, fp_set_length then fixes how many count, and fp_refresh makes the plan
 * fresh; without that the leg indices read as kNone. The active leg comes from explicit calls,
 * from matching idents and positions, or from fp_sequence, which picks the leg with the lowest
 * cost for an aircraft position. fp_tick counts freshness down and, in a demo mode, loads the demo
 * route over the plan.
 */
#include "nav/flight_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

constexpr int kNone = FlightPlan::kNone;
constexpr float kNmPerDegree = 60.0f;  // close enough along the equator for these layouts

struct FlightPlanTest : ::testing::Test, InstrumentFixture {
    FlightPlanTest() {
        // Must be off here, or fp_tick would replace the waypoints a test has set.
        in->settings.settings_set(CFG_DEMO_MODE, 0);
        fp().fp_clear();
    }
    FlightPlan& fp() { return in->fp; }
    // Returns what fp_set_waypoint reports: 1 when the record changed, 0 when it did not. By
    // default the waypoint is sequenced, and it has no arc.
    int put(int index, const char* ident, float lat, float lon, int seq = 1) {
        return fp().fp_set_waypoint(index, ident, lat, lon, seq, WPT_KIND_GENERAL, WaypointArc{});
    }
    // Waypoints on the equator at the given longitudes, sequenced, and the plan fresh.
    void equator_route(std::initializer_list<float> lons) {
        int i = 0;
        for (float lon : lons)
            put(i++, "WPT", 0.0f, lon);
        // fp_set_length takes the last index, not the count: three longitudes leave i at 3, and
        // passing 2 gives a length of 3.
        fp().fp_set_length(i - 1);
        fp().fp_refresh();
    }
};

TEST_F(FlightPlanTest, PowerOnRecordsAreZeroAndAClearResetsThem) {
    // The suite's own plan has already been cleared, so the power-on state needs a second
    // instrument.
    InstrumentFixture fresh;
    EXPECT_EQ(fresh.in->fp.fp_length(), 0);
    EXPECT_EQ(fresh.in->fp.fp_latitude(4), 0.0f);
    EXPECT_EQ(fresh.in->fp.fp_kind(4), 0);
    // Zero degrees is a valid position. Only a clear writes 181, which lies outside any latitude
    // or longitude and marks a record as having none.
    EXPECT_TRUE(fresh.in->fp.fp_has_position(4));
    fresh.in->fp.fp_clear();
    EXPECT_EQ(fresh.in->fp.fp_latitude(4), 181.0f);
    EXPECT_EQ(fresh.in->fp.fp_kind(4), WPT_KIND_HOLD_USER);
    EXPECT_FALSE(fresh.in->fp.fp_has_position(4));
    EXPECT_EQ(fresh.in->fp.fp_from_index(), kNone);
}

TEST_F(FlightPlanTest, SetWaypointReportsChangesAndIgnoresIndicesOutsideThePlan) {
    EXPECT_EQ(put(3, "KABQ ", 35.0f, -106.6f), 1);
    EXPECT_EQ(put(3, "KABQ ", 35.0f, -106.6f), 0);
    EXPECT_EQ(put(3, "KABQX", 35.0f, -106.6f), 1);
    // The ident and position are the same as before; a different arc alone counts as a change.
    EXPECT_EQ(fp().fp_set_waypoint(3, "KABQX", 35.0f, -106.6f, 1, WPT_KIND_GENERAL,
                                   WaypointArc{1, 1, 90.0f, 2.0f, 45.0f}),
              1);
    EXPECT_EQ(fp().fp_arc(3), 1);
    EXPECT_EQ(fp().fp_turn_right(3), 1);
    EXPECT_EQ(fp().fp_arc_sweep(3), 45.0f);
    EXPECT_EQ(put(128, "KSAF ", 35.6f, -106.1f), 0);
    EXPECT_EQ(put(-1, "KSAF ", 35.6f, -106.1f), 0);
    // Reading outside the plan gives the same values as a cleared record.
    EXPECT_EQ(fp().fp_latitude(128), 181.0f);
    EXPECT_FALSE(fp().fp_has_position(128));
}

TEST_F(FlightPlanTest, IdentsKeepSixBytesAndStayTerminated) {
    put(0, "ABCDEFGH", 1.0f, 1.0f);
    EXPECT_STREQ(fp().fp_ident(0), "ABCDEF");
    // The shorter ident must not leave the tail of the longer one behind it.
    put(0, "AB", 1.0f, 1.0f);
    EXPECT_STREQ(fp().fp_ident(0), "AB");
}

// The argument is the last index, so the length is n + 1, held between 0 and 128. Shortening
// resets the records that fall off: with n = 2, records 3 and 4 lose their positions. Lengthening
// leaves the five existing ones untouched.
TEST_F(FlightPlanTest, SetLength) {
    struct Case {
        int n;
        int length;
        int first_reset;  // records from here to the old length are reset
    };
    const Case cases[] = {{2, 3, 3}, {127, 128, 5}, {300, 128, 5},
                          {4, 5, 5}, {-1, 0, 0},    {-9, 0, 0}};
    for (const Case& c : cases) {
        fp().fp_clear();
        for (int i = 0; i < 5; ++i)
            put(i, "W", 10.0f + i, 20.0f);
        fp().fp_set_length(4);
        fp().fp_set_length(c.n);
        EXPECT_EQ(fp().fp_length(), c.length) << c.n;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(fp().fp_has_position(i), i < c.first_reset) << c.n << " record " << i;
    }
}

TEST_F(FlightPlanTest, LegEndsCarryTheirOwnCountdowns) {
    fp().fp_set_from(127);
    // 128 is one past the last record, so the TO end is refused and gets no countdown.
    fp().fp_set_to(128);
    EXPECT_EQ(fp().fp_from_index(), kNone);  // the plan itself is not fresh
    fp().fp_refresh();
    EXPECT_EQ(fp().fp_from_index(), 127);
    EXPECT_EQ(fp().fp_to_index(), kNone);
    EXPECT_EQ(fp().to_fresh(), 0);
    for (int s = 0; s < 9; ++s)
        fp().fp_tick();
    // An end is readable only while both its own countdown and the plan's are running. Both last
    // ten ticks, so the index survives nine and is gone after the tenth.
    EXPECT_EQ(fp().fp_from_index(), 127);
    fp().fp_tick();
    EXPECT_EQ(fp().fp_from_index(), kNone);
    EXPECT_EQ(fp().plan_fresh(), 0);
}

TEST_F(FlightPlanTest, ActiveLegMatchesIdentAndPositionFromTheFrom) {
    put(0, "AAAAA", 1.0f, 1.0f);
    put(1, "BBBBB", 2.0f, 2.0f);
    put(2, "AAAAA", 1.0f, 1.0f);
    put(3, "BBBBB", 2.0f, 2.0f);
    fp().fp_set_length(3);
    fp().fp_refresh();
    fp().fp_set_active_leg("AAAAA", 1.0f, 1.0f, "BBBBB", 2.0f, 2.0f);
    EXPECT_EQ(fp().fp_from_index(), 0);
    EXPECT_EQ(fp().fp_to_index(), 1);
    // The search for the TO starts from the FROM that was found, so A is matched at record 2 and
    // not at record 0.
    fp().fp_set_active_leg("BBBBB", 2.0f, 2.0f, "AAAAA", 1.0f, 1.0f);
    EXPECT_EQ(fp().fp_from_index(), 1);
    EXPECT_EQ(fp().fp_to_index(), 2);
    // An unknown TO still leaves the FROM valid.
    fp().fp_set_active_leg("AAAAA", 1.0f, 1.0f, "CCCCC", 2.0f, 2.0f);
    EXPECT_EQ(fp().fp_from_index(), 0);
    EXPECT_EQ(fp().fp_to_index(), kNone);
    EXPECT_EQ(fp().to_fresh(), 0);
    // The ident alone is not enough: with the latitude half a degree out there is no FROM, and
    // without a FROM there is no TO. The leg set before is dropped.
    fp().fp_set_active_leg("AAAAA", 1.5f, 1.0f, "BBBBB", 2.0f, 2.0f);
    EXPECT_EQ(fp().fp_from_index(), kNone);
    EXPECT_EQ(fp().fp_to_index(), kNone);
    EXPECT_EQ(fp().from_fresh(), 0);
}

TEST_F(FlightPlanTest, SequencingPrefersTheLegTheAircraftIsOn) {
    // Leg 0 runs east from 0 E; leg 1 comes back west through 0 E and beyond.
    equator_route({0.0f, 1.0f, -1.0f});
    // Distance behind a leg's start counts double, so leg 0 costs 2 x 1 = 2. Leg 1 passes straight
    // through this point and costs 0.
    fp().fp_sequence(0.0f, -1.0f / kNmPerDegree, 1);  // 1 nm behind the start of leg 0
    EXPECT_EQ(fp().fp_from_index(), 1);
    EXPECT_EQ(fp().fp_to_index(), 2);
    EXPECT_EQ(fp().plan_fresh(), FlightPlan::kFreshSeconds);
}

TEST_F(FlightPlanTest, SequencingKeepsTheLegUntilItsEndNearATurn) {
    // Leg 0 runs east to B at 1 E, leg 1 turns north there. 0.15 nm before B and 0.18 nm
    // south of leg 0 the aircraft lies 0.18 nm behind leg 1's start: its cost is 0.15 + 2 x
    // 0.18, more than leg 0's 0.18.
    put(0, "A", 0.0f, 0.0f);
    put(1, "B", 0.0f, 1.0f);
    put(2, "C", 1.0f, 1.0f);
    fp().fp_set_length(2);
    fp().fp_refresh();
    fp().fp_sequence(-0.18f / kNmPerDegree, 1.0f - 0.15f / kNmPerDegree, 1);
    EXPECT_EQ(fp().fp_from_index(), 0);
    EXPECT_EQ(fp().fp_to_index(), 1);
}

TEST_F(FlightPlanTest, SequencingWithoutForceStartsAtTheCurrentFrom) {
    equator_route({0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    fp().fp_set_from(2);
    // The search begins at leg 2, so leg 0 is not considered although the aircraft is on it. Leg 2
    // starts 90 nm ahead and leg 3 150 nm, so leg 2 costs less.
    fp().fp_sequence(0.0f, 0.5f, 0);  // on leg 0
    EXPECT_EQ(fp().fp_from_index(), 2);
    fp().fp_sequence(0.0f, 3.5f, 0);
    EXPECT_EQ(fp().fp_from_index(), 3);
    // Force searches the whole plan, which is the only way back to an earlier leg here.
    fp().fp_sequence(0.0f, 0.5f, 1);
    EXPECT_EQ(fp().fp_from_index(), 0);
    EXPECT_EQ(fp().fp_to_index(), 1);
}

TEST_F(FlightPlanTest, SequencingSkipsLegsThatCannotBeFlown) {
    // 0.00001 degrees is about 0.0006 nm, which makes leg 1 too short to fly.
    equator_route({0.0f, 1.0f, 1.00001f, 2.0f});
    put(0, "WPT", 0.0f, 0.0f, 0);  // leg 0 loses its sequence flag
    fp().fp_sequence(0.0f, 0.5f, 1);
    // Leg 1 is too short, so leg 2 is the only one left however far away.
    EXPECT_EQ(fp().fp_from_index(), 2);
    // Without a position for its end, leg 2 goes as well. With no leg left, sequencing clears the
    // active leg instead of keeping the old one.
    put(3, "WPT", 181.0f, 181.0f);
    fp().fp_sequence(0.0f, 0.5f, 1);
    EXPECT_EQ(fp().fp_from_index(), kNone);
    EXPECT_EQ(fp().from_fresh(), 0);
}

TEST_F(FlightPlanTest, SequencingNeedsTwoWaypoints) {
    equator_route({0.0f});
    // Set first, to show that sequencing drops a leg it cannot confirm.
    fp().fp_set_from(0);
    fp().fp_sequence(0.0f, 0.0f, 1);
    EXPECT_EQ(fp().fp_from_index(), kNone);
    EXPECT_EQ(fp().fp_to_index(), kNone);
}

TEST_F(FlightPlanTest, OffsetsAndLegTrack) {
    put(0, "A", 0.0f, 0.0f);
    put(1, "B", 0.0f, 1.0f);
    EXPECT_NEAR(fp().fp_leg_track(0, 1), 90.0f, 1e-3f);
    EXPECT_NEAR(fp().fp_leg_track(1, 0), 270.0f, 1e-3f);
    EXPECT_EQ(fp().fp_leg_track(0, 128), 0.0f);
    // Offsets run from the waypoint to the given position, in nautical miles. The position is half
    // a degree west and half a degree north of waypoint 1, hence about -30 east and +30 north.
    EXPECT_NEAR(fp().fp_east_offset(1, {0.5f, 0.5f}), -30.02f, 0.05f);
    EXPECT_NEAR(fp().fp_north_offset(1, {0.5f, 0.5f}), 30.02f, 0.05f);
    EXPECT_NEAR(fp().fp_east_offset(0, {-0.5f, 0.5f}), 30.02f, 0.05f);
    EXPECT_NEAR(fp().fp_north_offset(0, {-0.5f, 0.5f}), -30.02f, 0.05f);
}

TEST_F(FlightPlanTest, DemoRouteReplacesThePlanOnEveryTick) {
    for (int i = 0; i < 8; ++i)
        put(i, "OLD", 1.0f, 1.0f, 1);
    fp().fp_set_length(7);
    in->settings.settings_set(CFG_DEMO_MODE, 0xAA);
    fp().fp_tick();
    // The route writes four waypoints but sets the length to 5, so record 4 keeps its old contents
    // and the records from 5 on are reset.
    EXPECT_EQ(fp().fp_length(), 5);
    const char* idents[] = {"KBRG ", "KAEG ", "KSAF ", "KLVS "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(fp().fp_ident(i), idents[i]);
        EXPECT_EQ(fp().fp_sequence_flag(i), 1);
        EXPECT_EQ(fp().fp_kind(i), WPT_KIND_GENERAL);
    }
    EXPECT_FLOAT_EQ(fp().fp_latitude(3), 35.654221f);
    EXPECT_FLOAT_EQ(fp().fp_longitude(3), -105.142387f);
    EXPECT_STREQ(fp().fp_ident(4), "OLD");
    EXPECT_FALSE(fp().fp_has_position(5));
    EXPECT_FALSE(fp().fp_has_position(7));
    EXPECT_EQ(fp().fp_from_index(), 0);
    EXPECT_EQ(fp().fp_to_index(), 1);
    EXPECT_EQ(fp().plan_fresh(), FlightPlan::kFreshSeconds);
}

TEST(FlightPlanCadence, TheOneSecondWorkLoadsTheDemoRouteOnlyInDemoMode) {
    InstrumentFixture f;
    // The fixture starts in a demo mode, so one second of ticks is enough to load the route.
    f.run_ticks(Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->fp.fp_length(), 5);
    EXPECT_STREQ(f.in->fp.fp_ident(1), "KAEG ");
    f.in->fp.fp_clear();
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.run_ticks(Cadence::kTicksPerSecond);
    EXPECT_EQ(f.in->fp.fp_length(), 0);
}

}  // namespace
}  // namespace orbis::test
