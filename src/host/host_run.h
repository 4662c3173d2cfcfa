#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "host/link_record_replay.h"
#include "host/options.h"
#include "host/script.h"
#include "host/session.h"
#include "host/settings_keeper.h"
#include "host/wav_file.h"

namespace orbis {

// Exit statuses of orbis-sim.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // something failed while running (a file, the window)
inline constexpr int kExitUsage = 2;    // bad options or script: nothing was run

// One tick of simulated time, for the times of a recorded flight-simulator feed.
inline constexpr std::uint64_t kTickMs = 20;

// The window's size at the end of a run, for --stats.
struct WindowStats {
    int scale = 1;
    int width = 0;
    int height = 0;
    bool audio = false;                // an audio device played the sound
    std::uint64_t audio_overflow = 0;  // samples it had no room for
};

// What every host does around its ticks: start-up, the script's actions at their ticks, the
// tick limit, and the outputs at the end. The hosts only decide when to call tick().
class HostRun {
  public:
    HostRun(const HostOptions& options, const Script& script, SimSession& session);
    ~HostRun();
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    // Start-up and first frame, then the actions of tick 0.
    bool start(std::string& error);
    // One 20 ms tick, then the actions due after it.
    bool tick(std::string& error);
    // The tick limit has been reached.
    bool done() const { return limit_ && session_.ticks() >= *limit_; }
    // Where the link transport's news while running goes (a lost or reopened device). It must
    // not wait for the user: the ticks go on meanwhile.
    void set_link_report(std::function<void(const std::string&)> report) {
        link_report_ = std::move(report);
    }

    // The --settings file's keeper: laid over the defaults at start, written after the ticks
    // whose persistence hook ran and at the end; `report` takes its news while running.
    void keep_settings(SettingsKeeper* keeper, SettingsReport report) {
        keeper_ = keeper;
        settings_report_ = std::move(report);
    }

    // The last write of the --settings file (also when the run ends with an error); false when
    // the configuration could not be kept.
    bool save_settings(std::ostream& err);

    // The end-of-run outputs (pictures, statistics); returns the exit status.
    int finish(std::ostream& out, std::ostream& err, const WindowStats* window = nullptr);

  private:
    bool finish_audio(std::ostream& err);
    bool inputs_good(std::string& error) const;

    const HostOptions& options_;
    SimSession& session_;
    ScriptPlayer player_;
    LinkRecordReplay link_tape_;
    std::optional<std::uint64_t> limit_;
    std::function<void(const std::string&)> link_report_;
    WavFile wav_;
    bool wav_attached_ = false;
    SettingsKeeper* keeper_ = nullptr;
    SettingsReport settings_report_;
};

// The sound requests by number, for --stats: {"2": {"start": 1, "stop": 480, "once": 0}, ...}
// for the sounds requested at all.
nlohmann::ordered_json sound_stats_json(const SoundCounts& counts);

// The statistics line of --stats (with a "window" object when the window ran).
std::string stats_json(SimSession& session, const WindowStats* window = nullptr);

// Decodes the bezel picture and mask; on failure reports it on err and returns false.
bool load_bezel_assets_or_report(BezelAssets& assets, std::ostream& err);

// orbis-sim --headless: the cadence as fast as it goes, no display, no sleeping. STOP, asked
// before every tick, ends the run early (a signal), with every output written as at its end.
int run_headless(const HostOptions& options, const Script& script, std::ostream& out,
                 std::ostream& err, const std::function<bool()>& stop = {},
                 SettingsKeeper* keeper = nullptr);

// The whole program: options, script, then the headless or the window host (sim_program.cpp).
int run_orbis_sim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orbis
