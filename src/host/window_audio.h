#pragma once

#include <cstdint>
#include <iosfwd>

#include "host/sample_queue.h"
#include "host/sound_output.h"
#include "host/time_control.h"

namespace orbis {

// The window's loudspeaker: the samples of each tick go into a lock-free queue that SDL's
// audio callback empties on its own thread. The queue starts playing once it holds
// kPrefillSamples, and again after running dry, so that ticks arriving late do not stutter.
class WindowAudio : public SampleSink {
  public:
    static constexpr int kPrefillSamples = 2 * SoundOutput::kSamplesPerTick;

    WindowAudio() = default;
    ~WindowAudio() override;
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // Opens the default audio device (SDL_AUDIODRIVER chooses the driver). Without one it says
    // so once on `err` and the run goes on silent; false then.
    bool open(std::ostream& err);
    bool is_open() const { return device_ != 0; }

    // The device plays the ticks only while they keep real time: paused, stepped or at another
    // speed they would come too slowly or too fast for it, and it stays silent.
    void follow(const TimeControl* time) { time_ = time; }

    void samples(const std::int16_t* data, int n) override;

    // Samples that did not fit (the device consumed more slowly than the ticks came).
    std::uint64_t overflowed() const { return overflowed_; }

    // The device's side: fills `out` with n samples, silence where there are none.
    void fill(std::int16_t* out, int n);

  private:
    SampleQueue<8192> queue_;
    const TimeControl* time_ = nullptr;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    bool playing_ = false;  // the consumer's: prefilled, not run dry since
    std::uint64_t overflowed_ = 0;
};

}  // namespace orbis
