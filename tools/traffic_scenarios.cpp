/*
 * Reads a line-based description of an ownship and its targets, and produces the framed messages
 * they would send at a given second. Parsing fills a `Scenario` line by line, then a single
 * resolving pass turns relative starts and meetings into absolute positions, tracks and speeds.
 * After that the scenario is only read: each second's state is computed directly from the start
 * values, so seconds can be asked for in any order and give the same result. Snapshots hold plain
 * field values, which are encoded and framed one message at a time. The built-in scenarios are
 * text in the same format and need the same parsing before use.
 */
#include "traffic_scenarios.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "common/geo.h"
#include "link/framing.h"
#include "link/gdl90_ids.h"

namespace orbis::tool {
namespace {

constexpr double kPi = 3.14159265358979323846;
// On the sphere the instrument measures distances on, so that a range reads back as given.
constexpr double kNmPerDegreeLat = kEarthRadiusNm * kPi / 180.0;
constexpr std::size_t kMaxTargets = 256;
// Must equal the length of `ReportFields::callsign`, since copies and fills of that array are
// bounded by it.
constexpr std::size_t kCallsignLength = 8;

double radians(double deg) {
    return deg * kPi / 180.0;
}

// --- Motion: flat earth around the mean latitude, exact for the few miles a scenario spans.

struct Point {
    double lat, lon;
};

// A degree of longitude shrinks with the cosine of the latitude, so the east distance is scaled at
// the latitude midway between start and end. `offset` uses the same midpoint, which is what makes
// the two exact inverses; change one and the other has to follow. Track is clockwise from north,
// hence cosine for north and sine for east.
Point moved(Point p, double track, double nm) {
    const double lat = p.lat + nm * std::cos(radians(track)) / kNmPerDegreeLat;
    const double mid = radians((p.lat + lat) / 2.0);
    const double lon = p.lon + nm * std::sin(radians(track)) / (kNmPerDegreeLat * std::cos(mid));
    return {lat, lon};
}

// North and east distance (nm) from a to b; the inverse of `moved`.
void offset(Point a, Point b, double& north, double& east) {
    north = (b.lat - a.lat) * kNmPerDegreeLat;
    east = (b.lon - a.lon) * kNmPerDegreeLat * std::cos(radians((a.lat + b.lat) / 2.0));
}

// Straight-line motion at constant speed from the start: 100 kt for 90 s is 2.5 nm. It reads the
// absolute fields, so a target given by bearing or `meet` has to go through `resolve` first.
Point position_at(const ScenarioAircraft& a, double seconds) {
    return moved({a.latitude, a.longitude}, a.track, a.speed * seconds / 3600.0);
}

// --- Parsing ---

using Seen = std::set<std::string, std::less<>>;

// Accepts the value only if the whole text is one finite number from `lo` to `hi`, both included.
// `out` keeps its old value on failure.
bool number(std::string_view v, double lo, double hi, double& out) {
    const std::string text(v);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    // Empty text needs its own test because `strtod` then stops at the terminator, just as after a
    // complete number. `isfinite` is needed for "nan", which would pass both range comparisons.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d < lo || d > hi)
        return false;
    out = d;
    return true;
}

// The cast to `T` is unchecked, so the caller's `lo` and `hi` must fit the target type, as 0 to 39
// does for a byte. As with `number`, a failure leaves `out` alone.
template <class T>
bool integer(std::string_view v, long lo, long hi, T& out, int base = 10) {
    std::string text(v);
    // An optional 0x is dropped for hexadecimal values, so C0FFEE and 0xC0FFEE are the same
    // address. The sign test comes after this, so that 0x-5 is refused as well.
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, base);
    if (*end != '\0' || errno != 0 || n < lo || n > hi) return false;
    out = static_cast<T>(n);
    return true;
}

bool boolean(std::string_view v, bool& out) {
    // The comma operator stores the value and then returns its right-hand operand, true. The same
    // idiom appears below as `return why = ..., false`, which sets the message and fails in one
    // statement.
    if (v == "1" || v == "yes" || v == "true") return out = true, true;
    if (v == "0" || v == "no" || v == "false") return out = false, true;
    return false;
}

// Printable ASCII without blanks; the invalid scenario sends characters outside the GDL 90
// callsign set on purpose, so only the length and printability are checked.
bool callsign(std::string_view v, std::string& out) {
    if (v.empty() || v.size() > kCallsignLength) return false;
    // Bytes above 0x7F are refused whether `char` is signed or not: they are either negative, and
    // so below the blank, or greater than '~'.
    for (const char c : v)
        if (c <= ' ' || c > '~') return false;
    out = std::string(v);
    return true;
}

struct InvalidName {
    const char* name;
    unsigned bit;
};
constexpr InvalidName kInvalidNames[] = {
    {"altitude", kInvalidAltitude}, {"speed", kInvalidSpeed},       {"vrate", kInvalidVerticalRate},
    {"track", kInvalidTrack},       {"position", kInvalidPosition}, {"callsign", kInvalidCallsign},
};

// Collects the named fields as a bit mask: "altitude,speed" gives 1 | 2 = 3. Naming a field twice
// changes nothing. An empty value, an empty name between commas or an unknown name fails. `out` is
// overwritten even then, so the caller must drop the aircraft on failure.
bool invalid_list(std::string_view v, unsigned& out) {
    out = 0;
    while (!v.empty()) {
        const std::size_t comma = v.find(',');
        const std::string_view name = v.substr(0, comma);
        const auto* it = std::find_if(std::begin(kInvalidNames), std::end(kInvalidNames),
                                      [&](const InvalidName& n) { return name == n.name; });
        if (it == std::end(kInvalidNames)) return false;
        out |= it->bit;
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
        // A comma with nothing after it would otherwise end the loop and pass as a complete list.
        if (v.empty()) return false;
    }
    return out != 0;
}

// The ownship of a scenario that has no ownship line, and the values an ownship line leaves out.
ScenarioAircraft default_ownship() {
    // The track isn't set here and stays at the struct's 0, due north.
    ScenarioAircraft own;
    own.address = 0xC0FFEE;
    own.callsign = "ORBIS";
    own.latitude = 47.5;
    own.longitude = -122.0;
    own.altitude = 5500.0;
    own.speed = 100.0;
    return own;
}

// The values are bits, so a key can be allowed on both kinds of line and tested with a single AND.
enum LineKind : unsigned { kOwnshipLine = 1, kTargetLine = 2, kAircraftLines = 3 };

// Ties a key to the lines that may carry it and to the function that checks and stores its value.
// `expects` completes the message "KEY needs ...", so it has to state the same limits as `apply`
// enforces. A new key needs only a new row, unless it conflicts with others; those rules are in
// `line_conflict`.
struct KeyDef {
    const char* key;
    unsigned lines;
    const char* expects;  // for the error message
    bool (*apply)(std::string_view v, ScenarioAircraft& a);
};

// One row per key of the ownship and target lines.
const KeyDef kKeys[] = {
    {"address", kAircraftLines, "a hexadecimal address 0 to FFFFFF",
     [](std::string_view v, ScenarioAircraft& a) {
         return integer(v, 0, 0xFFFFFF, a.address, 16);
     }},
    {"callsign", kAircraftLines, "1 to 8 printable characters",
     [](std::string_view v, ScenarioAircraft& a) { return callsign(v, a.callsign); }},
    {"emitter", kAircraftLines, "an emitter category 0 to 39",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 0, 39, a.emitter); }},
    {"addrtype", kAircraftLines, "an address type 0 to 15",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 0, 15, a.address_type); }},
    {"alert", kTargetLine, "a traffic alert status 0 to 15",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 0, 15, a.alert_status); }},
    {"emergency", kAircraftLines, "an emergency/priority code 0 to 15",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 0, 15, a.emergency); }},
    {"lat", kAircraftLines, "a latitude -90 to 90",
     [](std::string_view v, ScenarioAircraft& a) { return number(v, -90, 90, a.latitude); }},
    {"lon", kAircraftLines, "a longitude -180 to 180",
     [](std::string_view v, ScenarioAircraft& a) { return number(v, -180, 180, a.longitude); }},
    {"bearing", kTargetLine, "a bearing 0 to 360",
     [](std::string_view v, ScenarioAircraft& a) {
         // The flag is set before the number is checked, so it stays set for a bad value. That
         // does no harm because the caller discards the aircraft when a key fails.
         return a.relative_position = true, number(v, 0, 360, a.bearing);
     }},
    {"range", kTargetLine, "a range 0 to 500 nm",
     [](std::string_view v, ScenarioAircraft& a) {
         return a.relative_position = true, number(v, 0, 500, a.range);
     }},
    {"alt", kAircraftLines, "an altitude -1000 to 101350 ft",
     [](std::string_view v, ScenarioAircraft& a) { return number(v, -1000, 101350, a.altitude); }},
    {"relalt", kTargetLine, "an altitude difference -100000 to 100000 ft",
     [](std::string_view v, ScenarioAircraft& a) {
         // Until `resolve` runs, `altitude` holds the difference from the ownship rather than an
         // altitude. The flag tells the two apart.
         return a.relative_altitude = true, number(v, -100000, 100000, a.altitude);
     }},
    {"track", kAircraftLines, "a track 0 to 360",
     [](std::string_view v, ScenarioAircraft& a) { return number(v, 0, 360, a.track); }},
    {"speed", kAircraftLines, "a ground speed 0 to 4094 kt",
     [](std::string_view v, ScenarioAircraft& a) { return number(v, 0, 4094, a.speed); }},
    {"vrate", kAircraftLines, "a vertical rate -32576 to 32576 ft/min",
     [](std::string_view v, ScenarioAircraft& a) {
         return number(v, -32576, 32576, a.vertical_rate);
     }},
    {"meet", kTargetLine, "a meeting time 1 to 86400 s",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 1, 86400, a.meet); }},
    {"stop", kTargetLine, "a reporting time 0 to 86400 s",
     [](std::string_view v, ScenarioAircraft& a) { return integer(v, 0, 86400, a.stop_after); }},
    {"ground", kAircraftLines, "0 or 1",
     [](std::string_view v, ScenarioAircraft& a) { return boolean(v, a.on_ground); }},
    {"pressure", kAircraftLines, "0 or 1",
     [](std::string_view v, ScenarioAircraft& a) { return boolean(v, a.pressure_altitude); }},
    {"invalid", kAircraftLines,
     "a comma-separated list of altitude, speed, vrate, track, position, callsign",
     [](std::string_view v, ScenarioAircraft& a) { return invalid_list(v, a.invalid); }},
};

