/*
 * Mixes the table's tones into 16-bit samples, a block at a time. Requests only set flags and
 * positions in a voice; the sound itself changes in render(), which has render_voice() add each
 * active voice to a chunk, then applies the volume ramp and the limiter. Voices and the master
 * gain carry their state from block to block, so ramps and phases continue across calls.
 */
#include "host/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbis {
namespace {

constexpr int kSamplesPerMs = ToneSynth::kSampleRate / 1000;
// Samples mixed at a time, on the stack.
constexpr int kChunk = 256;

const ToneShape& shape(int sound) {
    return kToneTable[static_cast<std::size_t>(sound)];
}

}  // namespace

ToneSynth::ToneSynth() {
    for (std::size_t i = 0; i < kToneTable.size(); ++i) {
        const ToneShape& t = kToneTable[i];
        Timing& m = timing_[i];
        // A 5 ms ramp is 240 samples, so an 80 ms pulse with a gap after it holds until sample
        // 3840 - 240 = 3600. At least one sample keeps the division below finite.
        const int ramp = std::max(1, t.ramp_ms * kSamplesPerMs);
        m.period = t.pulse_period_ms * kSamplesPerMs;
        m.group = t.group_period_ms * kSamplesPerMs;
        // A pulse ends silent at its length; pulses that join up do not fall in between.
        m.hold = t.pulse_ms * kSamplesPerMs - (t.pulse_ms < t.pulse_period_ms ? ramp : 0);
        m.ramp_step = 1.0f / static_cast<float>(ramp);
        // Multiplied in once per sample, this leaves 1/e after decay_ms: 12000 samples for 250 ms.
        m.decay_factor = t.decay_ms > 0
                             ? static_cast<float>(std::exp(-1.0 / (t.decay_ms * kSamplesPerMs)))
                             : 1.0f;
    }
    set_level(kMaxLevel);
}

float ToneSynth::level_gain(int level) {
    level = std::clamp(level, 0, kMaxLevel);
    if (level == 0) return 0.0f;
    // Level 10 gives 1, level 8 is 6 dB down, about 0.5. Level 0 is handled above because the
    // formula would still give -30 dB.
    return static_cast<float>(std::pow(10.0, -3.0 * (kMaxLevel - level) / 20.0));
}

float ToneSynth::limit(float x) {
    const float a = std::fabs(x);
    if (a <= kVoicePeak) return x;
    const float room = 1.0f - kVoicePeak;
    // tanh has slope 1 at zero, so the curve leaves the straight part without a kink; an input of
    // 1.0 comes out at about 0.88.
    const float y = kVoicePeak + room * std::tanh((a - kVoicePeak) / room);
    return x < 0.0f ? -y : y;
}

void ToneSynth::set_level(int level) {
    level_gain_ = level_gain(level);
}

bool ToneSynth::playing(int sound) const {
    if (tone_shape(sound) == nullptr) return false;
    const Voice& v = voices_[static_cast<std::size_t>(sound)];
    return v.active && !v.stopping;
}

bool ToneSynth::request(int sound, int command) {
    if (tone_shape(sound) == nullptr) return false;
    Voice& v = voices_[static_cast<std::size_t>(sound)];
    switch (command) {
        case SOUND_START:
            // A voice playing once is restarted as a repeating one; one already repeating is left
            // alone, so its group is not cut short.
            if (!playing(sound) || v.once) start(v, false);
            return true;
        case SOUND_PLAY_ONCE:
            if (!playing(sound) || v.once) start(v, true);
            return true;
        case SOUND_STOP:
            if (v.active) v.stopping = true;
            return true;
        default:
            return false;
    }
}

// A (re)start keeps the oscillator's phase and the ramp where they are: a sound started again
// while it fades out rises from its present level.
void ToneSynth::start(Voice& v, bool once) {
    v.active = true;
    v.stopping = false;
    v.once = once;
    v.pos = 0;
}

// A stage of a family waits while a more urgent stage of it plays.
bool ToneSynth::inhibited(int sound) const {
    const ToneShape& t = shape(sound);
    if (t.family == kFamilyNone) return false;
    for (const ToneShape& other : kToneTable)
        if (other.family == t.family && other.urgency > t.urgency && playing(other.sound))
            return true;
    return false;
}

void ToneSynth::render_voice(int sound, float* mix, int n) {
    Voice& v = voices_[static_cast<std::size_t>(sound)];
    const ToneShape& t = shape(sound);
    const Timing& m = timing_[static_cast<std::size_t>(sound)];
    // A waiting stage only has its gain held down: its position below still advances, which keeps
    // it in time.
    const bool silent = v.stopping || inhibited(sound);
    for (int i = 0; i < n; ++i) {
        // Pulse index and offset into it: with a period of 6240 samples, position 7000 is pulse 1,
        // sample 760. From t.pulses on, the rest of the group is silent.
        const int k = v.pos / m.period;
        const int into = v.pos - k * m.period;
        const bool in_pulse = k < t.pulses && into < m.hold;
        if (k < t.pulses && into == 0) {
            v.step = ((k % 2 == 0) ? t.freq_a_hz : t.freq_b_hz) / double{kSampleRate};
            // A new strike of a chime still ringing rises from where the ring has got to.
            v.gain *= v.decay;
            v.decay = 1.0f;
        }
        v.gain = in_pulse && !silent ? std::min(1.0f, v.gain + m.ramp_step)
                                     : std::max(0.0f, v.gain - m.ramp_step);
        if (v.gain > 0.0f)
            mix[i] +=
                v.gain * v.decay * static_cast<float>(std::sin(2.0 * std::numbers::pi * v.phase));
        v.phase += v.step;
        if (v.phase >= 1.0) v.phase -= 1.0;
        v.decay *= m.decay_factor;
        // The group is over. For a voice playing once, `silent` was read before the loop, so in
        // this chunk it is the position past the last pulse that makes the gain fall.
        if (++v.pos < m.group) continue;
        if (v.once) {
            v.stopping = true;
            v.pos = m.group;  // past the last pulse: nothing more starts
        } else {
            v.pos = 0;
        }
    }
    // The gain is clamped to exactly 0, so the comparison holds once the ramp ends. Phase and step
    // survive the reset, letting the next start continue the oscillator.
    if (v.stopping && v.gain == 0.0f) v = Voice{false, false, false, 0, v.phase, v.step};
}

void ToneSynth::render(std::int16_t* out, int n) {
    const float target = muted_ ? 0.0f : level_gain_;
    if (!master_set_) {
        master_ = target;
        master_set_ = true;
    }
    const float from = master_;
    const float slope = n > 0 ? (target - from) / static_cast<float>(n) : 0.0f;
    std::array<float, kChunk> mix{};
    for (int done = 0; done < n; done += kChunk) {
        const int len = std::min(kChunk, n - done);
        std::fill_n(mix.begin(), len, 0.0f);
        bool any = false;
        for (std::size_t s = 0; s < voices_.size(); ++s) {
            if (!voices_[s].active) continue;
            render_voice(static_cast<int>(s), mix.data(), len);
            any = true;
        }
        for (int i = 0; i < len; ++i) {
            if (!any) {
                out[done + i] = 0;
                continue;
            }
            // Counting from 1 brings the last of the n samples to the target, where the next block
            // begins. The gain comes before the limiter, so a lower volume also means less
            // limiting.
            const float gain = from + slope * static_cast<float>(done + i + 1);
            const float y = limit(mix[i] * kVoicePeak * gain);
            out[done + i] = static_cast<std::int16_t>(std::lround(y * 32767.0f));
        }
    }
    master_ = target;
}

}  // namespace orbis
