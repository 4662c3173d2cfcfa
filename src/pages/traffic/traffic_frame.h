#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Autopilot;
class Brightness;
struct FieldContext;
class FrameSteps;
class HeadingBug;
class HeadingPage;
struct Layers;
class NavSource;
class PromptBox;
class TrafficPage;

// What the traffic page's frame draws, in its order: the page, the bottom bar, the prompts of
// the editors open over it, the soft keys and the shared tail.
struct TrafficFrameContext {
    FrameSteps& steps;
    TrafficPage& traffic_page;
    FieldContext& fields;  // the data fields' presence flags, which the page sets
    Layers& layers;
    PromptBox& prompt;
    Brightness& brightness;
    HeadingBug& bug;
    Autopilot& ap;
    HeadingPage& heading;
    NavSource& nav_source;
};

// Unit function 4: the traffic page.
class TrafficFrame : public PageFrame {
  public:
    explicit TrafficFrame(const TrafficFrameContext& c) : c_(c) {}
    void page_frame(int style) override;

  private:
    TrafficFrameContext c_;
};

}  // namespace orbis
