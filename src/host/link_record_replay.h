#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "host/link_recording.h"
#include "host/link_tap.h"
#include "host/options.h"

namespace orbis {

class LinkTransport;
class SimSession;

// The ticks of 20 ms by which a replayed chunk is due: a chunk recorded at `ms` is queued before
// tick floor(ms / speed / 20), so the first reader pass at or after that tick reads it. A
// recording made by ticks replays at speed 1 into the very passes that read it first.
std::uint64_t replay_due_tick(std::uint64_t ms, double speed);

// --replay: a recording fed into the transport as the ticks come, read from its file as it
// goes (one chunk ahead), so that its size costs no memory.
class LinkReplay {
  public:
    // `chunks`: what a first reading through found, if the file could be read twice.
    LinkReplay(std::optional<std::size_t> chunks, double speed) : total_(chunks), speed_(speed) {}

    bool open(const std::string& path, std::string& error);
    // Queues every chunk due by `tick` as a datagram from the peer.
    void feed(std::uint64_t tick, LinkTransport& link);
    bool done() const { return !have_next_; }
    // The chunks not queued, if known.
    std::optional<std::size_t> remaining() const;
    // The recorded time of the next chunk not queued.
    std::uint64_t next_ms() const { return next_.ms; }
    // A bad line found during the run (a pipe's, or a file's that changed after the check).
    const std::string& error() const { return error_; }
    // A pipe's last line cut short; else empty.
    const std::string& warning() const { return warning_; }

  private:
    void advance();

    RecordingReader reader_;
    std::optional<std::size_t> total_;
    double speed_;
    RecordedChunk next_;
    bool have_next_ = false;
    std::size_t delivered_ = 0;
    std::string error_, warning_;
};

// --record: every chunk the transport hands the firmware, at the run's time. A write failure
// stops the recording; it is reported at the end.
class LinkRecorder final : public LinkTap {
  public:
    bool open(const std::string& path, const std::string& header, std::string& error);
    void set_time(std::uint64_t ms) { ms_ = ms; }
    void link_chunk(const std::uint8_t* data, std::size_t n) override;
    void flush();
    // The end: the file takes its target's place. The message for a failed recording, if it
    // failed: a write that failed keeps what was recorded before it.
    std::optional<std::string> finish();

  private:
    void note_failure();

    RecordingWriter writer_;
    std::uint64_t ms_ = 0;
    std::optional<std::uint64_t> stopped_at_;
};

// What a run does for --record and --replay around its ticks. The times are the run's: ticks of
// 20 ms headless without real time (deterministic), else the wall clock, started so that the
// first tick falls at 20 ms (the start-up before it does not count), scaled by the speed factor,
// standing still while paused and 20 ms for each single step.
class LinkRecordReplay {
  public:
    LinkRecordReplay(const HostOptions& options, SimSession& session);
    ~LinkRecordReplay();
    LinkRecordReplay(const LinkRecordReplay&) = delete;
    LinkRecordReplay& operator=(const LinkRecordReplay&) = delete;

    // Loads the replay and opens the recording; false with a message on failure.
    bool start(std::string& error);
    // Before tick `tick` (the count once it has run): the recording's time, the chunks due.
    void before_tick(std::uint64_t tick);
    // After a tick: what was recorded reaches the file.
    void after_tick();
    // A bad line of the replay found during the run; else empty.
    const std::string& replay_error() const;
    // The end of the run: warns of chunks never replayed; false when the recording failed.
    bool finish(std::uint64_t ticks, std::ostream& err);

  private:
    std::string transport_name() const;

    const HostOptions& options_;
    SimSession& session_;
    bool wall_clock_;
    std::optional<LinkReplay> replay_;
    std::optional<LinkRecorder> recorder_;
};

}  // namespace orbis
