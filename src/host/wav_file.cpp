/*
 * Writes mono 16-bit PCM to a WAV file whose length is unknown until the end. open() writes a
 * header for zero samples to hold its place, samples() appends and counts, and commit() goes back
 * to write the header again with the real count. Samples beyond kMaxSamples are counted as dropped
 * and not written.
 */
#include "host/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orbis {
namespace {

constexpr int kHeaderSize = 44;

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

}  // namespace

bool WavFile::open(const std::string& path, int sample_rate, std::string& error) {
    rate_ = sample_rate;
    count_ = dropped_ = 0;
    if (!file_.open(path, error)) return false;
    if (write_header()) return true;
    // The message is built before discard(), while errno still belongs to the failed write; EIO
    // stands in when none was set.
    error = "cannot write " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    file_.discard();
    return false;
}

// The RIFF header of a PCM file with count_ samples.
bool WavFile::write_header() {
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(count_ * 2);
    std::array<std::uint8_t, kHeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data. 48000 samples
    // give 96000 data bytes and 96036 here.
    put32(&h[4], 36 + data_bytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);                                     // the format chunk's size
    put16(&h[20], 1);                                      // PCM
    put16(&h[22], 1);                                      // one channel
    put32(&h[24], static_cast<std::uint32_t>(rate_));      // samples per second
    put32(&h[28], static_cast<std::uint32_t>(rate_) * 2);  // bytes per second
    put16(&h[32], 2);                                      // bytes per sample frame
    put16(&h[34], 16);                                     // bits per sample
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data_bytes);
    return file_.write(h.data(), h.size());
}

void WavFile::samples(const std::int16_t* data, int n) {
    if (!file_.is_open() || n <= 0) return;
    // Cannot wrap below zero, since count_ grows only by what fits in this room.
    const std::uint64_t room = kMaxSamples - count_;
    const std::uint64_t take = std::min<std::uint64_t>(room, static_cast<std::uint64_t>(n));
    dropped_ += static_cast<std::uint64_t>(n) - take;
    // Converted in blocks of up to 1024 samples: 2500 go out as 1024, 1024 and 452.
    std::array<std::uint8_t, 2 * 1024> bytes{};
    for (std::uint64_t done = 0; done < take;) {
        const std::uint64_t len = std::min<std::uint64_t>(take - done, bytes.size() / 2);
        for (std::uint64_t i = 0; i < len; ++i)
            put16(&bytes[2 * i], static_cast<std::uint16_t>(data[done + i]));
        file_.write(bytes.data(), len * 2);
        done += len;
    }
    // Only the samples taken are counted, since the header's sizes are derived from count_.
    count_ += take;
}

bool WavFile::commit(std::string& error) {
    if (!file_.is_open()) {
        error = "cannot write " + file_.target() + ": not open";
        return false;
    }
    // Without going back to the start, the final header would land after the samples.
    if (std::fseek(file_.stream(), 0, SEEK_SET) != 0) {
        error = "cannot write " + file_.target() + ": " + std::strerror(errno);
        file_.discard();
        return false;
    }
    write_header();  // a failed write is kept by the file and reported by its commit
    return file_.commit(error);
}

}  // namespace orbis
