#pragma once

namespace orbis {

// What the pages, their frames and the autopilot use of the heading (or track) bug: the copy
// they draw (smoothed one step per call, and as it stands) and the pop-up shown while its
// editor is open.
class HeadingBug {
  public:
    virtual float bug_smoothed() = 0;
    virtual float bug_display() const = 0;
    // Title and value into the prompt box while the editor is open.
    virtual void bug_popup() = 0;

  protected:
    ~HeadingBug() = default;
};

}  // namespace orbis
