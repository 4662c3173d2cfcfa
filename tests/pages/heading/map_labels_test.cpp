#include "pages/heading/map_labels.h"

#include <gtest/gtest.h>

namespace orbis::test {
namespace {

constexpr int kWidth = 30;  // a five-letter label

struct Labels : ::testing::Test {
    Labels() { m.begin_frame(5.0f); }
    MapLabels m;
};

// Two grey symbols 5 pixels apart: only the first is drawn (and labelled); a magenta one is
// never left out. Both positions count for the symbols after them.
TEST_F(Labels, CrowdedGreySymbolsAreLeftOutMagentaNever) {
    const MapLabels::Placement a = m.place_symbol(2, {100, 100}, false);
    const MapLabels::Placement b = m.place_symbol(3, {103, 104}, false);
    const MapLabels::Placement c = m.place_symbol(4, {104, 100}, true);
    EXPECT_TRUE(a.drawn);
    EXPECT_FALSE(b.drawn);
    EXPECT_TRUE(c.drawn);
    EXPECT_EQ(m.symbol_count(), 3);
    EXPECT_FALSE(m.entry(b.entry).drawn);
    // Squared distance 80 is still too close, 81 is not.
    m.begin_frame(5.0f);
    m.place_symbol(6, {50, 50}, false);
    EXPECT_FALSE(m.place_symbol(7, {58, 54}, false).drawn);
    m.begin_frame(5.0f);
    m.place_symbol(6, {50, 50}, false);
    EXPECT_TRUE(m.place_symbol(8, {59, 50}, false).drawn);
}

// A symbol drawn in the last frame keeps its place unless another comes closer than 5 pixels.
TEST_F(Labels, ASymbolDrawnLastFrameYieldsOnlyToACloserOne) {
    EXPECT_TRUE(m.place_symbol(6, {108, 100}, false).drawn);
    m.begin_frame(5.0f);
    m.place_symbol(5, {100, 100}, false);
    EXPECT_TRUE(m.place_symbol(6, {108, 100}, false).drawn) << "64 is not below 25";
    m.begin_frame(5.0f);
    m.place_symbol(5, {100, 100}, false);
    EXPECT_FALSE(m.place_symbol(6, {104, 100}, false).drawn) << "16 is";
}

TEST_F(Labels, ANewRangeForgetsTheCacheTheSameRangeKeepsIt) {
    const int e = m.place_symbol(9, {100, 100}, false).entry;
    m.place_label(e, {100, 100}, kWidth, false);
    m.begin_frame(5.0f);
    EXPECT_TRUE(m.entry(e).in_use);
    EXPECT_EQ(m.entry(e).key, 9);
    EXPECT_EQ(m.symbol_count(), 0);
    EXPECT_FALSE(m.cell_taken(10, 5)) << "the grid starts empty each frame";
    m.begin_frame(10.0f);
    EXPECT_FALSE(m.entry(e).in_use);
}

// Twelve entries: a thirteenth waypoint has none, and is placed (and labelled) all the same.
TEST_F(Labels, AFullCacheLeavesTheSymbolWithoutAnEntry) {
    for (int k = 0; k < MapLabels::kCacheEntries; ++k)
        EXPECT_NE(m.place_symbol(k, {20 * k + 10, 30}, false).entry, MapLabels::kNoEntry);
    const MapLabels::Placement p = m.place_symbol(99, {150, 200}, false);
    EXPECT_EQ(p.entry, MapLabels::kNoEntry);
    EXPECT_TRUE(p.drawn);
    EXPECT_EQ(m.place_label(p.entry, {150, 200}, kWidth, false).candidate, 0);
}

// Near the left edge the candidates left of the symbol lie wholly outside; one only partly
// outside is accepted.
TEST_F(Labels, CandidateBoxesMustReachIntoTheDisplay) {
    const MapLabels::Point edge{2, 120};
    for (int c : {1, 3, 5})
        EXPECT_FALSE(m.fits(MapLabels::candidate_point(c, edge, kWidth), kWidth)) << c;
    for (int c : {0, 2, 4})
        EXPECT_TRUE(m.fits(MapLabels::candidate_point(c, edge, kWidth), kWidth)) << c;
    const MapLabels::Point near{30, 120};
    const MapLabels::Point left = MapLabels::candidate_point(1, near, kWidth);
    EXPECT_LT(left.x - 2, 0);
    EXPECT_TRUE(m.fits(left, kWidth));
}

// Labels take the first free candidate; the cells a label reserves keep the others out, so
// labels of one symbol each take another candidate until none is left.
TEST_F(Labels, LabelsDoNotShareCells) {
    EXPECT_EQ(m.place_label(MapLabels::kNoEntry, {100, 100}, kWidth, false).candidate, 0);
    EXPECT_EQ(m.place_label(MapLabels::kNoEntry, {100, 100}, kWidth, false).candidate, 1);
    bool taken[MapLabels::kCandidates] = {true, true};
    for (int i = 2; i < MapLabels::kCandidates + 1; ++i) {
        const int c = m.place_label(MapLabels::kNoEntry, {100, 100}, kWidth, false).candidate;
        if (c == MapLabels::kNoCandidate) break;
        EXPECT_FALSE(taken[c]) << c;
        taken[c] = true;
    }
    EXPECT_EQ(m.place_label(MapLabels::kNoEntry, {100, 100}, kWidth, false).candidate,
              MapLabels::kNoCandidate);
    // A nearly horizontal leg keeps its label off candidates 0 and 1.
    EXPECT_EQ(m.place_label(MapLabels::kNoEntry, {200, 60}, kWidth, true).candidate, 2);
}

// A label keeps its candidate while its symbol moves by at most 6 pixels; further, it starts
// again from candidate 0.
TEST_F(Labels, ALabelKeepsItsCandidateWhileItsSymbolMovesLittle) {
    int e = m.place_symbol(2, {100, 100}, false).entry;
    EXPECT_EQ(m.place_label(e, {100, 100}, kWidth, true).candidate, 2);
    m.begin_frame(5.0f);
    e = m.place_symbol(2, {104, 104}, false).entry;
    EXPECT_EQ(m.place_label(e, {104, 104}, kWidth, false).candidate, 2) << "32 is within 36";
    m.begin_frame(5.0f);
    e = m.place_symbol(2, {109, 109}, false).entry;
    EXPECT_EQ(m.place_label(e, {109, 109}, kWidth, false).candidate, 0) << "50 is not";
    EXPECT_EQ(m.entry(e).candidate, 0);
    EXPECT_EQ(m.entry(e).symbol.x, 109);
}

TEST(LabelGeometry, CandidatesAndLeaderEnds) {
    const MapLabels::Point p{100, 100};
    struct Case {
        int candidate;
        MapLabels::Point at;
        bool leader;
        MapLabels::Point end;
    };
    const Case cases[] = {
        {0, {128, 94}, false, {0, 0}},    {1, {60, 94}, true, {75, 100}},
        {2, {114, 82}, true, {99, 88}},   {3, {56, 82}, true, {71, 88}},
        {4, {114, 106}, true, {99, 100}}, {5, {56, 106}, true, {71, 100}},
    };
    for (const Case& c : cases) {
        const MapLabels::Point at = MapLabels::candidate_point(c.candidate, p, kWidth);
        EXPECT_EQ(at.x, c.at.x) << c.candidate;
        EXPECT_EQ(at.y, c.at.y) << c.candidate;
        MapLabels::Point end{0, 0};
        EXPECT_EQ(MapLabels::leader_end(c.candidate, at, kWidth, end), c.leader) << c.candidate;
        if (!c.leader) continue;
        EXPECT_EQ(end.x, c.end.x) << c.candidate;
        EXPECT_EQ(end.y, c.end.y) << c.candidate;
    }
}

}  // namespace
}  // namespace orbis::test
