#pragma once

#include "core/cadence.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "hw/hardware.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"
#include "ui/compose.h"
#include "ui/smoothing.h"

namespace orbis {

// The whole instrument: every subsystem, the layers and the sprites, created once at start-up.
// Subsystems reach their collaborators through this object; nothing is shared between two
// instruments. The hardware back end is supplied by whoever creates the instrument.
//
// It is large (the layers alone are close to a megabyte): create it on the heap.
class Instrument {
  public:
    explicit Instrument(Hardware& hardware);
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    Hardware& hw;
    Settings settings;
    Layers layers;
    Sprites sprites;
    Smoothing smooth;
    Composer compose;
    Cadence cadence;
    LinkFraming link;
    AdsbDecoder adsb;
    TrafficStore traffic;
    Gdl90Reader gdl90;
};

}  // namespace orbis