// Splits at blanks and tabs. A carriage return counts as a blank too, so text with CRLF line ends
// parses the same. The words are views into `line` and stay valid only as long as its text does.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // Blanks at the end of a line leave `i` and `j` equal; without this test they would add an
        // empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The consistency of one line's keys; empty when fine.
std::string line_conflict(LineKind kind, const Seen& seen) {
    // Works on the keys as written rather than on the values, because a value equal to its default
    // can't show whether it was given.
    const auto has = [&](const char* k) { return seen.count(k) != 0; };
    if (has("lat") != has("lon")) return "lat and lon go together";
    if (has("bearing") != has("range")) return "bearing and range go together";
    if (has("lat") && has("bearing")) return "give lat/lon or bearing/range, not both";
    if (has("alt") && has("relalt")) return "give alt or relalt, not both";
    // `resolve` computes both from the meeting point and would silently overwrite what the line
    // said.
    if (has("meet") && (has("track") || has("speed")))
        return "meet sets the track and speed; leave them out";
    if (kind == kTargetLine && !has("address")) return "a target needs an address";
    if (kind == kTargetLine && !has("lat") && !has("bearing"))
        return "a target needs lat/lon or bearing/range";
    return "";
}

// Builds a scenario from lines fed in file order, followed by one call of `finish`. It writes
// straight into the caller's object, so after a failed line that object holds the lines accepted
// so far, with relative values unresolved, and shouldn't be played.
class Parser {
  public:
    explicit Parser(Scenario& out) : out_(out) {
        // Clears whatever the caller's object held, so that targets from an earlier parse don't
        // remain.
        out_ = Scenario{};
        out_.ownship = default_ownship();
    }

