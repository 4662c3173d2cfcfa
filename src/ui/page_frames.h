#pragma once

#include "ui/page_frame.h"

namespace orbis {

class Instrument;

// The shared frame steps, done over the whole instrument: the overlays of every editor and
// menu, the battery status, the alerts and the composition's flattening.
class CommonFrameSteps final : public FrameSteps {
  public:
    explicit CommonFrameSteps(Instrument& in) : in_(in) {}

    void overlay_list() override;
    void tail() override;
    void black_bottom_rows() override;
    // The soft-key labels of the editors that may be open over the heading and CDI pages.
    void editor_labels() override;
    // The configuration QR code, while requested.
    void config_qr() override;
    void bottom_bar() override;
    void flatten() override;

  private:
    Instrument& in_;
};

}  // namespace orbis
