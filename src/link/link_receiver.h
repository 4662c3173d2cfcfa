#pragma once

#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_counters.h"
#include "link/link_dispatch.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"

namespace orbis {

// The receive side of the bridge link: every 200 ms it drains the host's transport byte by
// byte into the frame assembler, hands each complete frame to the dispatcher and then runs the
// once-a-second traffic upkeep when that is due.
class LinkReceiver {
  public:
    LinkReceiver(LinkFraming& framing, TrafficStore& traffic, Gdl90Reader& gdl90, AdsbDecoder& adsb)
        : framing_(framing), ctx_{traffic, gdl90, adsb, counters_} {}
    LinkReceiver(const LinkReceiver&) = delete;
    LinkReceiver& operator=(const LinkReceiver&) = delete;

    void init() { counters_ = LinkCounters{}; }
    // No source (the default): the reader finds no data.
    void attach_source(LinkReader* source) { source_ = source; }

    // The 200 ms reader.
    void link_reader(const OwnshipSources& src);

    const LinkCounters& counters() const { return counters_; }
    // The host transport counts the datagrams it drops here too.
    LinkCounters& counters() { return counters_; }

  private:
    LinkFraming& framing_;
    LinkReader* source_ = nullptr;
    LinkCounters counters_;
    LinkDispatchContext ctx_;
};

}  // namespace orbis
