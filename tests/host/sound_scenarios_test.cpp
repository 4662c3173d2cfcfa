// The alerts as heard: headless runs of scripts with --audio, their WAV files checked for each
// alert's tone (frequency, pulses, repetition) from the tick its sound was requested to the
// tick it was stopped, at the "AUDIO VOL" level, muted and not.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "host/bezel_loader.h"
#include "host/host_run.h"
#include "support/link_frames.h"
#include "support/temp_dir.h"
#include "support/tone_analysis.h"

namespace orbis::test {
namespace {

constexpr int kRate = SoundOutput::kSampleRate;
constexpr std::size_t kPerTick = SoundOutput::kSamplesPerTick;
constexpr std::size_t kPerMs = kRate / 1000;

// A sound going on or off, as the tone synthesiser saw it after a tick.
struct Edge {
    std::uint64_t tick;
    int sound;
    bool on;
};

struct SoundRun {
    bool ok = false;
    std::string error;
    int rate = 0;
    Samples wav;
    std::vector<unsigned char> bytes;
    std::vector<Edge> edges;
    nlohmann::json stats;

    // The tick of the n-th change of `sound` to `on`.
    std::optional<std::uint64_t> edge(int sound, bool on, int n = 0) const {
        for (const Edge& e : edges)
            if (e.sound == sound && e.on == on && n-- == 0) return e.tick;
        return std::nullopt;
    }
    std::size_t at(std::uint64_t tick) const { return static_cast<std::size_t>(tick) * kPerTick; }
};

// One headless run of `script` for `ticks` ticks with --audio and --stats, and whatever else
// `extra` adds.
SoundRun run_sounds(const std::string& script_text, int ticks,
                    const std::vector<std::string>& extra = {}) {
    SoundRun r;
    TempDir dir;
    std::vector<std::string> args = {"--headless",          "--stats", "--ticks",
                                     std::to_string(ticks), "--audio", dir.file("out.wav")};
    args.insert(args.end(), extra.begin(), extra.end());
    HostOptions options;
    Script script;
    if (!parse_options(args, options, r.error) ||
        !parse_script("script", script_text, script, r.error))
        return r;
    BezelLoader assets;
    SimSession session(assets);
    HostRun run(options, script, session);
    std::array<bool, kToneTable.size()> playing{};
    const auto look = [&] {
        for (std::size_t s = 0; s < playing.size(); ++s) {
            const bool now = session.sound().synth().playing(static_cast<int>(s));
            if (now != playing[s]) r.edges.push_back({session.ticks(), static_cast<int>(s), now});
            playing[s] = now;
        }
    };
    bool ok = run.start(r.error);
    look();
    while (ok && !run.done()) {
        ok = run.tick(r.error);
        look();
    }
    if (!ok) return r;
    std::ostringstream out, err;
    if (run.finish(out, err) != kExitOk) {
        r.error = err.str();
        return r;
    }
    r.stats = nlohmann::json::parse(out.str());
    r.bytes = read_bytes(dir.file("out.wav"));
    r.ok = read_wav(dir.file("out.wav"), r.rate, r.wav);
    if (!r.ok) r.error = "not a 16-bit mono WAV file";
    return r;
}

const int kFullPeak = static_cast<int>(std::lround(ToneSynth::kVoicePeak * 32767.0f));

int level_peak(int level) {
    return static_cast<int>(std::lround(kFullPeak * ToneSynth::level_gain(level)));
}

// The tone of `sound` from sample `from` for `ms` milliseconds: its pulses where the table puts
// them and the first group's pulses at their frequencies.
void expect_tone(const SoundRun& r, int sound, std::size_t from, int ms, int level = 10) {
    const ToneShape& t = kToneTable[static_cast<std::size_t>(sound)];
    const int threshold = level_peak(level) / (t.decay_ms > 0 ? 50 : 10);
    const std::vector<Segment> got =
        on_segments(r.wav, from, from + static_cast<std::size_t>(ms) * kPerMs, threshold, kRate);
    const std::vector<Segment> want = expected_segments(t, ms);
    ASSERT_EQ(got.size(), want.size()) << t.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].start_ms, want[i].start_ms, 1) << t.name << " segment " << i;
        EXPECT_NEAR(got[i].end_ms, want[i].end_ms, 1) << t.name << " segment " << i;
    }
    for (int k = 0; k < t.pulses && k * t.pulse_period_ms + t.pulse_ms <= ms; ++k) {
        const double f = k % 2 == 0 ? t.freq_a_hz : t.freq_b_hz;
        const std::size_t begin =
            from + static_cast<std::size_t>(k * t.pulse_period_ms + 10) * kPerMs;
        const std::size_t n = static_cast<std::size_t>(t.pulse_ms - 20) * kPerMs;
        EXPECT_NEAR(crossing_frequency(r.wav, begin, n, kRate), f, f * 0.01) << t.name << " " << k;
    }
}

