/*
 * Decodes ARINC 429 words into the navigation, flight plan, radio and VLOC records. arinc_word
 * sorts each word by its label: words that make up a waypoint are kept in words_ until a
 * completing word arrives, and others go through the rule table to one decoder. A decoder scales
 * the field and stores it, or for an invalid word usually clears the value so that no stale figure
 * stays. While the flight bag is the navigation source, only the rules marked for it are decoded.
 */
#include "link/arinc429.h"

#include <cmath>

#include "common/angles.h"
#include "link/link_messages.h"
#include "link/nav_radio.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"

namespace orbis {
namespace {

constexpr double kHalfTurn = 180.0;
// The 13 bits include the sign, so 4096 counts make the half turn and values run from -180 to just
// under 180.
constexpr double kAngle13 = kHalfTurn / 4096.0;     // 13-bit angles
constexpr double kAngle21 = kHalfTurn / 1048576.0;  // 21-bit positions, 180 / 2^20
constexpr double kNm19 = 1.0 / 2048.0;              // 2^-11 NM
// This is 180 / 2^14, which fits the 15-bit signed field.
constexpr double kRollSteering = 0.010986328125;    // degrees
constexpr double kLocalizerDdm = 0.4 / 4096.0;      // DDM per count
constexpr double kGlideslopeDdm = 0.8 / 4096.0;
// Deviations are divided by these, so 1.0 means full scale: about 1587 localizer counts, or 896
// glideslope counts.
constexpr double kLocalizerFullScale = 0.155;  // DDM
constexpr double kGlideslopeFullScale = 0.175;
constexpr double kArcAngle = kHalfTurn / 32768.0;
constexpr double kArcRadius = 1.0 / 128.0;
constexpr int kSsmDiscreteValid = 0;  // discrete words are also valid with SSM 0
constexpr int kIdentChars = 6;
constexpr std::uint32_t kWaypointCheckMask = 0x1FFFFF;

float as_float(double v) {
    return static_cast<float>(v);
}

// The signed low 16 bits of a stored word.
double low16(std::uint32_t word) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF));
}

bool discrete_valid(ArincWord w) {
    return w.normal() || w.ssm() == kSsmDiscreteValid;
}

}  // namespace

double ArincWord::bnr(int width, double resolution) const {
    // The field ends at bit 28, counted from 0, and its top bit is the sign. A width of 21 starts
    // at bit 8, right above the label, so it is the widest that fits.
    const int first = 28 - width + 1;
    std::int32_t v = static_cast<std::int32_t>(bits(first, 28));
    // Sign extension by hand: 13 bits holding 6144 have the 4096 bit set, so 6144 - 8192 = -2048,
    // which is -90 degrees at kAngle13.
    if (v & (1 << (width - 1))) v -= 1 << width;
    return v * resolution;
}

// Labels are octal, and the leading 0 matters: 0100 is 64. The flag marks the rules that still
// apply while the flight bag is the source, which are the selected course, localizer, glideslope
// and VOR bearing.
const Arinc429::Rule Arinc429::kRules[] = {
    {0074, false, &Arinc429::plan_length},    {0075, false, &Arinc429::active_leg},
    {0100, true, &Arinc429::selected_course}, {0113, false, &Arinc429::waypoint_complete},
    {0114, false, &Arinc429::desired_track},  {0115, false, &Arinc429::waypoint_bearing},
    {0116, false, &Arinc429::cross_track},    {0117, false, &Arinc429::vertical_deviation},
    {0121, false, &Arinc429::roll_steering},  {0147, false, &Arinc429::variation},
    {0173, true, &Arinc429::localizer},       {0174, true, &Arinc429::glideslope},
    {0222, true, &Arinc429::vor_bearing},     {0251, false, &Arinc429::distance_to_go},
    {0252, false, &Arinc429::time_to_go},     {0261, false, &Arinc429::approach_status},
    {0275, false, &Arinc429::discretes},      {0310, false, &Arinc429::latitude},
    {0311, false, &Arinc429::longitude},      {0312, false, &Arinc429::ground_speed},
    {0313, false, &Arinc429::ground_track},   {0326, false, &Arinc429::lateral_scale},
    {0327, false, &Arinc429::vertical_scale}, {0351, false, &Arinc429::destination_distance},
};

