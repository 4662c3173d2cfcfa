/*
 * Turns catalogue rows into live menu behaviour by keeping one integer working copy per item and
 * moving it between the settings, the knob and the display. load() fills the copies and has to run
 * first, because stepping and drawing read them. A knob step works out the next value, writes copy
 * and setting, then runs the row's side effect. The three port items branch off to rules that can
 * refuse a value and raise the shared conflict flag while still showing it. Drawing formats the
 * copy and probes the same step logic to decide which arrows to light.
 */
#include "menus/menu_items.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "alerts/alerts.h"
#include "common/text_format.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "nav/autopilot.h"
#include "nav/demo_flight.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_instruments.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/input_decoder.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

// These are the setting values that the port rules below compare with, not the whole range. load()
// accepts 0 to 5 for SERIAL 1 and 0 to 4 for SERIAL 2.
constexpr int kSerial1Kestrel = 5;
constexpr int kSerial1SigGps = 4;
constexpr int kSerial2Signet = 1;
constexpr int kSerial2Helmbox = 2;
constexpr int kSerial2Aerocruze = 3;
constexpr int kSerial2ProPilot = 4;
constexpr int kSerial4Fluxon = 1;
// The aid mode that belongs to SERIAL 4 at kSerial4Fluxon. apply_effect() and draw_fixups() both
// keep the pair together, so a change to one needs the other.
constexpr int kAidFluxon = 3;
// Distance the live reading must lie above the reading saved with the low trim before the high
// trim is offered.
constexpr int kIasHiMargin = 70;
constexpr int kAltHiMargin = 10000;
// The second display's configuration: the device of its serial port 3.
constexpr int kKestrelPort3Byte = 18;
constexpr int kAttitudeProfiles = 3;

// Holds for this unit's own SERIAL 3 numbering. The second display's port 3 byte is tested against
// 2 and 3 instead, in bridge_configured().
bool is_bridge_device(int serial_3) {
    return serial_3 == 1 || serial_3 == 3;
}

int get(const MenuContext& c, int id) {
    return c.settings.settings_get(id);
}

// The offered tests, by OfferTest.
using OfferFn = bool (*)(const MenuContext&, const MenuItems&);
// Indexed directly by a row's offer value, so the entries must stand in the order of the enum. The
// static_assert below checks the count, which does not catch two entries in swapped places.
constexpr OfferFn kOffers[] = {
    /* OFFER_ALWAYS */ [](const MenuContext&, const MenuItems&) { return true; },
    /* OFFER_BRIDGE */
    [](const MenuContext&, const MenuItems& items) { return items.bridge_configured(); },
    /* OFFER_SERIAL_1_KESTREL */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_SERIAL_1) == kSerial1Kestrel; },
    /* OFFER_IAS_HI */
    [](const MenuContext& c, const MenuItems&) {
        // Calibration item 34 is the airspeed saved at the last low trim step. With 40 saved, the
        // item is offered from 110 upwards, while 109.9 leaves a margin of 69.9 and hides it.
        const float margin = c.hw.hw_measured_ias() - static_cast<float>(c.settings.calib_get(34));
        return margin >= static_cast<float>(kIasHiMargin);
    },
    /* OFFER_ALT_HI */
    [](const MenuContext& c, const MenuItems&) {
        // Calibration item 29 is the altitude saved at the last low trim step. next_value()
        // repeats this test for the knob.
        return c.hw.hw_measured_altitude() - c.settings.calib_get(29) >= kAltHiMargin;
    },
    /* OFFER_KESTREL_CONFIGURED */
    [](const MenuContext& c, const MenuItems&) { return c.kestrel.kestrel_configured(); },
    /* OFFER_SERIAL_4_NOT_REMOTE */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_SERIAL_4) != kSerial4Fluxon; },
    /* OFFER_REMOTE_MAG */
    [](const MenuContext& c, const MenuItems&) { return c.hw.hw_mag_remote_selected(); },
    /* OFFER_MAG_MONITOR */
    [](const MenuContext& c, const MenuItems&) {
        // One source is enough, so the monitor can be opened with the internal, the external or
        // the remote magnetometer alone.
        return c.hw.hw_int_mag_available() || c.mag.external_mag_data_present() ||
               c.hw.hw_mag_remote_selected();
    },
    /* OFFER_INT_MAG */
    [](const MenuContext& c, const MenuItems&) {
        return get(c, CFG_SERIAL_4) != kSerial4Fluxon && c.hw.hw_int_mag_available();
    },
    /* OFFER_HELMBOX */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_SERIAL_2) == kSerial2Helmbox; },
    /* OFFER_SIGNET */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_SERIAL_2) == kSerial2Signet; },
    /* OFFER_AOA_FUNC */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_AOA_FUNC) == 1; },
    /* OFFER_AOA_LIMITS */
    [](const MenuContext& c, const MenuItems&) {
        // The limits need both the alert and the function itself, so switching either off hides
        // them without touching their stored values.
        return get(c, CFG_AOA_ALERT) == 1 && get(c, CFG_AOA_FUNC) == 1;
    },
    /* OFFER_G_ALERT */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_G_ALERT) == 1; },
    /* OFFER_ROLL_ALERT */
    [](const MenuContext& c, const MenuItems&) { return get(c, CFG_ROLL_ALERT) == 1; },
};
static_assert(std::size(kOffers) == OFFER_ROLL_ALERT + 1);

