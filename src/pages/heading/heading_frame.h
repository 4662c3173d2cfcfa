#pragma once

#include "ui/page_frame.h"

namespace orbis {

class CdiBar;
class DeviationIndicator;
class Fields;
class FrameSteps;
class HeadingPage;
struct Layers;
class PromptBox;

// What the heading page's frame draws, in its order, and the steps it shares with the others.
struct HeadingFrameContext {
    FrameSteps& steps;
    HeadingPage& heading;
    Layers& layers;
    CdiBar& cdi_bar;
    DeviationIndicator& vdi;
    Fields& fields;
    PromptBox& prompt;
};

// Unit function 1: the heading page.
class HeadingFrame : public PageFrame {
  public:
    explicit HeadingFrame(const HeadingFrameContext& c) : c_(c) {}
    void page_frame(int style) override;

  private:
    HeadingFrameContext c_;
};

}  // namespace orbis
