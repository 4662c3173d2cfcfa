#pragma once

namespace orbis {

// What the pages and the autopilot read of the heading (or track) bug: the copy they draw,
// smoothed one step per call, and that copy as it stands.
class HeadingBug {
  public:
    virtual float bug_smoothed() = 0;
    virtual float bug_display() const = 0;

  protected:
    ~HeadingBug() = default;
};

}  // namespace orbis