    bool line(long number, std::string_view text, std::string& why);
    void finish();

  private:
    bool scenario_line(const std::vector<std::string_view>& w, std::string& why);
    bool aircraft_line(LineKind kind, const std::vector<std::string_view>& w, ScenarioAircraft& a,
                       std::string& why);

    Scenario& out_;
    // Zero means that no ownship line has been seen, which works because line numbers start at 1.
    long ownship_line_ = 0;
    bool scenario_seen_ = false;
    // Runs parallel to `out_.targets`: entry i is the line that defined target i. Both must grow
    // together, or the duplicate-address message names the wrong line.
    std::vector<long> target_lines_;
};

bool Parser::scenario_line(const std::vector<std::string_view>& w, std::string& why) {
    if (scenario_seen_) return why = "a second scenario line", false;
    scenario_seen_ = true;
    // Word 0 is the kind of line, so the keys start at 1.
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        if (eq == std::string_view::npos || w[i].substr(0, eq) != "repeat")
            return why = "unknown scenario key '" + std::string(w[i].substr(0, eq)) + "'", false;
        if (!integer(w[i].substr(eq + 1), 0, 86400, out_.repeat))
            return why = "repeat needs a time 0 to 86400 s", false;
    }
    return true;
}

// Applies the words of one line to `a` in order, then checks the keys against each other. `a` may
// be half changed on failure, which is why `line` passes a local aircraft and stores it only on
// success.
bool Parser::aircraft_line(LineKind kind, const std::vector<std::string_view>& w,
                           ScenarioAircraft& a, std::string& why) {
    Seen seen;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        // Without an equals sign `eq` is npos and the key is the whole word, which gives the
        // message below a name to show.
        const std::string_view key = w[i].substr(0, eq);
        const auto* def = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyDef& k) {
            // A key known only for the other kind of line counts as unknown, such as `range` on an
            // ownship line.
            return key == k.key && (k.lines & kind) != 0;
        });
        const std::string name(key);
        if (eq == std::string_view::npos) return why = "'" + name + "' needs =VALUE", false;
        if (def == std::end(kKeys))
            return why = "unknown key '" + name + "' for " + std::string(w[0]), false;
        if (!seen.insert(name).second) return why = "'" + name + "' given twice", false;
        if (!def->apply(w[i].substr(eq + 1), a))
            return why = name + " needs " + def->expects, false;
    }
    why = line_conflict(kind, seen);
    return why.empty();
}

