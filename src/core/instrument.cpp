#include "core/instrument.h"

namespace orbis {

Instrument::Instrument(Hardware& hardware)
    : hw(hardware),
      fonts(settings),
      prompt(*this),
      screens(*this),
      compose(*this),
      cadence(*this),
      flight(*this),
      air(*this),
      fp(*this),
      demo(*this),
      alerts(*this),
      address_editor(*this),
      input(*this),
      dispatch(*this),
      brightness(*this),
      inactivity(*this),
      air_instruments(*this),
      link(traffic),
      fields(*this),
      attitude(*this),
      slip(*this),
      overlays(*this),
      ai_page(*this) {
    hw.hw_attach_settings(settings);
    dispatch.register_mode(MODE_BRIGHTNESS, brightness);
    fields.wire(dispatch);
}

}  // namespace orbis