// A step of one between the bounds; a value outside them moves only towards them.
int linear(int v, int direction, int low, int high) {
    // With bounds 0 and 5, a value of 7 stays at 7 when turned up and drops straight to 5 when
    // turned down.
    if (direction > 0) return v < low ? low : (v < high ? v + 1 : v);
    return v > high ? high : (v > low ? v - 1 : v);
}

// The clamp lets a large step land on the bound instead of overshooting. From 98 with a step of 5
// and a high bound of 100 the result is 100, and a further turn up changes nothing.
int accelerated(int v, int step, int low, int high) {
    if (step > 0) return v >= high ? v : std::clamp(v + step, low, high);
    return v <= low ? v : std::clamp(v + step, low, high);
}

// A version text, or "N/A" for a missing identity or a first byte of 255.
void version_text(char* out, std::size_t size, const std::uint8_t* v, bool present) {
    if (!present || v[0] == 0xFF) {
        text_format(out, size, "N/A");
        return;
    }
    text_format(out, size, "%d.%d.%d", v[0], v[1], v[2]);
}

// A part number of at most 15 characters, or "N/A" when empty.
void part_number_text(char* out, std::size_t size, const char* text) {
    if (text == nullptr || text[0] == '\0') {
        text_format(out, size, "N/A");
        return;
    }
    text_format(out, size, "%.15s", text);
}

// The software's own identity, fixed at build time.
constexpr const char* kSoftwarePartNumber = "PNR-5550100-021";
// Not stored in display order: info_text() prints elements 1, 2 and 0, so these bytes appear as
// "1.2.0".
constexpr std::uint8_t kBootLoaderVersion[3] = {0, 1, 2};
constexpr std::uint32_t kChecksumStart = 0x08008000;
constexpr std::uint32_t kChecksumEnd = 0x080FFFFC;
// Value of sensor word 1 that selects the "2500 mAh" text. Every other value shows "700 mAh".
constexpr int kBatteryLarge = 85;

}  // namespace

bool MenuItems::bridge_configured() const {
    if (is_bridge_device(get(c_, CFG_SERIAL_3))) return true;
    // The order matters: the configuration record is indexed only after SERIAL 1 names the second
    // display and that display reports itself configured.
    if (get(c_, CFG_SERIAL_1) != kSerial1Kestrel || !c_.kestrel.kestrel_configured()) return false;
    const int port3 = c_.kestrel.kestrel_config_record()[kKestrelPort3Byte];
    return port3 == 2 || port3 == 3;
}

