// Compiled only by the layering test.
#include "common/angles.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
