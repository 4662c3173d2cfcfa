#pragma once

#include <array>

namespace orbis {

// Where the map's waypoint symbols and labels may go: the symbols drawn this frame (a symbol
// too close to an earlier one is left out), a coarse grid of the display's cells taken by
// labels this frame, and a cache that lets a label keep its place from frame to frame.
class MapLabels {
  public:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 14;
    static constexpr int kCacheEntries = 12;
    static constexpr int kMaxPositions = 48;
    static constexpr int kCandidates = 6;
    static constexpr int kNoCandidate = -1;
    static constexpr int kNoEntry = -1;
    static constexpr int kLabelHeight = 12;

    struct Point {
        int x;
        int y;
    };

    // A cached label: the waypoint it belongs to, the candidate it took last and where its
    // symbol was then, and whether that symbol was drawn the last time it was placed.
    struct Entry {
        int key = 0;
        int candidate = kNoCandidate;
        Point symbol{0, 0};
        bool in_use = false;
        bool drawn = false;
    };

    // The start of a map frame. A range other than the last one forgets every cached label; the
    // grid and the frame's symbols are cleared in any case.
    void begin_frame(float range);

    // A symbol at its rounded position: whether it is drawn or left out because an earlier
    // symbol of this frame lies close (a magenta one never is). Its position is remembered
    // either way, and its cache entry (kNoEntry when the cache is full) records the outcome.
    struct Placement {
        bool drawn;
        int entry;
    };
    Placement place_symbol(int key, Point at, bool magenta);

    // The place of the label of a drawn symbol, w pixels wide: the candidate taken (kNoCandidate
    // when none fits) and its reference point. The cells under it are taken and the entry keeps
    // the choice. A nearly horizontal leg keeps the label off candidates 0 and 1.
    struct Label {
        int candidate;
        Point at;
    };
    Label place_label(int entry, Point symbol, int w, bool nearly_horizontal);

    // The reference point of a candidate for a symbol at p and a label w pixels wide.
    static Point candidate_point(int candidate, Point p, int w);
    // Where a candidate's leader line ends; false for the candidate that needs none.
    static bool leader_end(int candidate, Point at, int w, Point& end);

    // A label box at this reference point reaches into the display over free cells only.
    bool fits(Point at, int w) const;

    const Entry& entry(int i) const { return cache_[i]; }
    bool cell_taken(int column, int row) const { return grid_[row * kColumns + column]; }
    int symbol_count() const { return positions_count_; }
    float range() const { return range_; }

  private:
    int entry_for(int key);
    bool crowded(Point at, bool drawn_before) const;
    void take_cells(Point at, int w);
    bool try_candidate(int candidate, Point symbol, int w, Point& at);

    std::array<Entry, kCacheEntries> cache_{};
    std::array<bool, kColumns * kRows> grid_{};
    std::array<Point, kMaxPositions> positions_{};
    int positions_count_ = 0;
    float range_ = -1.0f;
};

}  // namespace orbis