bool MenuItems::offered(int item) const {
    // Passing *this lets the bridge entry call back into bridge_configured(), while the other
    // entries need just the context.
    return kOffers[menu_item(item).offer](c_, *this);
}

int MenuItems::load_value(int item) const {
    const ItemRow& row = menu_item(item);
    const Settings& s = c_.settings;
    // The choice of store and of byte or full access must mirror store(), otherwise a value would
    // be written one way and read back another. Rows that keep nothing, such as procedures, give
    // 0.
    if (row.store == STORE_CALIB) return s.calib_get(row.id);
    if (row.store != STORE_SETTING) return 0;
    return row.kind == KIND_ENUM ? s.settings_get_byte(row.id) : s.settings_get(row.id);
}

// Out-of-range port values are taken as 1 (SERIAL 2: 0); limits stored in whole degrees are
// edited in tenths.
void MenuItems::load() {
    for (int item = 0; item < kMenuItemCount; ++item)
        st_.copies[item] = load_value(item);
    auto& c = st_.copies;
    // Corrections reach the copies alone. A stored 7 for SERIAL 1 is shown as 1, and the setting
    // keeps 7 until a knob step is stored.
    if (c[ITEM_SERIAL_1] > 5) c[ITEM_SERIAL_1] = 1;
    if (c[ITEM_SERIAL_3] > 3) c[ITEM_SERIAL_3] = 1;
    if (c[ITEM_SERIAL_4] > 1) c[ITEM_SERIAL_4] = 1;
    if (c[ITEM_GPS_NAV_SRC] > 2) c[ITEM_GPS_NAV_SRC] = 1;
    if (c[ITEM_SERIAL_2] >= 5) c[ITEM_SERIAL_2] = 0;
    // The stored high limit decides the unit of both copies. A high limit of 15 with a low limit
    // of 8 becomes 150 and 80, while a high limit of 150 is above 30 and leaves both as stored.
    if (c_.settings.settings_get(CFG_AOA_HIGH_LIM) <= 30) {
        c[ITEM_AOA_HIGH_LIM] *= 10;
        c[ITEM_AOA_LOW_LIM] *= 10;
    }
    // info_text() just prints the member, which is 0 until the first load(). Later loads skip the
    // hardware call because the flag stays set.
    if (!checksum_read_) {
        checksum_ = c_.hw.hw_checksum(kChecksumStart, kChecksumEnd, 0);
        checksum_read_ = true;
    }
}

void MenuItems::reload_ports() {
    // Brings the copies back to what is stored. This drops a value that port_step() refused but
    // still shows, and picks up a GPS source that a serial port change altered behind its item.
    // The range corrections of load() are not applied here.
    reload(ITEM_SERIAL_1);
    reload(ITEM_SERIAL_2);
    reload(ITEM_GPS_NAV_SRC);
}

void MenuItems::reload(int item) {
    st_.copies[item] = load_value(item);
}

void MenuItems::store(int item, int v) {
    const ItemRow& row = menu_item(item);
    Settings& s = c_.settings;
    // A row with neither kind of store falls through without effect, so step() can call this for
    // any value item.
    if (row.store == STORE_CALIB) {
        s.calib_set(row.id, v);
    } else if (row.store == STORE_SETTING) {
        if (row.kind == KIND_ENUM) {
            s.settings_set_byte(row.id, v);
        } else {
            s.settings_set(row.id, v);
        }
    }
}

bool MenuItems::turn_coord_top() const {
    // An outside temperature from either unit opens the last turn coordinator choice. next_value()
    // lowers the top bound by one when there is none.
    return c_.hw.hw_oat_valid() || c_.sync.sync_partner_oat_valid();
}

