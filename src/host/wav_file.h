#pragma once

#include <cstdint>
#include <string>

#include "host/atomic_file.h"
#include "host/sound_output.h"

namespace orbis {

// A 16-bit mono PCM WAV file written as the samples come: to a temporary file beside the
// target that replaces it on commit, so that a failed or interrupted run leaves no half file.
class WavFile : public SampleSink {
  public:
    // The most samples a WAV file's 32-bit sizes can count (about 12 hours at 48 kHz).
    static constexpr std::uint64_t kMaxSamples = (0xFFFFFFFFull - 36) / 2;

    bool open(const std::string& path, int sample_rate, std::string& error);
    void samples(const std::int16_t* data, int n) override;
    // The header with the final sizes, then the file in place of the target.
    bool commit(std::string& error);

    std::uint64_t sample_count() const { return count_; }
    // Samples beyond kMaxSamples that were not written.
    std::uint64_t dropped() const { return dropped_; }

  private:
    bool write_header();

    AtomicFile file_;
    int rate_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace orbis
