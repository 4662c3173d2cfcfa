#include "core/instrument.h"

namespace orbis {

Instrument::Instrument(Hardware& hardware)
    : hw(hardware), compose(*this), cadence(*this), link(*this) {}

}  // namespace orbis