int MenuItems::next_value(int item, int direction, int magnitude) const {
    const ItemRow& row = menu_item(item);
    const int v = st_.copies[item];
    // value() calls this for both directions to decide the arrows. A new case must therefore
    // return v itself at the end of its range, or an arrow would point to a step that does
    // nothing.
    switch (row.step) {
        case STEP_LINEAR:
        case STEP_TRIM_HI:
        case STEP_PORT_GPS_SRC:
        case STEP_PORT_SERIAL_1:
        case STEP_PORT_SERIAL_2:
            return linear(v, direction, row.low, row.high);
        case STEP_ACCELERATED:
            return accelerated(v, direction * magnitude, row.low, row.high);
        case STEP_OFF_OR_RANGE:
            return step_off_or_range(v, direction * magnitude, row.low, row.high);
        case STEP_UNIT_FUNCTION:
            // Turning up works from 0 alone, and turning down walks one at a time. A value of 3
            // can go to 2, 1 and 0, but the knob then brings it back no further than 1.
            if (direction > 0) return v == 0 ? 1 : v;
            return v > 0 ? v - 1 : v;
        case STEP_DEMO:
            return step_demo(v, direction);
        case STEP_AID_MODE:
            // The port comes from the stored setting, not from the item's copy, so the offered
            // modes follow the device in force.
            return step_aid_mode(v, direction, get(c_, CFG_SERIAL_4) == kSerial4Fluxon,
                                 c_.hw.hw_int_mag_available());
        case STEP_AOA_HIGH:
            // Each limit's step is given the copy of the other one. The copies are used because
            // load() has brought both to tenths, which the settings may not be.
            return step_aoa_high(v, direction, st_.copies[ITEM_AOA_LOW_LIM]);
        case STEP_AOA_LOW:
            return step_aoa_low(v, direction, st_.copies[ITEM_AOA_HIGH_LIM]);
        case STEP_REVERSED:
            // Clockwise lowers the number here: from 3 within 0 and 5 it gives 2. The arrows still
            // match the knob, since value() asks through this same case.
            return linear(v, -direction, row.low, row.high);
        case STEP_VOLT:
            return step_volt(v, direction);
        case STEP_TURN_COORD:
            // Without a temperature a copy already at row.high cannot be turned up, and turning it
            // down lands on row.high - 1.
            return linear(v, direction, row.low, turn_coord_top() ? row.high : row.high - 1);
        case STEP_ALT_TRIM_HI:
            // The offer test is repeated because the altitude can change while the item is
            // entered. Returning v unchanged makes step() leave before it stores anything and also
            // turns the arrows off.
            if (c_.hw.hw_measured_altitude() - c_.settings.calib_get(29) < kAltHiMargin) return v;
            return linear(v, direction, row.low, row.high);
        case STEP_NONE:
            break;
    }
    return v;
}

void MenuItems::enter(int item) {
    // An unset high trim starts from the low trim, so the first click moves from a usable number
    // instead of the marker value. Just the copy changes here, and the calibration is written on
    // the first real step.
    if (item == ITEM_IAS_TRIM_HI && st_.copies[item] == kTrimUnset)
        st_.copies[item] = st_.copies[ITEM_IAS_TRIM_LO];
    if (item == ITEM_ALT_TRIM_HI && st_.copies[item] == kTrimUnset)
        st_.copies[item] = st_.copies[ITEM_ALT_TRIM_LO];
}