// Silence before the tick a sound was requested, its first sample at the start of that tick.
void expect_starts_at(const SoundRun& r, std::uint64_t tick) {
    EXPECT_EQ(peak(r.wav, 0, r.at(tick) + 1), 0) << "tick " << tick;
    EXPECT_GT(peak(r.wav, r.at(tick), r.at(tick) + 2 * kPerMs), 0) << "tick " << tick;
}

// Sound up to the tick of the stop, silence from its ramp on.
void expect_stops_at(const SoundRun& r, std::uint64_t tick, int ramp_ms = 5) {
    EXPECT_GT(peak(r.wav, r.at(tick) - 2 * kPerMs, r.at(tick)), 0) << "tick " << tick;
    EXPECT_EQ(peak(r.wav, r.at(tick) + static_cast<std::size_t>(ramp_ms) * kPerMs + 1), 0)
        << "tick " << tick;
}

// The splash screen shows for 400 ticks; the scenarios act after it.
constexpr const char* kDemoOff = "0 setting 6 0\n0 setting 31 10\n";

// The demo flight pulls up to 1.8 g: with "G ALERT" on and the 2 g limit, the first caution's
// triple beep sounds from the tick of its request, every two seconds.
TEST(SoundScenarios, DemoLoadFactorCaution) {
    const SoundRun r = run_sounds("0 setting 35 1\n0 setting 31 10\n", 650);
    ASSERT_TRUE(r.ok) << r.error;
    const auto on = r.edge(SOUND_G_CAUTION_1, true);
    const auto off = r.edge(SOUND_G_CAUTION_1, false);
    ASSERT_TRUE(on && off);
    expect_starts_at(r, *on);
    const int ms = static_cast<int>(*off - *on) * 20;
    ASSERT_GT(ms, 2400);
    expect_tone(r, SOUND_G_CAUTION_1, r.at(*on), ms);
    EXPECT_EQ(r.stats["sounds"]["2"]["start"], 1);
    EXPECT_EQ(r.stats["sounds"]["2"]["once"], 0);
}

// The three angle-of-attack stages one after the other: each is heard alone at its own pitch and
// pace (rising with the stage) from the tick of its request, and all stop together.
TEST(SoundScenarios, AngleOfAttackStagesRiseInPitchAndPace) {
    const SoundRun r = run_sounds(std::string(kDemoOff) +
                                      "0 setting 32 1\n0 setting 57 1\n0 hw aoa 0\n"
                                      "500 hw aoa 12.3\n700 hw aoa 13.8\n900 hw aoa 14.9\n"
                                      "1100 hw aoa 0\n",
                                  1200);
    ASSERT_TRUE(r.ok) << r.error;
    const auto s1 = r.edge(SOUND_AOA_CAUTION_1, true);
    const auto s2 = r.edge(SOUND_AOA_CAUTION_2, true);
    const auto s3 = r.edge(SOUND_AOA_WARNING, true);
    const auto off = r.edge(SOUND_AOA_WARNING, false);
    ASSERT_TRUE(s1 && s2 && s3 && off);
    EXPECT_EQ(*s1, 501u);
    EXPECT_EQ(*s2, 701u);
    EXPECT_EQ(*s3, 901u);
    EXPECT_EQ(*off, 1101u);
    EXPECT_EQ(r.edge(SOUND_AOA_CAUTION_1, false), 1101u);
    expect_starts_at(r, *s1);
    const std::uint64_t stages[][2] = {{*s1, *s2}, {*s2, *s3}, {*s3, *off}};
    const SoundId sounds[] = {SOUND_AOA_CAUTION_1, SOUND_AOA_CAUTION_2, SOUND_AOA_WARNING};
    for (int i = 0; i < 3; ++i) {
        const int ms = static_cast<int>(stages[i][1] - stages[i][0]) * 20;
        expect_tone(r, sounds[i], r.at(stages[i][0]), ms);
        // The lower stages wait silent.
        for (int lower = 0; lower < i; ++lower)
            EXPECT_LT(tone_amplitude(r.wav, r.at(stages[i][0]) + 10 * kPerMs,
                                     static_cast<std::size_t>(ms - 10) * kPerMs,
                                     kToneTable[sounds[lower]].freq_a_hz, kRate),
                      kFullPeak * 0.01)
                << i << " " << lower;
    }
    EXPECT_EQ(peak(r.wav, r.at(*off) + 5 * kPerMs + 1), 0);
}

