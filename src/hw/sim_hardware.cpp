#include "hw/sim_hardware.h"

namespace orbis {

int SimHardware::hw_take_knob_steps() {
    const int steps = latches_.knob_steps;
    latches_.knob_steps = 0;
    return steps;
}

}  // namespace orbis