void MenuItems::step(int item, int direction) {
    const ItemRow& row = menu_item(item);
    if (row.kind != KIND_ENUM && row.kind != KIND_NUMBER) return;
    // Two step kinds follow the knob's own step size, and the rest move by one however fast it is
    // turned.
    const int magnitude =
        row.step == STEP_ACCELERATED || row.step == STEP_OFF_OR_RANGE ? c_.input.knob_step() : 1;
    const int before = st_.copies[item];
    const int after = next_value(item, direction, magnitude);
    // At the end of a range nothing is stored and no side effect runs again, so turning on against
    // the stop does not, for example, restart the demo.
    if (after == before) return;
    // Port items must leave before the common store below, because port_step() decides whether the
    // value may be stored at all.
    if (row.step == STEP_PORT_GPS_SRC || row.step == STEP_PORT_SERIAL_1 ||
        row.step == STEP_PORT_SERIAL_2) {
        port_step(item, after);
        return;
    }
    // Copy and setting are written before the effect runs, because effects read the settings back.
    // EFFECT_SERIAL_3 asks bridge_configured(), which must see the new port.
    st_.copies[item] = after;
    store(item, after);
    apply_effect(item, before, after);
}

void MenuItems::apply_effect(int item, int before, int after) {
    const ItemRow& row = menu_item(item);
    Settings& s = c_.settings;
    Hardware& hw = c_.hw;
    switch (row.effect) {
        case EFFECT_PAGES:
            // A decrease resets the profile and an increase leaves it alone: 3 to 2 resets, 2 to 3
            // does not.
            if (after < before) c_.fields.reset_profile(row.unit_function);
            return;
        case EFFECT_IAS_LO:
            // Each step saves the airspeed of that moment again, cut to a whole number, so 63.8 is
            // kept as 63. The last step before leaving therefore sets the base for the high trim's
            // offer.
            s.calib_set(34, static_cast<int>(hw.hw_measured_ias()));
            return;
        case EFFECT_IAS_HI:
            s.calib_set(35, static_cast<int>(hw.hw_measured_ias()));
            return;
        case EFFECT_ALT_LO:
            s.calib_set(29, hw.hw_measured_altitude());
            return;
        case EFFECT_ALT_HI:
            s.calib_set(30, hw.hw_measured_altitude());
            return;
        case EFFECT_AOA_FUNC:
            // Switching the function off clears the field with set_field(p, 0, 0) in all three
            // attitude profiles, then saves once after the loop. Switching it on changes no
            // fields.
            if (after != 0) return;
            for (int p = 0; p < kAttitudeProfiles; ++p)
                c_.fields.set_field(p, 0, 0);
            c_.fields.fields_save();
            return;
        case EFFECT_SERIAL_3:
            c_.nav_source.nav_source_init();
            // Wireless GPS depends on a bridge, so it is switched off when the new SERIAL 3 value
            // leaves none by either route.
            if (!bridge_configured()) s.settings_set_byte(CFG_WIRELESS_GPS, 0);
            return;
        case EFFECT_SERIAL_4:
            // The mode is overwritten on every port change: 3 for the kSerial4Fluxon device and 0
            // otherwise. An earlier choice of 1 or 2 does not survive.
            s.settings_set_byte(CFG_AID_MODE, after == kSerial4Fluxon ? kAidFluxon : 0);
            c_.mag.mag_init();
            return;
        case EFFECT_FLUXON_YAW:
            c_.mag.level_set_yaw();
            return;
        case EFFECT_DEMO_RESTART:
            c_.demo.demo_init();
            return;
        case EFFECT_WIRELESS_GPS:
            // Runs for switching on as well as off, so the flight plan is cleared by a change in
            // either direction.
            c_.nav.nav_reset();
            c_.nav_source.nav_source_init();
            c_.fp.fp_clear();
            c_.ap.ap_source_changed();
            return;
        case EFFECT_NONE:
            return;
    }
}

// The SIGNET answers on port 2 directly or through the HELMBOX adapter.
bool MenuItems::signet_on_port_2() const {
    return get(c_, CFG_SERIAL_2) == kSerial2Signet ||
           (st_.copies[ITEM_SERIAL_2] == kSerial2Helmbox && get(c_, CFG_HELMBOX_THRU) == 1);
}