bool Parser::line(long number, std::string_view text, std::string& why) {
    // Everything from the first # is a comment, so no value can contain that character. A line
    // left without words is accepted and does nothing.
    const std::vector<std::string_view> w = words(text.substr(0, text.find('#')));
    if (w.empty()) return true;
    if (w[0] == "scenario") return scenario_line(w, why);
    if (w[0] == "ownship") {
        if (ownship_line_ != 0)
            return why = "a second ownship line (the first is line " +
                         std::to_string(ownship_line_) + ")",
                   false;
        ownship_line_ = number;
        // Starting from the default ownship lets the line override just the keys it names:
        // "ownship alt=400" keeps the default position and callsign.
        ScenarioAircraft own = out_.ownship;
        if (!aircraft_line(kOwnshipLine, w, own, why)) return false;
        out_.ownship = own;
        return true;
    }
    if (w[0] == "target") {
        if (out_.targets.size() >= kMaxTargets)
            return why = "more than " + std::to_string(kMaxTargets) + " targets", false;
        // A target starts from the plain struct defaults, not from the ownship: without `alt` or
        // `relalt` it is at 0 ft, and without `speed` or `meet` it stands still.
        ScenarioAircraft t;
        if (!aircraft_line(kTargetLine, w, t, why)) return false;
        for (std::size_t i = 0; i < out_.targets.size(); ++i)
            if (out_.targets[i].address == t.address)
                return why = "address already used on line " + std::to_string(target_lines_[i]),
                       false;
        out_.targets.push_back(t);
        target_lines_.push_back(number);
        return true;
    }
    return why = "unknown line '" + std::string(w[0]) + "' (scenario, ownship or target)", false;
}