void Arinc429::init() {
    words_.fill(0);
    time_to_go_ = 0.0f;
    time_to_go_valid_ = false;
    destination_distance_ = 0.0f;
    destination_distance_valid_ = false;
}

void Arinc429::arinc_word(std::uint32_t raw) {
    const ArincWord w{raw};
    // Stored words are collected under any source, but rule 0113, which uses them, is skipped
    // while the flight bag is the source.
    if (stored_slot(w.label()) >= 0) {
        store_waypoint_word(w);
        return;
    }
    const bool flight_bag = nav_source_.nav_source() == NAV_SOURCE_FLIGHT_BAG;
    for (const Rule& r : kRules) {
        if (r.label != w.label()) continue;
        // Labels are unique in the table, so nothing further down could match and the search can
        // end here.
        if (flight_bag && !r.flight_bag_too) return;
        (this->*r.decode)(w);
        return;
    }
}

int Arinc429::stored_slot(int label) const {
    for (int i = 0; i < kStoredCount; ++i)
        if (kStoredLabels[i] == label) return i;
    return -1;
}

void Arinc429::store_waypoint_word(ArincWord w) {
    // The label must be a stored one, as arinc_word has checked; a slot of -1 would index far
    // outside the array. A repeated label overwrites the earlier word.
    words_[static_cast<std::size_t>(stored_slot(w.label()))] = w.raw;
}

std::uint32_t Arinc429::stored_word(int label) const {
    const int slot = stored_slot(label);
    // A label that is not stored reads as 0, the same as a slot that has received nothing.
    return slot < 0 ? 0 : words_[static_cast<std::size_t>(slot)];
}

// --- Flight plan ---

void Arinc429::plan_length(ArincWord w) {
    // A length of 0 to 127, or -1 when the word is not valid, so an unknown length differs from an
    // empty plan.
    fp_.fp_set_length(w.normal() ? static_cast<int>(w.bits(8, 14)) : -1);
}

// BCD: the FROM and TO indexes of the active leg, none when invalid. A valid leg keeps the
// plan fresh, as the flight bag's active-leg message does.
void Arinc429::active_leg(ArincWord w) {
    FlightPlan& fp = fp_;
    if (!w.normal()) {
        fp.fp_set_from(FlightPlan::kNone);
        fp.fp_set_to(FlightPlan::kNone);
        return;
    }
    // The digits of the two indexes alternate in the word: tens of TO, tens of FROM, ones of TO,
    // ones of FROM. FROM digits 1 and 2 give 12.
    fp.fp_set_from(static_cast<int>(10 * w.bits(16, 19) + w.bits(24, 27)));
    fp.fp_set_to(static_cast<int>(10 * w.bits(12, 15) + w.bits(20, 23)));
    fp.fp_refresh();
}

// The sum of the stored words' data and the record word's data make the low 21 bits all ones.
bool Arinc429::waypoint_check(ArincWord w) const {
    std::uint32_t sum = 0;
    for (std::uint32_t word : words_)
        sum += word >> 8;
    // This holds when the record word carries the two's complement of the sum. For a sum of 5 it
    // must be 0x1FFFFB, the complement of 4, and the two add up to 0 in the low 21 bits.
    return (((sum - 1) ^ (w.raw >> 8)) & kWaypointCheckMask) == kWaypointCheckMask;
}

// Three 7-bit characters from a stored word, when that word holds its own label.
void Arinc429::ident_chars(int label, char* out) const {
    const ArincWord w{stored_word(label)};
    // An empty slot has label 0 and fails this test, so out keeps the zeros the caller put there.
    if (w.label() != label) return;
    const int at[] = {8, 16, 24};
    for (int i = 0; i < 3; ++i) {
        const char c = static_cast<char>(w.bits(at[i], at[i] + 6));
        // Spaces are padding, and the first one ends the string: "KLA" and "X  " join to "KLAX".
        out[i] = c == ' ' ? '\0' : c;
    }
}

