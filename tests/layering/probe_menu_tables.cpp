// Compiled only by the layering test.
#include "menus/menu_catalogue.h"
#include "menus/procedure_tables.h"
#ifndef ORBIS_LAYER_CONTROL
#include "core/instrument.h"
#endif