// A bank beyond the limit one way and then the other: one sound, started once and stopped in
// the middle of a pulse.
TEST(SoundScenarios, BankStartsOnceAndStopsInAPulse) {
    const SoundRun r = run_sounds(std::string(kDemoOff) +
                                      "0 setting 38 1\n500 hw roll 40\n700 hw roll -40\n"
                                      "878 hw roll 0\n",
                                  950);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.edge(SOUND_BANK, true), 501u);
    ASSERT_EQ(r.edge(SOUND_BANK, false), 879u);
    EXPECT_FALSE(r.edge(SOUND_BANK, true, 1).has_value());
    expect_starts_at(r, 501);
    expect_tone(r, SOUND_BANK, r.at(501), (879 - 501) * 20);
    expect_stops_at(r, 879);
    EXPECT_EQ(r.stats["sounds"]["6"]["start"], 2);
}

// A carbon-monoxide report of 250 ppm over the bridge link: the two-tone alarm from the tick the
// reader took it until the reading goes stale five seconds later.
TEST(SoundScenarios, CarbonMonoxideAlarmWhileTheReadingIsCurrent) {
    const std::string hex = hex_digits(framed(with_check({40, 2, 250, 0, 0})));
    const SoundRun r = run_sounds(std::string(kDemoOff) + "505 link " + hex + "\n", 900);
    ASSERT_TRUE(r.ok) << r.error;
    const auto on = r.edge(SOUND_C_MONOXIDE, true);
    const auto off = r.edge(SOUND_C_MONOXIDE, false);
    ASSERT_TRUE(on && off);
    EXPECT_EQ(*on % 10, 0u);  // the reader's pass
    EXPECT_NEAR(static_cast<double>(*off - *on), 250.0, 50.0);
    expect_starts_at(r, *on);
    expect_tone(r, SOUND_C_MONOXIDE, r.at(*on), static_cast<int>(*off - *on) * 20);
    expect_stops_at(r, *off);
}

// The altitude alerter on the "SET ALT" field (the field editor puts it in the left box):
// approaching the selected 5000 ft rings the chime once, and departing again rings it again.
TEST(SoundScenarios, AltitudeAlerterChimesOnce) {
    const SoundRun r = run_sounds(std::string(kDemoOff) +
                                      "450 press left\n451 release left\n460 ccw\n465 ccw\n"
                                      "470 ccw\n480 press knob\n481 release knob\n490 cw\n"
                                      "500 press knob\n501 release knob\n"
                                      "600 hw altitude 5300\n700 hw altitude 5150\n"
                                      "800 hw altitude 5000\n900 hw altitude 5250\n",
                                  1000);
    ASSERT_TRUE(r.ok) << r.error;
    const auto first = r.edge(SOUND_ALTITUDE, true);
    const auto second = r.edge(SOUND_ALTITUDE, true, 1);
    ASSERT_TRUE(first && second);
    EXPECT_GT(*first, 700u);
    EXPECT_LT(*first, 710u);
    EXPECT_GT(*second, 900u);
    EXPECT_EQ(r.stats["sounds"]["9"]["once"], 2);
    EXPECT_EQ(r.stats["sounds"]["9"]["start"], 0);
    expect_starts_at(r, *first);
    const ToneShape& chime = kToneTable[SOUND_ALTITUDE];
    expect_tone(r, SOUND_ALTITUDE, r.at(*first), chime.group_period_ms);
    // One group only: silence until the second.
    EXPECT_EQ(peak(r.wav, r.at(*first) + (chime.pulses * chime.pulse_period_ms + 1) * kPerMs,
                   r.at(*second)),
              0);
}

