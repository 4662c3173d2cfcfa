/*
 * Holds an active autopilot mode and a pending one, and turns the active mode into a course or
 * heading to fly. Knob events move only the pending mode, through step tables picked by
 * installation and navigation source; confirming makes it active and stores it. In the GPS
 * steering modes a law built on cross-track and desired track feeds a low-pass filter whose state
 * outlives the call. The per-frame step and the non-const course and heading queries each advance
 * that filter, so the number of calls per frame sets how fast it settles. The const query reads
 * the state without moving it.
 */
#include "nav/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/angles.h"
#include "common/geo.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/heading_bug.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

// Indexed by mode, so the rows of ORBIS_AP_MODES must stay in ascending order from 0 without gaps;
// a row out of place would pair a mode with another mode's text.
constexpr const char* kModeTexts[] = {
#define ORBIS_AP_MODE_TEXT(value, name, text) text,
    ORBIS_AP_MODES(ORBIS_AP_MODE_TEXT)
#undef ORBIS_AP_MODE_TEXT
};

// How the knob moves the pending mode, by mode 0..6; any other mode goes to OFF.
struct ModeSteps {
    // An entry equal to its own index stops the knob there, as next[2] = 2 does in kBridgeSteps.
    int next[AP_MODE_COUNT];
    int previous[AP_MODE_COUNT];
};
// A bridge autopilot offers heading bug and GPS steering, FOREFLIGHT in place of GPSS while the
// flight bag is the source.
constexpr ModeSteps kBridgeSteps{{1, 2, 2, 3, 4, 5, 6}, {0, 0, 1, 2, 2, 2, 2}};
// Clockwise from OFF this runs 0, 1, 6 and stops; back again it runs 6, 1, 0. The entries for
// modes 2 to 5 only lead a pending mode that is not offered back into that path.
constexpr ModeSteps kBridgeFlightBagSteps{{1, 6, 6, 6, 6, 6, 6}, {0, 0, 1, 1, 1, 1, 1}};
// A serial autopilot offers every mode up to WPT BRG, with the flight bag FOREFLIGHT for GPSS.
constexpr ModeSteps kSerialSteps{{1, 2, 3, 4, 5, 5, 6}, {0, 0, 1, 2, 3, 4, 5}};
// Clockwise this runs 0, 1, 3, 4, 5, 6, leaving out 2, and counter-clockwise it takes the same
// path back.
constexpr ModeSteps kSerialFlightBagSteps{{1, 3, 3, 4, 5, 6, 6}, {0, 0, 1, 1, 3, 4, 5}};

// A value of CFG_SERIAL_1, while the three below are values of CFG_SERIAL_2; the numbers of the
// two settings are not comparable.
constexpr int kSerial1SecondDisplay = 5;
constexpr int kSerial2Helmbox = 2;
constexpr int kSerial2Aerocruze = 3;
constexpr int kSerial2ProPilot = 4;
constexpr int kTextStyle = 0;

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kMetresPerNm = 1852.0f;
// The gain setting counts in tenths: 10 passes the roll steering through unchanged.
constexpr float kGainDivisor = 10.0f;
constexpr float kSteeringFilterGain = 0.1f;
// Turn rate at 15 degrees of bank: tan(15 degrees) x 1091 / airspeed, degrees per second.
constexpr float kStandardBank = 15.0f;
constexpr float kTurnRateFactor = 1091.0f;
constexpr float kLowestAirspeed = 40.0f;
constexpr float kLowestTurnRate = 0.1f;
constexpr float kNoAnticipationBelow = 3.0f;
constexpr float kSecondsPerHour = 3600.0f;
// The intercept's distance constant: ground speed / 120 nm, within 0.2 .. 2 nm.
constexpr float kInterceptSpeed = 120.0f;
// Ground speeds below 24 are held at this floor and those above 240 at the ceiling.
constexpr float kInterceptLow = 0.2f;
constexpr float kInterceptHigh = 2.0f;
constexpr float kInterceptLimit = 30.0f;

bool mode_in_range(int mode) {
    return mode >= AP_OFF && mode < AP_MODE_COUNT;
}

int step(const int (&table)[AP_MODE_COUNT], int mode) {
    return mode_in_range(mode) ? table[mode] : AP_OFF;
}

}  // namespace

const char* ap_mode_text(int mode) {
    return mode_in_range(mode) ? kModeTexts[mode] : "";
}

