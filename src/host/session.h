#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/instrument.h"
#include "host/bezel_input.h"
#include "host/link_transport.h"
#include "host/presenter.h"
#include "host/sim_feed.h"
#include "hw/sim_hardware.h"

namespace orbis {

// One simulated instrument as a host runs it: the simulated hardware, the instrument and the
// presenter its frames go to. Hosts differ only in when they call tick().
class SimSession {
  public:
    explicit SimSession(const BezelAssets& assets);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // The start-up initialisers and the first frame.
    void start() { in_->cadence.start_up(presenter_); }
    // One 20 ms tick (and the 1 s work after every 50th).
    void tick() {
        in_->cadence.run_tick(presenter_);
        mouse_.after_tick(sim_.latches());
    }
    // The left mouse button at client (x, y), as every host and script delivers it.
    void mouse_button(bool down, int x, int y) { mouse_.button(sim_.latches(), down, x, y); }

    std::uint64_t ticks() const { return in_->cadence.ticks(); }
    SimHardware& hardware() { return sim_; }
    Instrument& instrument() { return *in_; }
    const Instrument& instrument() const { return *in_; }
    Presenter& presenter() { return presenter_; }
    // The bridge link's transport: closed until a host opens it, fed by scripts in any case.
    LinkTransport& link() { return link_; }
    // The flight-simulator feed: closed until a host opens it, fed by scripts in any case.
    SimFeed& sim_feed() { return feed_; }

  private:
    SimHardware sim_;
    std::unique_ptr<Instrument> in_;
    LinkTransport link_;
    Presenter presenter_;
    BezelMouse mouse_;
    SimFeed feed_;
};

}  // namespace orbis

namespace orbis {

// The PNG outputs of a run: the window picture (RGB) and the display surface before masking
// (RGBA), both of the last presented frame.
bool write_window_picture(SimSession& session, const std::string& path, std::string& error);
bool write_display_surface(SimSession& session, const std::string& path, std::string& error);

}  // namespace orbis
