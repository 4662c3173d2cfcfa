#include "core/instrument.h"

namespace orbis {

Instrument::Instrument(Hardware& hardware)
    : hw(hardware), fonts(*this), prompt(*this), screens(*this), compose(*this), cadence(*this) {}

}  // namespace orbis
