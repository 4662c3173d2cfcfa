#include "host/window_host.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "host/bezel_input.h"
#include "host/host_run.h"
#include "host/link_host.h"
#include "host/tick_schedule.h"

namespace orbis {
namespace {

using Clock = TickSchedule::Clock;

constexpr const char* kWindowTitle = "Korvanta ORBIS Simulator";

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
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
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

// SDL falls back to an invisible video driver when there is no display; a window nobody can
// see is a failure, unless that driver was asked for by name (SDL_VIDEODRIVER).
bool on_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// Window coordinates back to picture coordinates (rounding down, also left of the window).
int unscale(int v, int scale) {
    return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

// The window shows the picture through its own framebuffer (a shared-memory image on X11):
// one copy per frame, no GPU or GL emulation to keep busy.
class Window {
  public:
    bool open(int scale, std::string& error) {
        scale_ = scale;
        window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, kWindowWidth * scale,
                                       kWindowHeight * scale, SDL_WINDOW_SHOWN));
        if (!window_) return fail("cannot open the window", error);
        if (SDL_GetWindowSurface(window_.get()) == nullptr)
            return fail("cannot draw into the window", error);
        return true;
    }

    // Shows the picture; unless `whole`, only its display rectangle has changed.
    void present(const HostImage& picture, bool whole) {
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (target == nullptr) return;
        const SDL_Rect area =
            whole ? SDL_Rect{0, 0, picture.width, picture.height}
                  : SDL_Rect{kDisplayRectX, kDisplayRectY, kDisplayRectW, kDisplayRectH};
        if (is_xrgb(target->format)) {
            copy_scaled(picture, area, target);
        } else {
            blit_scaled(picture, area, target);
        }
        const SDL_Rect shown{area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_};
        SDL_UpdateWindowSurfaceRects(window_.get(), &shown, 1);
    }

    int scale() const { return scale_; }
    SDL_Window* sdl_window() const { return window_.get(); }

  private:
    static bool fail(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    // 32-bit pixels with the channels where the picture has them (the usual X11 visual).
    static bool is_xrgb(const SDL_PixelFormat* f) {
        return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
               f->Bmask == 0x000000FFu;
    }

    // Nearest-neighbour enlargement of one area straight into the window's framebuffer: each
    // picture row is widened once and repeated for the rows below it.
    void copy_scaled(const HostImage& picture, const SDL_Rect& area, SDL_Surface* target) const {
        const int cols = std::min(area.w, target->w / scale_ - area.x);
        const int rows = std::min(area.h, target->h / scale_ - area.y);
        if (cols <= 0 || rows <= 0) return;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        auto* base = static_cast<unsigned char*>(target->pixels);
        const auto row_of = [&](int y) {
            return reinterpret_cast<Pixel*>(base + static_cast<std::ptrdiff_t>(y) * target->pitch) +
                   area.x * scale_;
        };
        for (int r = 0; r < rows; ++r) {
            const Pixel* src =
                &picture.px[static_cast<std::size_t>(area.y + r) * picture.width + area.x];
            Pixel* first = row_of((area.y + r) * scale_);
            for (int x = 0; x < cols; ++x)
                std::fill_n(first + x * scale_, scale_, src[x]);
            for (int k = 1; k < scale_; ++k)
                std::copy(first, first + cols * scale_, row_of((area.y + r) * scale_ + k));
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    }

    // Any other framebuffer format: SDL converts.
    void blit_scaled(const HostImage& picture, const SDL_Rect& area, SDL_Surface* target) const {
        std::unique_ptr<SDL_Surface, SdlDeleter> source(SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Pixel*>(picture.px.data()), picture.width, picture.height, 32,
            picture.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888));
        if (!source) return;
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
        SDL_Rect src = area;
        SDL_Rect dst{area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_};
        SDL_BlitScaled(source.get(), &src, target, &dst);
    }

    int scale_ = 1;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
};

struct LoopState {
    bool quit = false;
    bool new_frame = false;  // a tick ran: the display rectangle changed
    bool repaint = true;     // the whole window needs drawing (first time, exposed)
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
            session.mouse_button(ev.type == SDL_MOUSEBUTTONDOWN,
                                 unscale(ev.button.x, window.scale()),
                                 unscale(ev.button.y, window.scale()));
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) state.repaint = true;
            break;
        default:
            break;
    }
}

// Runs the ticks that are due now.
bool run_due_ticks(HostRun& run, TickSchedule& schedule, LoopState& state, std::string& error) {
    for (int n = schedule.take_due(Clock::now()); n > 0 && !run.done(); --n) {
        if (!run.tick(error)) return false;
        state.new_frame = true;
    }
    return true;
}

// Sleeps until the next tick is due or an event arrives, then handles the queued events.
void wait_for_events(const TickSchedule& schedule, const Window& window, SimSession& session,
                     LoopState& state) {
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, schedule.wait_ms(Clock::now())) == 0) return;
    handle_event(ev, window, session, state);
    while (SDL_PollEvent(&ev) != 0)
        handle_event(ev, window, session, state);
}

}  // namespace

int run_window(const HostOptions& options, const Script& script, std::ostream& out,
               std::ostream& err) {
    BezelAssets assets;
    if (!load_bezel_assets_or_report(assets, err)) return kExitFailure;
    std::string error;
    // Blocked before SDL starts any thread, so every thread inherits the mask.
    TerminationSignals signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlVideo video;
    Window window;
    if (!video.ok()) {
        err << "orbis-sim: cannot start the video system: " << SDL_GetError() << "\n";
        return kExitFailure;
    }
    if (!on_a_display()) {
        err << "orbis-sim: no display to open the window on (is DISPLAY set?); "
               "use --headless to run without one\n";
        return kExitFailure;
    }
    if (!window.open(options.scale, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }

    SimSession session(assets);
    HostRun run(options, script, session);
    // A message box would hold the ticks until dismissed.
    run.set_link_report([&err](const std::string& message) {
        err << "orbis-sim: " << message << "\n" << std::flush;
    });
    LoopState state;
    bool ok = run.start(error);
    open_link_transport(options.link, session, [&](const std::string& message) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kLinkMessageTitle, message.c_str(),
                                     window.sdl_window()) != 0)
            err << "orbis-sim: " << message << "\n";
    });
    TickSchedule schedule(Clock::now(), kRealTimeTickPeriod, kMaxCatchUpTicks);
    while (ok && !state.quit && !run.done()) {
        if (signals.received()) break;
        ok = run_due_ticks(run, schedule, state, error);
        if (state.repaint || state.new_frame) {
            window.present(session.presenter().window_picture(), state.repaint);
            session.presenter().mark_presented();
            state.repaint = state.new_frame = false;
        }
        if (ok && !run.done()) wait_for_events(schedule, window, session, state);
    }
    if (!ok) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }
    return run.finish(out, err);
}

}  // namespace orbis
