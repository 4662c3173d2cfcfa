/*
 * Plays a recorded link tape into the session's link and records the link's chunks to a file.
 * LinkRecordReplay opens both as the options ask; its before_tick() delivers the chunks due and
 * sets the recorder's time, and after_tick() flushes what was written. LinkReplay reads one chunk
 * ahead, while LinkRecorder remembers when its first write failed and lets the run go on. finish()
 * reports what was left over or lost.
 */
#include "host/link_record_replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "host/session.h"

namespace orbis {
namespace {

constexpr std::uint64_t kMsPerTick = 20;

}  // namespace

// Rounds down to the tick whose 20 ms contain the time: 50 ms is due at tick 2 at speed 1 (2.5),
// and at tick 1 at speed 2 (50 / 40 = 1.25). The speed must be above zero.
std::uint64_t replay_due_tick(std::uint64_t ms, double speed) {
    return static_cast<std::uint64_t>(
        std::floor(static_cast<double>(ms) / (speed * static_cast<double>(kMsPerTick))));
}

bool LinkReplay::open(const std::string& path, std::string& error) {
    if (!reader_.open(path, error)) return false;
    // Loads the first chunk, as feed() looks only at the one in next_. A bad first chunk does not
    // fail open(); it shows in error_.
    advance();
    return true;
}

std::optional<std::size_t> LinkReplay::remaining() const {
    if (!have_next_) return 0;
    // No value means the number is unknown: either the input was not counted beforehand, or it has
    // already given as many chunks as were counted while one more waits.
    if (!total_ || *total_ <= delivered_) return std::nullopt;
    return *total_ - delivered_;
}

void LinkReplay::advance() {
    std::string error;
    const RecordingReader::Status status = reader_.next(next_, error);
    // Anything but a chunk, be it the end, a bad line or a cut-short one, ends the replay, as
    // feed() stops without a next chunk.
    have_next_ = status == RecordingReader::Status::kChunk;
    if (status == RecordingReader::Status::kBad) error_ = error;
    // A file's cut-short end was told before the run.
    if (status == RecordingReader::Status::kCutShort && !total_) warning_ = error;
}

void LinkReplay::feed(std::uint64_t tick, LinkTransport& link) {
    // Several chunks can fall due at one tick and go out in the order they were read. One due at
    // tick 0 goes out with the first tick.
    while (have_next_ && replay_due_tick(next_.ms, speed_) <= tick) {
        link.deliver_datagram(next_.bytes);
        ++delivered_;
        advance();
    }
}

bool LinkRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    if (!writer_.open(path, error)) {
        error = "--record: " + error;
        return false;
    }
    // Only a file that cannot be opened stops the run. A failed header write is noted, and
    // finish() tells of it.
    if (!writer_.text(header) || !writer_.flush()) note_failure();
    return true;
}

void LinkRecorder::link_chunk(const std::uint8_t* data, std::size_t n) {
    if (stopped_at_) return;
    // ms_ is set once before each tick, so chunks of the same tick share a time. Of a longer
    // chunk, only the first kRecordingMaxChunk bytes are written.
    if (!writer_.chunk(ms_, data, std::min(n, kRecordingMaxChunk))) note_failure();
}

void LinkRecorder::flush() {
    if (!stopped_at_ && !writer_.flush()) note_failure();
}

void LinkRecorder::note_failure() {
    // Keeps the time of the first failure; later ones do not move it.
    if (!stopped_at_) stopped_at_ = ms_;
}

std::optional<std::string> LinkRecorder::finish() {
    std::string error;
    if (writer_.finish(error)) return std::nullopt;
    if (!writer_.failed()) return "--record: " + error;
    // The failure may show only now, at the final write; noting it makes sure stopped_at_ has a
    // value for the message.
    note_failure();
    return "--record: " + error + " (the recording stopped at " + std::to_string(*stopped_at_) +
           " ms: what was recorded until then is kept)";
}

LinkRecordReplay::LinkRecordReplay(const HostOptions& options, SimSession& session)
    : options_(options), session_(session), wall_clock_(ticks_in_real_time(options)) {}

