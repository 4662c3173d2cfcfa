#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Instrument;

// Unit function 1: the heading page.
class HeadingFrame : public PageFrame {
  public:
    explicit HeadingFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

}  // namespace orbis
