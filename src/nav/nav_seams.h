#pragma once

namespace orbis {

// What the navigation controls and the autopilot read of the heading/track bug editor and of
// the pages' heading/track references. The bug editor and the pages that own those references
// implement it; until one is attached the bug gives no course and no page shows track.
class BugReference {
  public:
    // One smoothing step of the bug's drawn value, degrees.
    virtual float bug_smoothed() = 0;
    // The drawn value as the last step left it.
    virtual float bug_display() const = 0;
    // The heading page's bug is a track bug (the page shows track, or the autopilot is in a
    // track mode).
    virtual bool heading_page_track_bug() const = 0;
    // The same for the attitude page's heading/track reference.
    virtual bool attitude_page_track_bug() const = 0;

  protected:
    ~BugReference() = default;
};

// Items of the cross-unit state synchronisation that these controls change: their bits in the
// change mask.
inline constexpr int kSyncItemObs = 0x002;
inline constexpr int kSyncItemAutopilot = 0x010;
inline constexpr int kSyncItemSource = 0x020;

// Where the controls mark a pilot's change for the partner unit. Without a marker nothing is
// marked.
struct SyncMarker {
    void* self = nullptr;
    void (*mark)(void*, int item) = nullptr;

    void operator()(int item) const {
        if (mark != nullptr) mark(self, item);
    }
};

}  // namespace orbis
