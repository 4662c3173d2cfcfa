#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Instrument;

// Unit function 5: the course deviation page.
class CourseDeviationFrame : public PageFrame {
  public:
    explicit CourseDeviationFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

}  // namespace orbis