// The stepped value is shown in any case; the conflict flag says whether it was stored.
void MenuItems::port_step(int item, int v) {
    Settings& s = c_.settings;
    st_.copies[item] = v;
    // Read before anything is written, so the rules below judge the source as it was before this
    // step.
    const int src = get(c_, CFG_GPS_NAV_SRC);
    bool stored = false;
    if (item == ITEM_SERIAL_1) {
        // SERIAL 1 at 4 and a SIGNET on port 2 exclude each other. The SERIAL 2 branch makes the
        // same check from the other side.
        if (v != kSerial1SigGps || !signet_on_port_2()) {
            stored = true;
            s.settings_set_byte(CFG_SERIAL_1, v);
            // The first device on port 1 becomes the GPS source if there was none. When port 1 is
            // emptied, source 0 or 1 moves to 2 if a SIGNET is on port 2 and to 0 otherwise. A
            // source already at 2 is kept.
            if (v >= 1 && src == 0) s.settings_set_byte(CFG_GPS_NAV_SRC, 1);
            if (v == 0 && (src == 0 || src == 1))
                s.settings_set_byte(CFG_GPS_NAV_SRC, signet_on_port_2() ? 2 : 0);
        }
    } else if (item == ITEM_SERIAL_2) {
        // Worked out from v, because the stored SERIAL 2 setting still names the old device at
        // this point.
        const bool signet =
            v == kSerial2Signet || (v == kSerial2Helmbox && get(c_, CFG_HELMBOX_THRU) == 1);
        if (!signet || get(c_, CFG_SERIAL_1) != kSerial1SigGps) {
            stored = true;
            s.settings_set_byte(CFG_SERIAL_2, v);
            // These choices cannot serve source 2, so source 0 or 2 falls back to 1 if port 1 has
            // a device, else to 0. A HELMBOX with CFG_HELMBOX_THRU not at 1 is in neither group
            // and leaves the source as it is.
            const bool other = v == 0 || v == kSerial2Aerocruze || v == kSerial2ProPilot;
            if (signet && src == 0) s.settings_set_byte(CFG_GPS_NAV_SRC, 2);
            if (other && (src == 0 || src == 2))
                s.settings_set_byte(CFG_GPS_NAV_SRC, get(c_, CFG_SERIAL_1) != 0 ? 1 : 0);
            if (v == kSerial2Aerocruze || v == kSerial2ProPilot) c_.air_instruments.init_altitude();
        }
    } else {
        const int s1 = get(c_, CFG_SERIAL_1);
        // Switching the source off is accepted in any case, while 1 needs a device on port 1 and 2
        // needs a SIGNET on port 2. Asking for 2 without one shows 2, raises the conflict and
        // leaves the setting unchanged.
        stored = v == 0 || (v == 1 && s1 >= 1 && s1 <= 5) || (v == 2 && signet_on_port_2());
        if (stored) s.settings_set_byte(CFG_GPS_NAV_SRC, v);
    }
    // Set afresh on each port step, so an accepted value clears the conflict of an earlier one.
    // The navigation refresh below runs after a refusal too.
    st_.conflict = !stored;
    after_port_step();
}

void MenuItems::after_port_step() {
    c_.nav.update_gps_type();
    c_.nav_source.nav_source_init();
}