// The END hook applies the pending mode through ap_confirm(), whereas the dispatcher mode's
// mode_end() goes to ap_close() and drops it.
void Autopilot::wire(Dispatcher& d) {
    d.register_hook(HOOK_AUTOPILOT_BEGIN, Hook::bind<&Autopilot::ap_open>(*this));
    d.register_hook(HOOK_AUTOPILOT_END, Hook::bind<&Autopilot::ap_confirm>(*this));
    d.register_hook(HOOK_AUTOPILOT_CHANGED, Hook::bind<&Autopilot::ap_changed>(*this));
    d.register_hook(HOOK_AUTOPILOT_OFFERED, Hook::bind<&Autopilot::ap_configured>(*this));
    d.register_mode(MODE_AUTOPILOT, *this);
}

void Autopilot::ap_restore() {
    const int stored = settings_.settings_get(CFG_AP_STATE);
    if (!mode_in_range(stored)) settings_.settings_set(CFG_AP_STATE, AP_OFF);
    // A valid stored mode that is not a bug mode starts as OFF but stays in the setting until the
    // next write_mode().
    mode_ = stored == AP_HDG_BUG || stored == AP_TRK_BUG ? stored : AP_OFF;
    pending_ = mode_;
}

// The control starts from the active mode, so a mode left pending by an earlier close is
// neither shown nor applied.
void Autopilot::ap_open() {
    open_ = true;
    changed_ = false;
    pending_ = mode_;
}

int Autopilot::ap_event(int e) {
    if (!open_) return e;
    switch (e) {
        case EV_KNOB_DOWN:
            // Turning out and back, such as OFF, HDG BUG, OFF, leaves changed_ set by the turns;
            // the press compares the two modes instead.
            changed_ = pending_ != mode_;
            break;
        case EV_KNOB_CW:
            ap_next();
            changed_ = true;
            break;
        case EV_KNOB_CCW:
            ap_previous();
            changed_ = true;
            break;
        case EV_LEFT_UP:
            pending_ = mode_;
            ap_close();
            break;
        default:
            break;
    }
    return EV_NONE;
}

void Autopilot::ap_confirm() {
    if (!open_) return;
    // Must be taken before write_mode(), which makes both modes equal and would hide the change.
    const bool changed = pending_ != mode_;
    write_mode(pending_);
    if (changed) nav_.sync_mark(kSyncItemAutopilot);
    open_ = false;
}

void Autopilot::ap_close() {
    if (!open_) return;
    if (changed_) nav_.sync_mark(kSyncItemAutopilot);
    open_ = false;
}

// Leaves pending_ alone, so an open control keeps its selection and a later confirm replaces the
// mode set here. The sync item is not marked.
void Autopilot::ap_set(int mode) {
    if (!mode_in_range(mode)) return;
    write_mode(mode);
}

void Autopilot::ap_source_changed() {
    const bool flight_bag = flight_bag_source();
    int to = mode_;
    if (flight_bag && mode_ == AP_GPSS) to = AP_FOREFLIGHT;
    if (!flight_bag && mode_ == AP_FOREFLIGHT) to = AP_GPSS;
    // Modes other than the GPS steering pair leave here, which avoids a settings write and a sync
    // mark on source changes that do not concern them.
    if (to == mode_) return;
    write_mode(to);
    // Keeps an open control on the mode just made active; a selection in progress is replaced.
    pending_ = to;
    nav_.sync_mark(kSyncItemAutopilot);
}

void Autopilot::write_mode(int mode) {
    mode_ = mode;
    settings_.settings_set(CFG_AP_STATE, mode);
    settings_.settings_persist();
}

bool Autopilot::flight_bag_source() const {
    return nav_source_.nav_source() == NAV_SOURCE_FLIGHT_BAG;
}

void Autopilot::ap_next() {
    const bool e = flight_bag_source();
    // The bridge is tested first, so an installation that meets both tests uses the bridge tables.
    // With neither, the pending mode stays where it is.
    if (bridge_autopilot())
        pending_ = step((e ? kBridgeFlightBagSteps : kBridgeSteps).next, pending_);
    else if (serial_autopilot())
        pending_ = step((e ? kSerialFlightBagSteps : kSerialSteps).next, pending_);
}

void Autopilot::ap_previous() {
    const bool e = flight_bag_source();
    if (bridge_autopilot())
        pending_ = step((e ? kBridgeFlightBagSteps : kBridgeSteps).previous, pending_);
    else if (serial_autopilot())
        pending_ = step((e ? kSerialFlightBagSteps : kSerialSteps).previous, pending_);
}

