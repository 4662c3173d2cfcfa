#pragma once

namespace orbis {

// What the pages, their frames, the autopilot and the state sync use of the heading (or track)
// bug: its value (which another unit may set while the editor is closed), the copy the pages
// draw (smoothed one step per call, and as it stands) and the pop-up shown while the editor is
// open.
class HeadingBug {
  public:
    virtual float bug_get() const = 0;
    // Truncates to whole degrees and normalises (360 stays 360).
    virtual void bug_set(float x) = 0;
    virtual bool editing() const = 0;
    virtual float bug_smoothed() = 0;
    virtual float bug_display() const = 0;
    // Title and value into the prompt box while the editor is open.
    virtual void bug_popup() = 0;

  protected:
    ~HeadingBug() = default;
};

}  // namespace orbis
