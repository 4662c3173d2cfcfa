/*
 * Keeps a selected course that the pilot turns with the knob or copies from a live reference, and
 * an AUTO flag that lets the navigator's course replace it. Knob events act only between opening
 * and closing, and edits are marked on the navigation object so that the state sync can send them
 * to a partner unit. A separate displayed course chases the selected one by half the remaining
 * turn per call. The prompt and key drawing only read this state.
 */
#include "nav/obs.h"

#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "gfx/fonts.h"
#include "nav/autopilot.h"
#include "nav/demo_flight.h"
#include "nav/heading_reference.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/vloc_record.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kSerial1SecondDisplay = 5;
constexpr int kTitleStyle = 0;
constexpr int kTextValueStyle = 0;
constexpr int kNumberValueStyle = 1;

// One detent at knob step s moves the course by 2 s - 1 degrees.
int detent_degrees(int step) {
    // Steps 1, 2 and 3 give 1, 3 and 5 degrees. A step of 0 would give -1 and reverse the knob, so
    // steps must start at 1.
    return 2 * step - 1;
}

}  // namespace

void Obs::wire(Dispatcher& d) {
    d.register_hook(HOOK_OBS_BEGIN, Hook::bind<&Obs::obs_open>(*this));
    d.register_hook(HOOK_OBS_END, Hook::bind<&Obs::obs_close>(*this));
    d.register_hook(HOOK_OBS_CHANGED, Hook::bind<&Obs::obs_changed>(*this));
    d.register_hook(HOOK_OBS_OFFERED, Hook::bind<&Obs::offered>(*this));
    d.register_mode(MODE_OBS, *this);
}

bool Obs::offered() const {
    return c_.settings.settings_get(CFG_SERIAL_1) == kSerial1SecondDisplay;
}

void Obs::obs_init() {
    course_ = static_cast<float>(wrap360_int(c_.settings.settings_get(CFG_INITIAL_BUG)));
    // Starting the displayed course on the selected one avoids a sweep up from 0 at start-up.
    display_ = course_;
    auto_ = true;
    editing_ = false;
    changed_ = false;
}

void Obs::obs_open() {
    editing_ = true;
    // Cleared on opening, not on closing, so HOOK_OBS_CHANGED can still report the edit after the
    // control has closed.
    changed_ = false;
}

void Obs::obs_close() {
    // Both the end hook and mode_end() lead here; the guard makes a second close do nothing.
    if (!editing_) return;
    editing_ = false;
    // Switching AUTO on is marked only here. Knob changes were marked at once, and marking again
    // covers a message built while the control was still open.
    if (changed_) c_.nav.sync_mark(kSyncItemObs);
}

int Obs::obs_knob(int e) {
    if (!editing_) return e;
    switch (e) {
        case EV_KNOB_CW:
            step(detent_degrees(c_.input.knob_step()));
            break;
        case EV_KNOB_CCW:
            step(-detent_degrees(c_.input.knob_step()));
            break;
        case EV_KNOB_HOLD:
            synchronise();
            break;
        case EV_RIGHT_UP:
            if (!auto_) {
                auto_ = true;
                changed_ = true;
            }
            break;
        default:
            break;
    }
    return EV_NONE;
}

void Obs::step(int degrees) {
    obs_add(degrees);
    // With AUTO left on, the next navigator course would overwrite what the pilot just dialled.
    auto_ = false;
    changed_ = true;
    c_.nav.sync_mark(kSyncItemObs);
}

// The course takes the reference as it is, fractions included. Without a reference nothing
// changes.
void Obs::synchronise() {
    const std::optional<float> ref = reference();
    if (!ref) return;
    course_ = *ref;
    changed_ = true;
    c_.nav.sync_mark(kSyncItemObs);
}

