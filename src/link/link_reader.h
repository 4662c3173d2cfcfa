#pragma once

#include "link/framing.h"
#include "link/link_counters.h"
#include "traffic/traffic_store.h"

namespace orbis {

class FlightData;
class LinkFraming;
class LinkMessages;
class Navigation;
class Settings;

// The bridge-link reader, run every 200 ms after the sensor work: it drains the host's
// transport byte by byte into the frame assembler, hands each complete frame to the message
// dispatcher and, once a second (when the housekeeping has set the flag), runs the traffic
// upkeep: ageing, the link-activity tick and the traffic status.
class LinkReader {
  public:
    LinkReader(FlightData& flight, LinkFraming& link, LinkMessages& link_messages, Navigation& nav,
               const Settings& settings)
        : flight_(flight),
          link_(link),
          link_messages_(link_messages),
          nav_(nav),
          settings_(settings) {}

    void init() { counters_ = LinkCounters{}; }
    // No source (the default): the reader finds no data.
    void attach_source(LinkByteSource* source) { source_ = source; }

    void link_reader();

    // What the traffic store's gap filling and status update take from the rest of the
    // instrument: the navigation GPS source, the demo flight and the air data.
    OwnshipSources ownship_sources() const;

    const LinkCounters& counters() const { return counters_; }
    // The host transport counts the datagrams it drops here as well.
    LinkCounters& counters() { return counters_; }

  private:
    bool gps_source_active() const;
    void drain();

    FlightData& flight_;
    LinkFraming& link_;
    LinkMessages& link_messages_;
    Navigation& nav_;
    const Settings& settings_;
    LinkByteSource* source_ = nullptr;
    LinkCounters counters_;
};

}  // namespace orbis
