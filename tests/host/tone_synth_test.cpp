#include "host/tone_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/tone_analysis.h"

namespace orbis::test {
namespace {

constexpr int kRate = ToneSynth::kSampleRate;
constexpr int kPerMs = kRate / 1000;
const int kFullPeak = static_cast<int>(std::lround(ToneSynth::kVoicePeak * 32767.0f));

Samples render_ms(ToneSynth& synth, int ms) {
    Samples s(static_cast<std::size_t>(ms * kPerMs));
    synth.render(s.data(), static_cast<int>(s.size()));
    return s;
}

void append(Samples& to, const Samples& more) {
    to.insert(to.end(), more.begin(), more.end());
}

struct Tone : ::testing::TestWithParam<ToneShape> {};

// Each sound alone at full volume: its pulses where the table puts them (to the millisecond),
// each at its frequency and at the voice's peak.
TEST_P(Tone, PulsesFrequenciesAndRepetitionFollowTheTable) {
    const ToneShape& t = GetParam();
    ToneSynth synth;
    synth.set_level(10);
    ASSERT_TRUE(synth.request(t.sound, SOUND_START));
    const int ms = 2 * t.group_period_ms + 100;
    const Samples s = render_ms(synth, ms);
    // The ring-down of a chime leaves a tenth of its strike by the pulse's end.
    const int threshold = kFullPeak / (t.decay_ms > 0 ? 50 : 10);
    const std::vector<Segment> got = on_segments(s, 0, s.size(), threshold, kRate);
    const std::vector<Segment> want = expected_segments(t, ms);
    ASSERT_EQ(got.size(), want.size()) << t.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].start_ms, want[i].start_ms, 1) << t.name << " segment " << i;
        EXPECT_NEAR(got[i].end_ms, want[i].end_ms, 1) << t.name << " segment " << i;
    }
    for (int k = 0; k < t.pulses; ++k) {
        const double f = k % 2 == 0 ? t.freq_a_hz : t.freq_b_hz;
        const double other = k % 2 == 0 ? t.freq_b_hz : t.freq_a_hz;
        const std::size_t begin = static_cast<std::size_t>((k * t.pulse_period_ms + 10) * kPerMs);
        const std::size_t n = static_cast<std::size_t>((t.pulse_ms - 20) * kPerMs);
        EXPECT_NEAR(crossing_frequency(s, begin, n, kRate), f, f * 0.01) << t.name << " " << k;
        const double a = tone_amplitude(s, begin, n, f, kRate);
        if (t.decay_ms == 0) {
            EXPECT_NEAR(a, kFullPeak, kFullPeak * 0.02) << t.name << " " << k;
        }
        if (other != f) {
            EXPECT_LT(tone_amplitude(s, begin, n, other, kRate), a * 0.05) << t.name;
        }
    }
}

// Started, started again at every tick (as the setup menu does), stopped in a pulse, started
// again while fading and stopped: never a jump beyond what the sine itself moves in a sample
// (a click would be a jump of up to the full peak), and silence once the last ramp is done.
TEST_P(Tone, NoClicksAndSilenceAfterTheStop) {
    const ToneShape& t = GetParam();
    ToneSynth synth;
    synth.set_level(10);
    Samples s;
    for (int tick = 0; tick < 32; ++tick) {
        synth.request(t.sound, SOUND_START);
        append(s, render_ms(synth, 20));
    }
    synth.request(t.sound, SOUND_STOP);
    append(s, render_ms(synth, 1));
    synth.request(t.sound, SOUND_START);
    append(s, render_ms(synth, 40));
    synth.request(t.sound, SOUND_STOP);
    EXPECT_FALSE(synth.playing(t.sound));
    append(s, render_ms(synth, t.ramp_ms));
    const double f = std::max(t.freq_a_hz, t.freq_b_hz);
    const double sine_step = 2.0 * std::numbers::pi * f / kRate * kFullPeak;
    const double ramp_step = static_cast<double>(kFullPeak) / (t.ramp_ms * kPerMs);
    EXPECT_LE(largest_step(s), sine_step + ramp_step + 2) << t.name;
    const Samples after = render_ms(synth, 200);
    EXPECT_EQ(peak(after), 0) << t.name;
}

