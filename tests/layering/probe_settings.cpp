// Compiled only by the layering test.
#include "settings/settings.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
