#include "pages/attitude/air_instruments.h"

#include "core/instrument.h"

namespace orbis {

// Being built: the tapes, readouts, modes and meters fill these in.
void AirInstruments::init() {}
void AirInstruments::register_renderers() {}
void AirInstruments::baro_frame() {}
void AirInstruments::alt_vs_frame() {}
void AirInstruments::recall_std_label() {}
void AirInstruments::alerter_500ms() {}

}  // namespace orbis
