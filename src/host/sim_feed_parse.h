#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbis {

// The plain-text UDP sentences that desktop flight simulators send to flight-bag apps: one
// sentence per datagram, a prefix and the sender's name, then comma-separated fields.

// XGPS<name>,<longitude>,<latitude>,<altitude MSL m>,<true track>,<ground speed m/s>
struct SimGps {
    double longitude = 0.0;  // degrees, east positive
    double latitude = 0.0;   // degrees, north positive
    double altitude_m = 0.0;
    double track = 0.0;  // degrees true, 0..360
    double ground_speed_mps = 0.0;
};

// XATT<name>,<true heading>,<pitch>,<roll>[,more...]
struct SimAttitude {
    double heading = 0.0;  // degrees true, 0..360
    double pitch = 0.0;    // degrees, nose up positive
    double roll = 0.0;     // degrees, right wing down positive
};

// XTRAFFIC<name>,<address>,<latitude>,<longitude>,<altitude ft>,<vertical speed ft/min>,
// <airborne 1/0>,<true heading>,<knots>,<callsign>
struct SimTraffic {
    static constexpr std::size_t kCallsignSize = 8;  // what a traffic report carries

    std::uint32_t address = 0;  // 24 bits
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude_ft = 0.0;
    double vertical_speed_fpm = 0.0;
    bool airborne = false;
    double heading = 0.0;  // degrees true, 0..360
    double speed_kt = 0.0;
    char callsign[kCallsignSize + 1] = {};  // printable ASCII, cut at 8 characters
};

enum class SimSentenceKind { kGps, kAttitude, kTraffic };

struct SimSentence {
    SimSentenceKind kind = SimSentenceKind::kGps;
    SimGps gps;
    SimAttitude attitude;
    SimTraffic traffic;
};

// Why a sentence was refused, one row each: X(name).
#define ORBIS_SIM_FEED_REJECTS(X) \
    X(too_long)                   \
    X(unknown_sentence)           \
    X(missing_field)              \
    X(not_a_number)               \
    X(out_of_range)

enum class SimReject {
#define ORBIS_SIM_FEED_REJECT_ENUM(name) name,
    ORBIS_SIM_FEED_REJECTS(ORBIS_SIM_FEED_REJECT_ENUM)
#undef ORBIS_SIM_FEED_REJECT_ENUM
};

#define ORBIS_SIM_FEED_REJECT_ONE(name) +1
inline constexpr std::size_t kSimRejectCount = 0 ORBIS_SIM_FEED_REJECTS(ORBIS_SIM_FEED_REJECT_ONE);
#undef ORBIS_SIM_FEED_REJECT_ONE

// Longer datagrams are no sentence of this family.
inline constexpr std::size_t kMaxSimSentence = 512;

// Parses one datagram (a trailing line end is allowed). Angles come back folded into 0..360.
// False with the reason for anything else; extra fields after the known ones are ignored.
bool parse_sim_sentence(std::string_view text, SimSentence& out, SimReject& why);

}  // namespace orbis
