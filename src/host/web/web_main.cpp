// The browser's entry points into the web host: index.html calls them through the module's
// exports. Everything else is the desktop hosts' code (browser_host.h).
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/browser_host.h"

namespace {

using orbis::TickSchedule;

// The page's clock (performance.now() and the animation-frame time stamps share it), in ms.
TickSchedule::Clock::time_point at_ms(double ms) {
    const std::chrono::duration<double, std::milli> since_origin(ms);
    return TickSchedule::Clock::time_point(
        std::chrono::duration_cast<TickSchedule::Clock::duration>(since_origin));
}

// One live instrument and one scenario result per page, for the page's lifetime.
std::unique_ptr<orbis::LiveHost> live;
orbis::ScenarioResult scenario;
std::string live_error;
std::string live_settings;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int orbis_picture_width() {
    return orbis::kWindowWidth;
}

EMSCRIPTEN_KEEPALIVE int orbis_picture_height() {
    return orbis::kWindowHeight;
}

// Starts the live instrument; 0 on failure (orbis_live_error says why). With `keep` the
// configuration is kept between visits in the settings text the page stores (`text` of
// `size` bytes, null when the page holds none yet); a text it refuses stops the start.
EMSCRIPTEN_KEEPALIVE int orbis_live_start(double now_ms, int keep, const char* text,
                                          std::size_t size) {
    live = std::make_unique<orbis::LiveHost>();
    if (keep != 0) {
        const std::string kept = text != nullptr ? std::string(text, size) : std::string();
        live->keep_settings(text != nullptr ? &kept : nullptr);
    }
    if (live->start(at_ms(now_ms), live_error)) return 1;
    live.reset();
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* orbis_live_error() {
    return live_error.c_str();
}

// Runs the ticks due by now; 1 when there is a new frame to show.
EMSCRIPTEN_KEEPALIVE int orbis_live_advance(double now_ms) {
    return live && live->advance(at_ms(now_ms)) ? 1 : 0;
}

// The settings text to store, written since the last call; null when there is none new. With
// `final` (the page is going) the configuration as it is now.
EMSCRIPTEN_KEEPALIVE const char* orbis_live_settings(int final) {
    if (!live) return nullptr;
    if (final != 0) live->finish_settings();
    return live->take_settings(live_settings) ? live_settings.c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void orbis_live_mouse(int down, int x, int y) {
    if (live) live->mouse_button(down != 0, x, y);
}

// The window picture, width x height canvas pixels (RGBA bytes); null before a start.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* orbis_live_picture() {
    return live ? live->picture().data() : nullptr;
}

// The sound of the ticks run since the last orbis_live_audio_taken: count 16-bit samples at
// orbis_audio_rate() a second.
EMSCRIPTEN_KEEPALIVE int orbis_audio_rate() {
    return orbis::SoundOutput::kSampleRate;
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* orbis_live_audio_samples() {
    return live ? live->audio_samples() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int orbis_live_audio_count() {
    return live ? static_cast<int>(live->audio_sample_count()) : 0;
}

EMSCRIPTEN_KEEPALIVE void orbis_live_audio_taken() {
    if (live) live->audio_taken();
}

// M: mutes or unmutes; 1 when muted now.
EMSCRIPTEN_KEEPALIVE int orbis_live_toggle_mute() {
    if (!live) return 0;
    live->toggle_mute();
    return live->muted() ? 1 : 0;
}

// Runs a scenario to its end; 0 when it could not (orbis_scenario_error says why). The script
// comes with its length: a URL may carry a NUL byte, which the script parser reports.
EMSCRIPTEN_KEEPALIVE int orbis_scenario_run(const char* ticks, const char* script,
                                            std::size_t script_size) {
    scenario = orbis::run_scenario(ticks, std::string(script, script_size));
    return scenario.ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* orbis_scenario_error() {
    return scenario.error.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbis_scenario_warnings() {
    return scenario.warnings.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbis_scenario_display_sha256() {
    return scenario.display_sha256.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbis_scenario_texts() {
    return scenario.texts.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* orbis_scenario_picture() {
    return scenario.picture.empty() ? nullptr : scenario.picture.data();
}

}  // extern "C"
