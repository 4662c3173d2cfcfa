#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/tone_synth.h"
#include "hw/sim_hardware.h"

namespace orbis {

// Where the samples of each tick go: a WAV file, the window's audio device, the web page.
class SampleSink {
  public:
    virtual ~SampleSink() = default;
    virtual void samples(const std::int16_t* data, int n) = 0;
};

// How many requests of each command the firmware made of each sound.
struct SoundCounts {
    std::array<std::array<long, 3>, kToneTable.size()> by_sound{};  // [sound][command]
    long ignored = 0;                                               // an unknown sound or command
    long lost = 0;  // made faster than they were taken (none in practice)
};

// The audio output behind the simulated hardware's sound operation. After every tick it takes
// the requests the firmware made during that tick, in order, and renders the tick's 20 ms of
// samples for the sinks: the samples of tick t start at sample t x kSamplesPerTick, so that a
// request is heard from the start of the tick it was made in. The requests of one tick take
// effect together, one per sound: a start (or play once) wins over stops of the same sound in
// that tick. The setup menu starts the volume test tone, sound 5, at every draw, and the
// alerts' evaluation that follows stops sound 5 in every frame where its alert is not raised;
// taken one by one, the test tone would never be heard.
class SoundOutput {
  public:
    static constexpr int kSampleRate = ToneSynth::kSampleRate;
    static constexpr int kSamplesPerTick = kSampleRate / 50;

    // The requests since the last call, then one tick of samples at "AUDIO VOL" `level`
    // (rendered only when a sink is attached).
    void after_tick(const SimHardware& hw, int level);

    // Sinks are attached before the run starts and stay until it ends.
    void add_sink(SampleSink* sink) { sinks_.push_back(sink); }
    void remove_sink(SampleSink* sink);

    void set_muted(bool muted) { synth_.set_muted(muted); }
    bool muted() const { return synth_.muted(); }
    const SoundCounts& counts() const { return counts_; }
    const ToneSynth& synth() const { return synth_; }

  private:
    void take_requests(const SimHardware& hw);

    ToneSynth synth_;
    SoundCounts counts_;
    long taken_ = 0;
    std::vector<SampleSink*> sinks_;
    std::array<std::int16_t, kSamplesPerTick> block_{};
};

}  // namespace orbis
