/*
 * Runs the simulated instrument for a web page, live or as a finished scenario. In the live form
 * advance() runs the due ticks and notes which display rows changed, and picture() later converts
 * just those rows to canvas bytes, so the page may fetch less often than it advances. Sound
 * gathers in a bounded backlog until the page takes it. run_scenario() instead parses its options
 * and script, runs all ticks in one call and returns the last frame with its hash and texts.
 */
#include "host/browser_host.h"

#include <algorithm>
#include <sstream>

#include "host/sha256.h"
#include "host/texts_json.h"

namespace orbis {
namespace {

void put_rgba(Pixel c, std::uint8_t* p) {
    // The canvas wants bytes in the order red, green, blue, alpha, whatever the machine's byte
    // order: 0xFF102030 becomes 10 20 30 FF.
    p[0] = static_cast<std::uint8_t>(red_of(c));
    p[1] = static_cast<std::uint8_t>(green_of(c));
    p[2] = static_cast<std::uint8_t>(blue_of(c));
    p[3] = static_cast<std::uint8_t>(alpha_of(c));
}

// Columns x0..x0+w-1 of rows y0..y0+h-1 of the picture into the canvas bytes.
void convert_rect(const HostImage& img, int x0, int y0, int w, int h,
                  std::vector<std::uint8_t>& rgba) {
    // Allocates on the first call only; at an unchanged size the bytes outside the rectangle stay
    // as they were, which partial updates rely on.
    rgba.resize(img.px.size() * 4);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * img.width + x;
            put_rgba(img.px[i], &rgba[i * 4]);
        }
    }
}

void convert_whole(const HostImage& img, std::vector<std::uint8_t>& rgba) {
    convert_rect(img, 0, 0, img.width, img.height, rgba);
}

}  // namespace

std::vector<std::uint8_t> display_rgba(const DisplaySurface& display) {
    std::vector<std::uint8_t> bytes(display.px.size() * 4);
    for (std::size_t i = 0; i < display.px.size(); ++i)
        put_rgba(as_seen(display.px[i]), &bytes[i * 4]);
    return bytes;
}

LiveHost::LiveHost() = default;

void LiveHost::keep_settings(const std::string* text) {
    settings_storage_ = std::make_unique<MemorySettingsStorage>("settings", text);
    keeper_ = std::make_unique<SettingsKeeper>(*settings_storage_);
}

bool LiveHost::start(TickSchedule::Clock::time_point now, std::string& error) {
    // Loaded before the session is made, so a refused settings text leaves no instrument behind.
    if (keeper_ && !keeper_->load(false, error)) return false;
    if (!load_bezel_assets(assets_, error)) return false;
    session_ = std::make_unique<SimSession>(assets_);
    // Room for the full backlog at once: samples() never exceeds it, so adding sound during a tick
    // does not reallocate.
    audio_.data.reserve(kAudioBacklog);
    session_->sound().add_sink(&audio_);
    if (keeper_) keeper_->attach(*session_);
    session_->start();
    session_->presenter().mark_presented();
    schedule_ = std::make_unique<TickSchedule>(now, kRealTimeTickPeriod, kMaxCatchUpTicks);
    // The first frame counts as presented already, so advance() will not report its rows; this
    // flag makes picture() convert all of it.
    whole_stale_ = true;
    return true;
}

bool LiveHost::advance(TickSchedule::Clock::time_point now) {
    if (!session_) return false;
    const int due = schedule_->take_due(now);
    for (int n = 0; n < due; ++n) {
        session_->tick();
        if (keeper_) keeper_->after_tick([](const std::string&) {});  // memory does not fail
    }
    if (due == 0) return false;
    // A frame the page already shows is not presented again; a new one brings only the shown
    // rows that changed (added to those the page has not yet taken).
    Presenter& presenter = session_->presenter();
    const Presenter::ShownRows rows = presenter.changed_rows();
    if (rows.empty()) return false;
    // One range covering both: rows 10 to 20 still waiting and 40 to 50 new give 10 to 50. The
    // rows between are converted needlessly but correctly.
    stale_ = stale_.empty() ? rows
                            : Presenter::ShownRows{std::min(stale_.first, rows.first),
                                                   std::max(stale_.end, rows.end)};
    presenter.mark_presented();
    return true;
}

void LiveHost::AudioBacklog::samples(const std::int16_t* s, int n) {
    // With room for 100 samples, a batch of 800 adds its first 100; a full backlog adds none. The
    // size never passes kAudioBacklog, so the subtraction cannot wrap.
    const std::size_t take = std::min(static_cast<std::size_t>(n), kAudioBacklog - data.size());
    data.insert(data.end(), s, s + take);
}

void LiveHost::toggle_mute() {
    if (session_) session_->key(KeyAction::kMute, KeyPhase::kDown);
}

bool LiveHost::take_settings(std::string& text) {
    return settings_storage_ && settings_storage_->take(text);
}

void LiveHost::finish_settings() {
    if (keeper_ && session_) keeper_->finish([](const std::string&) {});
}

void LiveHost::mouse_button(bool down, int x, int y) {
    if (session_) session_->mouse_button(down, x, y);
}

const std::vector<std::uint8_t>& LiveHost::picture() {
    // Before a successful load in start() there is no session, and the result is empty.
    if (!session_) return rgba_;
    const HostImage& img = session_->presenter().window_picture();
    if (whole_stale_) {
        convert_whole(img, rgba_);
    } else if (!stale_.empty()) {
        // Shown rows count from the top of the display, so they are moved by its position in the
        // window picture.
        convert_rect(img, kDisplayRectX, kDisplayRectY + stale_.first, kDisplayRectW,
                     stale_.end - stale_.first, rgba_);
    }
    // Both marks are cleared, so another call before the next changed frame converts nothing.
    whole_stale_ = false;
    stale_ = {};
    return rgba_;
}

ScenarioResult run_scenario(const std::string& ticks, const std::string& script_text) {
    ScenarioResult r;
    std::vector<std::string> args = {"--headless"};
    if (!ticks.empty()) args.insert(args.end(), {"--ticks", ticks});
    HostOptions options;
    Script script;
    // An early return leaves ok false with the reason in error; the script is parsed only if the
    // options were accepted.
    if (!parse_options(args, options, r.error) ||
        !parse_script("script", script_text, script, r.error))
        return r;
    BezelAssets assets;
    if (!load_bezel_assets(assets, r.error)) return r;
    SimSession session(assets);
    HostRun run(options, script, session);
    bool ok = run.start(r.error);
    while (ok && !run.done())
        ok = run.tick(r.error);
    if (!ok) return r;
    std::ostringstream out, err;
    run.finish(out, err);  // no outputs are named: only its warnings
    r.warnings = err.str();
    const std::vector<std::uint8_t> display = display_rgba(session.presenter().display());
    r.display_sha256 = sha256_hex(display.data(), display.size());
    // A failure here still leaves the warnings and the display hash filled in, so callers must go
    // by ok, which is set last.
    if (!texts_complete(session.instrument(), r.error)) return r;
    r.texts = texts_jsonl(session.instrument());
    convert_whole(session.presenter().window_picture(), r.picture);
    r.ok = true;
    return r;
}

}  // namespace orbis