bool Autopilot::ap_at_end() const {
    // Both flight bag tables end at mode 6, so the installation need not be asked. Otherwise the
    // bridge ends at GPSS and the serial types at WPT BRG.
    if (flight_bag_source()) return pending_ == AP_FOREFLIGHT;
    if (!bridge_autopilot()) return serial_autopilot() && pending_ >= AP_WPT_BRG;
    return pending_ > AP_HDG_BUG;
}

void Autopilot::ap_second_display_config(std::uint8_t byte13, std::uint8_t byte30) {
    second_display_byte13_ = byte13;
    second_display_byte30_ = byte30;
}

bool Autopilot::bridge_autopilot() const {
    // The initial bytes, 255 and 0, fail this test, so no bridge is reported before a
    // configuration has been stored.
    return settings_.settings_get(CFG_SERIAL_1) == kSerial1SecondDisplay &&
           second_display_byte13_ != kNoSecondDisplayConfig && second_display_byte30_ != 0;
}

bool Autopilot::serial_autopilot() const {
    const int type = settings_.settings_get(CFG_SERIAL_2);
    return type == kSerial2Helmbox || type == kSerial2Aerocruze || type == kSerial2ProPilot;
}

bool Autopilot::ap_configured() const {
    return serial_autopilot() || bridge_autopilot();
}

bool Autopilot::ap_configured_full() const {
    return ap_configured_serial() || bridge_autopilot();
}

// Narrower than serial_autopilot(): the kSerial2Helmbox type is left out, and so
// ap_configured_full() leaves it out as well.
bool Autopilot::ap_configured_serial() const {
    const int type = settings_.settings_get(CFG_SERIAL_2);
    return type == kSerial2Aerocruze || type == kSerial2ProPilot;
}

float Autopilot::gps_track() const {
    const Navigation& nav = nav_;
    return settings_.settings_get(CFG_TRAK_STAB) != 0 ? nav.nav_track_now() : nav.nav_track();
}

// steering() gives the GPS steering target, bug() the smoothed bug; each is asked only in its
// own modes.
template <class Steering, class Bug>
float Autopilot::commanded_course(Steering steering, Bug bug) const {
    const Navigation& nav = nav_;
    const FlightData& flight = flight_;
    float course = kNoCourse;
    switch (mode_) {
        case AP_GPSS:
        case AP_FOREFLIGHT: {
            if (nav.nav_roll_steering_valid()) {
                const float gain = static_cast<float>(settings_.settings_get(CFG_GPSS_GAIN));
                // With a track of 90, roll steering of 4 and a gain setting of 15, the course is
                // 90 + 4 x 1.5 = 96.
                return std::round(gps_track() + nav.nav_roll_steering() * (gain / kGainDivisor));
            }
            // Leaves before steering() is called, so the filter does not step on missing inputs.
            if (!nav.nav_steering_inputs_valid()) return kNoCourse;
            return std::round(steering());
        }
        case AP_WPT_DTRK:
            // Live data wins over the demo value here; the demo only fills in when the live one is
            // invalid.
            if (nav.nav_dtk_valid())
                course = nav.nav_dtk();
            else if (flight.demo_active())
                course = flight.demo_desired_track();
            else
                return kNoCourse;
            break;
        case AP_WPT_BRG:
            if (nav.nav_waypoint_bearing_valid())
                course = nav.nav_waypoint_bearing();
            else if (flight.demo_active())
                course = flight.demo_bearing();
            else
                return kNoCourse;
            break;
        case AP_HDG_BUG:
        case AP_TRK_BUG:
            course = bug();
            break;
        default:
            return kNoCourse;
    }
    // Rounding follows the wrap, so 359.6 comes out as 360 and not 0.
    return std::round(wrap360(course));
}

float Autopilot::ap_commanded_course() {
    return commanded_course([this] { return gps_steering_target(); },
                            [this] { return bug_.bug_smoothed(); });
}

float Autopilot::ap_commanded_course_now() const {
    return commanded_course([this] { return steering_filter_; },
                            [this] { return bug_.bug_display(); });
}

void Autopilot::ap_frame_step() {
    if (mode_ != AP_GPSS && mode_ != AP_FOREFLIGHT) return;
    // The same conditions under which commanded_course() asks for the filtered target; with roll
    // steering valid the filter is not used and rests.
    if (nav_.nav_roll_steering_valid() || !nav_.nav_steering_inputs_valid()) return;
    gps_steering_target();
}

