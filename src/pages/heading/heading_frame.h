#pragma once

#include "ui/page_frame.h"

namespace orbis {

class CdiBar;
class Composer;
class Fields;
class FrameSteps;
class HeadingPage;
struct Layers;
class PromptBox;
class VerticalDeviation;

// What the heading page's frame draws, in its order, and the steps it shares with the others.
struct HeadingFrameContext {
    FrameSteps& steps;
    HeadingPage& heading;
    Layers& layers;
    Composer& compose;
    CdiBar& cdi_bar;
    VerticalDeviation& vdi;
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
