#pragma once

#include <array>

#include "alerts/sounds.h"

namespace orbis {

// What one sound number sounds like. A sound is a group of pulses: pulse k starts at
// k x pulse_period_ms from the start of the group and lasts pulse_ms, its ramps included
// (pulse_ms equal to the period: the pulses join up without a dip); even pulses sound at freq_a_hz,
// odd ones at freq_b_hz. A started sound repeats its group every group_period_ms until stopped;
// played once it sounds one group. Every pulse rises and falls in ramp_ms; decay_ms, when not 0, is
// the time constant of an exponential ring-down from each pulse's start (a chime). Sounds of one
// family (the load factor, the angle of attack) are stages of one alert: only the most urgent stage
// playing is heard, the others wait silent, keeping time, until it stops.
struct ToneShape {
    SoundId sound;
    const char* name;
    float freq_a_hz;
    float freq_b_hz;
    int pulse_ms;
    int pulse_period_ms;
    int pulses;
    int group_period_ms;
    int ramp_ms;
    int decay_ms;
    int family;   // 0: a family of its own
    int urgency;  // within a family, the highest playing one is heard
};

inline constexpr int kFamilyNone = 0;
inline constexpr int kFamilyLoadFactor = 1;
inline constexpr int kFamilyAngleOfAttack = 2;

// The one table of tones, in sound-number order (docs/sounds.md shows it).
// clang-format off
inline constexpr std::array<ToneShape, 10> kToneTable = {{
    //  sound                name             freq a   freq b  pulse period n  group ramp decay family                 urgency
    {SOUND_G_WARNING,     "G warning",        1200.f, 1200.f,  80,  130,  3,  600, 5,   0, kFamilyLoadFactor,    3},
    {SOUND_G_CAUTION_2,   "G caution 2",      1000.f, 1000.f,  80,  130,  3, 1200, 5,   0, kFamilyLoadFactor,    2},
    {SOUND_G_CAUTION_1,   "G caution 1",       800.f,  800.f,  80,  130,  3, 2000, 5,   0, kFamilyLoadFactor,    1},
    {SOUND_AOA_WARNING,   "AoA warning",      1600.f, 1600.f,  70,  150,  1,  150, 5,   0, kFamilyAngleOfAttack, 3},
    {SOUND_AOA_CAUTION_2, "AoA caution 2",    1100.f, 1100.f, 120,  400,  1,  400, 5,   0, kFamilyAngleOfAttack, 2},
    {SOUND_AOA_CAUTION_1, "AoA caution 1",     700.f,  700.f, 200, 1000,  1, 1000, 5,   0, kFamilyAngleOfAttack, 1},
    {SOUND_BANK,          "bank",              600.f,  600.f, 150,  250,  2, 1500, 5,   0, kFamilyNone,          0},
    {SOUND_CHK_ATTITUDE,  "attitude check",   1000.f, 1500.f, 100,  150,  2,  800, 5,   0, kFamilyNone,          0},
    {SOUND_C_MONOXIDE,    "carbon monoxide",  1800.f, 1350.f, 250,  250,  2,  500, 5,   0, kFamilyNone,          0},
    {SOUND_ALTITUDE,      "altitude chime",    880.f,  660.f, 550,  600,  2, 1200, 5, 250, kFamilyNone,          0},
}};
// clang-format on

constexpr bool tone_table_in_order() {
    for (std::size_t i = 0; i < kToneTable.size(); ++i)
        if (kToneTable[i].sound != static_cast<int>(i)) return false;
    return true;
}
static_assert(tone_table_in_order(), "the tone table is indexed by sound number");

// Every group has room for its pulses, and the pulses for their ramps.
constexpr bool tone_table_fits() {
    for (const ToneShape& t : kToneTable) {
        if (t.pulses < 1 || t.pulse_ms > t.pulse_period_ms) return false;
        if (t.pulses * t.pulse_period_ms > t.group_period_ms) return false;
        if (2 * t.ramp_ms > t.pulse_ms || t.ramp_ms < 1) return false;
    }
    return true;
}
static_assert(tone_table_fits(), "a tone's pulses overrun its group or its ramps its pulses");

// The shape of sound `sound`; null for a number outside the table.
inline const ToneShape* tone_shape(int sound) {
    if (sound < 0 || sound >= static_cast<int>(kToneTable.size())) return nullptr;
    return &kToneTable[static_cast<std::size_t>(sound)];
}

}  // namespace orbis
