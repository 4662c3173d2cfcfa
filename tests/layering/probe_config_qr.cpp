// Compiled only by the layering test.
#include "nav/config_qr.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
