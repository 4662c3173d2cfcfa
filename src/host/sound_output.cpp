#include "host/sound_output.h"

#include <algorithm>

namespace orbis {

void SoundOutput::remove_sink(SampleSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void SoundOutput::take_requests(const SimHardware& hw) {
    const long total = hw.sound_request_total();
    if (total < taken_) taken_ = 0;  // the log was cleared
    const long first = std::max(taken_, total - SimHardware::kSoundLogSize);
    counts_.lost += first - taken_;
    for (long i = first; i < total; ++i) {
        const SoundRequest r = hw.sound_request_at(i);
        if (!synth_.request(r.sound, r.command)) {
            ++counts_.ignored;
            continue;
        }
        ++counts_.by_sound[static_cast<std::size_t>(r.sound)][static_cast<std::size_t>(r.command)];
    }
    taken_ = total;
}

void SoundOutput::after_tick(const SimHardware& hw, int level) {
    take_requests(hw);
    synth_.set_level(level);
    if (sinks_.empty()) return;
    synth_.render(block_.data(), kSamplesPerTick);
    for (SampleSink* sink : sinks_)
        sink->samples(block_.data(), kSamplesPerTick);
}

}  // namespace orbis
