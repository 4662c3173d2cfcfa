// Compiled only by the layering test.
#include "xpdr/squawk_code.h"
#include "xpdr/xpdr_status.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
