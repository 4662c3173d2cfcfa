// Compiled only by the layering test.
#include "sensors/altimeter.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
