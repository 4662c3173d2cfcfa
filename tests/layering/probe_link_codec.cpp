// Compiled only by the layering test.
#include "link/gdl90.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
