#include "pages/heading/map_labels.h"

#include <algorithm>

#include "gfx/surface.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
// A label's reserved box reaches this far beyond its text width and height.
constexpr int kMargin = 2;
// Symbols closer than this (squared pixels) to one drawn earlier in the frame are left out; one
// that was drawn last frame stays unless it comes closer still.
constexpr int kCrowded = 80;
constexpr int kCrowdedWhenDrawn = 25;
// A symbol that moved no further than this (squared pixels) tries its previous candidate first.
constexpr int kKeepsPlace = 36;

// Candidate reference points: x = symbol x + dx, less the label width where `left` says so.
struct CandidateRow {
    bool left;
    int dx;
    int dy;
};
constexpr CandidateRow kCandidateRows[MapLabels::kCandidates] = {
    {false, 28, -6},  {true, -10, -6}, {false, 14, -18},
    {true, -14, -18}, {false, 14, 6},  {true, -14, 6},
};

// Leader line ends: the reference point moved by half the width (sign) and dy.
struct LeaderRow {
    int half_width_sign;  // 0: no leader
    int dy;
};
constexpr LeaderRow kLeaderRows[MapLabels::kCandidates] = {
    {0, 0}, {1, 6}, {-1, 6}, {1, 6}, {-1, -6}, {1, -6},
};

int squared_distance(MapLabels::Point a, MapLabels::Point b) {
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

void MapLabels::begin_frame(float range) {
    if (range != range_) cache_ = {};
    range_ = range;
    grid_.fill(false);
    positions_count_ = 0;
}

int MapLabels::entry_for(int key) {
    for (int i = 0; i < kCacheEntries; ++i) {
        if (cache_[i].in_use && cache_[i].key == key) return i;
    }
    for (int i = 0; i < kCacheEntries; ++i) {
        if (!cache_[i].in_use) {
            cache_[i] = Entry{key, kNoCandidate, {0, 0}, true, false};
            return i;
        }
    }
    return kNoEntry;
}

bool MapLabels::crowded(Point at, bool drawn_before) const {
    for (int i = 0; i < positions_count_; ++i) {
        const int d2 = squared_distance(at, positions_[i]);
        if (drawn_before ? d2 < kCrowdedWhenDrawn : d2 <= kCrowded) return true;
    }
    return false;
}

MapLabels::Placement MapLabels::place_symbol(int key, Point at, bool magenta) {
    const int e = entry_for(key);
    const bool drawn_before = e != kNoEntry && cache_[e].drawn;
    const bool drawn = magenta || !crowded(at, drawn_before);
    if (e != kNoEntry) cache_[e].drawn = drawn;
    if (positions_count_ < kMaxPositions) positions_[positions_count_++] = at;
    return {drawn, e};
}

MapLabels::Point MapLabels::candidate_point(int candidate, Point p, int w) {
    const CandidateRow& r = kCandidateRows[candidate];
    return {p.x + r.dx - (r.left ? w : 0), p.y + r.dy};
}

bool MapLabels::leader_end(int candidate, Point at, int w, Point& end) {
    const LeaderRow& r = kLeaderRows[candidate];
    if (r.half_width_sign == 0) return false;
    end = {at.x + r.half_width_sign * (w / 2), at.y + r.dy};
    return true;
}

// The reserved box must reach into the display; only its part inside counts for the grid.
bool MapLabels::fits(Point at, int w) const {
    const int x0 = at.x - kMargin;
    const int y0 = at.y - kMargin;
    const int x1 = at.x + w + kMargin;
    const int y1 = at.y + kLabelHeight + kMargin;
    if (!(x0 < kW && y0 < kH && x1 > 0 && y1 > 0)) return false;
    const int c0 = std::max(x0, 0) * kColumns / kW;
    const int c1 = (std::min(x1, kW) - 1) * kColumns / kW;
    const int r0 = std::max(y0, 0) * kRows / kH;
    const int r1 = (std::min(y1, kH) - 1) * kRows / kH;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (cell_taken(c, r)) return false;
        }
    }
    return true;
}

void MapLabels::take_cells(Point at, int w) {
    const int c0 = std::max(at.x - kMargin, 0) * kColumns / kW;
    const int c1 = (std::min(at.x + w + kMargin, kW) - 1) * kColumns / kW;
    const int r0 = std::max(at.y - kMargin, 0) * kRows / kH;
    const int r1 = (std::min(at.y + kLabelHeight + kMargin, kH) - 1) * kRows / kH;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c)
            grid_[r * kColumns + c] = true;
    }
}

bool MapLabels::try_candidate(int candidate, Point symbol, int w, Point& at) {
    at = candidate_point(candidate, symbol, w);
    if (!fits(at, w)) return false;
    take_cells(at, w);
    return true;
}

MapLabels::Label MapLabels::place_label(int entry, Point symbol, int w, bool nearly_horizontal) {
    w = std::max(w, 1);
    const bool cached = entry != kNoEntry && cache_[entry].candidate != kNoCandidate;
    int first = 0;
    if (cached && squared_distance(symbol, cache_[entry].symbol) <= kKeepsPlace)
        first = cache_[entry].candidate;
    if (nearly_horizontal && first < 2) first = 2;
    Label label{kNoCandidate, {0, 0}};
    if (try_candidate(first, symbol, w, label.at)) {
        label.candidate = first;
    } else {
        for (int c = nearly_horizontal ? 2 : 0; c < kCandidates; ++c) {
            if (c != first && try_candidate(c, symbol, w, label.at)) {
                label.candidate = c;
                break;
            }
        }
    }
    if (entry != kNoEntry) {
        cache_[entry].candidate = label.candidate;
        cache_[entry].symbol = symbol;
    }
    return label;
}

}  // namespace orbis
