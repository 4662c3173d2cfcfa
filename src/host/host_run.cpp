/*
 * Carries one simulator run from start-up to exit status. HostRun::start() opens the link tape,
 * sound file, settings and feed around the session's own start. tick() then hands over replayed
 * link data, advances the session and polls what follows a tick, and finish() writes the outputs
 * asked for. run_headless() strings these calls together without a window, either flat out or
 * paced by a TickSchedule. Errors travel as a false return with a text in `error`, which the
 * caller prints; start() has to succeed before the first tick().
 */
#include "host/host_run.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "core/cadence.h"
#include "host/asset_export.h"
#include "host/bezel_loader.h"
#include "host/link_host.h"
#include "host/state_json.h"
#include "host/texts_json.h"
#include "host/tick_schedule.h"
#include "link/link_counters.h"

namespace orbis {

HostRun::HostRun(const HostOptions& options, const Script& script, SimSession& session)
    : options_(options),
      session_(session),
      player_(script),
      link_tape_(options, session),
      limit_(options.ticks) {
    // done() stays false as long as limit_ is empty, so a headless run given no tick count gets a
    // default one. A window run keeps the empty limit and goes on until its host ends it.
    if (options.headless && !limit_) limit_ = kHeadlessDefaultTicks;
}

// The session must outlive this object: its sound holds a pointer to wav_, and link_tape_ also
// reaches into the session when destroyed. After finish_audio() the flag is clear and nothing is
// removed twice.
HostRun::~HostRun() {
    if (wav_attached_) session_.sound().remove_sink(&wav_);
}

bool HostRun::start(std::string& error) {
    // Comes first, so that a replay or record file that cannot be opened ends the run before the
    // session has started.
    if (!link_tape_.start(error)) return false;
    if (!options_.audio.empty()) {
        if (!wav_.open(options_.audio, SoundOutput::kSampleRate, error)) return false;
        session_.sound().add_sink(&wav_);
        wav_attached_ = true;
    }
    session_.sound().set_muted(options_.mute);
    session_.time().set_speed(options_.speed);
    // Attached before the session starts, so that the kept settings already lie over the defaults
    // when it comes up.
    if (keeper_ != nullptr) keeper_->attach(session_);
    session_.start();
    if (!session_.sim_feed().open(options_.sim_feed, error)) return false;
    // Takes in what the feed holds for time 0 before any tick; the check below then catches a
    // recording that is bad from its beginning.
    session_.sim_feed().poll(session_, 0);
    if (!inputs_good(error)) return false;
    // Headless, the first frame is shown once it is composed; the window marks its own.
    if (options_.headless) session_.presenter().mark_presented();
    // The bezel pictures have been decoding meanwhile: any failure is found here.
    if (!session_.presenter().assets_ready(error)) return false;
    return player_.apply_due(session_, 0, error);
}

bool HostRun::tick(std::string& error) {
    // ticks() counts the ticks already run, so the one about to run is one more: the first call
    // passes 1. Replayed datagrams due by then are delivered before the session ticks and can be
    // read in it.
    link_tape_.before_tick(session_.ticks() + 1);
    session_.tick();
    session_.time().ticked();
    link_tape_.after_tick();
    session_.link().upkeep(session_.ticks(), link_report_);
    // The count has moved on by now: after the third tick the feed is polled at 3 * 20 = 60 ms.
    session_.sim_feed().poll(session_, session_.ticks() * kTickMs);
    if (keeper_ != nullptr) keeper_->after_tick(settings_report_);
    // A bad input stops here, before the script's actions for this tick are applied.
    return inputs_good(error) && player_.apply_due(session_, session_.ticks(), error);
}

// A recording read as the run goes may turn out bad (a pipe's bad line): the run stops there.
bool HostRun::inputs_good(std::string& error) const {
    // When both inputs have failed, the feed's error is the one reported.
    if (!session_.sim_feed().error().empty()) {
        error = "--sim-feed-file: " + session_.sim_feed().error();
        return false;
    }
    if (!link_tape_.replay_error().empty()) {
        error = "--replay: " + link_tape_.replay_error();
        return false;
    }
    return true;
}

int HostRun::finish(std::ostream& out, std::ostream& err, const WindowStats* window) {
    // Actions left over give a warning and do not change the exit status.
    if (player_.remaining() > 0) {
        err << "orbis-sim: warning: " << player_.remaining() << " script action(s) from tick "
            << player_.next_tick() << " on were not run (the run ended at tick " << session_.ticks()
            << ")\n";
    }
    // The recording and the settings are completed before any output that can return early, so a
    // failed picture does not cost them. Their own failures are held back until the last line,
    // which lets the remaining outputs be written first.
    const bool recorded = link_tape_.finish(session_.ticks(), err);
    const bool kept = save_settings(err);
    if (!finish_audio(err)) return kExitFailure;
    std::string error;
    if (!options_.screenshot.empty() &&
        !write_window_picture(session_, options_.screenshot, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    if (!options_.display.empty() && !write_display_surface(session_, options_.display, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    if (!options_.texts.empty() && !write_texts(session_.instrument(), options_.texts, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    if (!options_.state.empty() && !write_state(session_.instrument(), options_.state, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    // The font sheets draw texts of their own: after the frame's texts are out.
    if (!options_.export_assets.empty() &&
        !export_assets(session_.instrument(), options_.export_assets, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    if (options_.stats) out << stats_json(session_, window) << "\n" << std::flush;
    return recorded && kept ? kExitOk : kExitFailure;
}

bool HostRun::save_settings(std::ostream& err) {
    // Having no keeper counts as success: there was nothing to keep.
    return keeper_ == nullptr || keeper_->finish([&err](const std::string& message) {
        err << "orbis-sim: " << message << "\n";
    });
}

bool HostRun::finish_audio(std::ostream& err) {
    if (!wav_attached_) return true;
    // Detached before the commit, so no samples arrive while the file is being completed. Clearing
    // the flag also keeps the destructor from detaching it again.
    session_.sound().remove_sink(&wav_);
    wav_attached_ = false;
    // Samples left out are a warning only; the commit below decides success.
    if (wav_.dropped() > 0)
        err << "orbis-sim: warning: " << options_.audio << " holds the first "
            << wav_.sample_count() << " samples only (the most a WAV file can); " << wav_.dropped()
            << " were left out\n";
    std::string error;
    if (wav_.commit(error)) return true;
    err << "orbis-sim: --audio: " << error << "\n";
    return false;
}

nlohmann::ordered_json sound_stats_json(const SoundCounts& counts) {
    // Made an object explicitly, so a run without sounds prints {} and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (std::size_t s = 0; s < counts.by_sound.size(); ++s) {
        const auto& c = counts.by_sound[s];
        // A sound with no start, stop or play-once request gets no entry; the key of the others is
        // their index in by_sound.
        if (c[SOUND_START] + c[SOUND_STOP] + c[SOUND_PLAY_ONCE] == 0) continue;
        j[std::to_string(s)] = {
            {"start", c[SOUND_START]}, {"stop", c[SOUND_STOP]}, {"once", c[SOUND_PLAY_ONCE]}};
    }
    if (counts.ignored > 0) j["ignored"] = counts.ignored;
    if (counts.lost > 0) j["lost"] = counts.lost;
    return j;
}

std::string stats_json(SimSession& session, const WindowStats* window) {
    const Cadence& c = session.cadence();
    const ComposeTimes& t = session.presenter().compose_times();
    // The ordered type prints the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["ticks"] = c.ticks();
    j["passes"] = c.passes();
    j["frames"] = c.frames();
    j["compose_us_median"] = t.median_us();
    j["compose_us_max"] = t.max_us();
    j["compose_us_p50"] = t.percentile_us(50.0);
    j["compose_us_p99"] = t.percentile_us(99.0);
    // Rounded to a whole number but still floating point, so it prints as 1234.0.
    j["startup_us"] = std::round(session.presenter().startup_us());
    j["link"] = link_stats_json(session.link_counters());
    if (session.sim_feed().active())
        j["sim_feed"] = sim_feed_stats_json(session.sim_feed().counters());
    j["sounds"] = sound_stats_json(session.sound().counts());
    if (window != nullptr)
        j["window"] = {{"scale", window->scale},
                       {"width", window->width},
                       {"height", window->height},
                       {"audio", window->audio},
                       {"audio_overflow", window->audio_overflow}};
    // Dumped without an indent, which keeps the statistics on a single line.
    return j.dump();
}

bool load_bezel_assets_or_report(BezelAssets& assets, std::ostream& err) {
    std::string error;
    if (load_bezel_assets(assets, error)) return true;
    err << "orbis-sim: " << error << "\n";
    return false;
}

namespace {

// A peer on the link expects the instrument's own pace: one tick per 20 ms of real time, or
// the speed factor's share of it. Nothing can lift a pause without a window: the run ends
// there, once the steps queued have run.
bool run_realtime_ticks(HostRun& run, TimeControl& time, const std::function<bool()>& stopped,
                        std::string& error) {
    using Clock = TickSchedule::Clock;
    TickSchedule schedule(Clock::now(), tick_period(time.speed()), kMaxCatchUpTicks);
    // Remembers which speed and pause state the schedule was built for; a script action run inside
    // tick() may change it.
    std::uint64_t generation = time.generation();
    const auto go_on = [&] { return !run.done() && time.may_tick() && !stopped(); };
    while (go_on()) {
        std::this_thread::sleep_until(schedule.next());
        // Several ticks can be due after a late wake-up. go_on() is asked before each of them, so
        // the tick limit, a pause or a stop takes effect in the middle of such a batch.
        for (int n = schedule.take_due(Clock::now()); n > 0 && go_on(); --n)
            if (!run.tick(error)) return false;
        if (time.generation() == generation) continue;
        generation = time.generation();
        // Starts afresh from now with the new period, so the time that passed at the old speed is
        // not counted in new periods.
        schedule.restart(Clock::now(), tick_period(time.speed()));
    }
    // True also covers a pause and a stop; the caller tells these apart. False means that a tick
    // failed and `error` is set.
    return true;
}

}  // namespace

int run_headless(const HostOptions& options, const Script& script, std::ostream& out,
                 std::ostream& err, const std::function<bool()>& stop, SettingsKeeper* keeper) {
    // The order of declaration matters: locals are destroyed in reverse, so the run goes before
    // the session it refers to, and the session before its assets.
    BezelLoader assets;
    std::string error;
    SimSession session(assets);
    HostRun run(options, script, session);
    const auto report = [&err](const std::string& message) {
        err << "orbis-sim: " << message << "\n";
    };
    run.set_link_report(report);
    // Has to precede start(), which attaches the keeper.
    run.keep_settings(keeper, report);
    // Once asked, the run stays stopped.
    bool stop_seen = false;
    // An empty `stop` never asks for an end. Once it has answered true it is not called again, and
    // stop_seen later tells a requested stop from a pause.
    const auto stopped = [&] { return stop_seen || (stop_seen = stop && stop()); };
    bool ok = run.start(error);
    open_link_transport(options.link, session, report);
    if (ok && ticks_in_real_time(options)) {
        ok = run_realtime_ticks(run, session.time(), stopped, error);
    } else {
        while (ok && !run.done() && session.time().may_tick() && !stopped())
            ok = run.tick(error);
    }
    // The end-of-run outputs are skipped after an error, but the settings are still written.
    if (!ok) {
        err << "orbis-sim: " << error << "\n";
        run.save_settings(err);
        return kExitFailure;
    }
    // Only a pause is worth telling: a run that reached its limit or was asked to stop prints
    // nothing here, even if it is paused as well.
    if (!run.done() && !stop_seen && !session.time().may_tick())
        err << "orbis-sim: paused at tick " << session.ticks()
            << " with no window to resume it: the run ends there\n";
    return run.finish(out, err);
}

}  // namespace orbis
