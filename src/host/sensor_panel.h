#pragma once

#include "host/key_map.h"

namespace orbis {

class SimHardware;

// The sensor panel's nudge of one simulated value (bank, pitch, heading, airspeed, altitude)
// for a key of the panel, on its key-down and every auto-repeat. False for any other key.
bool sensor_panel_key(SimHardware& sim, KeyAction action, KeyPhase phase);

}  // namespace orbis
