#include "host/window_host.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "host/bezel_input.h"
#include "host/bezel_loader.h"
#include "host/host_run.h"
#include "host/key_map.h"
#include "host/link_host.h"
#include "host/link_monitor.h"
#include "host/polled_signals.h"
#include "host/program_name.h"
#include "host/screenshot_key.h"
#include "host/tick_schedule.h"
#include "host/window_audio.h"
#include "host/window_scale.h"
#include "link/link_counters.h"

namespace orbis {
namespace {

using Clock = TickSchedule::Clock;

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

bool invisible_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL falls back to an invisible video driver when there is no display; a window nobody can
// see is a failure, unless that driver was asked for by name (SDL_VIDEODRIVER).
bool on_a_display() {
    if (SDL_GetCurrentVideoDriver() == nullptr) return false;
    return !invisible_driver() || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// Window coordinates back to picture coordinates (rounding down, also left of the window).
int unscale(int v, int scale) {
    return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

// The window shows the picture through its own framebuffer (a shared-memory image on X11):
// one copy per frame, no GPU or GL emulation to keep busy.
class Window {
  public:
    // Opens at `scale`, or at the largest smaller one that fits the screen.
    bool open(int scale, std::string& error) {
        scale_ = scale;
        window_.reset(SDL_CreateWindow(kProgramTitle, SDL_WINDOWPOS_UNDEFINED,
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

    // A new frame over a window that shows an earlier one: the masked display goes straight
    // into the framebuffer, only in the shown rows that changed and only where they can differ
    // from the bezel, with no window picture in between. False when the framebuffer is not one
    // to write into: present() the picture.
    bool present_frame(Presenter& presenter, Presenter::ShownRows rows) {
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (target == nullptr || !is_xrgb(target->format) ||
            target->w < (kDisplayRectX + kDisplayRectW) * scale_ ||
            target->h < (kDisplayRectY + kDisplayRectH) * scale_)
            return false;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        for (int r = rows.first; r < rows.end; ++r) {
            Pixel* row = row_of(target, (kDisplayRectY + r) * scale_);
            if (scale_ == 1) {
                presenter.draw_shown_row(r, row + kDisplayRectX);
                continue;
            }
            const Presenter::ShownSpan span = presenter.draw_shown_row(r, line_.data());
            Pixel* first = row + (kDisplayRectX + span.first) * scale_;
            for (int x = span.first; x < span.end; ++x)
                std::fill_n(first + (x - span.first) * scale_, scale_, line_[x]);
            const int n = (span.end - span.first) * scale_;
            for (int k = 1; k < scale_; ++k)
                std::copy_n(first, n,
                            row_of(target, (kDisplayRectY + r) * scale_ + k) +
                                (kDisplayRectX + span.first) * scale_);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        const SDL_Rect shown{kDisplayRectX * scale_, (kDisplayRectY + rows.first) * scale_,
                             kDisplayRectW * scale_, (rows.end - rows.first) * scale_};
        SDL_UpdateWindowSurfaceRects(window_.get(), &shown, 1);
        return true;
    }

    // A new scale: the window takes the new size; the caller has the picture drawn whole.
    void set_scale(int scale) {
        scale_ = scale;
        SDL_SetWindowSize(window_.get(), kWindowWidth * scale, kWindowHeight * scale);
    }

    int scale() const { return scale_; }
    SDL_Window* sdl_window() const { return window_.get(); }

    // The largest scale whose window fits the usable area of the screen it is on; any scale on
    // an invisible driver asked for by name, whose "screen" nobody sees.
    int largest_scale() const {
        if (invisible_driver()) return kMaxScale;
        SDL_Rect area{0, 0, 0, 0};
        const int index = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
        if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &area) != 0) area = {0, 0, 0, 0};
        return fitting_scale(kMaxScale, area.w, area.h);
    }

    WindowStats stats() const {
        WindowStats s{scale_, 0, 0};
        SDL_GetWindowSize(window_.get(), &s.width, &s.height);
        return s;
    }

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

    // Row y of the framebuffer, from its column 0.
    static Pixel* row_of(SDL_Surface* target, int y) {
        return reinterpret_cast<Pixel*>(static_cast<unsigned char*>(target->pixels) +
                                        static_cast<std::ptrdiff_t>(y) * target->pitch);
    }

    // Nearest-neighbour enlargement of one area straight into the window's framebuffer: each
    // picture row is widened once and repeated for the rows below it.
    void copy_scaled(const HostImage& picture, const SDL_Rect& area, SDL_Surface* target) const {
        const int cols = std::min(area.w, target->w / scale_ - area.x);
        const int rows = std::min(area.h, target->h / scale_ - area.y);
        if (cols <= 0 || rows <= 0) return;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        const auto row_of = [&](int y) { return Window::row_of(target, y) + area.x * scale_; };
        for (int r = 0; r < rows; ++r) {
            const Pixel* src =
                &picture.px[static_cast<std::size_t>(area.y + r) * picture.width + area.x];
            Pixel* first = row_of((area.y + r) * scale_);
            if (scale_ == 1) {
                std::copy_n(src, cols, first);
                continue;
            }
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
    std::array<Pixel, kDisplayWidth> line_{};  // one masked row before its enlargement
};

struct LoopState {
    bool quit = false;
    bool new_frame = false;  // a tick ran: the display rectangle changed
    bool repaint = true;     // the whole window needs drawing (first time, exposed, resized)
};

KeyPhase key_phase(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYUP) return KeyPhase::kUp;
    return key.repeat != 0 ? KeyPhase::kRepeat : KeyPhase::kDown;
}

// Scripted keys and wheel steps become SDL events in the window's own queue.
class QueuedInput : public InputRoute {
  public:
    explicit QueuedInput(const Window& window) : window_(window) {}

    void route_key(const KeyBinding& key, KeyPhase phase) override {
        SDL_Event ev{};
        ev.type = phase == KeyPhase::kUp ? SDL_KEYUP : SDL_KEYDOWN;
        ev.key.windowID = SDL_GetWindowID(window_.sdl_window());
        ev.key.state = phase == KeyPhase::kUp ? SDL_RELEASED : SDL_PRESSED;
        ev.key.repeat = phase == KeyPhase::kRepeat ? 1 : 0;
        ev.key.keysym.sym = SDL_GetKeyFromName(key.key);
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
        SDL_PushEvent(&ev);
    }

    void route_wheel(int steps, int x, int y) override {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.windowID = SDL_GetWindowID(window_.sdl_window());
        ev.wheel.y = steps;
        ev.wheel.preciseY = static_cast<float>(steps);
        ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ev.wheel.mouseX = x * window_.scale();
        ev.wheel.mouseY = y * window_.scale();
        SDL_PushEvent(&ev);
    }

  private:
    const Window& window_;
};

// The window's event handling and its own keys: screenshot, scale, link monitor.
class WindowLoop {
  public:
    WindowLoop(Window& window, SimSession& session, std::ostream& out, std::ostream& err)
        : window_(window), session_(session), out_(out), err_(err), monitor_(Clock::now()) {}

    LoopState state;
    const TimeControl& time() const { return session_.time(); }

    void handle(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_QUIT:
                state.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                session_.mouse_button(ev.type == SDL_MOUSEBUTTONDOWN,
                                      unscale(ev.button.x, window_.scale()),
                                      unscale(ev.button.y, window_.scale()));
                break;
            case SDL_MOUSEWHEEL:
                wheel(ev.wheel);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(ev.key);
                break;
            case SDL_WINDOWEVENT:
                window_event(ev.window);
                break;
            default:
                break;
        }
    }

    // Handles every event already queued.
    void drain() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev) != 0)
            handle(ev);
    }

    // The time control's state and the link counters in the title: the counters refreshed
    // once a second while a link is in use, the time at once. Plain ASCII: the program runs in
    // the C locale, where X would garble anything else.
    void update_title() {
        const LinkCounters& c = counters();
        const TimeControl& time = session_.time();
        const bool resampled = monitor_.sample(c, Clock::now());
        if (!resampled && time.generation() == title_generation_) return;
        title_generation_ = time.generation();
        std::string title = kProgramTitle;
        if (const std::string t = time.status_text(); !t.empty()) title += " - " + t;
        LinkTransport& link = session_.link();
        if (link.udp().is_open() || link.serial().is_open() || c.bytes != 0)
            title += " - " + link_monitor_text(c, monitor_.rate());
        if (title == title_) return;
        title_ = title;
        SDL_SetWindowTitle(window_.sdl_window(), title_.c_str());
    }

    void print_link_counters() {
        nlohmann::ordered_json j = link_monitor_json(counters(), monitor_.rate(), session_.ticks());
        j["paused"] = session_.time().paused();
        j["speed"] = session_.time().speed();
        out_ << j.dump() << "\n" << std::flush;
    }

  private:
    const LinkCounters& counters() const { return session_.link_counters(); }

    void window_event(const SDL_WindowEvent& w) {
        if (w.event == SDL_WINDOWEVENT_EXPOSED || w.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            state.repaint = true;
        // No key-up comes for a key held while the keyboard goes elsewhere.
        if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) session_.release_keys();
    }

    void wheel(const SDL_MouseWheelEvent& w) {
        const int steps = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
        session_.turn_knob(wheel_detents(unscale(w.mouseX, window_.scale()),
                                         unscale(w.mouseY, window_.scale()), steps));
    }

    void key(const SDL_KeyboardEvent& k) {
        const KeyAction action = key_action(SDL_GetKeyName(k.keysym.sym));
        const KeyPhase phase = key_phase(k);
        session_.key(action, phase);
        if (phase != KeyPhase::kDown) return;
        switch (action) {
            case KeyAction::kScreenshot:
                screenshot();
                break;
            case KeyAction::kScaleUp:
                rescale(window_.scale() + 1);
                break;
            case KeyAction::kScaleDown:
                rescale(window_.scale() - 1);
                break;
            case KeyAction::kLinkCounters:
                print_link_counters();
                break;
            default:
                break;
        }
    }

    void screenshot() {
        std::string path, error;
        if (save_numbered_screenshot(session_, path, error)) {
            out_ << path << "\n" << std::flush;
        } else {
            err_ << "orbis-sim: " << error << "\n";
        }
    }

    void rescale(int scale) {
        if (scale < 1 || scale > window_.largest_scale()) return;
        window_.set_scale(scale);
        state.repaint = true;
    }

    Window& window_;
    SimSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    LinkMonitor monitor_;
    std::string title_;
    std::uint64_t title_generation_ = 0;
};

// Runs the ticks that are due now; input that arrived meanwhile is taken between them, so that
// a tick late on a busy machine does not delay it.
bool run_due_ticks(HostRun& run, TickSchedule& schedule, WindowLoop& loop, std::string& error) {
    const TimeControl& time = loop.time();
    for (int n = schedule.take_due(Clock::now()); n > 0 && !run.done() && time.may_tick(); --n) {
        if (!run.tick(error)) return false;
        loop.state.new_frame = true;
        if (n > 1) loop.drain();
    }
    return true;
}

// A pause, a step or a new speed: the schedule starts again from now at the speed's period,
// so that neither the paused time nor the old period is caught up.
void follow_time_control(TickSchedule& schedule, const TimeControl& time,
                         std::uint64_t& generation) {
    if (time.generation() == generation) return;
    generation = time.generation();
    schedule.restart(Clock::now(), tick_period(time.speed()));
}

// While paused the window only waits for input, so it idles; the timeout only keeps the
// signals and the title polled.
constexpr int kPausedWaitMs = 200;

// Sleeps until the next tick is due or an event arrives, then handles the queued events.
void wait_for_events(const TickSchedule& schedule, WindowLoop& loop) {
    SDL_Event ev;
    const int wait = loop.time().may_tick() ? schedule.wait_ms(Clock::now()) : kPausedWaitMs;
    if (SDL_WaitEventTimeout(&ev, wait) == 0) return;
    loop.handle(ev);
    loop.drain();
}

// SIGUSR1 prints the link counters; the others end the run. False: end it.
bool take_signals(PolledSignals& signals, WindowLoop& loop) {
    for (int sig = signals.take(); sig != 0; sig = signals.take()) {
        if (sig != SIGUSR1) return false;
        loop.print_link_counters();
    }
    return true;
}

}  // namespace

int run_window(const HostOptions& options, const Script& script, std::ostream& out,
               std::ostream& err, SettingsKeeper* keeper) {
    // Blocked before the decoding and SDL start any thread, so every thread inherits the mask.
    // SIGINT and SIGTERM end the run, SIGUSR1 prints the link counters; the poll runs at least
    // once per tick, since the event wait never sleeps beyond the next tick.
    PolledSignals signals({SIGINT, SIGTERM, SIGUSR1});
    // SDL may fork (a D-Bus session launcher) while it starts; a fork while other threads
    // hold the allocator's lock leaves the child hung and SDL waiting on it, so the decoding
    // threads end before SDL starts. A failure is reported when the run starts.
    BezelLoader assets;
    (void)assets.get();
    std::string error;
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
    // A window taller than the screen would hide the knob and buttons.
    const int scale = std::min(options.scale, window.largest_scale());
    if (scale < options.scale)
        err << "orbis-sim: --scale " << options.scale << " does not fit the screen: scale " << scale
            << "\n";
    if (!window.open(scale, error)) {
        err << "orbis-sim: " << error << "\n";
        return kExitFailure;
    }

    WindowAudio audio;
    audio.open(err);
    SimSession session(assets);
    audio.follow(&session.time());
    if (audio.is_open()) session.sound().add_sink(&audio);
    HostRun run(options, script, session);
    // A message box would hold the ticks until dismissed.
    const auto report = [&err](const std::string& message) {
        err << "orbis-sim: " << message << "\n" << std::flush;
    };
    run.set_link_report(report);
    run.keep_settings(keeper, report);
    WindowLoop loop(window, session, out, err);
    QueuedInput input(window);
    session.set_input_route(&input);
    bool ok = run.start(error);
    open_link_transport(options.link, session, [&](const std::string& message) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kLinkMessageTitle, message.c_str(),
                                     window.sdl_window()) != 0)
            err << "orbis-sim: " << message << "\n";
    });
    TickSchedule schedule(Clock::now(), tick_period(options.speed), kMaxCatchUpTicks);
    std::uint64_t time_generation = session.time().generation();
    LoopState& state = loop.state;
    while (ok && !state.quit && !run.done()) {
        if (!take_signals(signals, loop)) break;
        follow_time_control(schedule, session.time(), time_generation);
        ok = run_due_ticks(run, schedule, loop, error);
        follow_time_control(schedule, session.time(), time_generation);
        if (state.repaint || state.new_frame) {
            // A frame the window already shows is neither uploaded nor presented again.
            Presenter& presenter = session.presenter();
            const Presenter::ShownRows rows = presenter.changed_rows();
            if (state.repaint || !rows.empty()) {
                if (state.repaint || !window.present_frame(presenter, rows))
                    window.present(presenter.window_picture(), state.repaint);
                presenter.mark_presented();
            }
            state.repaint = state.new_frame = false;
        }
        loop.update_title();
        if (ok && !run.done()) wait_for_events(schedule, loop);
    }
    session.set_input_route(nullptr);
    session.sound().remove_sink(&audio);
    if (!ok) {
        err << "orbis-sim: " << error << "\n";
        run.save_settings(err);
        return kExitFailure;
    }
    WindowStats stats = window.stats();
    stats.audio = audio.is_open();
    stats.audio_overflow = audio.overflowed();
    return run.finish(out, err, &stats);
}

}  // namespace orbis
