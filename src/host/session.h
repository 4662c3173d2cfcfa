#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/bezel_input.h"
#include "host/key_map.h"
#include "host/link_transport.h"
#include "host/presenter.h"
#include "host/sim_feed.h"
#include "host/sound_output.h"
#include "host/time_control.h"
#include "hw/sim_hardware.h"

namespace orbis {

class Cadence;
class Instrument;
class Magnetometer;
class Settings;
struct LinkCounters;

// One simulated instrument as a host runs it: the simulated hardware, the instrument and the
// presenter its frames go to. Hosts differ only in when they call tick().
// A host whose keyboard and wheel input arrives through an event queue of its own (the window)
// takes scripted keys and wheel steps into that queue, so that they travel the whole way.
class InputRoute {
  public:
    virtual ~InputRoute() = default;
    virtual void route_key(const KeyBinding& key, KeyPhase phase) = 0;
    // `steps` wheel steps with the pointer at picture point (x, y).
    virtual void route_wheel(int steps, int x, int y) = 0;
};

class SimSession {
  public:
    explicit SimSession(const BezelAssets& assets);
    // The bezel pictures are still being decoded: the presenter waits for them at first use.
    explicit SimSession(BezelLoader& loader);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // The start-up initialisers and the first frame.
    void start();
    // One 20 ms tick (and the 1 s work after every 50th).
    void tick();
    // The left mouse button at client (x, y), as every host and script delivers it.
    void mouse_button(bool down, int x, int y) { mouse_.button(sim_.latches(), down, x, y); }
    // A key of the control keys, the time keys or the sensor panel; knob detents from the wheel.
    void key(KeyAction action, KeyPhase phase);
    void turn_knob(int detents) { keys_.turn(sim_.latches(), detents); }
    void release_keys() { keys_.release_all(sim_.latches()); }
    // Where scripted keys go; null (the headless host): straight to key() and turn_knob().
    InputRoute* input_route() const { return input_route_; }
    void set_input_route(InputRoute* route) { input_route_ = route; }

    std::uint64_t ticks() const;
    // What most host files need of the instrument, so that they need not include its header.
    const Cadence& cadence() const;
    Settings& settings();
    const Settings& settings() const;
    const Magnetometer& magnetometer() const;
    // What the instrument's link reader counted of the bridge link.
    const LinkCounters& link_counters() const;
    SimHardware& hardware() { return sim_; }
    Instrument& instrument() { return *in_; }
    const Instrument& instrument() const { return *in_; }
    Presenter& presenter() { return presenter_; }
    // The bridge link's transport: closed until a host opens it, fed by scripts in any case.
    LinkTransport& link() { return link_; }
    // The flight-simulator feed: closed until a host opens it, fed by scripts in any case.
    SimFeed& sim_feed() { return feed_; }
    // The tones the firmware requests, as heard.
    SoundOutput& sound() { return sound_; }
    // Pause, steps and speed: the host asks it whether and how fast to tick.
    TimeControl& time() { return time_; }
    const TimeControl& time() const { return time_; }

  private:
    void attach_link();
    void after_tick_sound();

    SimHardware sim_;
    std::unique_ptr<Instrument> in_;
    LinkTransport link_;
    Presenter presenter_;
    BezelMouse mouse_;
    SimFeed feed_;
    KeyControls keys_;
    SoundOutput sound_;
    TimeControl time_;
    InputRoute* input_route_ = nullptr;
};

}  // namespace orbis

namespace orbis {

// The PNG outputs of a run: the window picture (RGB) and the display surface before masking
// as it is seen (RGBA, every pixel opaque), both of the last presented frame.
bool write_window_picture(SimSession& session, const std::string& path, std::string& error);
bool write_display_surface(SimSession& session, const std::string& path, std::string& error);

}  // namespace orbis
