/*
 * Joins the simulated hardware, the instrument, the link and the presenter into one run and passes
 * host input to them. Start-up and each tick run the instrument's cadence first, then the sound; a
 * tick also ends with the mouse and key upkeep. Keys are offered to mute, time, sensor panel and
 * control keys in that order, and the first taker ends the search.
 */
#include "host/session.h"

#include <algorithm>

#include "core/cadence.h"
#include "core/instrument.h"
#include "host/png_io.h"
#include "host/sensor_panel.h"
#include "link/framing.h"
#include "link/link_reader.h"
#include "settings/settings.h"

namespace orbis {

SimSession::SimSession(const BezelAssets& assets)
    : in_(std::make_unique<Instrument>(sim_)),
      link_(in_->link_reader.counters()),
      presenter_(assets) {
    attach_link();
}

SimSession::SimSession(BezelLoader& loader)
    : in_(std::make_unique<Instrument>(sim_)),
      link_(in_->link_reader.counters()),
      presenter_(loader) {
    attach_link();
}

// One transport is both the reader's source and the link's writer. The instrument is handed
// pointers to it, which the destructor takes back.
void SimSession::attach_link() {
    in_->link_reader.attach_source(&link_);
    in_->link.attach_writer(&link_);
}

void SimSession::after_tick_sound() {
    // The volume is read from the settings on every call, so a change applies from the next tick.
    sound_.after_tick(sim_, in_->settings.settings_get(CFG_AUDIO_VOL));
}

namespace {

// The time keys act once per press, except that holding the step key steps on every repeat.
bool time_key(TimeControl& time, KeyAction action, KeyPhase phase) {
    switch (action) {
        case KeyAction::kPause:
            if (phase == KeyPhase::kDown) time.toggle_pause();
            return true;
        case KeyAction::kStep:
            if (phase != KeyPhase::kUp) time.step(1);
            return true;
        case KeyAction::kSlower:
            if (phase == KeyPhase::kDown) time.slower();
            return true;
        case KeyAction::kFaster:
            if (phase == KeyPhase::kDown) time.faster();
            return true;
        default:
            return false;
    }
}

}  // namespace

void SimSession::key(KeyAction action, KeyPhase phase) {
    // The mute key toggles the sound on every press.
    if (action == KeyAction::kMute) {
        if (phase == KeyPhase::kDown) sound_.set_muted(!sound_.muted());
        return;
    }
    if (time_key(time_, action, phase) || sensor_panel_key(sim_, action, phase)) return;
    keys_.key(sim_.latches(), action, phase);
}

void SimSession::start() {
    in_->cadence.start_up(presenter_);
    after_tick_sound();
}

void SimSession::tick() {
    in_->cadence.run_tick(presenter_);
    after_tick_sound();
    mouse_.after_tick(sim_.latches());
    keys_.after_tick(sim_.latches());
}

std::uint64_t SimSession::ticks() const {
    return in_->cadence.ticks();
}

const Cadence& SimSession::cadence() const {
    return in_->cadence;
}

Settings& SimSession::settings() {
    return in_->settings;
}

const Settings& SimSession::settings() const {
    return in_->settings;
}

const Magnetometer& SimSession::magnetometer() const {
    return in_->mag;
}

const LinkCounters& SimSession::link_counters() const {
    return in_->link_reader.counters();
}

// link_ is declared after in_ and so is destroyed first; detaching here keeps the instrument from
// holding pointers to a dead transport.
SimSession::~SimSession() {
    in_->link_reader.attach_source(nullptr);
    in_->link.attach_writer(nullptr);
}

bool write_window_picture(SimSession& session, const std::string& path, std::string& error) {
    return png_write_file(path, session.presenter().window_picture(), PngChannels::kRgb, error);
}

bool write_display_surface(SimSession& session, const std::string& path, std::string& error) {
    HostImage image(kDisplayWidth, kDisplayHeight);
    const DisplaySurface& s = session.presenter().display();
    // The copy does no bounds check: the image needs at least as many pixels as the surface.
    std::transform(s.px.begin(), s.px.end(), image.px.begin(), as_seen);
    return png_write_file(path, image, PngChannels::kRgba, error);
}

}  // namespace orbis