// Relative starts and meetings become absolute starts, tracks and speeds.
void resolve(Scenario& s) {
    const ScenarioAircraft& own = s.ownship;
    for (ScenarioAircraft& t : s.targets) {
        // The start has to be absolute before the meeting is worked out below, since the course is
        // measured from it.
        if (t.relative_position) {
            const Point p = moved({own.latitude, own.longitude}, t.bearing, t.range);
            t.latitude = p.lat;
            t.longitude = p.lon;
        }
        if (t.relative_altitude) t.altitude += own.altitude;
        if (t.meet > 0) {
            double north = 0.0, east = 0.0;
            // The target aims at where the ownship will be, not where it is now. In "overhead" it
            // starts 4 nm east with `meet=90`, while the ownship flies 2.5 nm north, so the way to
            // go is about 2.5 nm north and 4 nm west.
            offset({t.latitude, t.longitude}, position_at(own, t.meet), north, east);
            // Those legs make 4.72 nm in 90 s, about 189 kt. The parser's minimum of 1 s, together
            // with the test above, rules out a division by zero. Altitude plays no part, so a
            // meeting is horizontal only.
            t.speed = std::hypot(north, east) * 3600.0 / t.meet;
            // `atan2` with east first gives an angle clockwise from north, between -180 and 180.
            // Adding 360 and taking the remainder makes it a track: -58 becomes 302.
            t.track = std::fmod(std::atan2(east, north) * 180.0 / kPi + 360.0, 360.0);
        }
    }
}

void Parser::finish() {
    resolve(out_);
}

// Computes one aircraft's report from its start values and the elapsed seconds. Values are filled
// in first and the `invalid` marks applied afterwards, so a mark wins over anything the scenario
// line set.
ReportFields report_of(const ScenarioAircraft& a, double seconds) {
    ReportFields f;
    const Point p = position_at(a, seconds);
    f.address = a.address;
    f.address_type = a.address_type;
    f.alert_status = a.alert_status;
    f.emergency = a.emergency;
    f.emitter = a.emitter;
    f.latitude = std::clamp(p.lat, -90.0, 90.0);  // a long run north stops at the pole
    f.longitude = p.lon;
    // The rate is per minute: "converging" starts CONV1 1000 ft above at -500 ft/min, so after 120
    // s it has lost 1000 ft and is level with the ownship.
    f.altitude = a.altitude + a.vertical_rate * seconds / 60.0;
    f.pressure_altitude = a.pressure_altitude;
    f.airborne = !a.on_ground;
    f.track = a.track;
    f.speed = a.speed;
    f.vertical_rate = a.vertical_rate;
    // A shorter callsign leaves the blanks that `ReportFields` starts with, which pads it to the
    // full length.
    std::copy_n(a.callsign.begin(), std::min(a.callsign.size(), kCallsignLength), f.callsign);
    // Only the validity flags change here. The number stays in the field, and the encoder sends
    // the "not available" coding in its place.
    f.altitude_valid = !(a.invalid & kInvalidAltitude);
    f.speed_valid = !(a.invalid & kInvalidSpeed);
    f.vertical_rate_valid = !(a.invalid & kInvalidVerticalRate);
    f.track_valid = !(a.invalid & kInvalidTrack);
    if (a.invalid & kInvalidPosition) {
        // Position has no validity flag of its own; zero accuracy values together with zero
        // coordinates are what mark it.
        f.nic = f.nacp = 0;
        f.latitude = f.longitude = 0.0;
    }
    if (a.invalid & kInvalidCallsign) std::fill_n(f.callsign, kCallsignLength, ' ');
    return f;
}