void MenuItems::draw_fixups(int item) {
    Settings& s = c_.settings;
    auto& c = st_.copies;
    if (item == ITEM_AID_MODE) {
        const int serial_4 = get(c_, CFG_SERIAL_4);
        const int stored = s.settings_get_byte(CFG_AID_MODE);
        int fixed = stored;
        // Stored mode 3 with SERIAL 4 at 0 becomes 0, and stored mode 0 to 2 with SERIAL 4 at 1
        // becomes 3. Both tests look at the stored mode, so they cannot undo each other.
        if (stored == kAidFluxon && serial_4 == 0) fixed = 0;
        if (stored <= 2 && serial_4 == kSerial4Fluxon) fixed = kAidFluxon;
        // Writing just on a difference keeps repeated draws from storing the same mode again and
        // again.
        if (fixed != stored) {
            s.settings_set_byte(CFG_AID_MODE, fixed);
            c[item] = fixed;
        }
    } else if (item == ITEM_DEMO_MODE && !demo_value_known(s.settings_get_byte(CFG_DEMO_MODE))) {
        // An unknown demo mode is replaced in the copy and the setting together, so stepping
        // starts from 0.
        c[item] = 0;
        s.settings_set_byte(CFG_DEMO_MODE, 0);
    } else if (item == ITEM_WIRELESS_GPS && !offered(item) &&
               s.settings_get_byte(CFG_WIRELESS_GPS) == 1) {
        // A wireless GPS setting left on without a bridge is switched off here, when its item is
        // drawn.
        c[item] = 0;
        s.settings_set_byte(CFG_WIRELESS_GPS, 0);
    }
}

// "=" and the temperature in tenths, truncated: no sign between -0.1 and +0.1.
void MenuItems::oat_trim_text(ItemDisplay& out) const {
    const FlightValue oat = c_.flight.oat();
    // Leaves the trim text as it stands when there is no usable temperature. The finite test is
    // needed because converting a NaN to int is undefined and the clamp below would not remove it.
    if (!oat.valid || !c_.flight.oat_fitted() || !std::isfinite(oat.value)) return;
    const bool fahrenheit = get(c_, CFG_TEMP_UNITS) == 1;
    const float t = fahrenheit ? oat.value * 1.8f + 32.0f : oat.value;
    char tenths[16];
    // The clamp bounds the number before the cast. A reading of 21.37 in Celsius gives 213 tenths,
    // and in Fahrenheit 70.466, so 704 tenths.
    format_tenths(tenths, sizeof tenths, static_cast<int>(std::clamp(t * 10.0f, -9999.0f, 9999.0f)),
                  true);
    // Appends behind the trim value already in the buffer and passes on only the space that
    // remains.
    const std::size_t len = std::strlen(out.text);
    text_format(out.text + len, sizeof out.text - len, "=%s*%s", tenths, fahrenheit ? "F" : "C");
}

void MenuItems::value(int item, bool entered, ItemDisplay& out) const {
    const ItemRow& row = menu_item(item);
    // Starts from defaults, so branches that return early leave the style and arrows in a known
    // state.
    out = ItemDisplay{};
    if (row.kind == KIND_INFO) {
        info_text(item, out);
        return;
    }
    if (row.kind == KIND_PROCEDURE || row.kind == KIND_SUBMENU) {
        text_format(out.text, sizeof out.text, "%s", row.prompt);
        out.style = PROMPT_VALUE_FONT5;
        return;
    }
    const int v = st_.copies[item];
    if (item == ITEM_UNIT_FUNCTION) {
        text_format(out.text, sizeof out.text, "%s", unit_function_name(v));
    } else {
        format_item_value(out.text, sizeof out.text, row, v);
    }
    if (!entered) return;
    if (item == ITEM_OAT_TRIM) oat_trim_text(out);
    if (!row.arrows) return;
    // An arrow is lit if a step that way would change the value. The result is compared and
    // dropped, so probing stores nothing.
    out.right = next_value(item, +1, 1) != v;
    out.left = next_value(item, -1, 1) != v;
}

