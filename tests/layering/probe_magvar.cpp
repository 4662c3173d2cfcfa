// Compiled only by the layering test.
#include "sensors/mag_variation.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
