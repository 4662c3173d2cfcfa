// Compiled only by the layering test.
#include "gfx/fonts.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