// Played once: one group, then silence, and the sound is free to start again.
TEST_P(Tone, PlayOnceSoundsOneGroup) {
    const ToneShape& t = GetParam();
    ToneSynth synth;
    synth.set_level(10);
    ASSERT_TRUE(synth.request(t.sound, SOUND_PLAY_ONCE));
    const Samples s = render_ms(synth, 3 * t.group_period_ms);
    const int threshold = kFullPeak / 50;
    const std::vector<Segment> got = on_segments(s, 0, s.size(), threshold, kRate);
    ASSERT_FALSE(got.empty());
    // Pulses that join up fade after the last one.
    const int fade = t.pulse_ms == t.pulse_period_ms ? t.ramp_ms : 0;
    EXPECT_LE(got.back().end_ms, t.pulses * t.pulse_period_ms + fade + 1) << t.name;
    EXPECT_FALSE(synth.playing(t.sound));
    synth.request(t.sound, SOUND_START);
    EXPECT_GT(peak(render_ms(synth, t.pulse_ms)), threshold);
}

INSTANTIATE_TEST_SUITE_P(TheTable, Tone, ::testing::ValuesIn(kToneTable),
                         [](const ::testing::TestParamInfo<ToneShape>& p) {
                             std::string name = p.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The altitude chime struck again while it still rings: the new strike rises from the ring's
// level within the ramp instead of jumping to full.
TEST(ToneSynth, AChimeStruckAgainRisesFromItsRing) {
    ToneSynth synth;
    synth.set_level(10);
    synth.request(SOUND_ALTITUDE, SOUND_PLAY_ONCE);
    const Samples ringing = render_ms(synth, 700);
    const std::size_t window = 58;  // 1.2 ms, more than a period of either note
    const int before = peak(ringing, ringing.size() - window);
    ASSERT_LT(before, kFullPeak * 0.75);
    synth.request(SOUND_ALTITUDE, SOUND_PLAY_ONCE);
    Samples struck(window);
    synth.render(struck.data(), static_cast<int>(window));
    const double rise = kFullPeak * static_cast<double>(window) / (5 * kPerMs);
    EXPECT_LE(peak(struck), before + rise + 2);
}

// Starting a started sound changes nothing: the setup menu starts its test tone at every draw.
TEST(ToneSynth, StartingAStartedSoundKeepsItsTime) {
    ToneSynth once, every_tick;
    once.request(SOUND_AOA_CAUTION_1, SOUND_START);
    Samples a, b;
    for (int tick = 0; tick < 100; ++tick) {
        every_tick.request(SOUND_AOA_CAUTION_1, SOUND_START);
        every_tick.request(SOUND_AOA_CAUTION_1, SOUND_PLAY_ONCE);
        append(a, render_ms(once, 20));
        append(b, render_ms(every_tick, 20));
    }
    EXPECT_EQ(a, b);
}

// Stages of one alert: only the most urgent playing stage is heard; when it stops, the next
// one down is heard again. Sounds of different alerts mix.
TEST(ToneSynth, TheMostUrgentStageIsHeardAndAlertsMix) {
    ToneSynth synth;
    synth.set_level(10);
    for (const SoundId s : {SOUND_AOA_CAUTION_1, SOUND_AOA_CAUTION_2, SOUND_AOA_WARNING})
        synth.request(s, SOUND_START);
    const auto amplitude = [](const Samples& s, const ToneShape& t) {
        return tone_amplitude(s, 0, s.size(), t.freq_a_hz, kRate);
    };
    const Samples warning = render_ms(synth, 1000);
    EXPECT_GT(amplitude(warning, kToneTable[SOUND_AOA_WARNING]), kFullPeak * 0.2);
    EXPECT_LT(amplitude(warning, kToneTable[SOUND_AOA_CAUTION_2]), kFullPeak * 0.02);
    EXPECT_LT(amplitude(warning, kToneTable[SOUND_AOA_CAUTION_1]), kFullPeak * 0.02);
    synth.request(SOUND_AOA_WARNING, SOUND_STOP);
    render_ms(synth, 10);
    const Samples caution = render_ms(synth, 1200);
    EXPECT_LT(amplitude(caution, kToneTable[SOUND_AOA_WARNING]), kFullPeak * 0.02);
    EXPECT_GT(amplitude(caution, kToneTable[SOUND_AOA_CAUTION_2]), kFullPeak * 0.1);
    EXPECT_LT(amplitude(caution, kToneTable[SOUND_AOA_CAUTION_1]), kFullPeak * 0.02);

    // Two alerts sounding together at full volume: both heard, the sum limited below clipping.
    ToneSynth mix;
    mix.set_level(10);
    mix.request(SOUND_C_MONOXIDE, SOUND_START);
    mix.request(SOUND_ALTITUDE, SOUND_START);
    const Samples both = render_ms(mix, 500);
    const std::size_t n = 200 * kPerMs;
    EXPECT_GT(tone_amplitude(both, 20 * kPerMs, n, 1800.0, kRate), kFullPeak * 0.5);
    EXPECT_GT(tone_amplitude(both, 20 * kPerMs, n, 880.0, kRate), kFullPeak * 0.3);
    EXPECT_GT(peak(both), kFullPeak);
    EXPECT_LT(peak(both), 32767);
}

// "AUDIO VOL": 0 silent, 10 full, 3 dB a step between; muting silences; both move without a
// jump.
TEST(ToneSynth, VolumeStepsEvenlyAndMuteSilences) {
    EXPECT_EQ(ToneSynth::level_gain(0), 0.0f);
    EXPECT_FLOAT_EQ(ToneSynth::level_gain(10), 1.0f);
    EXPECT_EQ(ToneSynth::level_gain(-3), 0.0f);
    EXPECT_FLOAT_EQ(ToneSynth::level_gain(12), 1.0f);
    for (int level = 1; level < 10; ++level)
        EXPECT_NEAR(
            20.0 * std::log10(ToneSynth::level_gain(level + 1) / ToneSynth::level_gain(level)), 3.0,
            1e-4)
            << level;

    for (const int level : {0, 1, 5, 10}) {
        ToneSynth synth;
        synth.set_level(level);
        synth.request(SOUND_C_MONOXIDE, SOUND_START);
        const Samples s = render_ms(synth, 100);
        EXPECT_NEAR(peak(s), kFullPeak * ToneSynth::level_gain(level), 2) << level;
    }

    ToneSynth synth;
    synth.set_level(10);
    synth.request(SOUND_C_MONOXIDE, SOUND_START);
    Samples s = render_ms(synth, 100);
    synth.set_muted(true);
    append(s, render_ms(synth, 20));
    const Samples muted = render_ms(synth, 100);
    EXPECT_EQ(peak(muted), 0);
    synth.set_muted(false);
    synth.set_level(0);
    append(s, muted);
    append(s, render_ms(synth, 100));
    EXPECT_EQ(peak(s, s.size() - 100 * kPerMs), 0);
    synth.set_level(10);
    append(s, render_ms(synth, 20));
    append(s, render_ms(synth, 100));
    EXPECT_NEAR(peak(s, s.size() - 50 * kPerMs), kFullPeak, 2);
    const double sine_step = 2.0 * std::numbers::pi * 1800.0 / kRate * kFullPeak;
    EXPECT_LE(largest_step(s), sine_step + 2);
}

TEST(ToneSynth, UnknownSoundsAndCommandsAreIgnored) {
    ToneSynth synth;
    EXPECT_FALSE(synth.request(-1, SOUND_START));
    EXPECT_FALSE(synth.request(static_cast<int>(kToneTable.size()), SOUND_START));
    EXPECT_FALSE(synth.request(SOUND_BANK, 3));
    EXPECT_FALSE(synth.request(SOUND_BANK, -1));
    EXPECT_FALSE(synth.playing(SOUND_BANK));
    EXPECT_FALSE(synth.playing(99));
    EXPECT_EQ(peak(render_ms(synth, 50)), 0);
}

}  // namespace
}  // namespace orbis::test
