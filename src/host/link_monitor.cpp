/*
 * Measures the link's byte rate between samples and presents it with the counters as a text line
 * or a JSON object.
 */
#include "host/link_monitor.h"

#include <cmath>
#include <cstdio>

#include "host/link_host.h"

namespace orbis {

double bytes_per_second(std::uint64_t before, std::uint64_t after, double seconds) {
    // The negated test also catches NaN. A counter that went back must be caught before the
    // unsigned subtraction, which would wrap to a huge value.
    if (!(seconds > 0.0) || after < before) return 0.0;
    return static_cast<double>(after - before) / seconds;
}

std::string format_rate(double rate) {
    char text[32];
    if (rate < 1000.0) {
        std::snprintf(text, sizeof text, "%.0f B/s", rate);
    } else if (rate < 1e6) {
        std::snprintf(text, sizeof text, "%.1f kB/s", rate / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB/s", rate / 1e6);
    }
    return text;
}

std::string link_monitor_text(const LinkCounters& c, double rate) {
    return "link: " + std::to_string(c.frames) + " frames, " + std::to_string(c.check_failures) +
           " bad, " + std::to_string(c.accepted) + " accepted, " + std::to_string(c.rejected_id) +
           " unknown id, " + std::to_string(c.other_senders) + " other senders, " +
           format_rate(rate);
}

nlohmann::ordered_json link_monitor_json(const LinkCounters& counters, double rate,
                                         std::uint64_t tick) {
    nlohmann::ordered_json j;
    j["tick"] = tick;
    j["link"] = link_stats_json(counters);
    // Rounds to one decimal: 5234.56 becomes 5234.6.
    j["bytes_per_second"] = std::round(rate * 10.0) / 10.0;
    return j;
}

bool LinkMonitor::sample(const LinkCounters& counters, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - sampled_at_).count();
    // An early call changes nothing, so the interval keeps growing from the last sample. The rate
    // uses the true length: 5000 bytes in 1.25 s give 4000.
    if (seconds < 1.0) return false;
    rate_ = bytes_per_second(sampled_bytes_, counters.bytes, seconds);
    sampled_bytes_ = counters.bytes;
    sampled_at_ = now;
    return true;
}

}  // namespace orbis