// "AUDIO VOL" in the SETUP menu: entered, it plays the test tone (the first angle-of-attack
// caution) at the level being set, turn by turn; leaving the item stops it.
TEST(SoundScenarios, AudioVolumeTestToneFollowsTheLevel) {
    std::string script =
        "5 press knob\n6 release knob\n10 press knob\n11 release knob\n"
        "100 press left\n101 release left\n110 press left\n111 release left\n";
    for (int t = 140; t <= 170; t += 5)
        script += std::to_string(t) + " cw\n";
    script += "180 press knob\n181 release knob\n250 cw\n260 cw\n";
    for (int t = 300; t <= 340; t += 10)
        script += std::to_string(t) + " ccw\n";
    script += "400 press knob\n401 release knob\n";
    const SoundRun r = run_sounds(script, 450);
    ASSERT_TRUE(r.ok) << r.error;
    const auto on = r.edge(SOUND_AOA_CAUTION_1, true);
    const auto off = r.edge(SOUND_AOA_CAUTION_1, false);
    ASSERT_TRUE(on && off);
    expect_starts_at(r, *on);
    expect_tone(r, SOUND_AOA_CAUTION_1, r.at(*on), 1500, 5);
    // A pulse a second from the start: level 5, then 7 after two turns, then 2.
    const struct {
        std::uint64_t from, to;
        int level;
    } windows[] = {{*on, 250, 5}, {262, 300, 7}, {342, *off, 2}};
    for (const auto& w : windows)
        EXPECT_NEAR(peak(r.wav, r.at(w.from), r.at(w.to)), level_peak(w.level), 2) << w.level;
    EXPECT_GE(*off, 401u);
    EXPECT_LE(*off, 402u);
    EXPECT_EQ(peak(r.wav, r.at(*off) + 5 * kPerMs + 1), 0);
}

// The same alarm at several levels, at 0, muted from the start and muted with M for a while.
TEST(SoundScenarios, VolumeScalesAndMuteSilences) {
    const std::string bank = "0 setting 6 0\n0 setting 38 1\n";
    for (const int level : {1, 5, 10}) {
        const SoundRun r =
            run_sounds(bank + "0 setting 31 " + std::to_string(level) + "\n500 hw roll 40\n", 600);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(peak(r.wav), level_peak(level), 2) << level;
    }
    const SoundRun zero = run_sounds(bank + "0 setting 31 0\n500 hw roll 40\n", 600);
    ASSERT_TRUE(zero.ok) << zero.error;
    EXPECT_EQ(zero.wav.size(), 601 * kPerTick);
    EXPECT_EQ(peak(zero.wav), 0);
    EXPECT_TRUE(zero.edge(SOUND_BANK, true).has_value());

    const SoundRun muted = run_sounds(bank + "500 hw roll 40\n", 600, {"--mute"});
    ASSERT_TRUE(muted.ok) << muted.error;
    EXPECT_EQ(peak(muted.wav), 0);

    // M at tick 550 mutes from the next tick on (ramped over it), M at 580 brings it back.
    const SoundRun keyed = run_sounds(bank + "500 hw roll 40\n550 key M\n580 key M\n", 700);
    ASSERT_TRUE(keyed.ok) << keyed.error;
    EXPECT_GT(peak(keyed.wav, keyed.at(501), keyed.at(551)), 0);
    EXPECT_EQ(peak(keyed.wav, keyed.at(552), keyed.at(581)), 0);
    EXPECT_GT(peak(keyed.wav, keyed.at(582)), 0);
}

// The same script gives the same WAV, byte for byte.
TEST(SoundScenarios, TheSameScriptGivesTheSameFile) {
    const std::string script =
        "0 setting 35 1\n0 setting 38 1\n0 setting 31 8\n300 hw roll 50\n420 hw roll 0\n";
    const SoundRun a = run_sounds(script, 700);
    const SoundRun b = run_sounds(script, 700);
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    EXPECT_GT(peak(a.wav), 0);
    EXPECT_EQ(a.bytes, b.bytes);
}

// A run that fails leaves an existing file as it was, and no temporary file beside it.
TEST(SoundScenarios, AFailedRunLeavesTheFileAlone) {
    TempDir dir;
    { std::ofstream(dir.file("sound.wav")) << "old"; }
    std::ostringstream out, err;
    const std::string script = dir.file("s.txt");
    std::ofstream(script) << "0 setting 38 1\n5 screenshot " << dir.file("no/such.png") << "\n";
    EXPECT_EQ(run_orbis_sim({"--headless", "--ticks", "20", "--script", script, "--audio",
                             dir.file("sound.wav")},
                            out, err),
              kExitFailure);
    EXPECT_EQ(read_bytes(dir.file("sound.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
    std::vector<std::string> files = dir.files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"s.txt", "sound.wav"}));
}

}  // namespace
}  // namespace orbis::test