void Arinc429::waypoint_complete(ArincWord w) {
    // Either refusal leaves the plan and the collected words as they were.
    if (!w.normal() || !waypoint_check(w)) return;
    const ArincWord head{stored_word(0303)};
    const ArincWord arc{stored_word(0330)};
    // Zero-filled with one character to spare, so the identifier is terminated even when all six
    // are used.
    char ident[kIdentChars + 1] = {};
    ident_chars(0304, ident);
    ident_chars(0305, ident + 3);
    const auto position = [this](int label) {
        const ArincWord p{stored_word(label)};
        std::int32_t v = static_cast<std::int32_t>(p.bits(0, 20));
        if (v & (1 << 20)) v -= 1 << 21;
        return as_float(v * kAngle21);
    };
    WaypointArc a;
    // A slot without a word since the last clearing is 0, so a waypoint that came without word
    // 0330 is marked as having no arc.
    a.arc = arc.raw != 0 ? 1 : 0;
    a.turn_right = arc.bit(10) ? 1 : 0;
    a.start_course = as_float(low16(arc.raw) * kArcAngle);
    a.radius = as_float(low16(stored_word(0331)) * kArcRadius);
    a.sweep = as_float(low16(stored_word(0332)) * kArcAngle);
    fp_.fp_set_waypoint(static_cast<int>(head.bits(16, 22)), ident, position(0306), position(0307),
                        head.bit(15) ? 0 : 1, static_cast<int>(head.bits(12, 14)), a);
    link_messages_.mark_flight_plan_changed();
    // Without this, the arc of this waypoint would carry over to the next one, and its old words
    // would count in the next check sum.
    words_.fill(0);
}

// --- Course and guidance ---

// An invalid word leaves the OBS as it is; the radio's course lapses.
void Arinc429::selected_course(ArincWord w) {
    if (!w.normal()) {
        nav_radio_.clear_course();
        return;
    }
    // Rounded to whole degrees and left signed: a course of 270 arrives as -90 and is passed on as
    // such.
    const int course = static_cast<int>(std::lround(w.bnr(13, kAngle13)));
    nav_radio_.set_course(course);
    obs_.obs_navigator_course(course);
}

void Arinc429::desired_track(ArincWord w) {
    // The word is true and the record magnetic, so the variation is taken off and the result
    // wrapped: 5 degrees with a variation of 10 gives -5, stored as 355.
    Navigation& nav = nav_;
    if (w.normal())
        nav.nav_set_dtk(wrap360(as_float(w.bnr(13, kAngle13)) - nav.nav_magvar()));
    else
        nav.nav_clear_dtk();
}

void Arinc429::waypoint_bearing(ArincWord w) {
    Navigation& nav = nav_;
    if (w.normal())
        nav.nav_set_waypoint_bearing(wrap360(as_float(w.bnr(13, kAngle13)) - nav.nav_magvar()));
    else
        nav.nav_clear_waypoint_bearing();
}

// The label counts right of course negative; the record the other way round.
void Arinc429::cross_track(ArincWord w) {
    if (w.normal())
        nav_.nav_set_xtk(-as_float(w.bnr(19, kNm19)));
    else
        nav_.nav_clear_xtk();
}

void Arinc429::vertical_deviation(ArincWord w) {
    if (w.normal())
        nav_.nav_set_vdev(as_float(w.bnr(15, 1.0)));
    else
        nav_.nav_clear_vdev();
}

void Arinc429::roll_steering(ArincWord w) {
    if (w.normal())
        nav_.nav_set_roll_steering(as_float(w.bnr(15, kRollSteering)));
    else
        nav_.nav_clear_roll_steering();
}

void Arinc429::variation(ArincWord w) {
    // The desired track and waypoint bearing read the variation when their own words arrive, so a
    // new value affects them from their next words on.
    if (w.normal())
        nav_.nav_set_magvar(as_float(w.bnr(13, kAngle13)));
    else
        nav_.nav_clear_magvar();
}

void Arinc429::distance_to_go(ArincWord w) {
    if (w.normal())
        nav_.nav_set_distance(as_float(w.bnr(16, 0.125)));
    else
        nav_.nav_clear_distance();
}

void Arinc429::time_to_go(ArincWord w) {
    // Kept in this class with its own flag, since 0 is also a possible time; readers must look at
    // the flag first.
    time_to_go_valid_ = w.normal();
    time_to_go_ = time_to_go_valid_ ? as_float(w.bnr(10, 1.0)) : 0.0f;
}

