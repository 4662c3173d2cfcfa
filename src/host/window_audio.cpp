/*
 * Opens SDL's default audio device and carries samples to it across two threads: samples() pushes
 * on the caller's thread, fill() pops on SDL's callback thread. The two share only queue_;
 * playing_ is touched by fill() alone, time_ and overflowed_ by the caller's side. Without a
 * device, samples() discards its input.
 */
#include "host/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>

namespace orbis {
namespace {

void SDLCALL audio_callback(void* self, Uint8* stream, int len) {
    // SDL gives the length in bytes: 1024 bytes are 512 samples.
    static_cast<WindowAudio*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                          len / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace

WindowAudio::~WindowAudio() {
    // Closing the device first ends the callbacks, which use this object's queue_.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowAudio::open(std::ostream& err) {
    const auto silent = [&err](const char* what) {
        err << "orbis-sim: " << what << " (" << SDL_GetError() << "): the run goes on silent\n"
            << std::flush;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent("no audio system");
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = SoundOutput::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audio_callback;
    want.userdata = this;
    // No changes allowed: SDL converts to what the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        silent("no audio device");
        // A driver left running keeps a thread that looks for new devices (ALSA's reads its
        // configuration again every few seconds) for a run that stays silent anyway.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WindowAudio::samples(const std::int16_t* data, int n) {
    if (device_ == 0 || n <= 0) return;
    // Samples skipped here do not count as overflow, and those already queued still play.
    if (time_ != nullptr && (time_->paused() || time_->speed() != 1.0)) return;
    const std::size_t pushed = queue_.push(data, static_cast<std::size_t>(n));
    overflowed_ += static_cast<std::size_t>(n) - pushed;
}

void WindowAudio::fill(std::int16_t* out, int n) {
    if (!playing_ && queue_.size() >= static_cast<std::size_t>(kPrefillSamples)) playing_ = true;
    std::size_t got = 0;
    if (playing_) got = queue_.pop(out, static_cast<std::size_t>(n));
    // If 300 of 512 samples come, the last 212 become zeros and playback waits for a new prefill.
    if (got < static_cast<std::size_t>(n)) playing_ = false;
    std::fill(out + got, out + n, std::int16_t{0});
}

}  // namespace orbis
