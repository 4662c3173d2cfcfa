#pragma once

#include "pages/fields/field_context.h"

namespace orbis {

class Instrument;

// The instrument-like fields of the attitude page: the airspeed tape, the altitude readout with
// the "SET BARO", "SET ALT" and "SET VS" modes and the altitude alerter, the AoA indicator, the
// vertical trend indicator and the G meters. Their renderers are registered with the render pass
// of the data fields; the page frame calls the per-frame work and the labels.
class AirInstruments {
  public:
    explicit AirInstruments(Instrument& in) : in_(in) {}

    // Start-up: speed arc geometry; selected altitude from its setting; modes cleared.
    void init();
    // Registers the renderers of fields 9 to 14 with the render pass.
    void register_renderers();

    // Per-frame work of the page frames, in the overlay order the frames give.
    void baro_frame();        // "SET BARO" prompt
    void alt_vs_frame();      // "SET ALT" / "SET VS" prompt and the alerter update
    void recall_std_label();  // "RECALL" / "STD" soft-key label
    // The 500 ms step of the altitude alerter (flash phase and count).
    void alerter_500ms();

  private:
    Instrument& in_;
};

}  // namespace orbis
