// Compiled only by the layering test.
#include "traffic/traffic_store.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