// Cross-track against the next leg from the aircraft's view of the next waypoint: positive when
// that waypoint lies right of the leg's track, the sign of the active leg's cross-track.
float Autopilot::cross_track_to_next_waypoint(float leg_track) const {
    const Navigation& nav = nav_;
    const FlightPlan& fp = fp_;
    const int next = fp.fp_to_index() + 1;
    const float lat = nav.nav_latitude();
    const float lon = nav.nav_longitude();
    const float next_lat = fp.fp_latitude(next);
    const float next_lon = fp.fp_longitude(next);
    // Taking off the magnetic variation puts the great-circle bearing in the same reference as the
    // leg track it is compared with.
    const float bearing =
        wrap360(gc_initial_bearing(lat, lon, next_lat, next_lon) - nav.nav_magvar());
    const float distance =
        static_cast<float>(haversine_m(lat, lon, next_lat, next_lon)) / kMetresPerNm;
    return gc_cross_track_to_waypoint_nm(distance, bearing, leg_track);
}

float Autopilot::gps_steering_law() const {
    const Navigation& nav = nav_;
    // The 0 is also a possible course, so callers have to check the steering inputs themselves to
    // tell them apart.
    if (!nav.nav_steering_inputs_valid()) return 0.0f;
    const float distance = nav.nav_distance();
    float xtk = nav.nav_xtk();
    float track = nav.nav_dtk();
    // Without a ground speed the anticipation is 0 and the next leg is not taken early.
    const float speed =
        nav.nav_ground_speed_valid() ? static_cast<float>(nav.nav_ground_speed()) : 0.0f;
    const float airspeed = std::max(flight_.tasst().value, kLowestAirspeed);
    const float turn_rate =
        std::max(std::tan(kStandardBank * kDegToRad) * kTurnRateFactor / airspeed, kLowestTurnRate);
    const float next_dtk = nav.nav_next_dtk();
    const float course_change = std::fabs(angle_diff(next_dtk, track));
    // The distance covered while turning: a 90 degree change at airspeed 100 turns at about 2.9
    // degrees per second, takes some 31 seconds and, at ground speed 120, covers about 1.03 nm.
    const float anticipation = course_change < kNoAnticipationBelow
                                   ? 0.0f
                                   : course_change / turn_rate * speed / kSecondsPerHour;
    // Distance left along the leg: 5 nm to go and 3 nm off track leave 4. The floor at 0 keeps the
    // root real when the cross-track exceeds the distance.
    const float remaining = std::sqrt(std::max(distance * distance - xtk * xtk, 0.0f));
    // The next leg's geometry needs the aircraft's position as well.
    if (remaining < anticipation && nav.nav_next_leg_valid() && nav.nav_position_valid()) {
        track = next_dtk;
        // The cross-track has to be measured again, because the old value belongs to the leg being
        // left.
        xtk = cross_track_to_next_waypoint(track);
    }
    const float k = std::clamp(speed / kInterceptSpeed, kInterceptLow, kInterceptHigh);
    // A positive cross-track turns right of the track. At ground speed 120, k is 1: 0.5 nm off
    // gives about 27 degrees, while 1 nm would give 45 and is held at 30.
    const float intercept =
        std::clamp(std::atan(xtk / k) * kRadToDeg, -kInterceptLimit, kInterceptLimit);
    return wrap360(track + intercept);
}

float Autopilot::gps_steering_target() {
    if (!nav_.nav_steering_inputs_valid()) return 0.0f;
    float target = gps_steering_law();
    heading_lowpass(&target, &steering_filter_, kSteeringFilterGain);
    return target;
}

float Autopilot::ap_gpss_heading_command() {
    const FlightValue heading = flight_.heading();
    // Checked before the target is asked for, so that a call without a command leaves the filter
    // unmoved.
    if (!nav_.nav_steering_inputs_valid() || !heading.valid) return kNoHeadingCommand;
    const float target = gps_steering_target();
    // The track error is applied to the heading, which keeps the present drift: heading 80, track
    // 90 and target 100 command 90.
    return wrap360(heading.value + angle_diff(target, nav_.nav_track_now()));
}

void Autopilot::ap_show() {
    if (!open_) return;
    PromptBox& box = prompt_;
    box.set_title("AUTOPILOT", kTextStyle, kPromptColour);
    box.set_value(ap_mode_text(pending_), kTextStyle, kPromptColour);
    box.set_left_arrow(pending_ != AP_OFF);
    box.set_right_arrow(pending_ == AP_OFF || !ap_at_end());
}

}  // namespace orbis
