#pragma once

#include <array>

#include "pages/attitude/air_context.h"
#include "pages/attitude/airspeed_tape.h"
#include "pages/attitude/altitude_readout.h"
#include "pages/attitude/altitude_select.h"
#include "pages/attitude/baro_mode.h"
#include "pages/attitude/side_meters.h"

namespace orbis {

class Dispatcher;
struct Layers;

// The instrument-like fields of the attitude page: the airspeed tape, the altitude readout with
// the "SET BARO", "SET ALT" and "SET VS" modes and the altitude alerter, the AoA indicator, the
// vertical trend indicator and the G meters. Their renderers are registered with the render pass
// of the data fields; the page frame calls the per-frame work and the labels.
class AirInstruments {
  public:
    AirInstruments(const AirContext& c, Layers& layers);

    // Wiring: the editor hooks, the modes and the attitude knob handler with the dispatcher, the
    // renderers with the render pass.
    void wire(Dispatcher& d);

    // Start-up: speed arc geometry; selected altitude from its setting; modes cleared.
    void init();
    // The two start-up rows that init() consists of: the altitude side, and the arc geometry.
    void init_altitude();
    void init_speed_arc();
    // Registers the renderers of fields 9 to 14, the baro setting's and the selected altitude's
    // with the render pass (part of wire()).
    void register_renderers();

    // Per-frame work of the page frames, in the overlay order the frames give.
    void baro_frame();        // "SET BARO" prompt
    void alt_vs_frame();      // "SET ALT" / "SET VS" prompt and the alerter update
    void recall_std_label();  // "RECALL" / "STD" soft-key label
    // The 500 ms step of the altitude alerter (flash phase and count).
    void alerter_500ms();

    const AirContext& context() const { return c_; }
    AirspeedTape& tape() { return tape_; }
    AltitudeReadout& readout() { return readout_; }
    const AltitudeReadout& readout() const { return readout_; }
    BaroMode& baro() { return baro_; }
    const BaroMode& baro() const { return baro_; }
    AltitudeSelect& select() { return select_; }
    const AltitudeSelect& select() const { return select_; }
    AoaIndicator& aoa() { return aoa_; }
    GMeter& g_meter() { return g_meter_; }
    VerticalTrend& trend() { return trend_; }

  private:
    void register_editors(Dispatcher& d);

    AirContext c_;
    Layers& layers_;
    AirspeedTape tape_;
    AltitudeReadout readout_;
    BaroMode baro_;
    AltitudeSelect select_;
    AoaIndicator aoa_;
    GMeter g_meter_;
    VerticalTrend trend_;
};

}  // namespace orbis
