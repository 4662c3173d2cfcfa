#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orbis {

// Samples from one producer thread to one consumer thread without a lock: the producer moves
// only the write index, the consumer only the read index. A push that finds the queue full
// keeps what fits; a pop takes what is there.
template <std::size_t N>
class SampleQueue {
    static_assert(N > 0 && (N & (N - 1)) == 0, "the capacity is a power of two");

  public:
    static constexpr std::size_t kCapacity = N;

    // Producer: appends up to n samples; returns how many.
    std::size_t push(const std::int16_t* data, std::size_t n) {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t r = read_.load(std::memory_order_acquire);
        const std::size_t take = n < N - (w - r) ? n : N - (w - r);
        for (std::size_t i = 0; i < take; ++i)
            buffer_[(w + i) & (N - 1)] = data[i];
        write_.store(w + take, std::memory_order_release);
        return take;
    }

    // Consumer: takes up to n samples; returns how many.
    std::size_t pop(std::int16_t* out, std::size_t n) {
        const std::size_t r = read_.load(std::memory_order_relaxed);
        const std::size_t w = write_.load(std::memory_order_acquire);
        const std::size_t take = n < w - r ? n : w - r;
        for (std::size_t i = 0; i < take; ++i)
            out[i] = buffer_[(r + i) & (N - 1)];
        read_.store(r + take, std::memory_order_release);
        return take;
    }

    // Either side: the samples waiting (the other side may be changing it). The read index
    // is loaded first: the write index, loaded after it, is never behind it.
    std::size_t size() const {
        const std::size_t r = read_.load(std::memory_order_acquire);
        const std::size_t n = write_.load(std::memory_order_acquire) - r;
        return n < N ? n : N;
    }

  private:
    std::array<std::int16_t, N> buffer_{};
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

}  // namespace orbis
