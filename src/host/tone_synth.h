#pragma once

#include <array>
#include <cstdint>

#include "host/tone_table.h"

namespace orbis {

// The instrument's loudspeaker: the tones of the tone table, started, stopped and played once
// by sound number, mixed and scaled by the volume into 16-bit samples. Nothing is allocated
// once constructed; every oscillator runs on without a phase jump, every sound and every change
// of volume or mute is ramped, so nothing clicks.
class ToneSynth {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kMaxLevel = 10;
    // One voice's peak at full volume, as a fraction of full scale. Above it the mix is
    // limited softly towards full scale, so that several sounds together do not clip.
    static constexpr float kVoicePeak = 0.5f;

    ToneSynth();

    // A request of the firmware: command 2 start, 0 stop, 1 play once. A start of a sound
    // already started changes nothing (the setup menu's test tone is started at every draw);
    // playing a started sound once changes nothing either. Unknown sounds and commands are
    // ignored; false for them.
    bool request(int sound, int command);
    // The "AUDIO VOL" level, 0 (silent) to 10 (full), clamped; 3 dB a step.
    void set_level(int level);
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Whether a sound is started or playing once and not being stopped.
    bool playing(int sound) const;

    // The next n samples. The volume moves from its last value to the one set over them.
    void render(std::int16_t* out, int n);

    // The amplitude of a level, 0 to 1: 0 for level 0, -3 dB per step below 10.
    static float level_gain(int level);
    // The mix (a fraction of full scale) as it goes out: unchanged up to kVoicePeak, then
    // bent smoothly towards 1.
    static float limit(float x);

  private:
    struct Voice {
        bool active = false;    // sounding, or ramping down after a stop
        bool stopping = false;  // stopped: ramping down to silence
        bool once = false;      // one group, then stopping
        int pos = 0;            // samples since the start of the group
        double phase = 0.0;     // cycles, 0 to 1
        double step = 0.0;      // cycles per sample of the current pulse
        float gain = 0.0f;      // the pulse's ramp, 0 to 1
        float decay = 1.0f;     // the ring-down since the pulse's start
    };
    struct Timing {
        int hold = 0, period = 0, group = 0;  // samples; hold: until the release starts
        float ramp_step = 1.0f;               // gain change per sample
        float decay_factor = 1.0f;            // ring-down per sample
    };

    bool inhibited(int sound) const;
    void start(Voice& v, bool once);
    void render_voice(int sound, float* mix, int n);

    std::array<Voice, kToneTable.size()> voices_{};
    std::array<Timing, kToneTable.size()> timing_{};
    float level_gain_ = 0.0f;  // the level's target
    float master_ = 0.0f;      // the gain reached at the end of the last block
    bool master_set_ = false;  // the first block starts at the target
    bool muted_ = false;
};

}  // namespace orbis
