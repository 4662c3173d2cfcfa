#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Instrument;

// The per-frame overlay work every non-attitude frame shares (the open mode refills the prompt
// box), and the tail that ends each of them.
class FrameSteps {
  public:
    explicit FrameSteps(Instrument& in) : in_(in) {}

    void overlay_list();
    void tail();
    // The two black rows under the heading page's bottom bar.
    void black_bottom_rows();
    // The soft-key labels of the editors that may be open over the heading and CDI pages.
    void editor_labels();
    // The configuration QR code, while requested.
    void config_qr();

  private:
    Instrument& in_;
};

// Unit function 1: the heading page.
class HeadingFrame : public PageFrame {
  public:
    explicit HeadingFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

// Unit function 4: the traffic page.
class TrafficFrame : public PageFrame {
  public:
    explicit TrafficFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

// Unit function 5: the course deviation page.
class CourseDeviationFrame : public PageFrame {
  public:
    explicit CourseDeviationFrame(Instrument& in) : in_(in) {}
    void page_frame(int style) override;

  private:
    Instrument& in_;
};

}  // namespace orbis
