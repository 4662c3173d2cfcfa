#pragma once

#include "traffic/traffic_store.h"

namespace orbis {

class Instrument;

// The bridge-link reader, run every 200 ms after the sensor work: it drains the link into the
// frame assembler and, once a second (when the housekeeping has set the flag), runs the
// traffic upkeep: ageing, the link-activity tick and the traffic status.
class LinkReader {
  public:
    explicit LinkReader(Instrument& in) : in_(in) {}

    void link_reader();

    // What the traffic store's gap filling and status update take from the rest of the
    // instrument: the navigation GPS source, the demo flight and the air data.
    OwnshipSources ownship_sources() const;

  private:
    bool gps_source_active() const;

    Instrument& in_;
};

}  // namespace orbis
