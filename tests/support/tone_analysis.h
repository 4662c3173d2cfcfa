#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "host/tone_table.h"

namespace orbis::test {

using Samples = std::vector<std::int16_t>;

// The amplitude of frequency f (Hz) in samples [begin, begin + n) at `rate` samples a second:
// one bin of a Goertzel filter, scaled so that a sine of amplitude A gives about A.
inline double tone_amplitude(const Samples& s, std::size_t begin, std::size_t n, double f,
                             int rate) {
    const double w = 2.0 * std::numbers::pi * f / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = begin; i < begin + n && i < s.size(); ++i) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

// The frequency in [begin, begin + n) from its zero crossings, Hz.
inline double crossing_frequency(const Samples& s, std::size_t begin, std::size_t n, int rate) {
    std::size_t first = 0, last = 0, count = 0;
    for (std::size_t i = begin + 1; i < begin + n && i < s.size(); ++i) {
        if ((s[i - 1] < 0) == (s[i] < 0)) continue;
        if (count++ == 0) first = i;
        last = i;
    }
    if (count < 2) return 0.0;
    return (count - 1) / 2.0 * rate / static_cast<double>(last - first);
}

inline int peak(const Samples& s, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = begin; i < std::min(end, s.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// The largest change from one sample to the next: a click shows as a jump.
inline int largest_step(const Samples& s) {
    int d = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        d = std::max(d, std::abs(s[i] - s[i - 1]));
    return d;
}

// Where the sound is on, in whole ms from sample `from`: a millisecond is on when a sample of
// it exceeds `threshold`. Each segment is [start, end).
struct Segment {
    int start_ms, end_ms;
    bool operator==(const Segment&) const = default;
};

inline std::vector<Segment> on_segments(const Samples& s, std::size_t from, std::size_t to,
                                        int threshold, int rate) {
    const std::size_t per_ms = static_cast<std::size_t>(rate / 1000);
    std::vector<Segment> out;
    bool on = false;
    int ms = 0;
    for (std::size_t b = from; b + per_ms <= std::min(to, s.size()); b += per_ms, ++ms) {
        const bool now = peak(s, b, b + per_ms) > threshold;
        if (now && !on) out.push_back({ms, ms});
        if (now) out.back().end_ms = ms + 1;
        on = now;
    }
    return out;
}

// Where a started sound's pulses should be over its first `ms` milliseconds; pulses that join
// up make one segment.
inline std::vector<Segment> expected_segments(const ToneShape& t, int ms) {
    std::vector<Segment> out;
    for (int g = 0; g * t.group_period_ms < ms; ++g) {
        for (int k = 0; k < t.pulses; ++k) {
            const int start = g * t.group_period_ms + k * t.pulse_period_ms;
            if (start >= ms) break;
            const int end = std::min(ms, start + t.pulse_ms);
            if (!out.empty() && out.back().end_ms == start) {
                out.back().end_ms = end;
            } else {
                out.push_back({start, end});
            }
        }
    }
    return out;
}

// A 16-bit mono PCM WAV file: its rate and samples; false when it is not one.
inline bool read_wav(const std::string& path, int& rate, Samples& out) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)),
                                       std::istreambuf_iterator<char>());
    const auto u32 = [&b](std::size_t at) {
        return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                          static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    const auto u16 = [&b](std::size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || u32(16) != 16 || u16(20) != 1 ||
        u16(22) != 1 || u16(34) != 16 || std::string(b.begin() + 36, b.begin() + 40) != "data" ||
        u32(4) != b.size() - 8 || u32(40) != b.size() - 44 || u32(28) != 2 * u32(24) ||
        u16(32) != 2)
        return false;
    rate = static_cast<int>(u32(24));
    out.resize((b.size() - 44) / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(u16(44 + 2 * i));
    return true;
}

}  // namespace orbis::test
