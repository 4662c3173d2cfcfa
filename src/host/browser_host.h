#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_run.h"
#include "host/tick_schedule.h"

namespace orbis {

// The host of the web page, apart from the browser's own calls (src/host/web/): the same
// session, script player and tick schedule as the desktop hosts, driven by the page.

// The display surface of the last frame as the headless host's --display PNG holds it: red,
// green, blue and alpha (always 255) bytes, row by row from the top.
std::vector<std::uint8_t> display_rgba(const DisplaySurface& display);

// The page's live instrument: ticks in real time from the page's animation-frame callbacks and
// clicks on the pictured bezel.
class LiveHost {
  public:
    LiveHost();
    LiveHost(const LiveHost&) = delete;
    LiveHost& operator=(const LiveHost&) = delete;

    // Before start(): keep the configuration between visits in the settings text (null: none
    // kept yet) that the page stores; start() then fails on a text it refuses.
    void keep_settings(const std::string* text);
    // Decodes the pictures, starts the instrument and presents the first frame; `now` starts
    // the tick schedule.
    bool start(TickSchedule::Clock::time_point now, std::string& error);
    // Runs the ticks due at `now` (the schedule's catch-up rule); true if a frame was presented:
    // one that differs from the last presented.
    bool advance(TickSchedule::Clock::time_point now);
    // The left mouse button (or a touch) at picture coordinates.
    void mouse_button(bool down, int x, int y);

    // The 480 x 625 window picture as canvas bytes (red, green, blue, alpha), brought up to date
    // with the last frame: the whole picture the first time, then the shown rows that changed.
    const std::vector<std::uint8_t>& picture();

    // The sound of the ticks run since the last audio_taken(): 16-bit samples at
    // SoundOutput::kSampleRate, the same as the headless host's --audio file holds. The page
    // plays them once the browser lets it (after the first click) and takes them in any case;
    // at most kAudioBacklog wait, later ones are left out.
    static constexpr std::size_t kAudioBacklog = SoundOutput::kSampleRate;
    const std::int16_t* audio_samples() const { return audio_.data.data(); }
    std::size_t audio_sample_count() const { return audio_.data.size(); }
    void audio_taken() { audio_.data.clear(); }
    // M on the page: as the window's M.
    void toggle_mute();
    bool muted() const { return session_ && session_->sound().muted(); }
    // The settings text written since the last call (after a persistence hook, or by
    // finish_settings()); false when there is none new.
    bool take_settings(std::string& text);
    // The page is going: the configuration as it is now.
    void finish_settings();

    std::uint64_t ticks() const { return session_ ? session_->ticks() : 0; }
    // The running session (after a successful start).
    SimSession& session() { return *session_; }

  private:
    struct AudioBacklog : SampleSink {
        std::vector<std::int16_t> data;
        void samples(const std::int16_t* s, int n) override;
    };

    AudioBacklog audio_;  // before the session, which feeds it
    BezelAssets assets_;
    std::unique_ptr<SimSession> session_;
    std::unique_ptr<TickSchedule> schedule_;
    std::unique_ptr<MemorySettingsStorage> settings_storage_;
    std::unique_ptr<SettingsKeeper> keeper_;
    std::vector<std::uint8_t> rgba_;
    bool whole_stale_ = true;
    Presenter::ShownRows stale_{};  // presented rows the canvas bytes do not hold yet
};

// What a scenario run leaves for the page.
struct ScenarioResult {
    bool ok = false;
    std::string error;                  // why nothing or not everything ran
    std::string warnings;               // what the run reported (script actions beyond the end)
    std::string display_sha256;         // of display_rgba() of the last frame, lower-case hex
    std::string texts;                  // the --texts lines of the last frame
    std::vector<std::uint8_t> picture;  // the last window picture, as LiveHost::picture()
};

// The page's scenario mode: `ticks` (as --ticks; empty for the headless default) ticks of the
// script text (the --script format) as fast as they go, the headless host's way.
ScenarioResult run_scenario(const std::string& ticks, const std::string& script_text);

}  // namespace orbis
