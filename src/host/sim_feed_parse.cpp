/*
 * Recognises a datagram by its prefix and reads its fields into the matching part of a
 * SimSentence. parse_sim_sentence() picks the reader from a table, split_fields() cuts the text
 * after the prefix at commas, and a FieldReader takes the fields in order, checking form before
 * range. The first failure ends the reading and becomes the reason returned. The fields are views
 * into the caller's text, which must stay in place during the call.
 */
#include "host/sim_feed_parse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orbis {
namespace {

constexpr std::size_t kMaxFields = 12;  // the longest sentence has 9; more are ignored

// The comma-separated fields after the sender's name.
struct Fields {
    std::string_view at[kMaxFields];
    std::size_t count = 0;
};

// Line ends and a closing NUL are removed only from the back, so the last field of a datagram
// reads like the others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                          s.back() == '\n' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// Text before the first comma is the sender's name and is dropped. An empty field still counts:
// Sim,90,,5 gives 90, an empty field and 5, and a numeric read of the empty one fails as
// not_a_number, not as missing_field.
Fields split_fields(std::string_view rest) {
    Fields f;
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return f;  // the name alone
    rest.remove_prefix(comma + 1);
    for (;;) {
        const std::size_t next = rest.find(',');
        if (f.count < kMaxFields) f.at[f.count++] = trim(rest.substr(0, next));
        if (next == std::string_view::npos) return f;
        rest.remove_prefix(next + 1);
    }
}

// One numeric field's limits; angles in [-360, 360] are folded into [0, 360).
struct Range {
    double lo, hi;
    bool angle = false;
};

constexpr Range kLongitude{-180.0, 180.0};
constexpr Range kLatitude{-90.0, 90.0};
constexpr Range kAltitudeM{-500.0, 30000.0};
constexpr Range kAltitudeFt{-1500.0, 110000.0};
constexpr Range kDirection{-360.0, 360.0, true};
constexpr Range kSpeedMps{0.0, 1000.0};
constexpr Range kSpeedKt{0.0, 4000.0};
constexpr Range kPitch{-90.0, 90.0};
constexpr Range kRoll{-180.0, 180.0};
constexpr Range kVerticalFpm{-40000.0, 40000.0};

// A plain decimal number ("-12.5", "3e2"): no blanks, hexadecimal, "nan" or "inf". A value too
// large for a double comes back infinite.
bool decimal(std::string_view s, double& out) {
    constexpr std::size_t kLongest = 40;
    // Leaving out all letters but e and E keeps strtod() from accepting hexadecimal, nan or inf;
    // the length limit keeps the copy below within its buffer.
    if (s.empty() || s.size() > kLongest ||
        s.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return false;
    // A view has no terminator of its own, so strtod() needs the copy.
    char text[kLongest + 1];
    s.copy(text, s.size());
    text[s.size()] = '\0';
    char* end = nullptr;
    out = std::strtod(text, &end);
    // The number must use up the whole field: 1-2 stops after the 1 and fails.
    return end == text + s.size();
}

// Reads fields in order and remembers the first failure.
class FieldReader {
  public:
    explicit FieldReader(const Fields& f) : f_(f) {}

    bool number(const Range& r, double& out) {
        std::string_view s;
        if (!next(s)) return false;
        double v = 0.0;
        if (!decimal(s, v)) return fail(SimReject::not_a_number);
        // 1e999 is well formed but infinite, so it ends here as out_of_range.
        if (!std::isfinite(v) || v < r.lo || v > r.hi) return fail(SimReject::out_of_range);
        // -90 becomes 270, and both 360 and -360 become 0.
        out = r.angle ? std::fmod(v + 360.0, 360.0) : v;
        return true;
    }

    // A whole decimal number without a sign.
    bool whole(std::uint32_t max, std::uint32_t& out) {
        std::string_view s;
        if (!next(s)) return false;
        std::uint64_t v = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || res.ec == std::errc::invalid_argument || res.ptr != s.data() + s.size())
            return fail(SimReject::not_a_number);
        // Numbers beyond 64 bits also end here, since from_chars() still consumes all their
        // digits.
        if (res.ec != std::errc() || v > max) return fail(SimReject::out_of_range);
        out = static_cast<std::uint32_t>(v);
        return true;
    }

    // Printable ASCII, cut at the buffer's size; an absent field gives "".
    bool text(char* out, std::size_t size) {
        // The buffer needs size + 1 bytes, the last for the terminator.
        out[0] = '\0';
        if (index_ >= f_.count) return true;
        const std::string_view s = f_.at[index_++];
        std::size_t n = 0;
        for (const char c : s) {
            // Characters past the cut are checked too, so a bad ninth one in a callsign still
            // rejects the sentence.
            if (c < 0x20 || c > 0x7E) return fail(SimReject::out_of_range);
            if (n < size) out[n++] = c;
        }
        out[n] = '\0';
        return true;
    }

    SimReject why() const { return why_; }

  private:
    bool next(std::string_view& s) {
        if (index_ >= f_.count) return fail(SimReject::missing_field);
        s = f_.at[index_++];
        return true;
    }
    // Returns false so that callers can record the reason and leave in one statement.
    bool fail(SimReject why) {
        why_ = why;
        return false;
    }

    const Fields& f_;
    std::size_t index_ = 0;
    SimReject why_ = SimReject::missing_field;
};

bool read_gps(FieldReader& r, SimSentence& out) {
    SimGps& g = out.gps;
    out.kind = SimSentenceKind::kGps;
    // The && chain fixes the field order and stops at the first failure, so a later field cannot
    // replace the reason. Longitude comes first here, but latitude does in traffic.
    return r.number(kLongitude, g.longitude) && r.number(kLatitude, g.latitude) &&
           r.number(kAltitudeM, g.altitude_m) && r.number(kDirection, g.track) &&
           r.number(kSpeedMps, g.ground_speed_mps);
}

bool read_attitude(FieldReader& r, SimSentence& out) {
    SimAttitude& a = out.attitude;
    out.kind = SimSentenceKind::kAttitude;
    return r.number(kDirection, a.heading) && r.number(kPitch, a.pitch) && r.number(kRoll, a.roll);
}

bool read_traffic(FieldReader& r, SimSentence& out) {
    SimTraffic& t = out.traffic;
    out.kind = SimSentenceKind::kTraffic;
    std::uint32_t airborne = 0;
    if (!(r.whole(0xFFFFFF, t.address) && r.number(kLatitude, t.latitude) &&
          r.number(kLongitude, t.longitude) && r.number(kAltitudeFt, t.altitude_ft) &&
          r.number(kVerticalFpm, t.vertical_speed_fpm) && r.whole(1, airborne) &&
          r.number(kDirection, t.heading) && r.number(kSpeedKt, t.speed_kt)))
        return false;
    t.airborne = airborne == 1;
    // The callsign may be absent; the eight fields before it may not.
    return r.text(t.callsign, SimTraffic::kCallsignSize);
}

struct Prefix {
    std::string_view text;
    bool (*read)(FieldReader&, SimSentence&);
};

// XTRAFFIC before anything shorter that it could start with.
constexpr Prefix kPrefixes[] = {
    {"XTRAFFIC", read_traffic},
    {"XGPS", read_gps},
    {"XATT", read_attitude},
};

}  // namespace

bool parse_sim_sentence(std::string_view text, SimSentence& out, SimReject& why) {
    if (text.size() > kMaxSimSentence) {
        why = SimReject::too_long;
        return false;
    }
    for (const Prefix& p : kPrefixes) {
        if (text.substr(0, p.text.size()) != p.text) continue;
        const Fields fields = split_fields(text.substr(p.text.size()));
        FieldReader reader(fields);
        // Clears what an earlier sentence left behind; after a failure the result may be partly
        // filled.
        out = SimSentence{};
        if (p.read(reader, out)) return true;
        why = reader.why();
        return false;
    }
    why = SimReject::unknown_sentence;
    return false;
}

}  // namespace orbis
