/*
 * Keeps the selected navigation source and lets a knob step through the choices. The dispatcher
 * reaches the control through the hooks and the mode registered by wire(). Opening starts an edit
 * with a clean change flag, knob steps and the partner unit's selections both end in change_to(),
 * and closing an edit marks a change for the partner. A selection received from the partner does
 * not raise the change flag, so by itself it is not sent back.
 */
#include "nav/nav_source.h"

#include "nav/autopilot.h"
#include "nav/flight_plan.h"
#include "nav/navigation.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr const char* kSourceTexts[] = {
#define ORBIS_NAV_SOURCE_TEXT(value, name, text) text,
    ORBIS_NAV_SOURCES(ORBIS_NAV_SOURCE_TEXT)
#undef ORBIS_NAV_SOURCE_TEXT
};
constexpr int kSourceCount = static_cast<int>(sizeof kSourceTexts / sizeof kSourceTexts[0]);

constexpr int kSerial1SecondDisplay = 5;
constexpr int kWirelessGpsFlightBag = 1;
constexpr int kTextStyle = 0;

}  // namespace

const char* nav_source_text(int source) {
    // An index outside the table, such as -1 or 3, gives an empty text instead of a read past the
    // array.
    return source >= 0 && source < kSourceCount ? kSourceTexts[source] : "";
}

void NavSource::wire(Dispatcher& d) {
    d.register_hook(HOOK_SRC_SEL_BEGIN, Hook::bind<&NavSource::nav_source_open>(*this));
    d.register_hook(HOOK_SRC_SEL_END, Hook::bind<&NavSource::nav_source_close>(*this));
    d.register_hook(HOOK_SRC_SEL_CHANGED, Hook::bind<&NavSource::nav_source_changed>(*this));
    d.register_hook(HOOK_SRC_SEL_OFFERED, Hook::bind<&NavSource::offered>(*this));
    d.register_mode(MODE_SRC_SEL, *this);
}

bool NavSource::vloc_configured() const {
    return settings_.settings_get(CFG_SERIAL_1) == kSerial1SecondDisplay;
}

bool NavSource::offered() const {
    return vloc_configured() ||
           (nav_.nav_flight_bag_link_active() && settings_.settings_get(CFG_GPS_NAV_SRC) != 0);
}

void NavSource::nav_source_init() {
    // A nonzero GPS setting wins even when the VLOC radio is present. The source is stored
    // directly, without change_to(), so start-up neither clears the records nor notifies the
    // autopilot.
    const int gps_nav_src = settings_.settings_get(CFG_GPS_NAV_SRC);
    if (gps_nav_src == 0 && vloc_configured()) {
        source_ = NAV_SOURCE_VLOC;
    } else if (gps_nav_src != 0) {
        source_ = NAV_SOURCE_GPS;
    } else {
        source_ = nav_.nav_flight_bag_link_active() ? NAV_SOURCE_FLIGHT_BAG : NAV_SOURCE_GPS;
    }
    editing_ = false;
    changed_ = false;
}

void NavSource::nav_source_open() {
    editing_ = true;
    changed_ = false;
}

void NavSource::nav_source_close() {
    // A knob hold closes the control and mode_end() may close it again; the guard keeps the second
    // call from marking the change twice.
    if (!editing_) return;
    editing_ = false;
    if (changed_) nav_.sync_mark(kSyncItemSource);
}

int NavSource::nav_source_knob(int e) {
    if (!editing_) return e;
    if (e == EV_KNOB_CW) step_up();
    if (e == EV_KNOB_CCW) step_down();
    if (e == EV_KNOB_HOLD) nav_source_close();
    return EV_NONE;
}

void NavSource::nav_source_set(int source) {
    // Selecting the current source again must stop here, because change_to() notifies the
    // autopilot even when nothing differs.
    if (source < 0 || source >= kSourceCount || source == source_) return;
    change_to(source);
}

int NavSource::highest_allowed() const {
    return settings_.settings_get(CFG_WIRELESS_GPS) == kWirelessGpsFlightBag ? NAV_SOURCE_FLIGHT_BAG
                                                                             : NAV_SOURCE_VLOC;
}

// Without the VLOC radio the step skips to the flight bag, and only when the flight bag is
// allowed: otherwise the source stays where it is.
void NavSource::step_up() {
    // The limit is 2 with the flight bag allowed and 1 without. From GPS with no VLOC radio, s
    // becomes 1 and then 2 under the first limit; under the second the step is refused.
    const int limit = highest_allowed();
    if (source_ >= limit) return;
    int s = source_ + 1;
    if (s == NAV_SOURCE_VLOC && !vloc_configured()) {
        if (limit < NAV_SOURCE_FLIGHT_BAG) return;
        s = NAV_SOURCE_FLIGHT_BAG;
    }
    // Set after the refusals, so a blocked step leaves nothing to mark. Stepping away and back
    // within one edit still counts as a change.
    changed_ = true;
    change_to(s);
}

void NavSource::step_down() {
    if (source_ <= NAV_SOURCE_GPS) return;
    int s = source_ - 1;
    // Without the VLOC radio a step down from 2 gives 1, which is turned into 0, so the radio is
    // skipped in this direction too.
    if (s == NAV_SOURCE_VLOC && !vloc_configured()) s = NAV_SOURCE_GPS;
    changed_ = true;
    change_to(s);
}

void NavSource::change_to(int s) {
    // Must be worked out before source_ is overwritten. It is true when exactly one side is the
    // flight bag: 0 to 2 or 2 to 1, but not 0 to 1.
    const bool flight_bag_edge = (source_ == NAV_SOURCE_FLIGHT_BAG) != (s == NAV_SOURCE_FLIGHT_BAG);
    source_ = s;
    if (flight_bag_edge) {
        nav_.nav_reset();
        fp_.fp_clear();
    }
    // Comes last, so that the new source and any cleared records are in place when the autopilot
    // adapts.
    ap_.ap_source_changed();
}

void NavSource::prompt() {
    if (!editing_) return;
    PromptBox& box = prompt_;
    const Pixel value_colour = source_ == NAV_SOURCE_VLOC ? kVlocColour : kPromptColour;
    const int right_limit =
        nav_.nav_flight_bag_link_active() ? NAV_SOURCE_FLIGHT_BAG : NAV_SOURCE_VLOC;
    box.set_title("SRC SEL", kTextStyle, kPromptColour);
    box.set_value(nav_source_text(source_), kTextStyle, value_colour);
    box.set_left_arrow(source_ > NAV_SOURCE_GPS);
    box.set_right_arrow(source_ < right_limit);
}

}  // namespace orbis