void MenuItems::info_text(int item, ItemDisplay& out) const {
    const Hardware& hw = c_.hw;
    const bool remote = hw.hw_mag_remote_selected();
    char* t = out.text;
    const std::size_t n = sizeof out.text;
    // Zeroed so that version_text() reads defined bytes whatever the hardware call fills in.
    std::uint8_t block[Hardware::kVersionBlockSize] = {};
    switch (item) {
        case ITEM_SW_PART_NUM:
            text_format(t, n, "%s", kSoftwarePartNumber);
            out.style = PROMPT_VALUE_FONT5;
            return;
        // The bare numbers are item indices. Unlike the named labels they do not move by
        // themselves, so inserting an item before them in the catalogue means renumbering them.
        case 54:
            text_format(t, n, "%s", Screens::kVersion);
            return;
        case ITEM_SW_CHECKSUM:
            text_format(t, n, "%08X", checksum_);
            return;
        case 56:
            text_format(t, n, "%d.%d.%d", kBootLoaderVersion[1], kBootLoaderVersion[2],
                        kBootLoaderVersion[0]);
            return;
        case 57:
            // Keeps the last six digits without leading zeros: 12000045 is shown as 45.
            text_format(t, n, "*%d", static_cast<int>(c_.link_messages.serial_number() % 1000000));
            return;
        case 58:
            // The empty string makes part_number_text() print "N/A" when no remote magnetometer is
            // selected, and the font changes with it.
            part_number_text(t, n, remote ? hw.hw_part_number_a() : "");
            out.style = remote ? PROMPT_VALUE_FONT5 : 0;
            return;
        case 59:
            hw.hw_version_block_a(block);
            version_text(t, n, block, remote);
            return;
        case 60:
            part_number_text(t, n, hw.hw_part_number_b());
            out.style = PROMPT_VALUE_FONT5;
            return;
        case 61:
            hw.hw_version_block_b(block);
            // Presence is passed as true, so a first byte of 255 is the one case that shows "N/A"
            // here.
            version_text(t, n, block, true);
            return;
        case 62:
            part_number_text(t, n, tether_present() ? c_.link_messages.tether_text() : "");
            out.style = PROMPT_VALUE_FONT5;
            return;
        case 63:
            tether_version(t, n);
            return;
        case 64:
            part_number_text(t, n, kestrel_present() ? c_.kestrel.kestrel_identity().text : "");
            out.style = PROMPT_VALUE_FONT5;
            return;
        case 65:
            version_text(t, n, c_.kestrel.kestrel_identity().version, kestrel_present());
            return;
        case 66:
            text_format(t, n, "%s", hw.hw_sensor_word(1) == kBatteryLarge ? "2500 mAh" : "700 mAh");
            return;
        case ITEM_HOURS:
            format_hours(t, n, hw.hw_hour_meter());
            return;
        default:
            // The null test matters because "%s" must not be given a null pointer.
            text_format(t, n, "%s",
                        menu_item(item).prompt != nullptr ? menu_item(item).prompt : "");
            return;
    }
}

bool MenuItems::tether_present() const {
    return c_.link_messages.tether_identity_present();
}

// The bridge's own text is empty for a serial number of all zero or all one bits.
void MenuItems::tether_version(char* out, std::size_t size) const {
    char v[16];
    c_.link_messages.tether_version_text(v);
    // Two signs of a missing identity are tested, an empty text and a first version byte of 255,
    // and either one gives "N/A".
    const bool shown = v[0] != '\0' && c_.link_messages.tether_identity().version[0] != 0xFF;
    text_format(out, size, "%s", shown ? v : "N/A");
}

// The second display's identity counts only while it is the serial port 1 device.
bool MenuItems::kestrel_present() const {
    return get(c_, CFG_SERIAL_1) == kSerial1Kestrel && c_.kestrel.kestrel_identity_present();
}

void MenuItems::wireless_gps_status() const {
    // An active demo flight answers "Yes" on both lines, whatever the bridge reports.
    const bool demo = c_.flight.demo_active();
    char position[32];
    char plan[32];
    text_format(position, sizeof position, "Position Available: %s",
                c_.link_messages.tether_position_available() || demo ? "Yes" : "No");
    text_format(plan, sizeof plan, "Flight Plan Recieved: %s",
                c_.link_messages.flight_plan_received() || demo ? "Yes" : "No");
    c_.prompt.set_message("Wireless GPS Status", position, plan, kMessageYellow);
}

}  // namespace orbis
