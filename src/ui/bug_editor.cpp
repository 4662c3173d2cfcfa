/*
 * Keeps the heading or track bug in whole degrees and lets the knob change it while the editor is
 * open. A turn steps the value, a hold copies the current heading or track into it, and both mark
 * the bug for synchronising. The pages draw a second value that bug_smoothed moves towards the
 * first, so the drawn bug glides while the pop-up shows the set value at once.
 */
#include "ui/bug_editor.h"

#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "nav/autopilot.h"
#include "nav/nav_view.h"
#include "nav/state_sync.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/input_decoder.h"
#include "ui/page_table.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr int kTitleStyle = 0;
constexpr int kValueStyle = 1;

int whole_degrees(float x) {
    // Converting a non-finite float to int is undefined, so it gives 0. Other values lose their
    // fraction towards zero: 359.9 gives 359.
    if (!std::isfinite(x)) return 0;
    // Far outside any angle the pilot can set: keep the conversion defined.
    if (std::fabs(x) > 1.0e6f) x = std::fmod(x, 360.0f);
    return static_cast<int>(x);
}

}  // namespace

void BugEditor::wire(Dispatcher& d) {
    d.register_hook(HOOK_HDG_BUG_BEGIN, Hook::bind<&BugEditor::bug_open>(*this));
    d.register_hook(HOOK_HDG_BUG_END, Hook::bind<&BugEditor::bug_close>(*this));
    d.register_hook(HOOK_HDG_BUG_CHANGED, Hook::bind<&BugEditor::changed_for_sequence>(*this));
    d.register_hook(HOOK_HDG_BUG_OFFERED, Hook::bind<&BugEditor::offered>(*this));
    d.register_mode(MODE_HDG_BUG, *this);
}

void BugEditor::bug_init() {
    value_ = static_cast<float>(wrap360_int(c_.settings.settings_get(CFG_INITIAL_BUG)));
    editing_ = false;
    changed_ = false;
}

void BugEditor::bug_open() {
    editing_ = true;
    changed_ = false;
}

void BugEditor::bug_close() {
    editing_ = false;
    // Must be tested before changed_ is cleared; a session without changes marks nothing on
    // closing.
    if (changed_) c_.sync.sync_mark(SYNC_HEADING_BUG);
    changed_ = false;
}

bool BugEditor::changed_for_sequence() const {
    return changed_ && !autopilot_view(c_.ap).fitted;
}

bool BugEditor::offered() const {
    return c_.fields.heading_display_present();
}

void BugEditor::bug_set(float x) {
    value_ = static_cast<float>(wrap360_int(whole_degrees(x)));
}

void BugEditor::bug_add(int n) {
    bug_set(value_ + static_cast<float>(n));
}

void BugEditor::bug_sub(int n) {
    bug_set(value_ - static_cast<float>(n));
}

void BugEditor::mark_changed() {
    c_.sync.sync_mark(SYNC_HEADING_BUG);
    changed_ = true;
}

FlightValue BugEditor::track_source() const {
    if (c_.flight.demo_active()) return {c_.flight.demo_ground_track(), true};
    const NavView nav = nav_view(c_.nav_views);
    if (nav.track_valid) return {nav.track, true};
    return {0.0f, false};
}

// Reference 0 shows heading, 1 shows track.
bool BugEditor::shows_track(int reference) const {
    return reference == 1;
}

// The reference the page's bug follows: the heading page's own, else the heading tape's.
int BugEditor::page_reference(const PageRow* row) const {
    if (row != nullptr && row->bug == BUG_PAGE_REFERENCE) return c_.heading.reference();
    return c_.heading.tape_reference();
}

// A knob hold takes the direction the display or the autopilot flies now.
void BugEditor::synchronise() {
    const PageRow* row = page_row(c_.dispatch.unit_function_cache());
    if (row == nullptr || row->bug == BUG_NONE) return;
    const AutopilotView ap = autopilot_view(c_.ap);
    const FlightValue heading = c_.flight.heading();
    FlightValue target{0.0f, false};
    // The autopilot's mode outranks the page: its heading mode picks the heading even on a page
    // with a track bug. The page decides only when no such mode is on.
    if (ap.heading_mode()) {
        target = {heading.value, true};
    } else if (ap.track_modes()) {
        target = track_source();
    } else if (row->bug == BUG_TRACK) {
        target = track_source();
    } else {
        const int reference = page_reference(row);
        if (reference == 0) target = {heading.value, true};
        if (reference == 1) target = track_source();
    }
    // Without a valid track the bug keeps its value.
    if (target.valid) bug_set(target.value);
}

int BugEditor::bug_handle(int e) {
    // A closed editor hands the event back unchanged; an open one uses it up, even when it does
    // nothing with it.
    if (!editing_) return e;
    switch (e) {
        case EV_KNOB_CW:
        case EV_KNOB_CCW: {
            // Faster turning is amplified: steps of 1, 2 and 3 move the bug by 1, 3 and 5 degrees.
            const int n = 2 * c_.input.knob_step() - 1;
            bug_set(e == EV_KNOB_CW ? value_ + static_cast<float>(n)
                                    : value_ - static_cast<float>(n));
            mark_changed();
            break;
        }
        case EV_KNOB_HOLD:
            synchronise();
            mark_changed();
            break;
        default:
            break;
    }
    return EV_NONE;
}

float BugEditor::bug_smoothed() {
    // A difference of more than half a circle is replaced by the shorter way round. From 350 to
    // 30, d is -320 and becomes 40; half of it gives 370, which wraps to 10. Each call moves the
    // copy, so the speed of the glide depends on how often this is called.
    float d = value_ - display_;
    if (d < -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    display_ = wrap360(display_ + 0.5f * d);
    return display_;
}

const char* BugEditor::popup_title() const {
    const AutopilotView ap = autopilot_view(c_.ap);
    const PageRow* row = page_row(c_.dispatch.unit_function_cache());
    if (row != nullptr && row->bug == BUG_TRACK) return ap.heading_mode() ? "HDG BUG" : "TRK BUG";
    if (ap.heading_mode()) return "HDG BUG";
    if (ap.track_mode()) return "TRK BUG";
    // A null row also ends up here, and page_reference then uses the heading tape's reference.
    return shows_track(page_reference(row)) ? "TRK BUG" : "HDG BUG";
}

void BugEditor::bug_popup() {
    if (!editing_) return;
    // North reads 360, not 000: both 0 and 360 leave a remainder of 0, which becomes 360. A value
    // of 5 shows as 005.
    int v = static_cast<int>(std::lround(value_)) % 360;
    if (v <= 0) v += 360;
    char text[8];
    std::snprintf(text, sizeof text, "%03d", v);
    c_.prompt.set_title(popup_title(), kTitleStyle, kPopupColour);
    c_.prompt.set_value(text, kValueStyle, kPopupColour);
}

}  // namespace orbis
