#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "link/link_counters.h"

namespace orbis {

// Bytes per second between two readings of the byte counter `seconds` apart; 0 when no time
// has passed or the counter went back (the link was reset).
double bytes_per_second(std::uint64_t before, std::uint64_t after, double seconds);

// A rate for people: "820 B/s", "5.2 kB/s", "1.3 MB/s" (powers of 1000).
std::string format_rate(double bytes_per_second);

// The counters in a line: "link: 1234 frames, 0 bad, 1200 accepted, 3 unknown id,
// 0 other senders, 5.2 kB/s".
std::string link_monitor_text(const LinkCounters& counters, double bytes_per_second);

// The counters as one JSON object: the tick, the "link" object of --stats and the rate.
nlohmann::ordered_json link_monitor_json(const LinkCounters& counters, double bytes_per_second,
                                         std::uint64_t tick);

// The live link's counters as the window shows them: a new byte rate once a second.
class LinkMonitor {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LinkMonitor(Clock::time_point start) : sampled_at_(start) {}

    // True when at least a second has passed since the last sample: a new rate is ready.
    bool sample(const LinkCounters& counters, Clock::time_point now);
    double rate() const { return rate_; }

  private:
    Clock::time_point sampled_at_;
    std::uint64_t sampled_bytes_ = 0;
    double rate_ = 0.0;
};

}  // namespace orbis
