#include "nav/state_sync.h"

#include <cmath>

#include "alerts/alerts.h"
#include "common/angles.h"
#include "hw/hw_air_data.h"
#include "hw/hw_attitude.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/synced_selections.h"
#include "sensors/altimeter.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr std::uint16_t kNone16 = 0xFFFF;
constexpr std::int32_t kNoAltitude = -1;
constexpr std::int16_t kNoVerticalSpeed = 0x7FFF;
constexpr std::uint8_t kNoByte = 255;
constexpr std::uint16_t kObsAutoBit = 0x8000;
constexpr int kFullCircle = 360;
constexpr int kHighestSource = 2;

// Expects a value that is not negative: -1 would turn into 0xFFFF, the mark for none.
std::uint16_t rounded16(float v) {
    return static_cast<std::uint16_t>(std::lround(v));
}

// A received item: the editor that must be closed for it to be applied, the value that means
// "none" (a request for this unit's value instead), whether the value fits what it is stored
// into, and how it is applied.
struct ItemRule {
    int item;
    bool (*editor_open)(const StateSyncContext&);
    bool (*none)(const StateSyncValues&);
    bool (*in_range)(const StateSyncContext&, const StateSyncValues&);
    void (*apply)(const StateSyncContext&, const StateSyncValues&);
};

bool degrees(int v) {
    return v >= 0 && v <= kFullCircle;
}

// With AUTO on the course bits are not taken.
bool obs_in_range(const StateSyncContext&, const StateSyncValues& v) {
    return (v.obs & kObsAutoBit) != 0 || degrees(v.obs);
}

// A selection the "SET ALT" knob can make: 0 .. 25000 or "OFF".
bool altitude_in_range(const StateSyncContext& c, const StateSyncValues& v) {
    return c.selections.selected_altitude_reachable(v.selected_altitude);
}

bool vs_in_range(const StateSyncContext& c, const StateSyncValues& v) {
    return c.selections.selected_vs_reachable(v.selected_vs);
}

bool autopilot_in_range(const StateSyncContext&, const StateSyncValues& v) {
    return v.autopilot_mode < AP_MODE_COUNT;
}

bool source_in_range(const StateSyncContext&, const StateSyncValues& v) {
    return v.cdi_source <= kHighestSource;
}

// Only what this unit's own knob could set, in the unit it shows.
bool baro_in_range(const StateSyncContext& c, const StateSyncValues& v) {
    const bool hpa = c.settings.settings_get_byte(CFG_BARO_UNITS) != 0;
    return AltimeterSetting::knob_reaches(v.baro, hpa);
}

void apply_heading_bug(const StateSyncContext& c, const StateSyncValues& v) {
    c.selections.set_heading_bug(static_cast<float>(v.heading_bug));
}

void apply_obs(const StateSyncContext& c, const StateSyncValues& v) {
    if (v.obs & kObsAutoBit) {
        c.obs.obs_set_auto(true);
        return;
    }
    c.obs.obs_set(v.obs);
    c.obs.obs_set_auto(false);
}

void apply_selected_altitude(const StateSyncContext& c, const StateSyncValues& v) {
    SyncedSelections& held = c.selections;
    if (v.selected_altitude != held.selected_altitude())
        held.set_selected_altitude(v.selected_altitude);
}

void apply_selected_vs(const StateSyncContext& c, const StateSyncValues& v) {
    c.selections.set_selected_vs(v.selected_vs);
}

// An unchanged mode is not written again (setting 79 stays untouched).
void apply_autopilot(const StateSyncContext& c, const StateSyncValues& v) {
    if (v.autopilot_mode != c.ap.ap_mode()) c.ap.ap_set(v.autopilot_mode);
}

void apply_source(const StateSyncContext& c, const StateSyncValues& v) {
    c.nav_source.nav_source_set(v.cdi_source);
}

void apply_baro(const StateSyncContext& c, const StateSyncValues& v) {
    c.air_hw.hw_baro_receive(v.baro);
}

// This unit's heading takes the partner's.
void apply_heading(const StateSyncContext& c, const StateSyncValues& v) {
    if (!c.attitude_hw.hw_ahrs_valid()) return;
    const float d = angle_diff(static_cast<float>(v.dg_heading), c.attitude_hw.hw_heading());
    c.attitude_hw.hw_heading_adjust(static_cast<int>(std::lround(d)));
}

// For an item without a none value: it is never treated as a request.
bool never(const StateSyncValues&) {
    return false;
}

