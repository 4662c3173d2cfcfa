#include "nav/state_sync.h"

#include <cmath>

#include "alerts/alerts.h"
#include "common/angles.h"
#include "core/instrument.h"
#include "hw/hardware.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/heading/heading_page.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"
#include "ui/bug_editor.h"

namespace orbis {
namespace {

constexpr std::uint16_t kNone16 = 0xFFFF;
constexpr std::int32_t kNoAltitude = -1;
constexpr std::int16_t kNoVerticalSpeed = 0x7FFF;
constexpr std::uint8_t kNoByte = 255;
constexpr std::uint16_t kObsAutoBit = 0x8000;
constexpr int kFullCircle = 360;
constexpr int kHighestSource = 2;

std::uint16_t rounded16(float v) {
    return static_cast<std::uint16_t>(std::lround(v));
}

// A received item: the editor that must be closed for it to be applied, the value that means
// "none" (a request for this unit's value instead), whether the value fits what it is stored
// into, and how it is applied.
struct ItemRule {
    int item;
    bool (*editor_open)(Instrument&);
    bool (*none)(const StateSyncValues&);
    bool (*in_range)(const Instrument&, const StateSyncValues&);
    void (*apply)(Instrument&, const StateSyncValues&);
};

bool degrees(int v) {
    return v >= 0 && v <= kFullCircle;
}

// With AUTO on the course bits are not taken.
bool obs_in_range(const Instrument&, const StateSyncValues& v) {
    return (v.obs & kObsAutoBit) != 0 || degrees(v.obs);
}

// A selection the "SET ALT" knob can make: 0 .. 25000 or "OFF".
bool altitude_in_range(const Instrument&, const StateSyncValues& v) {
    return v.selected_altitude == AltitudeSelect::kOff ||
           (v.selected_altitude >= 0 && v.selected_altitude <= AltitudeSelect::kMaxAltitude);
}

bool vs_in_range(const Instrument&, const StateSyncValues& v) {
    return v.selected_vs >= -AltitudeSelect::kMaxVs && v.selected_vs <= AltitudeSelect::kMaxVs;
}

bool autopilot_in_range(const Instrument&, const StateSyncValues& v) {
    return v.autopilot_mode < AP_MODE_COUNT;
}

bool source_in_range(const Instrument&, const StateSyncValues& v) {
    return v.cdi_source <= kHighestSource;
}

// Only what this unit's own knob could set, in the unit it shows.
bool baro_in_range(const Instrument& in, const StateSyncValues& v) {
    const bool hpa = in.settings.settings_get_byte(CFG_BARO_UNITS) != 0;
    return AltimeterSetting::knob_reaches(v.baro, hpa);
}

void apply_heading_bug(Instrument& in, const StateSyncValues& v) {
    in.bug.bug_set(static_cast<float>(v.heading_bug));
}

void apply_obs(Instrument& in, const StateSyncValues& v) {
    if (v.obs & kObsAutoBit) {
        in.obs.obs_set_auto(true);
        return;
    }
    in.obs.obs_set(v.obs);
    in.obs.obs_set_auto(false);
}

void apply_selected_altitude(Instrument& in, const StateSyncValues& v) {
    AltitudeSelect& select = in.air_instruments.select();
    if (v.selected_altitude != select.selected_altitude())
        select.set_selected_altitude(v.selected_altitude);
}

void apply_selected_vs(Instrument& in, const StateSyncValues& v) {
    in.air_instruments.select().set_selected_vs(v.selected_vs);
}

// An unchanged mode is not written again (setting 79 stays untouched).
void apply_autopilot(Instrument& in, const StateSyncValues& v) {
    if (v.autopilot_mode != in.ap.ap_mode()) in.ap.ap_set(v.autopilot_mode);
}

void apply_source(Instrument& in, const StateSyncValues& v) {
    in.nav_source.nav_source_set(v.cdi_source);
}

void apply_baro(Instrument& in, const StateSyncValues& v) {
    in.hw.hw_baro_receive(v.baro);
}

// This unit's heading takes the partner's.
void apply_heading(Instrument& in, const StateSyncValues& v) {
    if (!in.hw.hw_ahrs_valid()) return;
    const float d = angle_diff(static_cast<float>(v.dg_heading), in.hw.hw_heading());
    in.hw.hw_heading_adjust(static_cast<int>(std::lround(d)));
}

bool never(const StateSyncValues&) {
    return false;
}

constexpr ItemRule kRules[] = {
    {SYNC_HEADING_BUG, [](Instrument& in) { return in.bug.editing(); },
     [](const StateSyncValues& v) { return v.heading_bug == kNone16; },
     [](const Instrument&, const StateSyncValues& v) { return degrees(v.heading_bug); },
     apply_heading_bug},
    {SYNC_OBS, [](Instrument& in) { return in.obs.obs_editing(); },
     [](const StateSyncValues& v) { return v.obs == kNone16; }, obs_in_range, apply_obs},
    {SYNC_SELECTED_ALTITUDE, [](Instrument& in) { return in.air_instruments.select().alt_mode(); },
     [](const StateSyncValues& v) { return v.selected_altitude == kNoAltitude; }, altitude_in_range,
     apply_selected_altitude},
    {SYNC_SELECTED_VS, [](Instrument& in) { return in.air_instruments.select().vs_mode(); },
     [](const StateSyncValues& v) { return v.selected_vs == kNoVerticalSpeed; }, vs_in_range,
     apply_selected_vs},
    {SYNC_AUTOPILOT, [](Instrument& in) { return in.ap.ap_control_open(); },
     [](const StateSyncValues& v) { return v.autopilot_mode == kNoByte; }, autopilot_in_range,
     apply_autopilot},
    {SYNC_SOURCE, [](Instrument& in) { return in.nav_source.nav_source_editing(); },
     [](const StateSyncValues& v) { return v.cdi_source == kNoByte; }, source_in_range,
     apply_source},
    {SYNC_BARO, [](Instrument& in) { return in.air_instruments.baro().mode(); },
     [](const StateSyncValues& v) { return v.baro == kNone16; }, baro_in_range, apply_baro},
    {SYNC_HEADING,
     [](Instrument& in) {
         return in.heading.dg_adjust_page().active() || in.heading.dg_adjust_tape().active();
     },
     never, [](const Instrument&, const StateSyncValues& v) { return degrees(v.dg_heading); },
     apply_heading},
};

// What a request for the whole state marks (the temperature and the alert are never sent).
constexpr int kRequestItems[] = {SYNC_HEADING_BUG, SYNC_OBS,       SYNC_SELECTED_ALTITUDE,
                                 SYNC_SELECTED_VS, SYNC_AUTOPILOT, SYNC_SOURCE,
                                 SYNC_HEADING};

}  // namespace

void StateSync::wire() {
    in_.nav.attach_sync_marker(
        {this, [](void* self, int item) { static_cast<StateSync*>(self)->sync_mark(item); }});
}

void StateSync::init() {
    for (Sent& s : sent_)
        s = Sent{};
    next_sent_ = 0;
    local_ = 0;
    partner_oat_ = kNoTemperature;
    oat_countdown_ = 0;
    partner_alert_ = false;
    in_.alerts.sources().partner_attitude_alert = false;
    baro_received_ = false;
}

bool StateSync::enabled(int item) const {
    return (in_.settings.settings_get(CFG_STATE_SYNC_BITS) & item) != 0;
}

void StateSync::sync_mark(int item) {
    if (enabled(item)) local_ = static_cast<std::uint16_t>(local_ | item);
}

// The altimeter setting is offered only once the pilot has set it here and an altitude shows.
void StateSync::mark_baro_if_touched() {
    if (in_.air_instruments.baro().touched() && in_.hw.hw_altitude_valid()) sync_mark(SYNC_BARO);
}

void StateSync::sync_mark_request() {
    for (int item : kRequestItems)
        sync_mark(item);
    mark_baro_if_touched();
}

void StateSync::sync_build(StateSyncValues& out) {
    out = sync_values();
    local_ = 0;
    remember_sent(out);
}

void StateSync::remember_sent(const StateSyncValues& v) {
    sent_[next_sent_] = Sent{v, 0};
    next_sent_ = (next_sent_ + 1) % kSentKept;
}

// Every value, the change mask included, as built here: a partner that sends the very same
// message within the same second sends nothing that this unit does not hold already.
bool StateSync::sync_is_own(const StateSyncValues& v) const {
    for (const Sent& s : sent_)
        if (s.age < kEchoSeconds && s.values == v) return true;
    return false;
}

SyncReceipt StateSync::sync_receive(const StateSyncValues& v) {
    SyncReceipt r;
    if (sync_is_own(v)) {
        r.own = true;
        return r;
    }
    if (v.change_mask != 0) {
        r.out_of_range = sync_apply(v);
        return r;
    }
    // With nothing enabled the answer would itself be a request, and two units would trade
    // requests for ever.
    sync_mark_request();
    r.answer = local_ != 0;
    return r;
}

StateSyncValues StateSync::sync_values() const {
    StateSyncValues out;
    out.change_mask = local_;
    out.heading_bug = rounded16(in_.bug.bug_get());
    const int course = wrap360_int(static_cast<int>(std::lround(in_.obs.obs_course())));
    out.obs = static_cast<std::uint16_t>(course | (in_.obs.obs_auto() ? kObsAutoBit : 0));
    out.selected_altitude = in_.air_instruments.select().selected_altitude();
    out.selected_vs = static_cast<std::int16_t>(in_.air_instruments.select().selected_vs());
    out.autopilot_mode = static_cast<std::uint8_t>(in_.ap.ap_mode());
    out.cdi_source = static_cast<std::uint8_t>(in_.nav_source.nav_source());
    out.baro = rounded16(in_.hw.hw_baro_report());
    out.oat = kSentTemperature;
    // The layer's heading may lie outside 0..360 after adjustments: send it folded.
    out.dg_heading = rounded16(wrap360(in_.hw.hw_heading()));
    return out;
}

// A pending local change wins over the partner's value; so does an open editor.
bool StateSync::may_apply(int item, std::uint16_t mask) const {
    return (mask & item) != 0 && enabled(item) && (local_ & item) == 0;
}

int StateSync::sync_apply(const StateSyncValues& v) {
    int ignored = 0;
    for (const ItemRule& r : kRules) {
        if (!may_apply(r.item, v.change_mask) || r.editor_open(in_) || r.none(v)) continue;
        if (!r.in_range(in_, v)) {
            ++ignored;
            continue;
        }
        r.apply(in_, v);
        if (r.item == SYNC_BARO) baro_received_ = true;
    }
    if ((v.change_mask & SYNC_OAT) != 0 && enabled(SYNC_OAT)) apply_temperature(v.oat);
    if ((v.change_mask & SYNC_ATTITUDE_ALERT) != 0 && enabled(SYNC_ATTITUDE_ALERT)) {
        partner_alert_ = (v.status & 1) != 0;
        in_.alerts.sources().partner_attitude_alert = partner_alert_;
    }
    answer_none_values(v);
    return ignored;
}

void StateSync::apply_temperature(std::int16_t value) {
    if (value >= kLowestTemperature && value <= kHighestTemperature) {
        partner_oat_ = static_cast<float>(value);
        oat_countdown_ = kTemperatureSeconds;
    } else {
        partner_oat_ = kNoTemperature;
        oat_countdown_ = 0;
    }
}

// A value the partner does not have asks for this unit's.
void StateSync::answer_none_values(const StateSyncValues& v) {
    for (const ItemRule& r : kRules) {
        if (!r.none(v)) continue;
        if (r.item == SYNC_BARO)
            mark_baro_if_touched();
        else
            sync_mark(r.item);
    }
}

bool StateSync::sync_partner_oat_valid() const {
    return oat_countdown_ != 0 && partner_oat_ != kNoTemperature;
}

void StateSync::sync_tick() {
    if (oat_countdown_ != 0) --oat_countdown_;
    for (Sent& s : sent_)
        if (s.age < kEchoSeconds) ++s.age;
}

}  // namespace orbis