void Arinc429::destination_distance(ArincWord w) {
    destination_distance_valid_ = w.normal();
    destination_distance_ = destination_distance_valid_ ? as_float(w.bnr(19, 0.125)) : 0.0f;
}

void Arinc429::lateral_scale(ArincWord w) {
    if (w.normal())
        nav_.nav_set_lateral_scale(as_float(w.bnr(19, kNm19)));
    else
        nav_.nav_clear_lateral_scale();
}

void Arinc429::vertical_scale(ArincWord w) {
    if (w.normal())
        nav_.nav_set_vertical_scale(as_float(w.bnr(16, 1.0 / 16.0)));
    else
        nav_.nav_clear_vertical_scale();
}

// Mode bits 24-26, phase bits 16-18; bits 19-22 the four flags, bit 23 the loss of integrity.
void Arinc429::approach_status(ArincWord w) {
    if (!discrete_valid(w)) {
        nav_.nav_clear_status();
        return;
    }
    NavStatus s;
    s.mode = static_cast<int>(w.bits(24, 26));
    s.phase = static_cast<int>(w.bits(16, 18));
    s.flags = static_cast<int>(w.bits(19, 22));
    s.loi = w.bit(23);
    nav_.nav_set_status(s);
}

void Arinc429::discretes(ArincWord w) {
    Navigation& nav = nav_;
    if (!discrete_valid(w)) {
        nav.nav_clear_from();
        nav.nav_clear_wpt_alert();
        nav.nav_clear_msg_alert();
        return;
    }
    nav.nav_set_from(w.bit(23) ? 1 : 0);
    nav.nav_set_wpt_alert(w.bit(10));
    nav.nav_set_msg_alert(w.bit(26));
}

// --- Position, speed and track: each also tells that GPS data arrived ---

void Arinc429::latitude(ArincWord w) {
    // An invalid word clears just its own value and does not report GPS data, so the other
    // position words stand on their own.
    if (!w.normal()) {
        nav_.nav_clear_latitude();
        return;
    }
    nav_.nav_set_latitude(as_float(w.bnr(21, kAngle21)));
    nav_.nav_set_gps_valid();
}

void Arinc429::longitude(ArincWord w) {
    if (!w.normal()) {
        nav_.nav_clear_longitude();
        return;
    }
    nav_.nav_set_longitude(as_float(w.bnr(21, kAngle21)));
    nav_.nav_set_gps_valid();
}

void Arinc429::ground_speed(ArincWord w) {
    if (!w.normal()) {
        nav_.nav_clear_ground_speed();
        return;
    }
    nav_.nav_set_ground_speed(as_float(w.bnr(16, 0.125)));
    nav_.nav_set_gps_valid();
}

// True; the record makes it magnetic, and drops it while the variation is not valid.
void Arinc429::ground_track(ArincWord w) {
    if (!w.normal()) {
        nav_.nav_clear_track();
        return;
    }
    // Passed on as true, without taking off the variation as desired_track does, because the
    // record does that itself.
    nav_.nav_set_true_track(as_float(w.bnr(13, kAngle13)));
    nav_.nav_set_gps_valid();
}

// --- VLOC ---

void Arinc429::localizer(ArincWord w) {
    VlocRecord& vloc = vloc_;
    if (!w.normal()) {
        vloc.vloc_clear_lateral_dev();
        vloc.vloc_clear_loc();
        return;
    }
    vloc.vloc_set_lateral_dev(as_float(w.bnr(13, kLocalizerDdm) / kLocalizerFullScale));
    vloc.vloc_set_loc(1);
}

void Arinc429::glideslope(ArincWord w) {
    if (w.normal())
        vloc_.vloc_set_gs_dev(as_float(w.bnr(13, kGlideslopeDdm) / kGlideslopeFullScale));
    else
        vloc_.vloc_clear_gs_dev();
}

void Arinc429::vor_bearing(ArincWord w) {
    if (w.normal())
        vloc_.vloc_set_vor_bearing(as_float(w.bnr(13, kAngle13) + kHalfTurn));
    else
        vloc_.vloc_clear_vor_bearing();
}

}  // namespace orbis