constexpr ItemRule kRules[] = {
    {SYNC_HEADING_BUG, [](const StateSyncContext& c) { return c.selections.heading_bug_editing(); },
     [](const StateSyncValues& v) { return v.heading_bug == kNone16; },
     [](const StateSyncContext&, const StateSyncValues& v) { return degrees(v.heading_bug); },
     apply_heading_bug},
    {SYNC_OBS, [](const StateSyncContext& c) { return c.obs.obs_editing(); },
     [](const StateSyncValues& v) { return v.obs == kNone16; }, obs_in_range, apply_obs},
    {SYNC_SELECTED_ALTITUDE,
     [](const StateSyncContext& c) { return c.selections.selected_altitude_editing(); },
     [](const StateSyncValues& v) { return v.selected_altitude == kNoAltitude; }, altitude_in_range,
     apply_selected_altitude},
    {SYNC_SELECTED_VS, [](const StateSyncContext& c) { return c.selections.selected_vs_editing(); },
     [](const StateSyncValues& v) { return v.selected_vs == kNoVerticalSpeed; }, vs_in_range,
     apply_selected_vs},
    {SYNC_AUTOPILOT, [](const StateSyncContext& c) { return c.ap.ap_control_open(); },
     [](const StateSyncValues& v) { return v.autopilot_mode == kNoByte; }, autopilot_in_range,
     apply_autopilot},
    {SYNC_SOURCE, [](const StateSyncContext& c) { return c.nav_source.nav_source_editing(); },
     [](const StateSyncValues& v) { return v.cdi_source == kNoByte; }, source_in_range,
     apply_source},
    {SYNC_BARO, [](const StateSyncContext& c) { return c.selections.baro_editing(); },
     [](const StateSyncValues& v) { return v.baro == kNone16; }, baro_in_range, apply_baro},
    {SYNC_HEADING, [](const StateSyncContext& c) { return c.selections.heading_adjusting(); },
     never, [](const StateSyncContext&, const StateSyncValues& v) { return degrees(v.dg_heading); },
     apply_heading},
};

// What a request for the whole state marks (the temperature and the alert are never sent).
constexpr int kRequestItems[] = {SYNC_HEADING_BUG, SYNC_OBS,       SYNC_SELECTED_ALTITUDE,
                                 SYNC_SELECTED_VS, SYNC_AUTOPILOT, SYNC_SOURCE,
                                 SYNC_HEADING};

}  // namespace

void StateSync::wire() {
    c_.nav.attach_sync_marker(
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
    c_.alerts.sources().partner_attitude_alert = false;
    baro_received_ = false;
}

bool StateSync::enabled(int item) const {
    return (c_.settings.settings_get(CFG_STATE_SYNC_BITS) & item) != 0;
}

void StateSync::sync_mark(int item) {
    // A mark for a disabled item is dropped, not remembered, so enabling the item later does not
    // send the earlier change.
    if (enabled(item)) local_ = static_cast<std::uint16_t>(local_ | item);
}

// The altimeter setting is offered only once the pilot has set it here and an altitude shows.
void StateSync::mark_baro_if_touched() {
    if (c_.selections.baro_touched() && c_.air_hw.hw_altitude_valid()) sync_mark(SYNC_BARO);
}

void StateSync::sync_mark_request() {
    for (int item : kRequestItems)
        sync_mark(item);
    // The altimeter setting is left out of the loop because it has to pass its own test first.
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
    out.heading_bug = rounded16(c_.selections.heading_bug());
    const int course = wrap360_int(static_cast<int>(std::lround(c_.obs.obs_course())));
    out.obs = static_cast<std::uint16_t>(course | (c_.obs.obs_auto() ? kObsAutoBit : 0));
    out.selected_altitude = c_.selections.selected_altitude();
    out.selected_vs = static_cast<std::int16_t>(c_.selections.selected_vs());
    out.autopilot_mode = static_cast<std::uint8_t>(c_.ap.ap_mode());
    out.cdi_source = static_cast<std::uint8_t>(c_.nav_source.nav_source());
    out.baro = rounded16(c_.air_hw.hw_baro_report());
    out.oat = kSentTemperature;
    // The layer's heading may lie outside 0..360 after adjustments: send it folded.
    out.dg_heading = rounded16(wrap360(c_.attitude_hw.hw_heading()));
    return out;
}

// A pending local change wins over the partner's value; so does an open editor.
bool StateSync::may_apply(int item, std::uint16_t mask) const {
    // With items 2 and 4 enabled, a partner mask of 6 and a local mask of 2, item 2 is refused and
    // item 4 may be applied.
    return (mask & item) != 0 && enabled(item) && (local_ & item) == 0;
}

int StateSync::sync_apply(const StateSyncValues& v) {
    int ignored = 0;
    for (const ItemRule& r : kRules) {
        if (!may_apply(r.item, v.change_mask) || r.editor_open(c_) || r.none(v)) continue;
        if (!r.in_range(c_, v)) {
            ++ignored;
            continue;
        }
        r.apply(c_, v);
        if (r.item == SYNC_BARO) baro_received_ = true;
    }
    if ((v.change_mask & SYNC_OAT) != 0 && enabled(SYNC_OAT)) apply_temperature(v.oat);
    if ((v.change_mask & SYNC_ATTITUDE_ALERT) != 0 && enabled(SYNC_ATTITUDE_ALERT)) {
        partner_alert_ = (v.status & 1) != 0;
        c_.alerts.sources().partner_attitude_alert = partner_alert_;
    }
    answer_none_values(v);
    return ignored;
}

void StateSync::apply_temperature(std::int16_t value) {
    if (value >= kLowestTemperature && value <= kHighestTemperature) {
        partner_oat_ = static_cast<float>(value);
        oat_countdown_ = kTemperatureSeconds;
    } else {
        // A reading outside the limits drops the previous temperature at once instead of letting
        // it run out.
        partner_oat_ = kNoTemperature;
        oat_countdown_ = 0;
    }
}

// A value the partner does not have asks for this unit's.
void StateSync::answer_none_values(const StateSyncValues& v) {
    for (const ItemRule& r : kRules) {
        // The change mask is not consulted: a none value counts as a request even when its bit is
        // clear.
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
