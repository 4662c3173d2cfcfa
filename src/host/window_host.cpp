#include "host/window_host.h"

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <ostream>

#include "host/bezel_input.h"
#include "host/host_run.h"

namespace orbis {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWindowTitle = "Korvanta ORBIS Simulator";
constexpr auto kTickPeriod = std::chrono::milliseconds(20);
// After a stall (window dragged, machine loaded) at most this many ticks run back to back;
// then the schedule restarts from now instead of running a burst.
constexpr int kMaxCatchUpTicks = 5;

// SIGINT and SIGTERM stay blocked while the window runs and are collected by polling between
// ticks, so no handler and no process-wide flag are needed. The poll runs at least once per
// tick, since the event wait never sleeps beyond the next tick.
class TerminationSignals {
  public:
    TerminationSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    }
    ~TerminationSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool received() {
        const timespec no_wait{0, 0};
        return sigtimedwait(&set_, nullptr, &no_wait) > 0;
    }

  private:
    sigset_t set_{};
    sigset_t previous_{};
};

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

class SdlVideo {
  public:
    SdlVideo() : ok_(SDL_Init(SDL_INIT_VIDEO) == 0) {}
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// Window coordinates back to picture coordinates (rounding down, also left of the window).
int unscale(int v, int scale) {
    return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

class Window {
  public:
    bool open(int scale, std::string& error) {
        scale_ = scale;
        window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, kWindowWidth * scale,
                                       kWindowHeight * scale, SDL_WINDOW_SHOWN));
        if (!window_) return fail("cannot open the window", error);
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!renderer_) return fail("cannot create a renderer", error);
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kWindowWidth, kWindowHeight));
        if (!texture_) return fail("cannot create the window texture", error);
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        return true;
    }

    void present(const HostImage& picture) {
        SDL_UpdateTexture(texture_.get(), nullptr, picture.px.data(),
                          kWindowWidth * static_cast<int>(sizeof(Pixel)));
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
    }

    int scale() const { return scale_; }

  private:
    static bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    int scale_ = 1;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
};

struct LoopState {
    bool quit = false;
    bool repaint = false;
};

void handle_event(const SDL_Event& ev, const Window& window, SimSession& session,
                  LoopState& state) {
    switch (ev.type) {
        case SDL_QUIT:
            state.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            const int x = unscale(ev.button.x, window.scale());
            const int y = unscale(ev.button.y, window.scale());
            ControlLatches& latches = session.hardware().latches();
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                bezel_press(latches, x, y);
            } else {
                bezel_release(latches, x, y);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) state.repaint = true;
            break;
        default:
            break;
    }
}

// Runs the ticks that are due (at most kMaxCatchUpTicks) and moves the schedule on.
bool run_due_ticks(HostRun& run, Clock::time_point& next_tick, LoopState& state,
                   std::string& error) {
    const Clock::time_point now = Clock::now();
    for (int n = 0; n < kMaxCatchUpTicks && now >= next_tick && !run.done(); ++n) {
        if (!run.tick(error)) return false;
        next_tick += kTickPeriod;
        state.repaint = true;
    }
    if (now >= next_tick) next_tick = now + kTickPeriod;
    return true;
}

// Sleeps until the next tick is due or an event arrives, then handles the queued events.
void wait_for_events(Clock::time_point next_tick, const Window& window, SimSession& session,
                     LoopState& state) {
    const auto left = next_tick - Clock::now();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const int timeout = static_cast<int>(ms < 1 ? 1 : ms);
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, timeout) == 0) return;
    handle_event(ev, window, session, state);
    while (SDL_PollEvent(&ev) != 0)
        handle_event(ev, window, session, state);
}

}  // namespace

int run_window(const HostOptions& options, const Script& script, std::ostream& out,
               std::ostream& err) {
    BezelAssets assets;
    std::string error;
    if (!load_bezel_assets(assets, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    // Blocked before SDL starts any thread, so every thread inherits the mask.
    TerminationSignals signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SdlVideo video;
    Window window;
    if (!video.ok()) {
        err << "orbis-sim: cannot start the video system: " << SDL_GetError() << "\n";
        return kExitFailure;
    }
    if (!window.open(options.scale, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }

    SimSession session(assets);
    HostRun run(options, script, session);
    LoopState state;
    bool ok = run.start(error);
    state.repaint = true;
    Clock::time_point next_tick = Clock::now() + kTickPeriod;
    while (ok && !state.quit && !run.done()) {
        if (signals.received()) break;
        ok = run_due_ticks(run, next_tick, state, error);
        if (state.repaint) {
            window.present(session.presenter().window_picture());
            state.repaint = false;
        }
        if (ok && !run.done()) wait_for_events(next_tick, window, session, state);
    }
    if (!ok) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    return run.finish(out, err);
}

}  // namespace orbis
