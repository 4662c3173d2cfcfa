#include "host/sim_feed.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "common/angles.h"
#include "core/instrument.h"
#include "host/bounded_read.h"
#include "host/script.h"
#include "host/session.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_messages.h"
#include "nav/navigation.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr double kKnotsPerMps = 3600.0 / 1852.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr float kMmPerFoot = 304.8f;
constexpr double kE7 = 1e7;
// Rate of a coordinated turn: tan(bank) x this / true airspeed in knots, degrees per second.
constexpr double kTurnRateFactor = 1092.95;
constexpr double kSlowestTurnKt = 10.0;  // below this the turn rate is left at 0
// tan(bank) grows without bound towards 90 degrees: no aircraft turns faster than a circle a
// second, and the status message's tenths stay within their 16 bits.
constexpr double kFastestTurn = 360.0;
// The climb rate is taken between positions this far apart only.
constexpr std::uint64_t kClimbMinMs = 100;
constexpr std::uint64_t kClimbMaxMs = 10000;
// Standard atmosphere (troposphere): density ratio = (1 - k h)^e, h in feet.
constexpr double kIsaLapse = 6.87559e-6;
constexpr double kIsaExponent = 4.2559;
constexpr double kTropopauseFt = 36089.0;
// Report bytes the builder leaves at zero: NIC and NACp (a usable position) and the
// miscellaneous nibble (airborne, true track).
constexpr std::size_t kMiscByte = 12;
constexpr std::size_t kAccuracyByte = 13;
constexpr std::uint8_t kNic10Nacp9 = 0xA9;
constexpr std::uint8_t kMiscAirborneTrueTrack = 0x9;
constexpr std::uint8_t kMiscGroundTrueTrack = 0x1;
constexpr std::size_t kMaxRecordingBytes = 64u << 20;
// No aircraft flies below the shore of the Dead Sea, the lowest land.
constexpr double kLowestFixM = -430.0;

// A first position worth taking: not at zero latitude and longitude together (a position not
// yet set) and not below the lowest land.
bool sane_first_fix(const SimGps& g) {
    return g.altitude_m >= kLowestFixM && (g.latitude != 0.0 || g.longitude != 0.0);
}

// The parser limits longitude to 180 degrees either way, so the largest result is 1800000000,
// which fits in 32 signed bits.
std::int32_t to_e7(double degrees) {
    return static_cast<std::int32_t>(std::lround(degrees * kE7));
}

// Indicated from true airspeed at a pressure altitude, by the density ratio.
double indicated_kt(double true_kt, double pressure_ft) {
    // The clamp keeps the height where the troposphere formula holds; above 36089 ft the ratio
    // stays at its value there. At 10000 ft the base is 0.93124 and the square root of the density
    // ratio 0.859, so 100 kt true gives about 86 kt indicated.
    const double h = std::clamp(pressure_ft, -2000.0, kTropopauseFt);
    return true_kt * std::sqrt(std::pow(1.0 - kIsaLapse * h, kIsaExponent));
}

std::size_t build_feed_report(std::uint8_t* buf, std::uint8_t id, const ReportValues& v,
                              bool airborne) {
    const std::size_t n = build_report(buf, id, v);
    buf[kMiscByte] = static_cast<std::uint8_t>(
        (buf[kMiscByte] & 0xF0) | (airborne ? kMiscAirborneTrueTrack : kMiscGroundTrueTrack));
    buf[kAccuracyByte] = kNic10Nacp9;
    // The check comes last because the two bytes above have just changed; one taken before them
    // would not match the frame.
    frame_check_compute(buf, n);
    return n;
}

