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

}  // namespace orbis