LinkRecordReplay::~LinkRecordReplay() {
    if (!recorder_) return;
    // The link holds a pointer to the recorder, so it is taken away before the recorder goes.
    session_.link().set_tap(nullptr);
    // A run that failed before its end keeps what it recorded, as a full disk does.
    recorder_->finish();
}

std::string LinkRecordReplay::transport_name() const {
    const LinkOptions& link = options_.link;
    // The order sets what the recording's header names: a replay comes before UDP, and UDP before
    // a serial device.
    if (!options_.replay.empty()) return "replay of " + options_.replay;
    if (link.udp) {
        std::string name = "udp " + link.udp->host + ":" + std::to_string(link.udp->port);
        if (!link.udp->bind_address.empty()) name += " bound to " + link.udp->bind_address;
        return name;
    }
    if (!link.serial.empty()) return "serial " + link.serial + " " + std::to_string(link.baud);
    return "script datagrams only";
}

bool LinkRecordReplay::start(std::string& error) {
    if (!options_.replay.empty()) {
        // A pipe cannot be read twice: it is read as the run goes only.
        std::optional<std::size_t> chunks;
        if (!reads_once(options_.replay)) {
            RecordingSummary summary;
            // Reads the whole file once ahead, so that a bad one is refused before any tick runs,
            // and counts its chunks for remaining().
            if (!scan_recording(options_.replay, summary, error)) return false;
            chunks = summary.chunks;
        }
        replay_.emplace(chunks, options_.replay_speed);
        if (!replay_->open(options_.replay, error)) return false;
    }
    if (!options_.record.empty()) {
        const std::string time = wall_clock_
                                     ? "milliseconds by the wall clock from " + recording_utc_now()
                                     : "milliseconds by ticks of 20 ms from the start";
        recorder_.emplace();
        if (!recorder_->open(options_.record, recording_header(transport_name(), time), error)) {
            // Dropped again, so that the destructor does not finish a recording that never began.
            recorder_.reset();
            return false;
        }
        session_.link().set_tap(&*recorder_);
    }
    return true;
}

void LinkRecordReplay::before_tick(std::uint64_t tick) {
    if (replay_) replay_->feed(tick, session_.link());
    if (!recorder_) return;
    if (wall_clock_) {
        // The run's clock starts with the ticks, after the start-up: the first tick is due at
        // 20 ms, so a tick on time lies in its own 20 ms and replays into the same reader pass.
        // It runs at the speed factor and stands still while paused, so a replay at speed 1
        // meets the same ticks.
        const double ms = session_.time().run_ms(std::chrono::steady_clock::now());
        // The fraction is cut off: 40.9 ms is recorded as 40.
        recorder_->set_time(static_cast<std::uint64_t>(ms));
    } else {
        // Tick 3 is stamped 60 ms, which replay_due_tick() at speed 1 turns back into tick 3.
        recorder_->set_time(tick * kMsPerTick);
    }
}

void LinkRecordReplay::after_tick() {
    if (recorder_) recorder_->flush();
}

const std::string& LinkRecordReplay::replay_error() const {
    // A static empty string, since the function returns a reference and there may be no replay to
    // refer to.
    static const std::string kNone;
    return replay_ ? replay_->error() : kNone;
}

bool LinkRecordReplay::finish(std::uint64_t ticks, std::ostream& err) {
    // A cut-short or unfinished replay only warns; the result depends on the recording alone.
    if (replay_ && !replay_->warning().empty())
        err << "orbis-sim: warning: --replay: " << replay_->warning() << "\n";
    if (replay_ && !replay_->done()) {
        const std::optional<std::size_t> left = replay_->remaining();
        err << "orbis-sim: warning: "
            << (left ? std::to_string(*left) + " replayed chunk(s)"
                     : std::string("replayed chunks"))
            << " from " << replay_->next_ms() << " ms on were not delivered (the run ended at tick "
            << ticks << ")\n";
    }
    if (!recorder_) return true;
    const std::optional<std::string> failure = recorder_->finish();
    if (failure) err << "orbis-sim: " << *failure << "\n";
    return !failure;
}

}  // namespace orbis
