/*
 * Gives one view of the pilot's selections and of whether they are being edited, while the values
 * stay in the bug editor, the air instruments and the heading page. Nothing is cached here, so
 * each read asks the owner again.
 */
#include "core/held_selections.h"

#include "pages/attitude/air_instruments.h"
#include "pages/heading/heading_page.h"
#include "ui/bug_editor.h"

namespace orbis {

float HeldSelections::heading_bug() const {
    return bug_.bug_get();
}

void HeldSelections::set_heading_bug(float degrees) {
    bug_.bug_set(degrees);
}

bool HeldSelections::heading_bug_editing() const {
    return bug_.editing();
}

int HeldSelections::selected_altitude() const {
    return air_.select().selected_altitude();
}

// Passes the value on without checking it; the range test is the separate
// selected_altitude_reachable().
void HeldSelections::set_selected_altitude(int feet) {
    air_.select().set_selected_altitude(feet);
}

bool HeldSelections::selected_altitude_editing() const {
    return air_.select().alt_mode();
}

// The off value is accepted on its own, whether or not it lies between 0 and the maximum; both
// ends of that range count as reachable.
bool HeldSelections::selected_altitude_reachable(int feet) const {
    return feet == AltitudeSelect::kOff || (feet >= 0 && feet <= AltitudeSelect::kMaxAltitude);
}

int HeldSelections::selected_vs() const {
    return air_.select().selected_vs();
}

void HeldSelections::set_selected_vs(int fpm) {
    air_.select().set_selected_vs(fpm);
}

bool HeldSelections::selected_vs_editing() const {
    return air_.select().vs_mode();
}

bool HeldSelections::selected_vs_reachable(int fpm) const {
    return fpm >= -AltitudeSelect::kMaxVs && fpm <= AltitudeSelect::kMaxVs;
}

bool HeldSelections::baro_editing() const {
    return air_.baro().mode();
}

bool HeldSelections::baro_touched() const {
    return air_.baro().touched();
}

// The page and the tape each have their own adjustment, and either one being active is enough.
bool HeldSelections::heading_adjusting() const {
    return heading_.dg_adjust_page().active() || heading_.dg_adjust_tape().active();
}

}  // namespace orbis
