#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Brightness;
class CdiPage;
class Fields;
class FrameSteps;
class PromptBox;
struct Layers;

// What the course deviation page's frame draws, in its order, and the steps it shares with the
// others.
struct CourseDeviationFrameContext {
    FrameSteps& steps;
    CdiPage& cdi_page;
    Layers& layers;
    Brightness& brightness;
    Fields& fields;
    PromptBox& prompt;
};

// Unit function 5: the course deviation page.
class CourseDeviationFrame : public PageFrame {
  public:
    explicit CourseDeviationFrame(const CourseDeviationFrameContext& c) : c_(c) {}
    void page_frame(int style) override;

  private:
    CourseDeviationFrameContext c_;
};

}  // namespace orbis