// Returns a bound descriptor that the caller must close, or -1 with the message set.
int open_socket(const SimFeedOptions& options, std::string& error) {
    in_addr local{};
    local.s_addr = htonl(INADDR_ANY);
    if (!options.bind_address.empty() &&
        inet_pton(AF_INET, options.bind_address.c_str(), &local) != 1) {
        error = "--sim-feed-bind: '" + options.bind_address + "' is not a dotted IPv4 address";
        return -1;
    }
    // Non-blocking, since poll() reads until nothing is waiting and must not hold up the tick.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("--sim-feed: cannot open a UDP socket: ") + std::strerror(errno);
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = local;
    a.sin_port = htons(options.port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // The message is built before the close, which could overwrite errno.
        error = "--sim-feed: cannot receive on UDP port " + std::to_string(options.port) + ": " +
                std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool SimFeedReader::open(const std::string& path, std::string& error) {
    previous_ = 0;
    return lines_.open(path, "feed recording", error);
}

void SimFeedReader::read_text(const std::string& name, std::string_view text) {
    previous_ = 0;
    lines_.read_text(name, text);
}

SimFeedReader::Status SimFeedReader::next(SimFeedLine& out, std::string& error) {
    error.clear();
    for (;;) {
        const BoundedLines::Line got = lines_.next(line_, error);
        if (got == BoundedLines::Line::kEnd) return Status::kEnd;
        if (got == BoundedLines::Line::kFailed) return Status::kBad;
        std::string_view line = line_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        const std::size_t gap = line.find_first_of(" \t", start);
        const std::string time(line.substr(start, gap - start));
        const std::size_t rest = gap == std::string_view::npos ? std::string_view::npos
                                                               : line.find_first_not_of(" \t", gap);
        const std::string where = lines_.name() + ":" + std::to_string(lines_.number()) + ": ";
        if (!parse_count(time, std::uint64_t{1} << 50, out.ms)) {
            error = where + "'" + time.substr(0, 40) + "' is not a time in milliseconds";
            return Status::kBad;
        }
        if (out.ms < previous_) {
            error = where + "time " + time + " comes before the previous line's " +
                    std::to_string(previous_);
            return Status::kBad;
        }
        if (rest == std::string_view::npos) {
            error = where + "no sentence after the time";
            return Status::kBad;
        }
        out.sentence.assign(line.substr(rest));
        previous_ = out.ms;
        return Status::kLine;
    }
}

bool parse_sim_feed_recording(const std::string& name, const std::string& text,
                              std::vector<SimFeedLine>& out, std::string& error) {
    out.clear();
    SimFeedReader reader;
    reader.read_text(name, text);
    for (SimFeedLine line;;) {
        switch (reader.next(line, error)) {
            case SimFeedReader::Status::kLine:
                out.push_back(line);
                continue;
            case SimFeedReader::Status::kEnd:
                return true;
            case SimFeedReader::Status::kBad:
                return false;
        }
    }
}

SimFeed::~SimFeed() {
    close();
}

bool SimFeed::open(const SimFeedOptions& options, std::string& error) {
    close();
    if (!options.file.empty() && !open_recording(options.file, error)) return false;
    senders_.clear();
    for (const std::string& from : options.from) {
        in_addr a{};
        if (inet_pton(AF_INET, from.c_str(), &a) != 1) {
            error = "--sim-feed-from: '" + from + "' is not a dotted IPv4 address";
            return false;
        }
        senders_.push_back(a.s_addr);
    }
    if (options.port != 0) {
        fd_ = open_socket(options, error);
        if (fd_ < 0) return false;
    }
    return true;
}

// A file is read through once, so that a bad line stops the run before it starts, then again as
// the ticks come; a pipe or a device is read as the ticks come only, and a bad line found
// there stops the run at its tick.
bool SimFeed::open_recording(const std::string& path, std::string& error) {
    if (!reads_once(path) && !check_recording(path, error)) return false;
    if (!recording_.open(path, error)) {
        error = "--sim-feed-file: " + error;
        return false;
    }
    recorded_ = true;
    next_recorded();
    return true;
}

bool SimFeed::check_recording(const std::string& path, std::string& error) {
    SimFeedReader check;
    if (!check.open(path, error)) {
        error = "--sim-feed-file: " + error;
        return false;
    }
    SimFeedLine line;
    for (;;) {
        const SimFeedReader::Status status = check.next(line, error);
        if (check.bytes_read() > kMaxRecordingBytes) {
            error = "--sim-feed-file: feed recording " + path + " is larger than " +
                    size_text(kMaxRecordingBytes) + ", the limit";
            return false;
        }
        if (status == SimFeedReader::Status::kBad) return false;
        if (status == SimFeedReader::Status::kEnd) return true;
    }
}

// The recording's next line into next_line_, if it has one.
void SimFeed::next_recorded() {
    std::string error;
    const SimFeedReader::Status status = recording_.next(next_line_, error);
    have_line_ = status == SimFeedReader::Status::kLine;
    if (status == SimFeedReader::Status::kBad) recording_error_ = error;
}

void SimFeed::close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting the descriptor lets close() run again, as the destructor does after an explicit
    // close, and stops poll() from reading the socket.
    fd_ = -1;
}

void SimFeed::poll(SimSession& session, std::uint64_t now_ms) {
    while (have_line_ && next_line_.ms <= now_ms) {
        deliver(session, next_line_.sentence, now_ms);
        next_recorded();
    }
    std::array<char, kMaxSimSentence + 1> buf;
    for (int i = 0; fd_ >= 0 && i < kMaxDatagramsPerPoll; ++i) {
        // With MSG_TRUNC the length is the datagram's own, so an overlong one is seen as such.
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got = recvfrom(fd_, buf.data(), buf.size(), MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return;
        if (!senders_.empty() &&
            std::find(senders_.begin(), senders_.end(), from.sin_addr.s_addr) == senders_.end()) {
            ++counters_.other_senders;
            continue;
        }
        const auto n = static_cast<std::size_t>(got);
        if (n > kMaxSimSentence) {
            ++counters_.received;
            ++counters_.rejected[static_cast<std::size_t>(SimReject::too_long)];
            continue;
        }
        deliver(session, std::string_view(buf.data(), n), now_ms);
    }
}

bool SimFeed::deliver(SimSession& session, std::string_view text, std::uint64_t now_ms) {
    ++counters_.received;
    SimSentence s;
    SimReject why{};
    if (!parse_sim_sentence(text, s, why)) {
        ++counters_.rejected[static_cast<std::size_t>(why)];
        return false;
    }
    switch (s.kind) {
        case SimSentenceKind::kGps:
            if (!have_position_ && !sane_first_fix(s.gps)) {
                ++counters_.before_fix;
                return false;
            }
            apply_gps(session, s.gps, now_ms);
            ++counters_.gps;
            break;
        case SimSentenceKind::kAttitude:
            apply_attitude(session, s.attitude);
            ++counters_.attitude;
            break;
        case SimSentenceKind::kTraffic:
            if (!apply_traffic(session, s.traffic)) {
                ++counters_.refused;
                return false;
            }
            ++counters_.traffic;
            break;
    }
    ++counters_.accepted;
    return true;
}

// The variation at the last position; none before the first position or near the poles.
float SimFeed::variation() const {
    if (!have_position_) return 0.0f;
    const float v = Navigation::nav_model_variation(latitude_e7_, longitude_e7_,
                                                    static_cast<float>(altitude_ft_) * kMmPerFoot);
    return std::isfinite(v) ? v : 0.0f;
}

namespace {

void update_turn_rate(SimValues& v) {
    const double tas = v.tas;
    const double rad = static_cast<double>(v.roll) * M_PI / 180.0;
    const double rate = tas < kSlowestTurnKt ? 0.0 : std::tan(rad) * kTurnRateFactor / tas;
    v.turn_rate = static_cast<float>(std::clamp(rate, -kFastestTurn, kFastestTurn));
}

}  // namespace

// The position and ground speed go to the link as the bridge's ownship report would bring
// them; the altitude becomes the air data's (a standard atmosphere: the altimeter at 29.92 reads
// the simulator's altitude), the ground speed its true airspeed.
void SimFeed::apply_gps(SimSession& session, const SimGps& g, std::uint64_t now_ms) {
    SimHardware& hw = session.hardware();
    SimValues& v = hw.values();
    const double feet = g.altitude_m * kFeetPerMetre;
    const double knots = g.ground_speed_mps * kKnotsPerMps;
    const int base =
        static_cast<int>(std::lround(feet)) - round_half_away(altimeter_correction(29.92f));
    v.altitude_base = base;
    v.pressure_altitude_base = base;
    v.tas = static_cast<float>(knots);
    v.ias = static_cast<float>(indicated_kt(knots, feet));
    // The subtraction is unsigned, so a time before the last position wraps to a huge gap outside
    // the window. Outside it the previous climb rate stands; inside it, 50 ft gained in 1000 ms
    // gives 3000 ft/min.
    const std::uint64_t dt = now_ms - position_ms_;
    if (!have_position_)
        v.vertical_speed = 0.0f;
    else if (dt >= kClimbMinMs && dt <= kClimbMaxMs)
        v.vertical_speed = static_cast<float>((feet - altitude_ft_) * 60000.0 / dt);
    update_turn_rate(v);
    // Stored only now, because the climb rate above needs the previous altitude and time.
    have_position_ = true;
    latitude_e7_ = to_e7(g.latitude);
    longitude_e7_ = to_e7(g.longitude);
    altitude_ft_ = feet;
    position_ms_ = now_ms;

    ReportValues r;
    r.address =
        static_cast<std::uint32_t>(session.instrument().settings.settings_get(CFG_NAV_IDENT)) &
        0xFFFFFF;
    r.latitude = latitude_e7_;
    r.longitude = longitude_e7_;
    r.altitude = static_cast<std::int32_t>(std::lround(feet));
    r.ground_speed = static_cast<std::uint32_t>(std::lround(knots));
    r.vertical_rate = static_cast<std::int32_t>(std::lround(v.vertical_speed));
    r.track = static_cast<float>(g.track);
    std::uint8_t frame[kReportLength];
    // The position sentence has no airborne field, so ownship is always reported airborne. The
    // frame is filled while the arguments are evaluated, before dispatch_report() runs.
    dispatch_report(session, frame, build_feed_report(frame, MSG_OWNSHIP_REP, r, true));
}

// The gyro heading is magnetic: the true heading less the variation at the last position, plus
// whatever heading offset the instrument has applied.
void SimFeed::apply_attitude(SimSession& session, const SimAttitude& a) {
    SimHardware& hw = session.hardware();
    SimValues& v = hw.values();
    v.roll = static_cast<float>(a.roll);
    v.pitch = static_cast<float>(a.pitch);
    update_turn_rate(v);
    // A true heading of 5 with a variation of 10 gives -5, hence the wrap.
    const float magnetic = wrap360(static_cast<float>(a.heading) - variation());
    hw.set_heading(magnetic + static_cast<float>(hw.heading_offset()));
}

// The values already arrive in feet, knots and feet per minute, so they are only rounded. The
// hardware values and the last position stay untouched, and the result lets deliver() count a
// refusal.
bool SimFeed::apply_traffic(SimSession& session, const SimTraffic& t) {
    ReportValues r;
    r.address = t.address;
    r.latitude = to_e7(t.latitude);
    r.longitude = to_e7(t.longitude);
    r.altitude = static_cast<std::int32_t>(std::lround(t.altitude_ft));
    r.ground_speed = static_cast<std::uint32_t>(std::lround(t.speed_kt));
    r.vertical_rate = static_cast<std::int32_t>(std::lround(t.vertical_speed_fpm));
    r.track = static_cast<float>(t.heading);
    r.callsign = t.callsign;
    std::uint8_t frame[kReportLength];
    return dispatch_report(session, frame,
                           build_feed_report(frame, MSG_TRAFFIC_REP, r, t.airborne));
}

// Through the link's message layer, as the reader hands it a frame; an accepted report keeps
// the link alive as any other would.
bool SimFeed::dispatch_report(SimSession& session, std::uint8_t* frame, std::size_t n) {
    Instrument& in = session.instrument();
    if (!in.link_messages.dispatch_message(frame, n, false, link_counters_)) return false;
    in.link.link_activity_reset();
    return true;
}

// Both macros expand the same lists that declare the counters and the reasons, so a new row
// appears here without further edits, and the ordered type keeps the rows in list order.
nlohmann::ordered_json sim_feed_stats_json(const SimFeedCounters& counters) {
    nlohmann::ordered_json j;
#define ORBIS_SIM_FEED_COUNTER_JSON(name) j[#name] = counters.name;
    ORBIS_SIM_FEED_COUNTERS(ORBIS_SIM_FEED_COUNTER_JSON)
#undef ORBIS_SIM_FEED_COUNTER_JSON
    nlohmann::ordered_json rejected;
#define ORBIS_SIM_FEED_REJECT_JSON(name) \
    rejected[#name] = counters.rejected[static_cast<std::size_t>(SimReject::name)];
    ORBIS_SIM_FEED_REJECTS(ORBIS_SIM_FEED_REJECT_JSON)
#undef ORBIS_SIM_FEED_REJECT_JSON
    j["rejected"] = rejected;
    return j;
}

}  // namespace orbis