std::optional<float> Obs::reference() const {
    const Navigation& nav = c_.nav;
    const int source = c_.nav_source.nav_source();
    // A source without a valid bearing is not the end of the search: control falls through to the
    // track or heading of the page in view.
    if (source == NAV_SOURCE_GPS && nav.nav_waypoint_bearing_valid())
        return nav.nav_waypoint_bearing();
    if (source == NAV_SOURCE_VLOC && c_.vloc.vloc_vor_bearing_valid())
        return c_.vloc.vloc_vor_reciprocal();
    const bool demo = c_.flight.demo_active();
    switch (c_.dispatch.unit_function_cache()) {
        case UF_DG: {
            const bool track = track_bug(c_.heading.reference());
            return page_reference(track, demo && source == NAV_SOURCE_GPS);
        }
        case UF_AI: {
            const bool track = track_bug(c_.heading.tape_reference());
            return page_reference(track, demo && track);
        }
        default:
            return std::nullopt;
    }
}

// The page's bug is a track bug when the autopilot flies it as one, or, unless the autopilot
// flies a heading bug, when the page shows track.
bool Obs::track_bug(int page_reference) const {
    const AutopilotView ap = autopilot_view(c_.ap);
    if (ap.heading_mode()) return false;
    if (ap.track_mode()) return true;
    return page_reference == HEADING_REF_GPS;
}

// A track or heading that is not valid is no reference.
std::optional<float> Obs::page_reference(bool track_bug, bool demo_track) const {
    if (demo_track) return DemoFlight::kTrack;
    if (track_bug) {
        // An invalid track does not fall back to heading, which would set a course of a different
        // kind from the bug shown.
        if (!c_.nav.nav_track_valid()) return std::nullopt;
        return c_.nav.nav_track();
    }
    const FlightValue heading = c_.flight.heading();
    if (!heading.valid) return std::nullopt;
    return wrap360(heading.value);
}

void Obs::obs_add(int degrees) {
    // The cast drops any fraction left by synchronising, so 87.6 plus one degree gives 88; 359
    // plus 3 wraps to 2.
    course_ = static_cast<float>(wrap360_int(static_cast<int>(course_) + degrees));
}

void Obs::obs_subtract(int degrees) {
    obs_add(-degrees);
}

void Obs::obs_set(int degrees) {
    // Neither marks a change nor touches AUTO, so a course received from the partner is not sent
    // back as a local edit.
    course_ = static_cast<float>(wrap360_int(degrees));
}

void Obs::obs_navigator_course(int degrees) {
    if (auto_) obs_set(degrees);
}

float Obs::obs_smoothed() {
    // From 350 towards 20 the difference of -330 folds to +30, so the display moves 15 to 5, then
    // 7.5 to 12.5. Each call advances it, so the call rate sets the speed.
    display_ = wrap360(display_ + wrap180(course_ - display_) * 0.5f);
    return display_;
}

void Obs::course_text(float course, char (&out)[8]) {
    // Rounding comes before the remainder, so 359.6 becomes 360, then 0, and is shown as "360".
    int v = static_cast<int>(std::lround(course)) % 360;
    if (v <= 0) v += 360;
    std::snprintf(out, sizeof out, "%03d", v);
}

// The course wraps round, so both arrows always show.
void Obs::prompt() {
    if (!editing_) return;
    PromptBox& box = c_.prompt;
    box.set_title("OBS", kTitleStyle, kPromptColour);
    if (auto_) {
        box.set_value("AUTO", kTextValueStyle, kPromptColour);
    } else {
        char text[8];
        course_text(course_, text);
        box.set_value(text, kNumberValueStyle, kPromptColour);
    }
    box.set_left_arrow(true);
    box.set_right_arrow(true);
}

// No other soft-key label can own the right button while the control is open: the others
// belong to modes that cannot be open at the same time.
void Obs::key_label(Pixel* layer) const {
    if (!editing_ || auto_) return;
    const Fonts& fonts = c_.fonts;
    const int font = fonts.font_for_size(kKeyFontSize);
    // The shadow goes first, one pixel right and down, so that the label covers it.
    fonts.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, kKeyX + 1, kKeyY + 1,
                                 kKeyShadow, "AUTO");
    fonts.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, kKeyX, kKeyY,
                                 kKeyColour, "AUTO");
}

}  // namespace orbis
