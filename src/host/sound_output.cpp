/*
 * Each tick turns the hardware's logged sound requests into at most one request per sound for the
 * synthesizer, then renders one block that every sink gets in turn.
 */
#include "host/sound_output.h"

#include <algorithm>

namespace orbis {
namespace {

constexpr int kNoRequest = -1;

}  // namespace

void SoundOutput::remove_sink(SampleSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void SoundOutput::take_requests(const SimHardware& hw) {
    const long total = hw.sound_request_total();
    if (total < taken_) taken_ = 0;  // the log was cleared
    // Only the newest kSoundLogSize requests are read. With taken_ at 10 and a total of
    // kSoundLogSize + 13, first is 13 and lost grows by 3.
    const long first = std::max(taken_, total - SimHardware::kSoundLogSize);
    counts_.lost += first - taken_;
    std::array<int, kToneTable.size()> net;
    net.fill(kNoRequest);
    for (long i = first; i < total; ++i) {
        const SoundRequest r = hw.sound_request_at(i);
        if (tone_shape(r.sound) == nullptr || r.command < SOUND_STOP || r.command > SOUND_START) {
            ++counts_.ignored;
            continue;
        }
        const auto s = static_cast<std::size_t>(r.sound);
        ++counts_.by_sound[s][static_cast<std::size_t>(r.command)];
        // Start then stop keeps the start; of a start and a play once, the later one wins.
        if (r.command != SOUND_STOP || net[s] == kNoRequest || net[s] == SOUND_STOP)
            net[s] = r.command;
    }
    for (std::size_t s = 0; s < net.size(); ++s)
        if (net[s] != kNoRequest) synth_.request(static_cast<int>(s), net[s]);
    taken_ = total;
}

void SoundOutput::after_tick(const SimHardware& hw, int level) {
    take_requests(hw);
    synth_.set_level(level);
    // Without a sink the requests have still been counted and passed on.
    if (sinks_.empty()) return;
    synth_.render(block_.data(), kSamplesPerTick);
    for (SampleSink* sink : sinks_)
        sink->samples(block_.data(), kSamplesPerTick);
}

}  // namespace orbis
