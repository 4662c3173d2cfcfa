/*
 * Runs the traffic page's controls: the knob and button events, the target selection, the menu
 * options and the ownship address. Events enter through event(), which hands them to the handler
 * for mode_; a handler returns EV_NONE for an event it used and the event itself otherwise. Menu
 * options are read from and written to the settings at each step, while address digits stay in the
 * page until confirmed. The selection is kept as an address and looked up in the store at each
 * use.
 */
#include "pages/traffic/traffic_page.h"

#include <algorithm>
#include <cstdio>

#include "hw/hw_transponder.h"
#include "nav/autopilot.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/heading_bug.h"
#include "ui/smoothing.h"

namespace orbis {

TrafficPage::TrafficPage(const TrafficPageContext& c)
    : c_(c),
      card_(c.ap, c.bug, c.flight, c.fonts, c.nav_views, c.settings, c.sprites),
      map_(c.flight, c.fonts, c.fp, c.nav, c.nav_views, c.settings) {}
namespace {

constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;
// 24 bits, which is exactly what six hexadecimal digits can show.
constexpr std::uint32_t kAddressMask = 0xFFFFFF;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// An option word that is not one of the option's values reads as its first value.
int option_value(const Settings& s, const TrafficMenuOption& row) {
    const std::int32_t v = s.settings_get(row.setting);
    // With a maximum of 4, a stored 7 reads as 0; the stored word itself is left as it is.
    return v >= 0 && v <= row.max ? v : 0;
}

int hex_index(char c) {
    for (int i = 0; i < 16; ++i)
        if (kHexDigits[i] == c) return i;
    // A character outside the table counts as digit 0, so callers need no error path.
    return 0;
}

}  // namespace

void TrafficPage::wire(Dispatcher& d) {
    d.register_hook(HOOK_TRAFFIC_SELECT_BEGIN, Hook::bind<&TrafficPage::enter_select>(*this));
    d.register_hook(HOOK_TRAFFIC_SELECT_END, Hook::bind<&TrafficPage::leave_menu>(*this));
    d.register_hook(HOOK_TRAFFIC_SELECT_OFFERED, Hook::bind<&TrafficPage::select_offered>(*this));
    d.register_hook(HOOK_TRAFFIC_MENU_BEGIN, Hook::bind<&TrafficPage::enter_menu>(*this));
    // As a mode the page is active whenever mode_ is not normal; mode_event and the page handler
    // both end in event().
    d.register_mode(MODE_TRAFFIC, *this);
    d.register_page_handler(PAGE_TRAFFIC, PageHandler::bind<&TrafficPage::event>(*this));
}

void TrafficPage::init() {
    mode_ = TRAFFIC_MODE_NORMAL;
    selected_ = 0;
    cursor_ = 0;
    range_index_ = kTrafficStartRange;
    Settings& s = c_.settings;
    // Compared unsigned, so that a negative word is out of range as well.
    if (static_cast<std::uint32_t>(s.settings_get(CFG_TRAFFIC_B)) > 4)
        s.settings_set(CFG_TRAFFIC_B, 0);
    if (static_cast<std::uint32_t>(s.settings_get(CFG_TRAFFIC_C)) > 1)
        s.settings_set(CFG_TRAFFIC_C, 1);
    if (static_cast<std::uint32_t>(s.settings_get(CFG_TRAFFIC_D)) > 1)
        s.settings_set(CFG_TRAFFIC_D, 1);
    // Set without a check, because the menu cursor jumps over this row and so cannot change it
    // from here.
    s.settings_set(CFG_TRAFFIC_A, 0);
    // Remembered now so that a later poll finding the same address returns early.
    polled_xpdr_address_ = transponder_address();
    load_address();
    setup_course_smoothing(c_.smooth);
}

int TrafficPage::filter() const {
    return option_value(c_.settings, kTrafficMenu[TMENU_FILTER]);
}

bool TrafficPage::bridge_configured() const {
    const int serial3 = c_.settings.settings_get(CFG_SERIAL_3);
    return serial3 == kSerial3Tether || serial3 == kSerial3EfisTether;
}

bool TrafficPage::select_offered() const {
    return bridge_configured() && c_.traffic.traffic_status() == TRAFFIC_NORMAL;
}

// The transponder's address while it reports one, else 0.
std::uint32_t TrafficPage::transponder_address() const {
    if (!c_.xpdr_hw.hw_xpdr_fitted()) return 0;
    // A reported address of 0 cannot be told from no transponder; callers treat both as no
    // address.
    return static_cast<std::uint32_t>(c_.xpdr_hw.hw_xpdr_address()) & kAddressMask;
}

void TrafficPage::poll_transponder_address() {
    const std::uint32_t a = transponder_address();
    if (a == polled_xpdr_address_) return;
    polled_xpdr_address_ = a;
    // The address row is closed to editing while the transponder supplies one, so an open edit
    // falls back to the menu and its digits are replaced by the reload.
    if (a != 0 && mode_ == TRAFFIC_MODE_EDITING && cursor_ == TMENU_OWNSHIP_ICAO)
        mode_ = TRAFFIC_MODE_MENU;
    load_address();
}

// The address the own-address filter compares with, and the digits the menu row shows.
void TrafficPage::load_address() {
    const std::uint32_t xpdr = transponder_address();
    // The transponder wins over the stored setting, which takes effect again once the transponder
    // address is 0.
    own_address_ = xpdr != 0 ? xpdr
                             : static_cast<std::uint32_t>(c_.settings.settings_get(CFG_NAV_IDENT)) &
                                   kAddressMask;
    std::snprintf(digits_.data(), digits_.size(), "%06X", static_cast<unsigned>(own_address_));
    digit_cursor_ = 0;
    digits_changed_ = false;
}

void TrafficPage::finish_address_edit() {
    // Without a turned digit the setting is not written. The digits are read from the left:
    // "00001F" gives 1 * 16 + 15 = 31.
    if (digits_changed_) {
        unsigned value = 0;
        for (int i = 0; i < kAddressDigits; ++i)
            value = value * 16 + static_cast<unsigned>(hex_index(digits_[i]));
        c_.settings.settings_set(CFG_NAV_IDENT, static_cast<std::int32_t>(value));
    }
    load_address();
}

PooledRecord* TrafficPage::selected_record() const {
    return selected_ != 0 ? c_.traffic.traffic_find(selected_) : nullptr;
}

// ---- Mode switches --------------------------------------------------------------------------

void TrafficPage::enter_menu() {
    // The cursor is not reset, so the menu opens on the row it was last on.
    mode_ = TRAFFIC_MODE_MENU;
}

void TrafficPage::enter_select() {
    mode_ = TRAFFIC_MODE_SELECTING;
}

// Leaving drops an unconfirmed ownship address; the selection itself stays.
void TrafficPage::leave_menu() {
    if (mode_ == TRAFFIC_MODE_NORMAL) return;
    // Only the address needs undoing; the other rows store their value at each knob step.
    if (mode_ == TRAFFIC_MODE_EDITING && cursor_ == TMENU_OWNSHIP_ICAO) load_address();
    mode_ = TRAFFIC_MODE_NORMAL;
}

// ---- Events ---------------------------------------------------------------------------------

int TrafficPage::event(int e) {
    switch (mode_) {
        case TRAFFIC_MODE_SELECTING:
            return select_event(e);
        case TRAFFIC_MODE_MENU:
            return menu_event(e);
        case TRAFFIC_MODE_EDITING:
            return editing_event(e);
        default:
            return normal_event(e);
    }
}

// The knob steps the range: clockwise to the next smaller one.
int TrafficPage::normal_event(int e) {
    if (e == EV_KNOB_CW) {
        // From the start index 4 (15 NM) one step gives 3 (10 NM); at either end the turn is used
        // up without effect.
        range_index_ = std::max(range_index_ - 1, 0);
        return EV_NONE;
    }
    if (e == EV_KNOB_CCW) {
        range_index_ = std::min(range_index_ + 1, kTrafficRangeCount - 1);
        return EV_NONE;
    }
    if (e == EV_KNOB_UP && c_.traffic.traffic_status() == TRAFFIC_NORMAL) {
        selected_ = 0;
        return EV_NONE;
    }
    return e;
}

int TrafficPage::select_event(int e) {
    if (is_knob_turn(e)) {
        select_step(e == EV_KNOB_CW);
        return EV_NONE;
    }
    if (e == EV_KNOB_UP) {
        if (c_.traffic.traffic_status() != TRAFFIC_NORMAL) mode_ = TRAFFIC_MODE_NORMAL;
        return EV_NONE;
    }
    return e;
}

// Clockwise walks the drawn targets towards the oldest, counter-clockwise towards the newest.
// Past the last one nothing is selected; from nothing (or a target that has gone) the walk
// starts at its own end.
void TrafficPage::select_step(bool towards_oldest) {
    TrafficStore& store = c_.traffic;
    const PooledRecord* current = selected_record();
    const PooledRecord* next = nullptr;
    if (current != nullptr)
        next = towards_oldest ? store.next_drawn(current) : store.prev_drawn(current);
    else
        next = towards_oldest ? store.first_drawn_from_head() : store.first_drawn_from_tail();
    // Address 0 stands for no selection, which makes the next step start from an end of the list.
    selected_ = next != nullptr ? next->address : 0;
}

// The cursor skips "GPS SOURCE": the page always takes its track from the ownship record.
int TrafficPage::menu_event(int e) {
    if (e == EV_KNOB_CW) {
        // Row 1 goes straight to row 3, and the way back mirrors it; the other rows step by one
        // and stop at the ends.
        cursor_ = cursor_ == TMENU_FLIGHT_PLAN ? TMENU_OWNSHIP_ICAO
                                               : std::min(cursor_ + 1, TMENU_COUNT - 1);
        return EV_NONE;
    }
    if (e == EV_KNOB_CCW) {
        cursor_ = cursor_ == TMENU_OWNSHIP_ICAO ? TMENU_FLIGHT_PLAN : std::max(cursor_ - 1, 0);
        return EV_NONE;
    }
    if (e == EV_KNOB_UP) {
        if (row_enterable(cursor_)) {
            mode_ = TRAFFIC_MODE_EDITING;
            // Editing starts from the address in force, at the first digit and with no change
            // marked.
            if (cursor_ == TMENU_OWNSHIP_ICAO) load_address();
        }
        return EV_NONE;
    }
    return e;
}

int TrafficPage::editing_event(int e) {
    const bool icao = cursor_ == TMENU_OWNSHIP_ICAO;
    if (is_knob_turn(e)) {
        step_row(e == EV_KNOB_CW ? 1 : -1);
        return EV_NONE;
    }
    // On the address row a press moves to the next digit, from the sixth back to the first, so it
    // cannot end the edit; the right button does that.
    if (e == EV_KNOB_UP) {
        if (icao)
            digit_cursor_ = (digit_cursor_ + 1) % kAddressDigits;
        else
            mode_ = TRAFFIC_MODE_MENU;
        return EV_NONE;
    }
    if (e == EV_RIGHT_UP && icao) {
        finish_address_edit();
        mode_ = TRAFFIC_MODE_MENU;
        return EV_NONE;
    }
    return e;
}

bool TrafficPage::row_enterable(int row) const {
    if (row == TMENU_OWNSHIP_ICAO) return transponder_address() == 0;
    if (row == TMENU_WIRELESS_GPS) return bridge_configured();
    return true;
}

// The address row must not reach step_option, as its table entry has -1 in place of a setting.
void TrafficPage::step_row(int dir) {
    if (cursor_ == TMENU_OWNSHIP_ICAO)
        step_digit(dir);
    else
        step_option(kTrafficMenu[cursor_], dir);
}

void TrafficPage::step_digit(int dir) {
    char& c = digits_[digit_cursor_];
    // Adding 16 keeps the remainder from going negative: 0 turned down gives 15 % 16, an F, and F
    // turned up gives 32 % 16, a 0.
    c = kHexDigits[(hex_index(c) + 16 + dir) % 16];
    digits_changed_ = true;
}

// Options stop at their ends. A change of the wireless GPS switch starts the navigation over
// from the new source.
void TrafficPage::step_option(const TrafficMenuOption& row, int dir) {
    const int old = option_value(c_.settings, row);
    const int v = std::clamp(old + dir, 0, row.max);
    // A turn against an end stops here, which also keeps it from restarting the navigation on the
    // wireless GPS row.
    if (v == old) return;
    c_.settings.settings_set(row.setting, v);
    if (row.setting != CFG_WIRELESS_GPS) return;
    // The new switch value is already stored when these calls run.
    c_.nav.nav_reset();
    c_.nav_source.nav_source_init();
    c_.fp.fp_clear();
    c_.ap.ap_source_changed();
}

}  // namespace orbis
