#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/bounded_read.h"
#include "host/sim_feed_options.h"
#include "host/sim_feed_parse.h"
#include "link/link_counters.h"

namespace orbis {

class SimSession;

// What the feed has seen, one row each: X(name). received counts every datagram or line;
// refused counts sentences the link's message layer turned down (a traffic report with no room
// in the store, say); other_senders the datagrams dropped unread, from an address that
// --sim-feed-from does not name; before_fix counts positions ignored because no sane one has
// come yet (a simulator starting up sends some before its flight model has placed the aircraft).
#define ORBIS_SIM_FEED_COUNTERS(X) \
    X(received)                    \
    X(accepted)                    \
    X(gps)                         \
    X(attitude)                    \
    X(traffic)                     \
    X(refused)                     \
    X(other_senders)               \
    X(before_fix)

struct SimFeedCounters {
#define ORBIS_SIM_FEED_COUNTER_FIELD(name) std::uint64_t name = 0;
    ORBIS_SIM_FEED_COUNTERS(ORBIS_SIM_FEED_COUNTER_FIELD)
#undef ORBIS_SIM_FEED_COUNTER_FIELD
    std::array<std::uint64_t, kSimRejectCount> rejected{};  // by SimReject
};

// One line of a recorded feed: "MILLISECONDS SENTENCE", the time since the run started.
struct SimFeedLine {
    std::uint64_t ms = 0;
    std::string sentence;
};

// Reads a recorded feed a line at a time, from a file or a text: blank lines and lines starting
// with '#' are skipped, times must not decrease. A failure names the file and the line.
class SimFeedReader {
  public:
    static constexpr std::size_t kMaxLine = 64 * 1024;

    enum class Status { kLine, kEnd, kBad };

    bool open(const std::string& path, std::string& error);
    // TEXT (which must outlive the reading) under NAME.
    void read_text(const std::string& name, std::string_view text);
    Status next(SimFeedLine& out, std::string& error);
    std::uint64_t bytes_read() const { return lines_.bytes_read(); }

  private:
    BoundedLines lines_{kMaxLine};
    std::string line_;
    std::uint64_t previous_ = 0;
};

// A whole recording in memory; on failure the message names the file and line.
bool parse_sim_feed_recording(const std::string& name, const std::string& text,
                              std::vector<SimFeedLine>& out, std::string& error);

// The flight-simulator feed of one session: sentences turned into what the simulated hardware
// answers (attitude, heading, air data) and into the link's own ownship and traffic reports.
// Every source (socket, recording, the script's `feed` action) goes through deliver().
class SimFeed {
  public:
    static constexpr int kMaxDatagramsPerPoll = 64;

    SimFeed() = default;
    ~SimFeed();
    SimFeed(const SimFeed&) = delete;
    SimFeed& operator=(const SimFeed&) = delete;

    // Binds the socket and loads the recording the options name; false with a one-line message.
    bool open(const SimFeedOptions& options, std::string& error);
    void close();
    bool active() const { return fd_ >= 0 || recorded_ || counters_.received != 0; }
    // A recording that went bad during the run (a pipe's bad line, or a file that changed after
    // it was checked); else empty.
    const std::string& error() const { return recording_error_; }

    // Once per tick: the recording's lines due at `now_ms`, then the datagrams waiting (at most
    // kMaxDatagramsPerPoll, so a flood cannot stall the tick).
    void poll(SimSession& session, std::uint64_t now_ms);
    // One sentence as it arrived at `now_ms`; false when it was rejected or refused.
    bool deliver(SimSession& session, std::string_view text, std::uint64_t now_ms);

    const SimFeedCounters& counters() const { return counters_; }

  private:
    void apply_gps(SimSession& session, const SimGps& g, std::uint64_t now_ms);
    void apply_attitude(SimSession& session, const SimAttitude& a);
    bool apply_traffic(SimSession& session, const SimTraffic& t);
    bool dispatch_report(SimSession& session, std::uint8_t* frame, std::size_t n);
    float variation() const;

    bool open_recording(const std::string& path, std::string& error);
    bool check_recording(const std::string& path, std::string& error);
    void next_recorded();

    int fd_ = -1;
    std::vector<std::uint32_t> senders_;  // network order; empty: every sender
    // The recording, read as the run goes, one line ahead.
    SimFeedReader recording_;
    SimFeedLine next_line_;
    bool have_line_ = false;
    bool recorded_ = false;
    std::string recording_error_;
    SimFeedCounters counters_;
    LinkCounters link_counters_;  // the message layer's outcomes for the feed's reports
    // The last position, for the variation that makes headings magnetic and the climb rate.
    bool have_position_ = false;
    std::int32_t latitude_e7_ = 0, longitude_e7_ = 0;
    double altitude_ft_ = 0.0;
    std::uint64_t position_ms_ = 0;
};

// The feed's counters as the "sim_feed" object of --stats.
nlohmann::ordered_json sim_feed_stats_json(const SimFeedCounters& counters);

}  // namespace orbis
