#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Instrument;

// Unit function 4: the traffic page.
class TrafficFrame : public PageFrame {
  public:
    explicit TrafficFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

}  // namespace orbis