std::vector<std::uint8_t> framed(const std::uint8_t* msg, std::size_t n) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t len = encode_frame(msg, n, frame);
    // Escaping makes the frame's length depend on its content, so only the `len` bytes produced
    // are returned, not the whole buffer.
    return {frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(len)};
}

// Every built-in flies the default ownship (north at 100 kt, 5500 ft) unless it says otherwise.
const std::vector<BuiltinScenario> kBuiltins = {
    {"ring", "eight targets on a 5 nm ring at various altitudes, keeping station",
     "scenario repeat=600\n"
     "target address=A00001 callsign=RING1 bearing=0 range=5 relalt=-2000 track=0 speed=100\n"
     "target address=A00002 callsign=RING2 bearing=45 range=5 relalt=-1000 track=0 speed=100\n"
     "target address=A00003 callsign=RING3 bearing=90 range=5 relalt=-500 track=0 speed=100 "
     "emitter=2\n"
     "target address=A00004 callsign=RING4 bearing=135 range=5 relalt=300 track=0 speed=100 "
     "emitter=3\n"
     "target address=A00005 callsign=RING5 bearing=180 range=5 relalt=500 track=0 speed=100\n"
     "target address=A00006 callsign=RING6 bearing=225 range=5 relalt=1000 track=0 speed=100 "
     "emitter=7\n"
     "target address=A00007 callsign=RING7 bearing=270 range=5 relalt=2000 track=0 speed=100\n"
     "target address=A00008 callsign=RING8 bearing=315 range=5 relalt=3500 track=0 speed=100 "
     "emitter=14\n"},
    {"converging", "two targets converging on the ownship, meeting it after 100 s and 120 s",
     "scenario repeat=150\n"
     "target address=A10001 callsign=CONV1 bearing=45 range=6 relalt=1000 vrate=-500 meet=120\n"
     "target address=A10002 callsign=CONV2 bearing=300 range=4 relalt=-300 meet=100\n"},
    {"overhead", "a target from the east crossing 500 ft overhead after 90 s",
     "scenario repeat=180\n"
     "target address=A20001 callsign=OVER1 bearing=90 range=4 relalt=500 meet=90\n"},
    {"climb-descend",
     "one target climbing and one descending at 1000 ft/min through the ownship's level",
     "scenario repeat=240\n"
     "target address=A30001 callsign=CLIMB bearing=300 range=3 relalt=-2000 vrate=1000 track=0 "
     "speed=100\n"
     "target address=A30002 callsign=DESCEND bearing=60 range=3 relalt=2000 vrate=-1000 track=0 "
     "speed=100\n"},
    {"stops",
     "a target that stops reporting after 20 s (again every minute) beside one that keeps on",
     "scenario repeat=60\n"
     "target address=A40001 callsign=STOPS bearing=30 range=4 relalt=500 track=0 speed=100 "
     "stop=20\n"
     "target address=A40002 callsign=STAYS bearing=330 range=4 relalt=-500 track=0 speed=100\n"},
    {"ground", "the ownship and three targets on the ground, one aircraft on approach",
     "scenario repeat=120\n"
     "ownship alt=400 speed=0 ground=1\n"
     "target address=A50001 callsign=TAXI1 bearing=45 range=0.3 relalt=0 ground=1 track=270 "
     "speed=15\n"
     "target address=A50002 callsign=TUG2 bearing=180 range=0.2 relalt=0 ground=1 track=90 "
     "speed=10 emitter=18\n"
     "target address=A50003 callsign=PARKED3 bearing=300 range=0.5 relalt=0 ground=1 speed=0 "
     "emitter=3\n"
     "target address=A50004 callsign=FINAL4 bearing=180 range=3 relalt=1000 vrate=-500 "
     "meet=120\n"},
    {"invalid", "targets with fields not available, odd callsigns and extreme values",
     "scenario repeat=60\n"
     "target address=A60001 callsign=NOALT bearing=0 range=3 track=0 speed=100 invalid=altitude\n"
     "target address=A60002 callsign=NOSPEED bearing=45 range=3 relalt=500 track=0 speed=100 "
     "invalid=speed\n"
     "target address=A60003 callsign=NOVRATE bearing=90 range=3 relalt=-500 track=0 speed=100 "
     "invalid=vrate\n"
     "target address=A60004 callsign=NOTRACK bearing=135 range=3 relalt=1000 track=0 speed=100 "
     "invalid=track\n"
     "target address=A60005 callsign=n1*@x~ bearing=180 range=3 relalt=-1000 track=0 speed=100\n"
     "target address=A60006 bearing=225 range=3 relalt=1500 track=0 speed=100 "
     "invalid=callsign\n"
     "target address=A60007 callsign=NOTHING bearing=270 range=3 track=0 speed=100 "
     "invalid=altitude,speed,vrate,track\n"
     "target address=A60008 callsign=NOPOS bearing=315 range=3 relalt=200 track=0 speed=100 "
     "invalid=position\n"
     "target address=A60009 callsign=EXTREME bearing=0 range=8 alt=101350 vrate=32576 track=360 "
     "speed=4094 emitter=39 emergency=6 alert=1\n"},
};

}  // namespace

const std::vector<BuiltinScenario>& builtin_scenarios() {
    return kBuiltins;
}

// Needs the exact name, including case, and returns a null pointer when there is none. The result
// points into the static table and must not be freed.
const BuiltinScenario* find_builtin_scenario(std::string_view name) {
    for (const BuiltinScenario& b : kBuiltins)
        if (name == b.name) return &b;
    return nullptr;
}

bool parse_scenario(std::string_view text, Scenario& out, std::string& error) {
    Parser parser(out);
    long number = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the number in an error message matches the
        // text as an editor shows it.
        ++number;
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        // The last line may lack a newline. Removing all the remaining text in that case is what
        // ends the loop.
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        std::string why;
        if (!parser.line(number, line, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    parser.finish();
    return true;
}

ScenarioSnapshot scenario_at(const Scenario& s, unsigned second) {
    // With `repeat=60`, second 75 replays second 15, and second 60 puts every aircraft back at its
    // start.
    const unsigned t = s.repeat > 0 ? second % s.repeat : second;
    ScenarioSnapshot snap;
    snap.ownship = report_of(s.ownship, t);
    for (const ScenarioAircraft& target : s.targets)
        if (target.stop_after < 0 || t < static_cast<unsigned>(target.stop_after))
            snap.traffic.push_back(report_of(target, t));
    return snap;
}

std::vector<std::vector<std::uint8_t>> scenario_frames(const Scenario& s, unsigned second) {
    const ScenarioSnapshot snap = scenario_at(s, second);
    std::vector<std::vector<std::uint8_t>> frames;
    // One buffer serves all the messages, because `framed` copies the bytes out before the next
    // one is encoded. It is sized for a report, so the heartbeat must not be longer than that.
    std::array<std::uint8_t, kReportLength> msg{};
    const auto reports = static_cast<unsigned>(snap.traffic.size());
    frames.push_back(
        framed(msg.data(), encode_heartbeat(msg.data(), kScenarioStartUtc + second, reports)));
    frames.push_back(framed(msg.data(), encode_report(msg.data(), MSG_OWNSHIP_REP, snap.ownship)));
    for (const ReportFields& f : snap.traffic)
        frames.push_back(framed(msg.data(), encode_report(msg.data(), MSG_TRAFFIC_REP, f)));
    return frames;
}

}  // namespace orbis::tool
